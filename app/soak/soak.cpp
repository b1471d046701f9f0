/*
 * Plays seeded random input on launches of the lesson and checks the display tree after each
 * event. runSoak starts a launch, asks the Pupil for an event, which is a list of commands,
 * applies it to the session and hands the session to a SoakChecker made for that launch. A fault
 * ends the launch; its events are replayed on fresh launches, shortened and printed as a scenario.
 * This rests on the launch seed and the commands being enough to repeat a run, so the pupil draws
 * from a generator of its own. g_crashText holds the current run's commands for the signal
 * handlers.
 */
#include "app/soak/soak.h"

#include <csignal>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>

#include "app/lesson.h"
#include "app/soak/soak_backend.h"
#include "engine/clip.h"
#include "engine/diagnostics.h"
#include "engine/format.h"
#include "engine/graphics.h"
#include "engine/headless/headless.h"
#include "engine/random.h"
#include "nav/nav_tables.h"
#include "pages/page_table.h"
#include "panels/panel_tables.h"
#include "quiz/quiz_tables.h"
#include "screen/routes.h"
#include "screen/sections.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace jt::app {
namespace {

// [SECTION] the lesson's shape, read from its own tables
//
// The sections, the topics' menus, the sub-screens' screen classes and the drawers' groups and parts
// come from the rows the lesson itself runs on (screen/sections, screen/routes, nav/nav_tables and the
// panel, page and quiz tables); the checks below stay the soak's own.

// The main stage's instance of the home screen (the menus' are their topic rows' menuPage, every
// sub-screen's is "subScreen", told apart by its class).
constexpr const char* kHomePage = "pageHome";

// The class of the drawer a topic's sub-screens show.
const char* drawerClass(screen::Topic topic) {
    // Every topic but Circulation gets the second class, so a new topic with a drawer of its own
    // needs a case here.
    return topic == screen::Topic::Circulation ? "mcbtnSideNavPD" : "mcbtnSideNavAI";
}

// What the main stage shows on a section: the child of that instance name (home and the menus) or of
// that class (a sub-screen).
struct SectionScreen {
    // At most one of the two is set, and the name decides when it is there. Both stay empty for a
    // sub-screen that none of the tables lists; check() then expects no screen at all.
    std::string name;
    std::string className;
    bool matches(const DisplayObject& o) const { return name.empty() ? o.className() == className : o.name() == name; }
    std::string describe() const { return name.empty() ? className : name; }
    /// A path of the runner that reaches it.
    std::string path() const { return name.empty() ? "@" + className : name; }
};

// Built once, on first use. The class map is filled from the panels, then the pages, then the
// quizzes, so a label found in two tables takes its class from the later one.
const std::map<std::string, SectionScreen>& screenOfSection() {
    static const std::map<std::string, SectionScreen> m = [] {
        std::map<std::string, std::string> classes;  // sub-screen -> class
        for (const panels::PanelTable& t : panels::panelTables()) classes[t.label] = t.panelClass;
        for (const pages::PageRow& r : pages::pageTable()) classes[r.label] = r.className;
        for (const quiz::QuizTable& q : quiz::quizzes()) classes[q.subScreen] = q.runnerClass;
        std::map<std::string, SectionScreen> out;
        for (const screen::Section& sec : screen::sections()) {
            SectionScreen screen;
            if (sec.kind == screen::SectionKind::Home) screen.name = kHomePage;
            else if (sec.kind == screen::SectionKind::Menu) screen.name = screen::topicDef(sec.topic).menuPage;
            else if (auto c = classes.find(sec.label); c != classes.end()) screen.className = c->second;
            out[sec.label] = screen;
        }
        return out;
    }();
    return m;
}

// Whether a section is one of the topic's sub-screens.
bool isSubScreenOf(screen::Topic topic, const std::string& label) {
    const screen::Section* sec = screen::sectionOf(label);
    return sec && sec->kind == screen::SectionKind::SubScreen && sec->topic == topic;
}

// One drawer's groups and parts: group value -> (group button, sub-screen when it has no part);
// part -> (part button, sub-screen, group value).
struct DrawerTable {
    screen::Topic topic;
    std::string drawerClass;
    std::map<std::string, std::pair<std::string, std::string>> groups;
    struct Part {
        std::string button, section, group;
    };
    std::map<std::string, Part> parts;
};

const std::vector<DrawerTable>& drawers() {
    static const std::vector<DrawerTable> all = [] {
        std::vector<DrawerTable> out;
        for (const screen::TopicDef& topic : screen::topics()) {
            DrawerTable t{topic.topic, drawerClass(topic.topic), {}, {}};
            // A group whose route has a first part is stored with an empty sub-screen. check()
            // reads that as "this group needs a part", while any other group must itself name the
            // current section.
            for (const screen::Route& r : screen::routes(topic.topic))
                t.groups[r.group] = {r.groupButton, r.firstPart ? "" : r.subScreen};
            for (const nav::NavPart& p : nav::navTable(topic.topic).parts)
                t.parts[p.value] = {p.button, p.subScreen, p.group};
            out.push_back(std::move(t));
        }
        return out;
    }();
    return all;
}

// [SECTION] reading the display tree

std::string text(const std::optional<FieldValue>& v) {
    if (!v) return "";
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    return "";
}
// A field can exist and still hold the null value; missing and null both count as not set.
bool isSet(const std::optional<FieldValue>& v) { return v && !std::holds_alternative<std::monostate>(*v); }
// Gives 0 for a missing field and for one of another type, so a caller that must tell these from a
// real 0 has to test the field first.
double number(const std::optional<FieldValue>& v) {
    if (v)
        if (auto* d = std::get_if<double>(&*v)) return *d;
    return 0;
}

// Accepts null, since the cast of a null pointer is null, so the result of a lookup can be passed
// straight in.
std::string label(const DisplayObject* o) {
    auto* c = dynamic_cast<const Clip*>(o);
    return c ? c->currentLabel() : "";
}

// Depth first, lower layers first; stops at the first object f accepts.
DisplayObject* findDescendant(const DisplayObject& root, const std::function<bool(const DisplayObject&)>& f) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        DisplayObject* c = root.childAt(i);
        if (f(*c)) return c;
        if (DisplayObject* d = findDescendant(*c, f)) return d;
    }
    return nullptr;
}
DisplayObject* named(const DisplayObject& root, const std::string& name) {
    return findDescendant(root, [&](const DisplayObject& o) { return o.name() == name; });
}
// Visits a parent before its children, in display order, and leaves out the root itself.
void forEach(DisplayObject& root, const std::function<void(DisplayObject&)>& f) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        DisplayObject* c = root.childAt(i);
        f(*c);
        forEach(*c, f);
    }
}

