// The lesson's tables as JSON (app/lesson_tables.h): the document the build writes for the tools is
// the current one, and it holds every row of every C++ table, field by field, and nothing else.

#include "app/lesson_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "nav/nav_tables.h"
#include "pages/page_table.h"
#include "panels/panel_tables.h"
#include "quiz/quiz_tables.h"
#include "screen/routes.h"
#include "screen/sections.h"
#include "tests/support/json_reader.h"

namespace jt {
namespace {

using test::JsonReader;
using test::JsonValue;

// A text field: a text equal to the C++ one, or null where the C++ one is absent.
void expectText(const JsonValue& row, const char* key, const char* value) {
    // The checks below sit on the same lines for every field, so the key is added to a failure's
    // message to tell which field it was.
    SCOPED_TRACE(key);
    if (!value) {
        // A missing key is not the same as null: has() makes the writer put the key down even when
        // the C++ text is absent. It also comes first so that a missing key is not looked up.
        EXPECT_TRUE(row.has(key) && row[key].isNull());
        return;
    }
    // The type is checked apart from the content, so that a null or a number in the place of an
    // empty text does not pass.
    EXPECT_EQ(row[key].type, JsonValue::Type::Text);
    EXPECT_EQ(row[key].text, value);
}

void expectNumber(const JsonValue& row, const char* key, double value) {
    SCOPED_TRACE(key);
    EXPECT_EQ(row[key].type, JsonValue::Type::Number);
    // The comparison is exact, without a tolerance: a fraction such as 794.85 must come back from
    // the document as the same double.
    EXPECT_EQ(row[key].number, value);
}

void expectFlag(const JsonValue& row, const char* key, bool value) {
    SCOPED_TRACE(key);
    EXPECT_EQ(row[key].type, JsonValue::Type::Bool);
    EXPECT_EQ(row[key].flag, value);
}

// Enumerations are written as their enumerator names.
const char* topicName(screen::Topic t) {
    // Every topic but the two named ones comes out as "None", so a new enumerator needs a branch
    // here before its rows can be told apart.
    return t == screen::Topic::SenseOrgans ? "SenseOrgans" : t == screen::Topic::Circulation ? "Circulation" : "None";
}

// Parses the document anew for each test, from the text the linked code produces and not from the
// file on disk. The tests then walk the C++ tables and look up the matching JSON row by its
// position, which makes the order of the rows part of what is checked.
class LessonTablesJson : public ::testing::Test {
protected:
    // If parsing throws, the assertion fails in SetUp and the test's body is not run on an empty
    // document.
    void SetUp() override { ASSERT_NO_THROW(doc = JsonReader::parse(app::lessonTablesJson())); }
    JsonValue doc;
};

TEST_F(LessonTablesJson, TheBuildWroteTheCurrentDocumentBesideTheProgram) {
    const auto file = std::filesystem::path(JT_BINARY).parent_path() / "lesson-tables.json";
    // Binary mode keeps line ends as they are on disk, since the texts are compared byte for byte
    // below.
    std::ifstream in(file, std::ios::binary);
    // This must end the test: without the file the comparison would only report a difference from
    // an empty text.
    ASSERT_TRUE(in) << file << " is missing: the build's lesson-tables target writes it";
    std::ostringstream text;
    text << in.rdbuf();
    // The other tests read the text made in memory, so a stale file left by an earlier build shows
    // up only here.
    EXPECT_EQ(text.str(), app::lessonTablesJson()) << file << " is not what the tables hold now";
    expectNumber(doc, "format", app::kLessonTablesFormat);
}

TEST_F(LessonTablesJson, HoldsEverySectionAndTopic) {
    const auto sections = screen::sections();
    // Equal sizes are required before the loop: they rule out surplus rows and keep index i valid
    // on both sides. The other tables below follow the same pattern.
    ASSERT_EQ(doc["sections"].size(), sections.size());
    for (size_t i = 0; i < sections.size(); ++i) {
        const JsonValue& row = doc["sections"][i];
        SCOPED_TRACE(sections[i].label);
        expectText(row, "label", sections[i].label);
        expectText(row, "topic", topicName(sections[i].topic));
        const auto kind = sections[i].kind;
        // A kind that is neither Home nor Menu is expected as "SubScreen".
        expectText(row, "kind",
                   kind == screen::SectionKind::Home   ? "Home"
                   : kind == screen::SectionKind::Menu ? "Menu"
                                                       : "SubScreen");
    }
    const auto topics = screen::topics();
    ASSERT_EQ(doc["topics"].size(), topics.size());
    for (size_t i = 0; i < topics.size(); ++i) {
        const JsonValue& row = doc["topics"][i];
        const screen::TopicDef& t = topics[i];
        expectText(row, "topic", topicName(t.topic));
        expectText(row, "menu", t.menu);
        expectText(row, "menuPage", t.menuPage);
        expectText(row, "firstSubScreen", t.firstSubScreen);
        expectText(row, "menuBack", t.menuBack);
        expectText(row, "subScreensBack", t.subScreensBack);
        expectFlag(row, "subScreensSetting", t.subScreensSetting);
    }
}

TEST_F(LessonTablesJson, HoldsEveryRouteAndDrawerPart) {
    // The C++ routes are fetched topic by topic, but the document keeps them in one flat array.
    // The index therefore runs on across topics: if the first topic had 6 routes, the second would
    // start at row 6.
    size_t route = 0;
    for (const screen::TopicDef& t : screen::topics()) {
        for (const screen::Route& r : screen::routes(t.topic)) {
            const JsonValue& row = doc["routes"][route++];
            SCOPED_TRACE(r.arah);
            expectText(row, "topic", topicName(r.topic));
            expectText(row, "arah", r.arah);
            expectText(row, "menuButton", r.menuButton);
            expectText(row, "groupButton", r.groupButton);
            expectText(row, "group", r.group);
            expectText(row, "closeLabel", r.closeLabel);
            expectText(row, "firstPart", r.firstPart);
            expectText(row, "subScreen", r.subScreen);
            // The writer must name the press case "Press"; any other value is expected as
            // "Release".
            expectText(row, "groupActsOn", r.groupActsOn == screen::ActsOn::Press ? "Press" : "Release");
        }
    }
    // The total is known only after both loops, so the size is compared last; a surplus route in
    // the document fails here.
    EXPECT_EQ(doc["routes"].size(), route);

    // Drawers have no list of their own to walk: there is one per topic, in the order of topics(),
    // and its table is looked up by that topic.
    ASSERT_EQ(doc["drawers"].size(), screen::topics().size());
    for (size_t d = 0; d < screen::topics().size(); ++d) {
        const nav::NavTable& table = nav::navTable(screen::topics()[d].topic);
        const JsonValue& drawer = doc["drawers"][d];
        SCOPED_TRACE(topicName(table.topic));
        expectText(drawer, "topic", topicName(table.topic));
        expectText(drawer, "handleClick",
                   table.handleClick == nav::HandleClick::OnOpening ? "OnOpening" : "OnOpeningAndClosing");
        ASSERT_EQ(drawer["parts"].size(), table.parts.size());
        for (size_t i = 0; i < table.parts.size(); ++i) {
            const nav::NavPart& p = table.parts[i];
            SCOPED_TRACE(p.button);
            expectText(drawer["parts"][i], "button", p.button);
            expectText(drawer["parts"][i], "value", p.value);
            expectText(drawer["parts"][i], "subScreen", p.subScreen);
            expectText(drawer["parts"][i], "group", p.group);
        }
        // The closing ends are bare numbers in an array, without keys, so they are compared
        // directly and not through expectNumber.
        ASSERT_EQ(drawer["closingEnds"].size(), table.closingEnds.size());
        for (size_t i = 0; i < table.closingEnds.size(); ++i)
            EXPECT_EQ(drawer["closingEnds"][i].number, table.closingEnds[i]);
    }
}

TEST_F(LessonTablesJson, HoldsEveryPanelWithItsEntriesAndTheListsPlacement) {
    const auto& panels = panels::panelTables();
    ASSERT_EQ(doc["panels"].size(), panels.size());
    for (size_t i = 0; i < panels.size(); ++i) {
        const panels::PanelTable& p = panels[i];
        const JsonValue& row = doc["panels"][i];
        SCOPED_TRACE(p.panelClass);
        expectText(row, "panelClass", p.panelClass);
        expectText(row, "label", p.label);
        expectText(row, "listClass", p.listClass);
        expectText(row, "buttonPrefix", p.buttonPrefix);
        expectText(row, "modelPrefix", p.modelPrefix);
        expectText(row, "characterPrefix", p.characterPrefix);
        expectText(row, "narratorPrefix", p.narratorPrefix);
        expectText(row, "firstSelection", p.firstSelection);
        expectText(row, "firstBreadcrumb", p.firstBreadcrumb);
        // From here the row mixes numbers, an enumerator name and an optional value, each with its
        // own JSON type.
        expectNumber(row, "modelFrames", p.modelFrames);
        expectNumber(row, "restFrame", p.restFrame);
        expectText(row, "scrub", p.scrub == panels::ScrubRule::Turn16 ? "Turn16" : "Swing17");
        // The test is for presence, not for zero: a panel with a drag of 0 must have the number 0,
        // and one without a drag must have the key with null.
        if (p.listDrag) expectNumber(row, "listDrag", *p.listDrag);
        else EXPECT_TRUE(row.has("listDrag") && row["listDrag"].isNull());
        ASSERT_EQ(row["entries"].size(), p.entries.size());
        for (size_t e = 0; e < p.entries.size(); ++e) {
            const panels::PanelEntry& entry = p.entries[e];
            const JsonValue& r = row["entries"][e];
            // Traces nest, so a failure in an entry names the panel's class as well as the entry's
            // source.
            SCOPED_TRACE(entry.source);
            expectText(r, "source", entry.source);
            expectText(r, "breadcrumb", entry.breadcrumb);
            expectText(r, "modelClass", entry.modelClass);
            expectText(r, "characterClass", entry.characterClass);
            expectText(r, "narration", entry.narration);
            expectNumber(r, "recY", entry.recY);
            expectNumber(r, "limitY", entry.limitY);
            expectText(r, "prev", entry.prev);
            expectText(r, "next", entry.next);
        }
    }
    // The placement of the list is shared by the panels, so it is one object beside them, whose
    // keys are the names of the C++ constants.
    const JsonValue& at = doc["panelList"];
    expectNumber(at, "kListX", panels::kListX);
    expectNumber(at, "kListOpenY", panels::kListOpenY);
    expectNumber(at, "kListSlide", panels::kListSlide);
    expectNumber(at, "kBgNavClosedY", panels::kBgNavClosedY);
    expectNumber(at, "kBgNavOpenY", panels::kBgNavOpenY);
    expectNumber(at, "kMaskClosedY", panels::kMaskClosedY);
    expectNumber(at, "kMaskOpenY", panels::kMaskOpenY);
    expectNumber(at, "kSlideMs", panels::kSlideMs);
    expectNumber(at, "kTitleTimerMs", panels::kTitleTimerMs);
    expectNumber(at, "kListWindowW", panels::kListWindowW);
    expectNumber(at, "kListWindowH", panels::kListWindowH);
    // The size equals the eleven keys checked above, so a constant added to the document fails
    // here until it gets its own line.
    EXPECT_EQ(at.size(), 11u);
}

TEST_F(LessonTablesJson, HoldsEveryPageAndQuiz) {
    const auto pages = pages::pageTable();
    ASSERT_EQ(doc["pages"].size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        const pages::PageRow& p = pages[i];
        const JsonValue& row = doc["pages"][i];
        SCOPED_TRACE(p.className);
        expectText(row, "className", p.className);
        expectText(row, "label", p.label);
        expectText(row, "breadcrumb", p.breadcrumb);
        expectText(row, "narrationField", p.narrationField);
        expectText(row, "narrationFile", p.narrationFile);
        expectText(row, "textSource", p.textSource);
        // A page without a card must say so with null. The rest of the loop reads through p.card,
        // so such a row has to be left here.
        if (!p.card) {
            EXPECT_TRUE(row.has("card") && row["card"].isNull());
            continue;
        }
        const JsonValue& card = row["card"];
        expectText(card, "instance", p.card->instance);
        expectText(card, "cardClass", p.card->cardClass);
        // The position is nested in C++ (at.x, at.top) but lies flat in the card's object.
        expectNumber(card, "x", p.card->at.x);
        expectNumber(card, "top", p.card->at.top);
        expectNumber(card, "recY", p.card->recY);
        expectNumber(card, "limitY", p.card->limitY);
        expectFlag(card, "tracePress", p.card->tracePress);
    }
    const auto& quizzes = quiz::quizzes();
    ASSERT_EQ(doc["quizzes"].size(), quizzes.size());
    for (size_t i = 0; i < quizzes.size(); ++i) {
        const quiz::QuizTable& q = quizzes[i];
        const JsonValue& row = doc["quizzes"][i];
        SCOPED_TRACE(q.runnerClass);
        expectText(row, "runnerClass", q.runnerClass);
        expectText(row, "subScreen", q.subScreen);
        expectText(row, "breadcrumb", q.breadcrumb);
        expectText(row, "questionName", q.questionName);
        expectText(row, "questionClass", q.questionClass);
        expectText(row, "finishLabel", q.finishLabel);
        expectText(row, "answerKey", q.answerKey);
        // The number of questions is one constant, not a column of the quiz table, yet the
        // document repeats it in each quiz's row.
        expectNumber(row, "questions", quiz::kQuestions);
    }
}

// Texts keep every byte: the breadcrumbs' double blank and "&", and a control character escaped.
TEST(JsonReader, ReadsBackTextsNumbersAndNesting) {
    const JsonValue v = JsonReader::parse(R"({"a": ["x  > & y", "\u0001\"\\", -1372, 794.85, true, null], "b": {}})");
    EXPECT_EQ(v["a"][0].text, "x  > & y");
    // Three characters are left of the escapes: the byte 1, a quote and a backslash.
    EXPECT_EQ(v["a"][1].text, "\x01\"\\");
    EXPECT_EQ(v["a"][2].number, -1372);
    EXPECT_EQ(v["a"][3].number, 794.85);
    EXPECT_TRUE(v["a"][4].flag);
    // Six elements, the null included: a reader that dropped null from the array would give 5.
    EXPECT_TRUE(v["a"][5].isNull() && v["a"].size() == 6u);
    EXPECT_EQ(v["b"].type, JsonValue::Type::Object);
    // In turn: no value, an unclosed object, a trailing comma, a missing colon, an unclosed text,
    // a second value after the first, and a literal cut short. The reader must throw on each, or a
    // damaged document could pass for a shorter one.
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "\"open", "[1] 2", "nul"})
        EXPECT_THROW(JsonReader::parse(bad), std::runtime_error) << bad;
}

}  // namespace
}  // namespace jt
