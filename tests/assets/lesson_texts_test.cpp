// Checks of the lesson texts in assets/: data.xml as the panels read it, the page and question
// files, and the fit of every text on its card as SDL2_ttf renders it (docs/layout.md).

#include "content/content_document.h"
#include "tools/measure/text_fit.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using jt::content::ContentDocument;
namespace m = jt::measure;

const std::string kAssets = JT_ASSETS_DIR;

std::string raw(const std::string& relative) {
    const auto text = m::read_file(kAssets + "/" + relative);
    return text ? *text : std::string();
}

const ContentDocument& document(const std::string& relative) {
    static std::map<std::string, ContentDocument> cache;
    if (const auto it = cache.find(relative); it != cache.end()) return it->second;
    auto parsed = ContentDocument::parse(raw(relative));
    if (!parsed) throw std::runtime_error(relative + " is missing or not an acceptable document");
    return cache.emplace(relative, std::move(*parsed)).first->second;
}

bool valid_utf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

int word_count(const std::string& s) {
    std::istringstream in(s);
    std::string w;
    int n = 0;
    while (in >> w)
        if (w != "&") ++n;
    return n;
}

// Every text the application reads from data.xml: a title and a content text per entry, except
// the circulation systems, which have a content text only.
std::vector<std::string> read_paths() {
    std::vector<std::string> paths;
    for (const m::InfoEntry& e : m::info_entries()) {
        if (!m::content_only(e)) paths.push_back(e.path + "/KET(infoTitle)");
        paths.push_back(e.path + "/KET(infoContent)");
    }
    return paths;
}

TEST(assets_data_xml, IsUtf8WithItsDeclarationAndParses) {
    const std::string text = raw("data.xml");
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text.starts_with(R"(<?xml version="1.0" encoding="utf-8"?>)")) << text.substr(0, 60);
    EXPECT_TRUE(valid_utf8(text));
    EXPECT_TRUE(ContentDocument::parse(text).has_value());
}

TEST(assets_data_xml, EveryReadPathHasAText) {
    const ContentDocument& doc = document("data.xml");
    const std::vector<std::string> paths = read_paths();
    EXPECT_EQ(paths.size(), 102u);
    for (const std::string& path : paths) {
        const std::string text = doc.text(path);
        EXPECT_FALSE(text.empty()) << path;
        // A line break followed by blanks would show the document's indentation on the card.
        EXPECT_EQ(text.find("\n "), std::string::npos) << path;
        if (path.ends_with("infoTitle)")) {
            EXPECT_GE(word_count(text), 1) << path;
            EXPECT_LE(word_count(text), 4) << path;
            EXPECT_EQ(text.find('\n'), std::string::npos) << path;
        }
    }
}

TEST(assets_data_xml, FixedTitlesAreWrittenExactly) {
    const ContentDocument& doc = document("data.xml");
    const std::vector<std::pair<std::string, std::string>> titles = {
        {"AI/MATA", "Mata"},
        {"AI/MATA/ORGAN(PlMata)", "Pelindung Mata"},
        {"AI/MATA/ORGAN(PlMata)/PART(1)", "Alis Mata"},
        {"AI/MATA/ORGAN(PlMata)/PART(2)", "Kelopak Mata"},
        {"AI/MATA/ORGAN(PlMata)/PART(3)", "Kelenjar Air Mata"},
        {"AI/MATA/ORGAN(PlMata)/PART(4)", "Bulu (rambut) Mata"},
        {"AI/MATA/ORGAN(BMata)", "Bola Mata"},
        {"AI/MATA/ORGAN(BMata)/PART(1)", "Kornea"},
        {"AI/MATA/ORGAN(BMata)/PART(2)", "Sklera"},
        {"AI/MATA/ORGAN(BMata)/PART(3)", "Iris"},
        {"AI/MATA/ORGAN(BMata)/PART(4)", "Pupil"},
        {"AI/MATA/ORGAN(BMata)/PART(5)", "Lensa"},
        {"AI/MATA/ORGAN(BMata)/PART(6)", "Humor Berair & Bening"},
        {"AI/MATA/ORGAN(BMata)/PART(7)", "Retina"},
        {"AI/MATA/ORGAN(BMata)/PART(8)", "Saraf Mata"},
        {"AI/MATA/ORGAN(BMata)/PART(9)", "Otot Mata"},
        {"AI/TELINGA/ORGAN", "Telinga Tengah & Dalam"},
    };
    for (const auto& [path, title] : titles) EXPECT_EQ(doc.text(path + "/KET(infoTitle)"), title) << path;
    // The document stores these ampersands bare, as the reader must accept them.
    const std::string text = raw("data.xml");
    EXPECT_NE(text.find(">Humor Berair & Bening<"), std::string::npos);
    EXPECT_NE(text.find(">Telinga Tengah & Dalam<"), std::string::npos);
}