// The number a list button's or a model's name ends with; 0 when it ends with none.
int trailingNumber(const std::string& s) {
    // For "btn12" i steps back from 5 to 3 and the rest is read as 12. A name without digits
    // cannot be told from one that ends in 0.
    size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    return i == s.size() ? 0 : std::atoi(s.c_str() + i);
}

// Runs of blanks and line breaks become one blank and both ends are trimmed, so texts that differ
// only in layout compare equal.
std::string collapse(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string textOf(const DisplayObject* o) {
    auto* t = dynamic_cast<const TextField*>(o);
    return t ? t->text() : "";
}

}  // namespace

// Both calls search at position 0 only and so test how the path begins: "mp3/a.mp3" is a
// narration, "mp3/_a.mp3" is not.
bool isNarration(const std::string& path) { return path.rfind("mp3/", 0) == 0 && path.rfind("mp3/_", 0) != 0; }

// [SECTION] session

uint64_t runSeed(uint64_t soakSeed, uint64_t run) { return soakSeed * 1000003ull + run; }

SoakSession::SoakSession(const Lesson& lesson, const std::filesystem::path& assets, uint64_t seed)
    : host_(std::make_unique<headless::Host>(assets, seed)) {
    main_ = startLesson(host_->stage(), lesson);
}

SoakSession::~SoakSession() = default;

bool SoakTarget::ended() { return stage().exitRequested(); }

Stage& SoakSession::stage() { return host_->stage(); }
std::vector<std::string> SoakSession::takeTrace() { return host_->takeTrace(); }
double SoakSession::now() const { return host_->now(); }

// Counts on playback ids having no gaps: the scan goes on after the last id seen and stops at the
// first unknown one, so each playback is classed only once. live_ keeps the narrations not yet
// seen stopped. One found stopped is dropped for good, because its id is not scanned again.
std::vector<std::pair<PlaybackId, std::string>> SoakSession::narrations() {
    const headless::RecordingAudio& audio = host_->audio();
    for (PlaybackId id = scanned_ + 1;; ++id) {
        const auto* p = audio.playback(id);
        if (!p) break;
        scanned_ = id;
        if (isNarration(p->path)) live_.insert(id);
    }
    std::vector<std::pair<PlaybackId, std::string>> out;
    for (auto it = live_.begin(); it != live_.end();) {
        const auto* p = audio.playback(*it);
        if (p && p->playing) {
            out.emplace_back(*it, p->path);
            ++it;
        } else {
            it = live_.erase(it);
        }
    }
    return out;
}

// Must do the same as the runner's command of that name, or a printed scenario would not repeat
// the fault there. Unlike the runner it sets no limits and ignores a word it does not know. Press
// and release take the pointer's present place, so a pointer command has to come first to aim
// them.
void SoakSession::apply(const std::string& command) {
    std::istringstream in(command);
    std::string cmd, a, b;
    in >> cmd >> a >> b;
    auto num = [](const std::string& s) {
        double v = 0;
        parseNumber(s, v);
        return v;
    };
    Stage& stage = host_->stage();
    if (cmd == "pointer") stage.pointerMove({num(a), num(b)});
    else if (cmd == "press") stage.pointerDown(stage.pointer());
    else if (cmd == "release") stage.pointerUp(stage.pointer());
    else if (cmd == "back") host_->back();
    else if (cmd == "frames") host_->frames(int(num(a)));
    else if (cmd == "wait") host_->wait(num(a));
    else if (cmd == "loads" && a == "hold") host_->files().hold();
    else if (cmd == "loads" && a == "release") host_->files().release();
    else if (cmd == "loads" && a == "fail") host_->files().fail();
}

// [SECTION] invariants

struct SoakChecker::State {
    const Lesson& lesson;
    explicit State(const Lesson& l) : lesson(l) {}

    // Per object, learnt on first sight; the alive token tells a reused address from the same object.
    struct Seen {
        // Held weakly, so that remembering an object does not keep its token alive; expiry is how
        // prune() knows that the object is gone.
        std::weak_ptr<const bool> alive;
        double restX = 0, restY = 0;
        // The largest y the card's last known travel allowed; a card that has since lost its
        // travel may still stand there.
        std::optional<double> top;
        // Session time of the first check that found the list drawer closing; empty whenever it is
        // not closing.
        std::optional<double> closingSince;
    };
    // The addresses serve as keys only and are not followed, since the object behind one may be
    // gone by now.
    std::map<const DisplayObject*, Seen> seen;
    // A panel's row as first seen, by panel class and part index: the same on every road to it.
    std::map<std::string, std::string> rows;
    uint64_t checks = 0;

    // What is known of an object; learnt now when it is new (or a new object at a freed one's address).
    Seen& of(const DisplayObject& o) {
        auto it = seen.find(&o);
        auto token = o.aliveToken();
        // Two tokens belong to the same object when neither is ordered before the other by owner.
        // The address alone would not do: a new screen can be created where a freed one was, and
        // would then be judged by the old one's resting place.
        bool fresh = it == seen.end() || it->second.alive.expired() || it->second.alive.owner_before(token) ||
                     token.owner_before(it->second.alive);
        if (fresh) {
            // The resting place is simply where the object stands when first seen, so every later
            // sideways move of a card is measured from there.
            Seen s;
            s.alive = token;
            s.restX = o.x();
            s.restY = o.y();
            seen[&o] = s;
        }
        return seen[&o];
    }

    void prune() {
        for (auto it = seen.begin(); it != seen.end();)
            it = it->second.alive.expired() ? seen.erase(it) : std::next(it);
    }
};

SoakChecker::SoakChecker(const Lesson& lesson) : s_(std::make_unique<State>(lesson)) {}
// Defined here because State is complete only in this file, and the unique_ptr needs the complete
// type to delete it.
SoakChecker::~SoakChecker() = default;

