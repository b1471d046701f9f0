// The questions drawn by the question clips (assets/content/questions.xml, read by the art tools)
// agree with the answer key the quiz screens score by.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "content/content_document.h"
#include "quiz/quiz_tables.h"

namespace jt::test {
namespace {

using content::ContentDocument;

// Reads the question file from the assets and compares it with the quiz table, question by
// question for both quizzes. Every question needs the same key letter as the table, a text and
// four different answers. A mismatch would score players against a key other than the one drawn.
TEST(QuestionsFile, KeysAndOptionsAgreeWithTheQuizTable) {
    std::ifstream in(std::string(JT_ASSETS_DIR) + "/content/questions.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::optional<ContentDocument> doc = ContentDocument::parse(text.str());
    ASSERT_TRUE(doc) << "questions.xml is missing or not an acceptable document";

    const auto& quizzes = quiz::quizzes();
    // The loop below pairs AI with table 0 and PD with table 1, so their order is fixed here
    // first.
    ASSERT_STREQ(quizzes[0].runnerClass, "mcEvalAI");
    ASSERT_STREQ(quizzes[1].runnerClass, "mcEvalPD");
    for (const auto& [id, table] : {std::pair{"AI", &quizzes[0]}, std::pair{"PD", &quizzes[1]}}) {
        for (int n = 1; n <= quiz::kQuestions; ++n) {
            const std::string base = std::string("KUIS(") + id + ")/SOAL(" + std::to_string(n) + ")";
            EXPECT_EQ(doc->text(base + "/KUNCI"), std::string(1, quiz::keyOf(*table, n))) << base;
            EXPECT_FALSE(doc->text(base + "/TANYA").empty()) << base;
            // A set drops duplicates, so two equal answers leave fewer than four.
            std::set<std::string> options;
            for (const char* opt : {"A", "B", "C", "D"}) {
                const std::string answer = doc->text(base + "/JAWAB(" + opt + ")");
                EXPECT_FALSE(answer.empty()) << base << " " << opt;
                options.insert(answer);
            }
            EXPECT_EQ(options.size(), 4u) << base << ": options must differ";
        }
        EXPECT_FALSE(doc->contains(std::string("KUIS(") + id + ")/SOAL(11)"));
    }
}

}  // namespace
}  // namespace jt::test