TEST(assets_data_xml, LensTextHasTwoParagraphs) {
    const std::string text = document("data.xml").text("AI/MATA/ORGAN(BMata)/PART(5)/KET(infoContent)");
    const std::size_t br = text.find('\n');
    ASSERT_NE(br, std::string::npos);
    EXPECT_EQ(text.find('\n', br + 1), std::string::npos);
    EXPECT_GT(word_count(text.substr(0, br)), 5);
    EXPECT_GT(word_count(text.substr(br + 1)), 5);
}

TEST(assets_pages_xml, EveryPageHasTitleOpeningAndSections) {
    const ContentDocument& doc = document("content/pages.xml");
    for (const m::PageEntry& page : m::page_entries()) {
        const std::string base = "PAGE(" + page.id + ")";
        EXPECT_FALSE(doc.text(base + "/JUDUL").empty()) << base;
        EXPECT_FALSE(doc.text(base + "/PEMBUKA").empty()) << base;
        int sections = 0;
        for (int n = 1; doc.contains(base + "/BAGIAN(" + std::to_string(n) + ")"); ++n) {
            const std::string section = base + "/BAGIAN(" + std::to_string(n) + ")";
            EXPECT_FALSE(doc.text(section + "/SUBJUDUL").empty()) << section;
            const std::string body = doc.text(section + "/ISI");
            EXPECT_FALSE(body.empty()) << section;
            EXPECT_EQ(body.find("\n "), std::string::npos) << section;
            ++sections;
        }
        EXPECT_GE(sections, 3) << base;
    }
}

// The answer keys in questions.xml are checked against the quiz table by tests/quiz.

class assets_fit : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        fonts_ = new m::Fonts;
        ASSERT_TRUE(fonts_->open(kAssets + "/fonts"));
    }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
        TTF_Quit();
    }
    static m::Fonts* fonts_;
};
m::Fonts* assets_fit::fonts_ = nullptr;

TEST_F(assets_fit, InfoCardTextsMatchTheirTravel) {
    const ContentDocument& doc = document("data.xml");
    for (const m::InfoEntry& e : m::info_entries()) {
        const int height = m::info_card_height(fonts_->reading, doc.text(e.path + "/KET(infoContent)"));
        const m::Verdict v = m::judge(height - m::kInfoVisible, e.travel, m::kInfoPadBottom);
        EXPECT_TRUE(v.ok) << e.path << ": travel " << e.travel << ", height " << height << ": " << v.why;
    }
}

TEST_F(assets_fit, PagesMatchTheirCards) {
    const ContentDocument& doc = document("content/pages.xml");
    for (const m::PageEntry& p : m::page_entries()) {
        const int height = m::page_height(*fonts_, doc, p.id);
        const m::Verdict v = m::judge(height - m::kPageVisible, p.travel, m::kPagePadBottom);
        EXPECT_TRUE(v.ok) << p.id << ": travel " << p.travel << ", height " << height << ": " << v.why;
    }
}

TEST_F(assets_fit, QuestionsFitTheirClips) {
    const ContentDocument& doc = document("content/questions.xml");
    const int skip = TTF_FontLineSkip(fonts_->question);
    for (const char* quiz : {"AI", "PD"}) {
        for (int n = 1; n <= 10; ++n) {
            const std::string base = std::string("KUIS(") + quiz + ")/SOAL(" + std::to_string(n) + ")";
            EXPECT_LE(m::wrapped_height(fonts_->question, doc.text(base + "/TANYA"), m::kQuestionWrap),
                      m::kQuestionMaxLines * skip)
                << base;
            for (const char* opt : {"A", "B", "C", "D"})
                EXPECT_LE(m::line_width(fonts_->option, doc.text(base + "/JAWAB(" + opt + ")")), m::kOptionWidth)
                    << base << " " << opt;
        }
    }
}

TEST(assets_fit_rule, JudgesOverflowAgainstTravel) {
    struct Case {
        int overflow, travel;
        bool ok;
    };
    const Case cases[] = {
        {0, 0, true},      {-40, 0, true},    {1, 0, false},   // travel 0: must fit the window
        {15, 20, true},    {0, 20, false},    {31, 20, false},  // needs scrolling, last line readable
        {70, 100, true},   {125, 140, true},  {75, 140, false}, // about the travel
        {1444, 1450, true}, {1000, 1450, false}, {1481, 1450, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m::judge(c.overflow, c.travel, 10).ok, c.ok) << c.overflow << " for travel " << c.travel;
}

}  // namespace
