/*
 * Turns the lesson's C++ tables into one JSON text. Small functions, one per table, copy the rows
 * into a tree of Json values, which write then walks once, appending to a single string. Members
 * are kept in vectors, so the text has the order in which the code lists them, and the same tables
 * give the same text. Enumerators pass through the nameOf overloads on the way.
 */
#include "app/lesson_tables.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/field.h"
#include "nav/nav_tables.h"
#include "pages/page_table.h"
#include "panels/panel_tables.h"
#include "quiz/quiz_tables.h"
#include "screen/routes.h"
#include "screen/sections.h"

namespace jt::app {
namespace {

// A JSON value as the document is built, then written in one pass.
struct Json;
using Members = std::vector<std::pair<std::string, Json>>;
using Items = std::vector<Json>;

// Only the field that belongs to kind holds the value; the others keep their defaults. The type
// contains itself through vectors, which is why Members and Items can be named before it is
// complete.
struct Json {
    enum class Kind { Null, Bool, Number, Text, List, Object };
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0;
    std::string text;
    Items items;
    Members members;

    Json() = default;
    // The constructors are implicit so that table rows can be written as plain brace lists. The
    // const char* one below must stay: without it a string literal would convert to bool and be
    // written as true.
    Json(bool b) : kind(Kind::Bool), flag(b) {}
    Json(int i) : kind(Kind::Number), number(i) {}
    Json(double d) : kind(Kind::Number), number(d) {}
    /// A text, or null for an absent one.
    Json(const char* s) : kind(s ? Kind::Text : Kind::Null), text(s ? s : "") {}
    Json(Items list) : kind(Kind::List), items(std::move(list)) {}
    Json(Members object) : kind(Kind::Object), members(std::move(object)) {}

