// Checks of the lesson texts in assets/: data.xml as the panels and pages read it, the page and
// question files, the fit of every text on its card as SDL2_ttf renders it (docs/layout.md), and that
// the measures are those of the generated artwork.

#include "app/lesson.h"
#include "content/content_document.h"
#include "engine/graphics.h"
#include "quiz/quiz_tables.h"
#include "tools/measure/text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using jt::content::ContentDocument;
namespace m = jt::measure;

const std::string kAssets = JT_ASSETS_DIR;

// A file that cannot be read gives an empty string, so a caller must check for that before relying
// on the text.
std::string raw(const std::string& relative) {
    const auto text = m::read_file(kAssets + "/" + relative);
    return text ? *text : std::string();
}

// Each file is parsed once per process and shared by the tests. The returned reference stays valid
// as more files are added, because std::map does not move its elements. A file that fails to parse
// throws, which GoogleTest reports as a failure of the test that asked.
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
        // The leading bits of the first byte tell how many bytes follow. 0xC3 shifted right by 5
        // is 6, so one byte follows; a continuation byte in first place matches no pattern and
        // gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The length check must come before the loop below, which reads up to s[i + extra]. A
        // sequence cut off at the end of the text is refused here.
        if (extra < 0 || i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// Words are split at white space and a lone ampersand is not counted, so "Humor Berair & Bening"
// has three words.
int word_count(const std::string& s) {
    std::istringstream in(s);
    std::string w;
    int n = 0;
    while (in >> w)
        if (w != "&") ++n;
    return n;
}

// Every text the application reads from data.xml, once: a title and a content text per panel entry,
// the content text only for the circulation system pages.
std::vector<std::string> read_paths() {
    std::vector<std::string> paths;
    // Panel entries may share a path. The set drops repeats, while the vector keeps the order in
    // which the paths first appear.
    std::set<std::string> seen;
    for (const m::InfoEntry& e : m::info_entries())
        for (const std::string& path : {e.title, e.text})
            if (!path.empty() && seen.insert(path).second) paths.push_back(path);
    return paths;
}

TEST(assets_data_xml, IsUtf8WithItsDeclarationAndParses) {
    const std::string text = raw("data.xml");
    ASSERT_FALSE(text.empty());
    // The declaration must start at the first byte, so a byte order mark before it would fail
    // here.
    EXPECT_TRUE(text.starts_with(R"(<?xml version="1.0" encoding="utf-8"?>)")) << text.substr(0, 60);
    EXPECT_TRUE(valid_utf8(text));
    EXPECT_TRUE(ContentDocument::parse(text).has_value());
}

TEST(assets_data_xml, EveryReadPathHasAText) {
    const ContentDocument& doc = document("data.xml");
    const std::vector<std::string> paths = read_paths();
    // Pins the number of distinct paths. Adding or removing a panel text means changing this
    // count, and a shrunken table cannot pass unnoticed.
    EXPECT_EQ(paths.size(), 102u);
    for (const std::string& path : paths) {
        const std::string text = doc.text(path);
        EXPECT_FALSE(text.empty()) << path;
        // A line break followed by blanks would show the document's indentation on the card.
        EXPECT_EQ(text.find("\n "), std::string::npos) << path;
        // Titles are recognised by the end of their path and must be one line of one to four
        // words; content texts may have line breaks.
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
    // Searches the raw file, not the parsed text. With the angle brackets in the search, an
    // ampersand written as an entity would not match.
    EXPECT_NE(text.find(">Humor Berair & Bening<"), std::string::npos);
    EXPECT_NE(text.find(">Telinga Tengah & Dalam<"), std::string::npos);
}

// A line break in the parsed text separates paragraphs. There must be exactly one, with more than
// five words on each side, so a stray break near either end fails.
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
        const std::string base = "PAGE(" + page.label + ")";
        EXPECT_FALSE(doc.text(base + "/JUDUL").empty()) << base;
        EXPECT_FALSE(doc.text(base + "/PEMBUKA").empty()) << base;
        int sections = 0;
        // Sections are counted from 1 until a number is missing, so they must be numbered without
        // gaps: after 1, 2 and 4 the count would be 2 and fail the minimum of 3.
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
    // SDL2_ttf must be started before a font can be opened. The fonts are opened once and shared
    // by the tests of this fixture.
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        fonts_ = new m::Fonts;
        ASSERT_TRUE(fonts_->open(kAssets + "/fonts"));
    }
    static void TearDownTestSuite() {
        // The fonts must go before TTF_Quit, because SDL2_ttf has to be running still when a font
        // is closed.
        delete fonts_;
        fonts_ = nullptr;
        TTF_Quit();
    }
    /// The generated artwork library, read once.
    static const jt::lib::Library* library() {
        // The loader runs on the first call only. A failure is reported in the test that made that
        // call; later calls get null without a new message, so callers assert the pointer first.
        // The lesson owns the library and lives until the process ends, so the raw pointer stays
        // valid between tests.
        static const std::unique_ptr<jt::app::Lesson> lesson = [] {
            std::string error;
            auto l = jt::app::loadLesson(kAssets, error);
            if (!l) ADD_FAILURE() << error;
            return l;
        }();
        return lesson ? lesson->library.get() : nullptr;
    }
    static m::Fonts* fonts_;
};
m::Fonts* assets_fit::fonts_ = nullptr;