// Call it after every event with the same session: rows, resting places and closing times are
// carried from one call to the next, so a checker belongs to one launch. The order of the checks
// matters to runSoak, which takes the first fault as the one to report and shorten.
std::vector<std::string> SoakChecker::check(SoakTarget& session) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& f) { faults.push_back(f); };
    Clip& main = session.main();
    State& st = *s_;

    // No misuse: the engine reports every programming mistake as an "error: " trace line.
    for (const std::string& line : session.takeTrace())
        if (line.rfind("error:", 0) == 0) fault("misuse: " + line);

    // Exactly one section, and exactly its screen.
    const std::string section = main.currentLabel();
    const auto& screens = screenOfSection();
    if (section.empty()) {
        // Only frame 1 may be without a label; on any other frame an empty section is a fault.
        if (main.currentFrame() != 1) fault("section: frame " + std::to_string(main.currentFrame()) + " has none");
    } else if (!screens.count(section)) {
        fault("section: unknown section '" + section + "'");
    } else {
        // Collects the children that are the screen of any section, not just of the current one,
        // so a screen left behind by the section before is noticed too.
        std::vector<const DisplayObject*> shown;
        for (size_t i = 0; i < main.childCount(); ++i) {
            const DisplayObject* c = main.childAt(i);
            if (std::any_of(screens.begin(), screens.end(), [&](const auto& e) { return e.second.matches(*c); }))
                shown.push_back(c);
        }
        const SectionScreen& want = screens.at(section);
        // A sub-screen whose class the library does not have cannot be shown, so then none is
        // expected. In the test below the count is compared first, which keeps shown[0] from being
        // read when the list is empty.
        bool wanted = !want.name.empty() || (!want.className.empty() && st.lesson.library->has(want.className));
        if (shown.size() != (wanted ? 1u : 0u) || (wanted && !want.matches(*shown[0]))) {
            std::string list;
            for (const DisplayObject* c : shown) list += " " + c->className();
            fault("section: '" + section + "' shows [" + list + " ] instead of " +
                  (wanted ? want.describe() : "no screen"));
        }
    }

    // The drawers: one on its topic's sub-screens, none elsewhere; group and part agree with the section.
    for (const DrawerTable& drawer : drawers()) {
        const DrawerTable* table = &drawer;
        std::vector<DisplayObject*> found;
        for (size_t i = 0; i < main.childCount(); ++i)
            if (main.childAt(i)->className() == table->drawerClass) found.push_back(main.childAt(i));
        bool topic = isSubScreenOf(table->topic, section);
        if (found.size() != (topic ? 1u : 0u)) {
            fault("drawer: " + std::to_string(found.size()) + " " + table->drawerClass + " on '" + section + "'");
            continue;
        }
        if (!topic) continue;
        DisplayObject* cont = named(*found[0], "navSideCont");
        // A drawer that does not answer cekBtn has no choice to compare yet and is passed over.
        if (!cont || !cont->field("cekBtn")) continue;
        std::string cekBtn = text(cont->field("cekBtn"));
        auto partField = cont->field("cekPart");
        std::string cekPart = text(partField);
        std::string where = " (cekBtn " + (cekBtn.empty() ? "null" : cekBtn) + ", cekPart " +
                            (isSet(partField) ? cekPart : "null") + ", section " + section + ")";
        auto group = table->groups.find(cekBtn);
        // Goes on to the next drawer, because the tests below read the group's row and there is
        // none.
        if (group == table->groups.end()) {
            fault("drawer: unknown group" + where);
            continue;
        }
        // There are two valid states. With a part set, the part must lie in the chosen group and
        // lead to the current section. Without one, the group must be of the kind that has no
        // parts and lead there itself.
        if (isSet(partField)) {
            auto part = table->parts.find(cekPart);
            if (part == table->parts.end()) fault("drawer: unknown part" + where);
            else if (part->second.group != cekBtn) fault("drawer: part outside its group" + where);
            else if (part->second.section != section) fault("drawer: part names another sub-screen" + where);
        } else if (group->second.second.empty()) {
            fault("drawer: no part in a group that has parts" + where);
        } else if (group->second.second != section) {
            fault("drawer: group names another sub-screen" + where);
        }
        // Looks: "actv" marks the current group and the current part, and nothing else.
        for (const auto& [value, g] : table->groups) {
            // Comparing two yes-or-no answers catches both mistakes, the right button left
            // unmarked and a wrong one marked. A button that is not on the drawer is skipped.
            DisplayObject* b = named(*cont, g.first);
            if (b && (label(b) == "actv") != (value == cekBtn))
                fault("drawer: " + g.first + " shows '" + label(b) + "'" + where);
        }
        for (const auto& [value, p] : table->parts) {
            DisplayObject* b = named(*cont, p.button);
            if (b && (label(b) == "actv") != (isSet(partField) && value == cekPart))
                fault("drawer: " + p.button + " shows '" + label(b) + "'" + where);
        }
    }

    // At most one narration playing. The only overlap the lesson's rules allow (a panel whose document
    // arrives after the pupil already chose an entry starts narration 0 without stopping the other) is
    // closed by the panels, which undo that early choice first; so none is excused here.
    if (auto playing = session.narrations(); playing.size() > 1) {
        std::string list;
        for (const auto& [id, path] : playing) list += " " + path;
        fault("narration: " + std::to_string(playing.size()) + " playing:" + list);
    }

    const double now = session.now();
    // Objects are recognised by the fields they answer and not by their class, so a new panel or
    // quiz is covered as soon as it has these fields. One object may pass through more than one of
    // the blocks below.
    forEach(main, [&](DisplayObject& o) {
        // Panels: whatever answers cekClick.
        if (auto click = o.field("cekClick")) {
            const int cekClick = int(number(click));
            const std::string who = o.className() + " (cekClick " + std::to_string(cekClick) + ")";
            DisplayObject* list = named(o, "navPartCont");
            DisplayObject* title = named(o, "btnTitlePart");
            DisplayObject* catcher = named(o, "bgPart");
            State::Seen& seen = st.of(o);
            if (list && title && catcher) {
                auto cekTitle = o.field("cekTitle");
                const bool* openFlag = cekTitle ? std::get_if<bool>(&*cekTitle) : nullptr;
                // A cekTitle that is missing or not a boolean counts as closed.
                bool open = openFlag && *openFlag;
                if (list->visible() != catcher->visible()) fault("list drawer: list and catcher disagree on " + who);
                if (title->visible() == list->visible())
                    fault(std::string("list drawer: title button and list both ") +
                          (title->visible() ? "shown" : "hidden") + " on " + who);
                if (open && title->visible()) fault("list drawer: open with the title button shown on " + who);
                // Closing is the stretch in which the flag is already down but the title button is
                // not back yet.
                bool closing = !open && !title->visible();
                // The time runs from the first check that saw the drawer closing, which may be
                // later than the real start, so the limit of 500 ms and two frames is never
                // applied too early. First seen at 1000, a drawer still closing at 1400 passes.
                // Any check that finds it not closing clears the time.
                if (!closing) {
                    seen.closingSince.reset();
                } else if (!seen.closingSince) {
                    seen.closingSince = now;
                } else if (now - *seen.closingSince > 500 + 2 * kFrameMs) {
                    fault("list drawer: still closing " + formatNumber(now - *seen.closingSince) + " ms on " + who);
                }
            }
            // Until the document is there the list has no entries to compare, so the rest waits
            // for myXML.
            if (isSet(o.field("myXML")) && list) {
                std::vector<DisplayObject*> buttons;
                for (size_t i = 0; i < list->childCount(); ++i)
                    if (list->childAt(i)->name().rfind("btn", 0) == 0) buttons.push_back(list->childAt(i));
                std::vector<std::string> down;
                for (DisplayObject* b : buttons)
                    if (label(b) == "down") down.push_back(b->name());
                // The size is tested first, since down[0] exists only when a button is down. The
                // number at the end of that button's name must be the chosen index, which counts
                // from 0.
                if (down.size() != 1 || trailingNumber(down[0]) != cekClick) {
                    std::string l;
                    for (const auto& d : down) l += " " + d;
                    fault("panel: list buttons down [" + l + " ] on " + who);
                }
                // Exactly one model and one character may be visible among the panel's direct
                // children, told by how their names begin. They are kept as lists so that the row
                // below can name the one shown.
                std::vector<std::string> models, chars;
                for (size_t i = 0; i < o.childCount(); ++i) {
                    const DisplayObject* c = o.childAt(i);
                    if (!c->visible()) continue;
                    if (c->name().rfind("_3D", 0) == 0) models.push_back(c->name());
                    if (c->name().rfind("char", 0) == 0) chars.push_back(c->name());
                }
                if (models.size() != 1) fault("panel: " + std::to_string(models.size()) + " models shown on " + who);
                if (chars.size() != 1) fault("panel: " + std::to_string(chars.size()) + " characters shown on " + who);
                DisplayObject* prev = named(o, "btnPrevPart");
                DisplayObject* next = named(o, "btnNextPart");
                // Previous must be disabled on the first entry and nowhere else, next on the last
                // and nowhere else. With 8 buttons the last is cekClick 7.
                if (prev && (label(prev) == "dis") != (cekClick == 0))
                    fault("panel: previous shows '" + label(prev) + "' on " + who);
                if (next && (label(next) == "dis") != (cekClick == int(buttons.size()) - 1))
                    fault("panel: next shows '" + label(next) + "' on " + who);
                // Sums up what the panel shows for one entry in a single line, so it can be
                // compared and printed as a whole. Blanks are collapsed, and only the first 60
                // bytes of the text take part.
                std::ostringstream row;
                row << "breadcrumb \"" << collapse(textOf(named(o, "txtBreadCrumb"))) << "\", title \""
                    << collapse(textOf(named(o, "captTitlePart"))) << "\", text \""
                    << collapse(textOf(named(o, "captInfoPart"))).substr(0, 60) << "\", recY "
                    << formatNumber(number(o.field("recY"))) << ", limitY " << formatNumber(number(o.field("limitY")))
                    << ", model " << (models.size() == 1 ? models[0] : "?") << ", character "
                    << (chars.size() == 1 ? chars[0] : "?");
                std::string key = o.className() + "#" + std::to_string(cekClick);
                // emplace leaves a row that is already there alone, so the first sight of an entry
                // is the standard for every later one in this launch, whichever way the pupil
                // came.
                auto [it, inserted] = st.rows.emplace(key, row.str());
                if (!inserted && it->second != row.str())
                    fault("panel: the row of " + who + " changed from {" + it->second + "} to {" + row.str() + "}");
            }
        }

        // Info cards: the screen that answers recY and limitY holds the card; it never leaves its travel.
        if (auto recY = o.field("recY"); recY && o.field("limitY")) {
            DisplayObject* card = named(o, "infoPart");
            if (!card) card = named(o, "infoPenyakitCont");
            if (card) {
                State::Seen& c = st.of(*card);
                double r = number(recY), l = number(o.field("limitY")), y = card->y();
                std::string who = o.className() + "." + card->name() + " at y " + formatNumber(y) + " (recY " +
                                  formatNumber(r) + ", limitY " + formatNumber(l) + ")";
                // recY may be 0 or negative. A positive value would put the top of the travel
                // below its lower limit in the sum further down.
                if (r > 0) fault("info card: positive travel on " + who);
                // x is compared exactly, because nothing should move a card sideways; y is the
                // result of arithmetic and gets a tolerance of a millionth.
                if (card->x() != c.restX)
                    fault("info card: moved sideways to x " + formatNumber(card->x()) + " on " + who);
                if (r != 0 || l != 0) {
                    // limitY is the smallest y the card may reach and recY the length of the
                    // travel as a negative number. With recY -200 and limitY 100 the top is 300,
                    // and the card must stay between 100 and 300.
                    double top = l - r;
                    c.top = top;
                    if (y < l - 1e-6 || y > top + 1e-6) fault("info card: outside its travel on " + who);
                } else if (std::fabs(y - c.restY) > 1e-6 && !(c.top && std::fabs(y - *c.top) < 1e-6)) {
                    // With both values 0 the card has no travel. It may then stand where it was
                    // first seen or at the top of its last known travel, and nowhere else.
                    fault("info card: moved though it cannot move, on " + who);
                }
            }
        }

        // Quizzes: whatever answers soal and nilaiEvalAI.
        if (auto soalField = o.field("soal"); soalField && o.field("nilaiEvalAI")) {
            int soal = int(number(soalField));
            int score = int(number(o.field("nilaiEvalAI")));
            DisplayObject* button = o.childByName("btnPeriksa");
            std::string state = label(button);
            std::string who = o.className() + " (soal " + std::to_string(soal) + ", score " + std::to_string(score) +
                              ", btnPeriksa " + (button ? state : "none") + ")";
            // A button that shows "lanjut" means the current question has been checked already, so
            // it counts as well. With soal 3 the score can be 40 at most in that state and 30
            // before it, at 10 points a question.
            int checked = soal + (state.rfind("lanjut", 0) == 0 ? 1 : 0);
            if (soal < 0 || soal > 10) fault("quiz: soal out of range on " + who);
            if (score < 0 || score % 10 != 0 || score > 10 * checked) fault("quiz: score impossible on " + who);
            // Before the check the button mirrors the choice: "periksaDis" goes with no option
            // chosen, every other "periksa" state with exactly one. Options are counted for each
            // question clip on the screen.
            if (button && (state.rfind("periksa", 0) == 0)) {
                for (size_t i = 0; i < o.childCount(); ++i) {
                    DisplayObject* q = o.childAt(i);
                    if (q->className().rfind("mcSoal", 0) != 0) continue;
                    int chosen = 0;
                    for (size_t k = 0; k < q->childCount(); ++k)
                        if (q->childAt(k)->name().rfind("rdo", 0) == 0 && label(q->childAt(k)) == "check") ++chosen;
                    bool enabled = state != "periksaDis";
                    if (chosen != (enabled ? 1 : 0))
                        fault("quiz: " + std::to_string(chosen) + " options chosen in " + q->name() + " on " + who);
                }
            }
            // A field of another type becomes an empty list and so fails the length test. Once
            // sorted, a full permutation must read 1, 2, 3 and so on to 10, which rules out gaps
            // and doubles together.
            if (auto order = o.field("arrayRandom")) {
                auto* v = std::get_if<std::vector<double>>(&*order);
                std::vector<double> sorted = v ? *v : std::vector<double>{};
                std::sort(sorted.begin(), sorted.end());
                bool perm = sorted.size() == 10;
                for (size_t i = 0; perm && i < 10; ++i) perm = sorted[i] == double(i + 1);
                if (!perm) fault("quiz: the order is not a permutation of 1 to 10 on " + who);
            }
        }
    });
    // Clearing the map costs a pass over all of it, so it happens on every 256th check only. An
    // entry that stays longer does no harm to the results, since of() tells a new object by its
    // token.
    if (++st.checks % 256 == 0) st.prune();  // forget objects that are gone
    return faults;
}