    // Null counts as a scalar too, which lets a row with absent values stay on one line.
    bool scalar() const { return kind != Kind::List && kind != Kind::Object; }
    /// Whether it fits on one line: a scalar, or a list or object of scalars only.
    bool flat() const {
        // No switch on kind is needed: a list has no members, an object has no items and a scalar
        // has neither. The test looks one level down only, so a list holding even an empty list is
        // not flat.
        for (const Json& i : items)
            if (!i.scalar()) return false;
        for (const auto& [k, m] : members)
            if (!m.scalar()) return false;
        return true;
    }
};

// The shortest form that reads back the same. printf's %g rather than to_chars: some standard
// libraries the program is built with lack the double form of to_chars.
std::string number(double d) {
    // The longest result has 17 digits, a sign, a point and an exponent such as e-308, about 24
    // characters, so 32 is enough.
    char buf[32];
    // 17 significant digits are enough to read any double back exactly, so the loop ends with a
    // right form even without the break. 0.1 stops at 15 digits as "0.1"; the sum 0.1 + 0.2 fails
    // at 15 and 16, where it prints as "0.3", and comes out as 0.30000000000000004.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}

// Lists and objects of scalars are written on one line, the others one member a line.
void write(std::string& out, const Json& j, int depth) {
    // The layout is decided once per value and held in three strings: what goes before a member,
    // before the closing bracket and between members. At depth 1 a value that is not flat puts its
    // members after a newline and four spaces and its bracket after a newline and two. The comma
    // then has no blank after it, as the newline follows.
    const bool flat = j.flat();
    const std::string inner = flat ? "" : "\n" + std::string(2 * (depth + 1), ' ');
    const std::string close = flat ? "" : "\n" + std::string(2 * depth, ' ');
    const char* comma = flat ? ", " : ",";
    switch (j.kind) {
        case Json::Kind::Null: out += "null"; break;
        case Json::Kind::Bool: out += j.flag ? "true" : "false"; break;
        case Json::Kind::Number: out += number(j.number); break;
        case Json::Kind::Text: out += jsonString(j.text); break;
        case Json::Kind::List:
            out += "[";
            for (size_t i = 0; i < j.items.size(); ++i) {
                // The comma goes before every item but the first, so none trails at the end, which
                // JSON forbids.
                out += (i ? comma : "") + inner;
                write(out, j.items[i], depth + 1);
            }
            out += (j.items.empty() ? "" : close) + "]";
            break;
        case Json::Kind::Object:
            out += "{";
            for (size_t i = 0; i < j.members.size(); ++i) {
                out += (i ? comma : "") + inner + jsonString(j.members[i].first) + ": ";
                write(out, j.members[i].second, depth + 1);
            }
            out += (j.members.empty() ? "" : close) + "}";
            break;
    }
}

// Keeps the table's order. What row returns is converted to Json by push_back, so it may return a
// Members list or a Json.
template <class Range, class F>
Items each(const Range& rows, F&& row) {
    Items items;
    for (const auto& r : rows) items.push_back(row(r));
    return items;
}

// The switch has no default, so a compiler can warn when a new enumerator has no name here. Until
// it gets one, its value is written as "?". The overloads below work the same way.
const char* nameOf(screen::Topic t) {
    switch (t) {
        case screen::Topic::None: return "None";
        case screen::Topic::SenseOrgans: return "SenseOrgans";
        case screen::Topic::Circulation: return "Circulation";
    }
    return "?";
}

const char* nameOf(screen::SectionKind k) {
    switch (k) {
        case screen::SectionKind::Home: return "Home";
        case screen::SectionKind::Menu: return "Menu";
        case screen::SectionKind::SubScreen: return "SubScreen";
    }
    return "?";
}

const char* nameOf(screen::ActsOn a) {
    switch (a) {
        case screen::ActsOn::Release: return "Release";
        case screen::ActsOn::Press: return "Press";
    }
    return "?";
}

const char* nameOf(nav::HandleClick h) {
    switch (h) {
        case nav::HandleClick::OnOpening: return "OnOpening";
        case nav::HandleClick::OnOpeningAndClosing: return "OnOpeningAndClosing";
    }
    return "?";
}

const char* nameOf(panels::ScrubRule s) {
    switch (s) {
        case panels::ScrubRule::Turn16: return "Turn16";
        case panels::ScrubRule::Swing17: return "Swing17";
    }
    return "?";
}

Json sections() {
    return each(screen::sections(), [](const screen::Section& s) {
        return Members{{"label", s.label}, {"kind", nameOf(s.kind)}, {"topic", nameOf(s.topic)}};
    });
}

Json topics() {
    return each(screen::topics(), [](const screen::TopicDef& t) {
        return Members{{"topic", nameOf(t.topic)},
                       {"menu", t.menu},
                       {"menuPage", t.menuPage},
                       {"firstSubScreen", t.firstSubScreen},
                       {"menuBack", t.menuBack},
                       {"subScreensBack", t.subScreensBack},
                       {"subScreensSetting", t.subScreensSetting}};
    });
}

// The routes of the topics are joined into one flat list, topic after topic. Each row names its
// own topic, so a reader need not rely on the order.
Json routes() {
    Items items;
    for (const screen::TopicDef& t : screen::topics())
        for (const screen::Route& r : screen::routes(t.topic))
            items.push_back(Members{{"topic", nameOf(r.topic)},
                                    {"arah", r.arah},
                                    {"menuButton", r.menuButton},
                                    {"groupButton", r.groupButton},
                                    {"group", r.group},
                                    {"closeLabel", r.closeLabel},
                                    {"firstPart", r.firstPart},
                                    {"subScreen", r.subScreen},
                                    {"groupActsOn", nameOf(r.groupActsOn)}});
    return items;
}

// A drawer's group buttons are its topic's routes.
Json drawers() {
    return each(screen::topics(), [](const screen::TopicDef& t) {
        // The nav table is fetched by topic, so there is one drawer row for each row of the topics
        // list.
        const nav::NavTable& n = nav::navTable(t.topic);
        return Members{{"topic", nameOf(n.topic)},
                       {"handleClick", nameOf(n.handleClick)},
                       {"parts", each(n.parts,
                                      [](const nav::NavPart& p) {
                                          return Members{{"button", p.button},
                                                         {"value", p.value},
                                                         {"subScreen", p.subScreen},
                                                         {"group", p.group}};
                                      })},
                       {"closingEnds", each(n.closingEnds, [](int f) { return Json(f); })}};
    });
}

Json panelRows() {
    return each(panels::panelTables(), [](const panels::PanelTable& p) {
        // An absent drag value becomes null and a present one a whole number. Testing the optional
        // first matters, as it may not be read when empty.
        Json listDrag = p.listDrag ? Json(int(*p.listDrag)) : Json();
        return Members{{"panelClass", p.panelClass},
                       {"label", p.label},
                       {"listClass", p.listClass},
                       {"buttonPrefix", p.buttonPrefix},
                       {"modelPrefix", p.modelPrefix},
                       {"characterPrefix", p.characterPrefix},
                       {"narratorPrefix", p.narratorPrefix},
                       {"firstSelection", p.firstSelection},
                       {"firstBreadcrumb", p.firstBreadcrumb},
                       {"modelFrames", p.modelFrames},
                       {"restFrame", p.restFrame},
                       {"scrub", nameOf(p.scrub)},
                       {"listDrag", listDrag},
                       {"entries", each(p.entries, [](const panels::PanelEntry& e) {
                            // An entry has only scalars and takes one line, while the panel row
                            // around it is broken over several because it holds this list.
                            return Members{{"source", e.source},
                                           {"breadcrumb", e.breadcrumb},
                                           {"modelClass", e.modelClass},
                                           {"characterClass", e.characterClass},
                                           {"narration", e.narration},
                                           {"recY", int(e.recY)},
                                           {"limitY", int(e.limitY)},
                                           {"prev", e.prev},
                                           {"next", e.next}};
                        })}};
    });
}

// Where the panels' part list and its drawer stand, under the constants' names.
Json panelList() {
    using namespace panels;
    // The keys are typed by hand beside the constants. Renaming a constant does not rename its
    // key, and changing a key changes what readers of the document must look up.
    return Members{{"kListX", kListX},
                   {"kListOpenY", kListOpenY},
                   {"kListSlide", kListSlide},
                   {"kBgNavClosedY", kBgNavClosedY},
                   {"kBgNavOpenY", kBgNavOpenY},
                   {"kMaskClosedY", kMaskClosedY},
                   {"kMaskOpenY", kMaskOpenY},
                   {"kSlideMs", kSlideMs},
                   {"kTitleTimerMs", kTitleTimerMs},
                   {"kListWindowW", kListWindowW},
                   {"kListWindowH", kListWindowH}};
}

Json pages() {
    return each(pages::pageTable(), [](const pages::PageRow& p) {
        // Stays null for a page without a card, so the "card" key is there in every row. Such a
        // row is flat and takes one line; a row with a card is spread out, with the card itself on
        // one line.
        Json card;
        if (p.card)
            card = Members{
                {"instance", p.card->instance},    {"cardClass", p.card->cardClass}, {"x", p.card->at.x},
                {"top", p.card->at.top},           {"recY", int(p.card->recY)},      {"limitY", int(p.card->limitY)},
                {"tracePress", p.card->tracePress}};
        return Members{{"className", p.className},
                       {"label", p.label},
                       {"breadcrumb", p.breadcrumb},
                       {"narrationField", p.narrationField},
                       {"narrationFile", p.narrationFile},
                       {"textSource", p.textSource},
                       {"card", card}};
    });
}

// The number of questions is a single constant, not a field of the table, and is repeated in each
// row so that a row can be read alone.
Json quizzes() {
    return each(quiz::quizzes(), [](const quiz::QuizTable& q) {
        return Members{{"runnerClass", q.runnerClass},     {"subScreen", q.subScreen},
                       {"breadcrumb", q.breadcrumb},       {"questionName", q.questionName},
                       {"questionClass", q.questionClass}, {"finishLabel", q.finishLabel},
                       {"answerKey", q.answerKey},         {"questions", quiz::kQuestions}};
    });
}

}  // namespace

std::string lessonTablesJson() {
    // The whole tree is built before any text is written, because write must know whether a value
    // is flat before it opens it. The order here is the order of the keys in the document.
    const Json document = Members{
        {"format", kLessonTablesFormat}, {"sections", sections()}, {"topics", topics()},       {"routes", routes()},
        {"drawers", drawers()},          {"panels", panelRows()},  {"panelList", panelList()}, {"pages", pages()},
        {"quizzes", quizzes()}};
    std::string out;
    write(out, document, 0);
    return out + "\n";
}

}  // namespace jt::app