TEST_F(assets_fit, InfoCardTextsMatchTheirTravel) {
    const ContentDocument& doc = document("data.xml");
    for (const m::InfoEntry& e : m::info_entries()) {
        const int height = m::info_card_height(fonts_->reading, doc.text(e.text));
        // The overflow is the part of the card's height that does not fit the visible window,
        // negative when the card is shorter. It is judged against the distance the card can
        // scroll, allowing for the padding below the text.
        const m::Verdict v = m::judge(height - m::kInfoVisible, e.travel, m::kInfoPadBottom);
        EXPECT_TRUE(v.ok) << e.screen << " " << e.text << ": travel " << e.travel << ", height " << height << ": "
                          << v.why;
    }
}

// The measures are those of the artwork: the info card's text box and window, and every page's
// blocks as pages.xml gives them, laid out as the art tools lay them out. Art left behind by a text
// change, or a layout number changed on one side only, shows here.
TEST_F(assets_fit, InfoCardAndPagesAreDrawnAsMeasured) {
    ASSERT_TRUE(library());
    const auto info = library()->make("mcInfoPart");
    ASSERT_TRUE(info);
    // The mask is the card's visible window. It is asserted first because the next two lines
    // dereference it.
    ASSERT_TRUE(info->mask());
    EXPECT_EQ(info->mask()->w, m::kInfoWidth);
    EXPECT_EQ(info->mask()->h, m::kInfoVisible);
    const auto* capt = info->child<jt::TextField>("captInfoPart");
    ASSERT_TRUE(capt);
    EXPECT_EQ(capt->style().font, "fonts/Andika-Regular.ttf");
    EXPECT_EQ(capt->style().size, m::kReadingSize);
    EXPECT_EQ(capt->boxWidth(), m::kInfoWrap);
    EXPECT_EQ(capt->x(), m::kInfoPadSide);
    EXPECT_EQ(capt->y(), m::kInfoPadTop);

    const ContentDocument& doc = document("content/pages.xml");
    for (const m::PageEntry& p : m::page_entries()) {
        SCOPED_TRACE(p.label);
        // The expected blocks are computed from pages.xml and the fonts; what follows collects the
        // blocks found in the artwork and compares the two lists.
        const m::PageLayout layout = m::page_layout(*fonts_, doc, p.label);
        const auto page = library()->make(p.pageClass);
        ASSERT_TRUE(page);
        // A page without a card name holds its text directly; otherwise the text is inside the
        // named child clip.
        const jt::Clip* sheet = p.card.empty() ? page.get() : page->child<jt::Clip>(p.card);
        ASSERT_TRUE(sheet);
        // A card's children are placed relative to the card, so its own y is taken off. With a
        // page top of 100 and a card at y 30, for example, the text starts at 70 within the card,
        // and a field there gets a block top of 0.
        const double top = m::kPageTop - (p.card.empty() ? 0 : sheet->y());  // the sheet's top in its clip
        std::vector<m::PageBlock> drawn;
        for (size_t i = 0; i < sheet->childCount(); ++i) {
            const auto* t = dynamic_cast<const jt::TextField*>(sheet->childAt(i));
            if (!t || !t->name().empty() || t->text().empty()) continue;  // named fields are set by the page
            EXPECT_EQ(t->boxWidth(), m::kPageWrap) << t->text().substr(0, 30);
            drawn.push_back({t->text(), int(t->y() - top), int(t->boxHeight())});
        }
        // Child order need not be reading order. Sorting by top lets block i be compared with
        // measured block i.
        std::ranges::sort(drawn, {}, &m::PageBlock::top);
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(drawn.size(), layout.blocks.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            const m::PageBlock& d = drawn[i];
            const m::PageBlock& want = layout.blocks[i];
            if (d.text == want.text && d.top == want.top && d.height == want.height) continue;
            ADD_FAILURE() << "block " << i << " is drawn at " << d.top << ", " << d.height << " px high: '"
                          << d.text.substr(0, 40) << "'; measured at " << want.top << ", " << want.height
                          << " px high: '" << want.text.substr(0, 40) << "'";
            break;  // the blocks after it are shifted too
        }
        if (!p.card.empty()) {
            // Pages with a card scroll inside a window. For a text 1000 high with a travel of 400,
            // the mask must be 600 high, so that scrolling to the end just reaches the last line.
            ASSERT_TRUE(sheet->mask());
            EXPECT_EQ(sheet->mask()->h, layout.height - p.travel) << "the window: the text less the travel";
        }
    }
}