// [SECTION] the random pupil

namespace {

using Event = std::vector<std::string>;

// Rounds to a tenth, as in 123.456 to 123.5. The session is given this same text, so the printed
// scenario carries exactly the positions that were played.
std::string num(double v) { return formatNumber(std::round(v * 10) / 10); }
std::string pointerAt(Point p) { return "pointer " + num(p.x) + " " + num(p.y); }

struct Target {
    Point at;
    std::string name;
};

// Every object a pupil could touch now: shown, taking pointer events, on the stage.
std::vector<Target> targets(DisplayObject& root) {
    std::vector<Target> out;
    std::function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
        for (size_t i = 0; i < o.childCount(); ++i) {
            DisplayObject* c = o.childAt(i);
            // An invisible object hides everything inside it, so the walk does not go down into it
            // either.
            if (!c->visible()) continue;
            if (c->pointerTarget()) {
                if (auto b = c->stageBounds()) {
                    // The bounds are cut to the stage before the middle is taken, so the aim lies
                    // on the part that can be seen: bounds from x -100 to 200 give 100. An object
                    // wholly off the stage has nothing left and is dropped.
                    double x0 = std::max(0.0, b->x), y0 = std::max(0.0, b->y);
                    double x1 = std::min(kStageWidth, b->x + b->w), y1 = std::min(kStageHeight, b->y + b->h);
                    if (x1 > x0 && y1 > y0) out.push_back({{(x0 + x1) / 2, (y0 + y1) / 2}, c->name()});
                }
            }
            walk(*c);
        }
    };
    walk(root);
    return out;
}