TEST_F(assets_fit, QuestionsFitTheirClips) {
    const ContentDocument& doc = document("content/questions.xml");
    // The line skip is the distance from one line to the next, so the allowed height of a question
    // is that distance times the permitted number of lines.
    const int skip = TTF_FontLineSkip(fonts_->question);
    for (const char* quiz : {"AI", "PD"}) {
        for (int n = 1; n <= 10; ++n) {
            const std::string base = std::string("KUIS(") + quiz + ")/SOAL(" + std::to_string(n) + ")";
            EXPECT_LE(m::wrapped_height(fonts_->question, doc.text(base + "/TANYA"), m::kQuestionWrap),
                      m::kQuestionMaxLines * skip)
                << base;
            // Answers are measured as a single unwrapped line, so the limit on them is width, not
            // height.
            for (const char* opt : {"A", "B", "C", "D"})
                EXPECT_LE(m::line_width(fonts_->option, doc.text(base + "/JAWAB(" + opt + ")")), m::kOptionWidth)
                    << base << " " << opt;
        }
    }
}

// Each question clip draws its question and its four answers from questions.xml in the boxes the
// measures above use.
TEST_F(assets_fit, QuestionClipsAreDrawnAsMeasured) {
    ASSERT_TRUE(library());
    const ContentDocument& doc = document("content/questions.xml");
    const auto& quizzes = jt::quiz::quizzes();
    // Ties the names in questions.xml to the quiz table by position: AI is entry 0 and PD is entry
    // 1. Reordering the table would compare each quiz with the other's texts.
    for (const auto& [id, quiz] : {std::pair{"AI", &quizzes[0]}, std::pair{"PD", &quizzes[1]}}) {
        for (int n = 1; n <= jt::quiz::kQuestions; ++n) {
            const std::string base = std::string("KUIS(") + id + ")/SOAL(" + std::to_string(n) + ")";
            SCOPED_TRACE(base);
            const auto clip = library()->make(jt::quiz::questionClass(*quiz, n));
            ASSERT_TRUE(clip);
            // Fields are looked up by the text they draw, so their order within the clip does not
            // matter. The pointers belong to `clip` and are good only while it lives, which is one
            // pass of the loop.
            std::map<std::string, const jt::TextField*> texts;
            for (size_t i = 0; i < clip->childCount(); ++i)
                if (const auto* t = dynamic_cast<const jt::TextField*>(clip->childAt(i))) texts[t->text()] = t;
            // operator[] adds a null entry for a text that is not there, so a clip drawing
            // something else gives a null pointer, which the next line catches.
            const jt::TextField* question = texts[doc.text(base + "/TANYA")];
            ASSERT_TRUE(question) << "the clip draws another question";
            EXPECT_EQ(question->style().font, "fonts/Andika-Bold.ttf");
            EXPECT_EQ(question->style().size, m::kQuestionSize);
            EXPECT_EQ(question->boxWidth(), m::kQuestionWrap);
            for (const char* opt : {"A", "B", "C", "D"}) {
                // The same lookup as for the question: an answer changed in questions.xml but not
                // in the artwork comes back null.
                const jt::TextField* answer = texts[doc.text(base + "/JAWAB(" + opt + ")")];
                ASSERT_TRUE(answer) << opt << ": the clip draws another answer";
                EXPECT_EQ(answer->style().font, "fonts/Andika-Regular.ttf");
                EXPECT_EQ(answer->style().size, m::kOptionSize);
                EXPECT_EQ(answer->boxWidth(), m::kOptionWidth);
            }
        }
    }
}

// Tests the scrolling rule on plain numbers, without fonts or artwork, so a failure here points at
// the rule and not at a text.
TEST(assets_fit_rule, JudgesOverflowAgainstTravel) {
    struct Case {
        int overflow, travel;
        bool ok;
    };
    // With a travel of 1450, an overflow of 1444 leaves 6 pixels spare and passes. 1000 fails
    // because the card would scroll far past its text, and 1481 fails because the last 31 pixels
    // could not be reached. An overflow of 0 with a travel of 20 fails too: the card would scroll
    // with nothing more to show.
    const Case cases[] = {
        {0, 0, true},       {-40, 0, true},      {1, 0, false},     // travel 0: must fit the window
        {15, 20, true},     {0, 20, false},      {31, 20, false},   // needs scrolling, last line readable
        {70, 100, true},    {125, 140, true},    {75, 140, false},  // about the travel
        {1444, 1450, true}, {1000, 1450, false}, {1481, 1450, false},
    };
    // The padding is fixed at 10 here, so these cases keep their meaning if the card's own padding
    // changes.
    for (const Case& c : cases)
        EXPECT_EQ(m::judge(c.overflow, c.travel, 10).ok, c.ok) << c.overflow << " for travel " << c.travel;
}

}  // namespace