// Its events follow from the seed and from the targets on the screen, and every draw shifts all
// later ones. Adding, removing or reordering a call of rnd_.next() therefore gives other events
// for the same soak seed. One pupil serves all runs of a soak, and a new run does not restart its
// generator.
class Pupil {
public:
    Pupil(uint64_t seed, bool quick) : rnd_(seed), quick_(quick) {}

    Event next(SoakTarget& s) {
        auto all = targets(s.main());
        // Without quick_ the second condition is not evaluated and draws nothing, so the same seed
        // gives different events with and without bursts.
        if (quick_ && rnd_.next() < kQuickShare) return burst(all);
        // One draw picks the kind of event by running limits: 40% taps, 15% drags, 7% presses
        // released elsewhere, 3% second fingers or long presses, 4% hovering, 3% Back, 25% time
        // passing and 3% file reads.
        double r = rnd_.next();
        // Buttons and options are favoured; the exit dialog's yes and the close button seldom taken,
        // so that runs last.
        std::vector<double> weights;
        double total = 0;
        for (const Target& t : all) {
            double w = (t.name == "btnYa" || t.name == "btnClose")                    ? 0.2
                       : (t.name.rfind("btn", 0) == 0 || t.name.rfind("rdo", 0) == 0) ? 4.0
                                                                                      : 1.0;
            weights.push_back(w);
            total += w;
        }
        auto somewhere = [&]() -> Point {
            if (!all.empty() && rnd_.next() < 0.8) {
                // A weighted choice: the draw is spread over the total and each weight passed is
                // taken off. With weights 4, 1 and 0.2 a pick of 4.5 passes the first, leaves 0.5
                // and stops at the second. The loop ends at the last target at the latest, even if
                // rounding leaves something over.
                double pick = rnd_.next() * total;
                size_t i = 0;
                while (i + 1 < all.size() && pick >= weights[i]) pick -= weights[i++];
                const Target& t = all[i];
                // Lands up to 10 units from the middle on either axis, so a small target is
                // sometimes missed.
                return {t.at.x + (rnd_.next() - 0.5) * 20, t.at.y + (rnd_.next() - 0.5) * 20};
            }
            return {rnd_.next() * kStageWidth, rnd_.next() * kStageHeight};
        };
        // The lists below are braced, and the language evaluates those from left to right, so two
        // calls of somewhere() in one list draw in a fixed order.
        Event e;
        if (r < 0.40) {
            e = {pointerAt(somewhere()), "press", "release"};
        } else if (r < 0.55) {
            // A drag, sideways or up and down, of a few steps.
            Point p = somewhere();
            e = {pointerAt(p), "press"};
            bool sideways = rnd_.next() < 0.5;
            int steps = 1 + int(rnd_.next() * 8);
            for (int i = 0; i < steps; ++i) {
                // A step goes up to 60 units along a sideways drag or 150 along an upright one,
                // with at most 5 across it. The point is not held to the stage, so a drag may run
                // off its edge.
                p.x += sideways ? (rnd_.next() - 0.5) * 120 : (rnd_.next() - 0.5) * 10;
                p.y += sideways ? (rnd_.next() - 0.5) * 10 : (rnd_.next() - 0.5) * 300;
                e.push_back(pointerAt(p));
            }
            e.push_back("release");
        } else if (r < 0.62) {
            // Pressed on one thing, released on another.
            e = {pointerAt(somewhere()), "press", pointerAt(somewhere()), "release"};
        } else if (r < 0.65) {
            // A second finger: two presses before the release; or a long press while time passes.
            if (rnd_.next() < 0.5) e = {pointerAt(somewhere()), "press", pointerAt(somewhere()), "press", "release"};
            else
                e = {pointerAt(somewhere()), "press", "frames " + std::to_string(1 + int(rnd_.next() * 30)), "release"};
        } else if (r < 0.69) {
            e = {pointerAt(somewhere())};  // hovering
        } else if (r < 0.72) {
            e = {"back"};
        } else if (r < 0.97) {
            if (rnd_.next() < 0.7) e = {"frames " + std::to_string(1 + int(rnd_.next() * 60))};
            else e = {"wait " + std::to_string(int(rnd_.next() * 2000))};
        } else {
            // File reads: mostly held and later released, sometimes failed.
            double q = rnd_.next();
            if (held_) {
                e = {q < 0.8 ? "loads release" : "loads fail"};
                held_ = false;
            } else {
                // Everything but a release sets held_ here, so the next file event is a release
                // four times in five.
                e = {q < 0.7 ? "loads hold" : (q < 0.85 ? "loads fail" : "loads release")};
                held_ = e[0] != "loads release";
            }
        }
        return e;
    }
    // A new launch starts with file reads of its own, so nothing is held any more.
    void newRun() { held_ = false; }
    /// Per button: how often a press on it was followed by Back within 200 ms in a burst.
    const std::map<std::string, uint64_t>& quickBacks() const { return quickBacks_; }

private:
    static constexpr double kQuickShare = 0.08;

    // A quick burst: a press on a button, then two to five more taps on buttons or Back presses,
    // each 0 to 200 ms after the one before. The targets are those shown when the burst starts, as a
    // pupil taps again where a button just was; a press sometimes stays down until the burst ends.
    Event burst(const std::vector<Target>& all) {
        // These point into the caller's list and are used only during this call. The exit dialog's
        // yes and the close button are left out, so a burst does not aim at ending the run.
        std::vector<const Target*> buttons;
        for (const Target& t : all)
            if (t.name.rfind("btn", 0) == 0 && t.name != "btnYa" && t.name != "btnClose") buttons.push_back(&t);
        Event e;
        std::string pressed;  // the button of the last press, while Back may still come quickly after it
        double since = 0;
        bool down = false;
        // Gives 2 to 6 steps, the first included.
        const int steps = 2 + int(rnd_.next() * 5);
        for (int k = 0; k < steps; ++k) {
            if (k > 0) {
                int ms = int(rnd_.next() * 201);
                e.push_back("wait " + std::to_string(ms));
                since += ms;
            }
            // The first step is never Back. If no button is on the screen, the burst breaks off
            // there and returns an event without commands, which runSoak still counts.
            if (k > 0 && (buttons.empty() || rnd_.next() < 0.5)) {
                e.push_back("back");
                // pressed is cleared after this, so a press is counted for the first Back that
                // follows it and not for a second one.
                if (!pressed.empty() && since <= 200) ++quickBacks_[pressed];
                pressed.clear();
                continue;
            }
            if (buttons.empty()) break;
            // A press left down is let go before the next press but not before a Back, so Back can
            // also arrive while the pointer is still down.
            if (down) e.push_back("release");
            // The remainder keeps the index inside the list should the product ever round up to
            // its size.
            const Target& t = *buttons[size_t(rnd_.next() * double(buttons.size())) % buttons.size()];
            e.push_back(pointerAt({t.at.x + (rnd_.next() - 0.5) * 10, t.at.y + (rnd_.next() - 0.5) * 10}));
            e.push_back("press");
            down = rnd_.next() < 0.3;
            if (!down) e.push_back("release");
            pressed = t.name;
            since = 0;
        }
        if (down) e.push_back("release");
        return e;
    }

    SeededRandom rnd_;
    bool quick_;
    bool held_ = false;
    std::map<std::string, uint64_t> quickBacks_;
};

// [SECTION] crashes and hangs: the run so far is written out before the process ends

std::string g_crashText;  // the running scenario of the current run, ready to write from a handler

// Writes to standard error with the system's own call: it is safe in a signal handler, where the
// streams are not.
void writeErr(const char* s, size_t n) {
    // The system may take only part of the text in one call, so the loop goes on with the rest. It
    // gives up when nothing is taken, as there is nowhere left to report that.
    while (n > 0) {
#if defined(_WIN32)
        int w = _write(2, s, unsigned(n));
#else
        ssize_t w = ::write(2, s, n);
#endif
        if (w <= 0) return;
        s += w;
        n -= size_t(w);
    }
}

// An event that does not finish within the time is a hang: on POSIX systems SIGALRM ends the run
// with what it did so far; elsewhere there is no such watch.
void armHangAlarm(unsigned seconds) {
#if defined(SIGALRM)
    // A new call replaces the alarm set before, and 0 cancels it.
    alarm(seconds);
#else
    (void)seconds;
#endif
}

// Works on text that is already complete and builds no strings, because a handler must not
// allocate memory. That is why the commands are added to g_crashText before they are applied: the
// one that crashes is then in the output.
void writeCrash(const char* why) {
    auto put = writeErr;
    put(why, std::char_traits<char>::length(why));
    put(g_crashText.data(), g_crashText.size());
}

extern "C" void onFatalSignal(int sig) {
#if defined(SIGALRM)
    // _exit ends the process at once, without flushing streams or running destructors, neither of
    // which may be done from a handler. Status 3 sets a hang apart from faults and bad options.
    if (sig == SIGALRM) {
        writeCrash("\nsoak: an event did not finish within 60 s (hang); the run so far:\n");
        _exit(3);
    }
#endif
    writeCrash("\nsoak: the program crashed; the run so far:\n");
    // With the default action back in place the signal is raised again, so the process still ends
    // by the original signal and whoever started it sees a crash.
    signal(sig, SIG_DFL);
    raise(sig);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" void onSanitizerDeath() { writeCrash("\nsoak: the sanitizer stopped the program; the run so far:\n"); }
#endif

void installCrashHandlers() {
    signal(SIGSEGV, onFatalSignal);
    signal(SIGABRT, onFatalSignal);
    signal(SIGFPE, onFatalSignal);
#if defined(SIGALRM)
    signal(SIGALRM, onFatalSignal);
#endif
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

// The invariant's name before the colon, as "list drawer" in "list drawer: still closing". A text
// without a colon is returned whole.
std::string kind(const std::string& fault) { return fault.substr(0, fault.find(':')); }

// Replays events on a fresh launch; the index of the event after which a fault of that kind shows,
// or -1.
// A fresh launch on the backends the options name; null with the reason when they do not start.
std::unique_ptr<SoakTarget> launch(const Lesson& lesson, const SoakOptions& opt, uint64_t seed, std::string& error) {
    if (opt.real) return openRealSession(lesson, opt.assets, seed, error);
    return std::make_unique<SoakSession>(lesson, opt.assets, seed);
}

// Faults of another kind on the way are passed over, so shortening cannot drift from the fault it
// was given to a different one. It returns -1 also when the launch fails. The checker is new as
// well, since what an old one learnt belongs to another launch. message and section may be null.
long firstFault(const Lesson& lesson, const SoakOptions& opt, uint64_t seed, const std::vector<Event>& events,
                const std::string& wanted, std::string* message, std::string* section = nullptr) {
    std::string error;
    auto session = launch(lesson, opt, seed, error);
    if (!session) return -1;
    SoakTarget& s = *session;
    SoakChecker checker(lesson);
    for (size_t i = 0; i < events.size() && !s.ended(); ++i) {
        for (const auto& c : events[i]) s.apply(c);
        for (const auto& f : checker.check(s))
            if (kind(f) == wanted) {
                if (message) *message = f;
                if (section) *section = s.main().currentLabel();
                return long(i);
            }
    }
    return -1;
}

// Delta debugging over whole events: drops chunks while the fault still shows.
std::vector<Event> shorten(const Lesson& lesson, const SoakOptions& opt, uint64_t seed, std::vector<Event> events,
                           const std::string& wanted, std::string& message) {
    // Measured in real time, not the session's. It is looked at between replays, so a replay that
    // has begun is finished even if it runs past the deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(opt.shrinkSeconds);
    size_t n = 2;
    while (events.size() >= 2 && std::chrono::steady_clock::now() < deadline) {
        // Rounded up, so n chunks cover everything: 10 events in 4 parts give chunks of 3, 3, 3
        // and 1.
        size_t chunk = (events.size() + n - 1) / n;
        bool reduced = false;
        for (size_t start = 0; start < events.size() && std::chrono::steady_clock::now() < deadline; start += chunk) {
            // The candidate is everything but the chunk that begins at start. The last chunk may
            // be shorter than the others, hence the minimum when its end is taken.
            std::vector<Event> candidate(events.begin(), events.begin() + long(start));
            candidate.insert(candidate.end(), events.begin() + long(std::min(events.size(), start + chunk)),
                             events.end());
            std::string m;
            long at = firstFault(lesson, opt, seed, candidate, wanted, &m);
            if (at >= 0) {
                // Events after the one that shows the fault are not needed: with the fault at
                // index 4, five events remain.
                candidate.resize(size_t(at) + 1);
                events = std::move(candidate);
                message = m;
                // The list is shorter now, so nearly the same chunk size is tried again with one
                // part fewer, but never fewer than two.
                n = std::max<size_t>(n - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            // With as many parts as events each chunk was a single event, and none could be left
            // out, so no further split would help. Otherwise the parts are doubled to try smaller
            // chunks.
            if (n >= events.size()) break;
            n = std::min(n * 2, events.size());
        }
    }
    // Either the list as given or the last candidate that was seen to show the fault, with message
    // taken from the same replay. If time ran out it may still hold events that are not needed.
    return events;
}

// Commands that print what a fault of this kind is about, for the end of its scenario.
std::string inspect(const std::string& kind, const std::string& section) {
    // Only the kinds named below have fields worth printing; for any other, such as misuse or
    // narration, the result is empty.
    auto screen = screenOfSection().find(section);
    std::string out;
    auto fields = [&](const std::string& path, std::initializer_list<const char*> names) {
        for (const char* n : names) out += "field " + path + " " + n + "\n";
    };
    for (const DrawerTable& d : drawers())
        if (kind == "drawer" && isSubScreenOf(d.topic, section))
            fields("@" + d.drawerClass + ".navSideCont", {"cekBtn", "cekPart"});
    if (screen != screenOfSection().end()) {
        const std::string path = screen->second.path();
        if (kind == "panel" || kind == "list drawer") fields(path, {"cekClick", "cekTitle", "myXML"});
        if (kind == "info card") fields(path, {"recY", "limitY"});
        if (kind == "quiz") fields(path, {"soal", "nilaiEvalAI", "arrayRandom"});
    }
    return out;
}

// The comment that says how to replay a run.
std::string replayLine(const SoakOptions& opt, uint64_t seed) {
    // The two kinds of run are replayed by different programs, and both need the seed of the
    // launch, not that of the soak.
    if (opt.real)
        return "# replay on the real backends: jelajah-soak --real --replay FILE --lesson-seed " +
               std::to_string(seed) + "\n";
    return "# replay: jelajah-tubuh --headless --seed " + std::to_string(seed) + " --script FILE\n";
}

// The header's lines must begin with "#", which the scenario runner skips. The borders between
// events are lost here, as the runner knows only single commands.
std::string scenario(const std::vector<Event>& events, const std::string& header) {
    std::string out = header;
    for (const auto& e : events)
        for (const auto& c : e) out += c + "\n";
    return out;
}

}  // namespace

uint64_t replaySoak(const Lesson& lesson, const SoakOptions& opt, uint64_t lessonSeed, std::istream& script,
                    std::ostream& out) {
    // Misuse has to arrive as a trace line for check() to report it, so it must not end the
    // process first.
    setMisuseAborts(false);
    installCrashHandlers();
    std::string error;
    auto session = launch(lesson, opt, lessonSeed, error);
    if (!session) {
        out << "soak: the lesson did not start: " << error << "\n";
        // Counted as one fault, so the caller does not take a lesson that never started for a good
        // replay.
        return 1;
    }
    SoakChecker checker(lesson);
    uint64_t events = 0, faults = 0;
    g_crashText = replayLine(opt, lessonSeed);
    for (std::string line; std::getline(script, line) && !session->ended();) {
        std::string cmd = line.substr(0, line.find(' '));
        // Passes over comments and the print, field and sounds lines at the end of a printed
        // scenario. A command has to begin in the first column: an indented line gives an empty
        // word here and is skipped.
        if (cmd != "pointer" && cmd != "press" && cmd != "release" && cmd != "back" && cmd != "frames" &&
            cmd != "wait" && cmd != "loads")
            continue;
        g_crashText += line + "\n";
        session->apply(line);
        ++events;
        // Checked after every single command, while runSoak checks after whole events, so the
        // counts in the output are numbers of commands.
        for (const std::string& f : checker.check(*session)) {
            ++faults;
            out << "fault " << faults << " after command " << events << " (" << line << "): " << f << "\n";
        }
    }
    g_crashText.clear();
    out << events << " events, " << faults << " faults\n";
    return faults;
}

SoakReport runSoak(const Lesson& lesson, const SoakOptions& opt, std::ostream& out) {
    setMisuseAborts(false);
    installCrashHandlers();
    SoakReport report;
    Pupil pupil(opt.seed, opt.quick);
    out << "soak: seed " << opt.seed << ", " << opt.events << " events, runs of at most " << opt.runEvents << " events"
        << (opt.real ? ", on the real backends" : "") << (opt.quick ? ", with quick bursts" : "") << "\n";
    std::map<std::string, uint64_t> tally;  // faults by their message up to the first parenthesis
    while (report.events < opt.events) {
        const uint64_t run = report.runs++;
        // Each soak seed has 1000003 launch seeds before it reaches those of the next one: run 5
        // of seed 2 gets 2000011.
        const uint64_t seed = runSeed(opt.seed, run);
        std::string error;
        auto launched = launch(lesson, opt, seed, error);
        // Ends the whole soak instead of trying the next run. It is counted as a fault so that the
        // exit status shows it.
        if (!launched) {
            out << "soak: the lesson did not start: " << error << "\n";
            ++report.faults;
            report.faultMessages.push_back("start: " + error);
            break;
        }
        SoakTarget& session = *launched;
        SoakChecker checker(lesson);
        pupil.newRun();
        std::vector<Event> events;
        g_crashText = replayLine(opt, seed);
        for (uint64_t k = 0; k < opt.runEvents && report.events < opt.events && !session.ended(); ++k) {
            Event e = pupil.next(session);
            // The whole event is noted before its first command is applied, so the text for a
            // crash or a hang includes the event that caused it.
            for (const auto& c : e) g_crashText += c + "\n";
            armHangAlarm(60);
            for (const auto& c : e) session.apply(c);
            events.push_back(std::move(e));
            ++report.events;
            auto faults = checker.check(session);
            // Cancelled before a fault is shortened, because the many replays there may well take
            // longer than one event is allowed.
            armHangAlarm(0);
            ++report.sections[session.main().currentLabel()];
            if (opt.progressEvery && report.events % opt.progressEvery == 0)
                out << "soak: " << report.events << " events, " << report.faults << " faults, " << report.runs
                    << " runs" << std::endl;
            if (faults.empty()) continue;

            // Several faults after one event count as one, and the first of them stands for the
            // event.
            ++report.faults;
            std::string message = faults[0];
            report.faultMessages.push_back(message);
            // Cuts off the details, so faults of one sort are counted together: "drawer: unknown
            // group (cekBtn ..." becomes "drawer: unknown group". When neither mark is found, the
            // minimum is npos and the whole message stays.
            ++tally[message.substr(0, std::min(message.find(" ("), message.find(" playing")))];
            if (report.faults > opt.maxFaults) break;  // counted only: a new run starts
            size_t original = events.size();
            // kind(message) is a string of its own made before the call, so the wanted kind stays
            // the same while shorten() overwrites message with the text of the shortened run.
            auto shortened = shorten(lesson, opt, seed, events, kind(message), message);
            std::ostringstream header;
            header << "# soak fault " << report.faults << ": " << message << "\n"
                   << "# soak seed " << opt.seed << ", run " << run << ", event " << original << " of the run; "
                   << shortened.size() << " of those " << original << " events kept\n"
                   << replayLine(opt, seed);
            // The shortened events may show the fault on another section than the full run did.
            // They are replayed once more to learn which, since inspect() chooses the fields to
            // print by it; the present section stands in if the fault does not show.
            std::string section = session.main().currentLabel(), m;
            firstFault(lesson, opt, seed, shortened, kind(message), &m, &section);
            std::string text =
                scenario(shortened, header.str()) + "print section\n" + inspect(kind(message), section) + "sounds\n";
            out << "fault " << report.faults << ": " << message << "\n"
                << "  seed " << opt.seed << ", run " << run << " (lesson seed " << seed << "), event " << original
                << " of the run; shortened to " << shortened.size() << " events:\n";
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) out << "    " << line << "\n";
            if (!opt.saveDir.empty()) {
                std::filesystem::create_directories(opt.saveDir);
                auto file = opt.saveDir /
                            ("soak-" + std::to_string(opt.seed) + "-fault-" + std::to_string(report.faults) + ".txt");
                // The temporary stream is closed at the end of this statement, so the file is
                // complete before its path is printed.
                std::ofstream(file) << text;
                out << "  written to " << file.string() << "\n";
            }
            break;  // the run's state is broken: a new run starts
        }
    }
    // The runs are over, so a later crash must not be blamed on the last one's commands.
    g_crashText.clear();
    // Needed only when some faults were counted without being printed; otherwise each one is
    // already above.
    if (report.faults > opt.maxFaults) {
        out << "faults by invariant (only the first " << opt.maxFaults << " shown above):\n";
        for (const auto& [m, n] : tally) out << "  " << n << " x " << m << "\n";
    }
    out << "sections:";
    for (const auto& [sec, n] : report.sections) out << " " << (sec.empty() ? "-" : sec) << "=" << n;
    if (opt.quick) {
        report.quickBacks = pupil.quickBacks();
        uint64_t all = 0;
        for (const auto& [b, n] : report.quickBacks) all += n;
        out << "\nquick choice then Back within 200 ms: " << all << " (";
        const char* sep = "";
        for (const auto& [b, n] : report.quickBacks) {
            out << sep << b << "=" << n;
            sep = " ";
        }
        out << ")";
    }
    out << "\n" << report.runs << " runs\n";
    // Has to stay the last line, as the help text promises it to whoever reads the output.
    out << report.events << " events, " << report.faults << " faults\n";
    return report;
}

}  // namespace jt::app
