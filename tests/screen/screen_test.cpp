// The screen base: the button behaviour's order of steps, and the lesson's tables against the library.

#include <gtest/gtest.h>

#include <set>

#include "app/lesson.h"
#include "nav/nav_tables.h"
#include "screen/button.h"
#include "screen/routes.h"
#include "screen/sections.h"

namespace jt::screen {
namespace {

using Steps = std::vector<std::string>;

// Records every click and stands in for the main stage.
class RecordingLink final : public StageLink {
public:
    // Shares the fixture's list, so clicks fall into one sequence with the looks and the actions,
    // and their order can be compared.
    explicit RecordingLink(Steps& steps) : steps_(steps) {}
    std::string currentLabel() const override { return ""; }
    void playFrom(const std::string&) override {}
    void playClick() override { steps_.push_back("click"); }
    void playCorrect() override {}
    void playNarration(const Sound&) override {}
    void stopNarrator() override {}
    void showSettings() override {}
    void openExitDialog() override {}
    NavFields& nav() override { return fields_; }

private:
    Steps& steps_;
    NavFields fields_;
};

// A button of three labelled frames, with a stop on each so that it rests on whichever look it is
// sent to. Events are handed straight to its listeners, without a stage or a hit test.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        auto tl = std::make_shared<Timeline>();
        tl->frames = 3;
        tl->labels = {{"up", 1}, {"down", 2}, {"actv", 3}};
        tl->stops = {1, 2, 3};
        button.build(tl);
    }
    /// Sends one pointer event and records the button's label after it.
    void send(EventType type) {
        Event e{type};
        e.target = e.currentTarget = &button;
        button.runListeners(e);
        // Added after the listeners have returned, so a "look" entry closes the steps of each
        // event and shows where the button was left.
        steps.push_back("look " + button.currentLabel());
    }
    /// An action that records the look it sees.
    std::function<void()> record(const char* what) {
        // The label is read when the action runs, not when it is made, which shows the look in the
        // middle of an event. Only the pointer to the text is kept, so pass a literal.
        return [this, what] { steps.push_back(std::string(what) + " sees " + button.currentLabel()); };
    }

    // Members are destroyed in reverse order, so the button and its listeners go before the link
    // and this list, which they refer to.
    Steps steps;
    RecordingLink link{steps};
    Clip button;
    // Only its address is used, as the mark of who wired the button.
    const char owner = 0;
};

// One way of wiring a button, the events sent to it and the full list of steps that must follow,
// looks included.
struct OrderRow {
    const char* name;
    ActsOn actsOn;
    Click click;
    bool upAfterAction;
    std::vector<EventType> events;
    Steps expected;
};

class ButtonOrder : public ButtonTest, public ::testing::WithParamInterface<OrderRow> {};

TEST_P(ButtonOrder, StepsRunInTheOrderOfTheDefinition) {
    const OrderRow& r = GetParam();
    // Both callbacks record the look they see, so a row also fixes when the button goes up. With
    // upAfterAction that falls between them: "action sees down", then "after sees up".
    wireButton(button, link, &owner,
               {.actsOn = r.actsOn,
                .click = r.click,
                .action = record("action"),
                .upAfterAction = r.upAfterAction,
                .afterClick = record("after")});
    for (EventType t : r.events) send(t);
    EXPECT_EQ(steps, r.expected);
}

using enum EventType;
// In the last row the press does all the work: down, action, click, afterClick, then up before the
// event ends, so its look is already "up". The leave and the release that follow add nothing but
// their looks. In the row before it, leaving first means no action at all.
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonOrder,
    ::testing::Values(OrderRow{"ReleaseClickAfter",
                               ActsOn::Release,
                               Click::AfterAction,
                               false,
                               {Press, Release},
                               {"look down", "action sees down", "click", "after sees down", "look down"}},
                      OrderRow{"ReleaseClickBeforeThenUp",
                               ActsOn::Release,
                               Click::BeforeAction,
                               true,
                               {Press, Release},
                               {"look down", "click", "action sees down", "after sees up", "look up"}},
                      OrderRow{"ReleaseUpThenClick",
                               ActsOn::Release,
                               Click::AfterAction,
                               true,
                               {Press, Release},
                               {"look down", "action sees down", "click", "after sees up", "look up"}},
                      OrderRow{"ReleaseNoClick",
                               ActsOn::Release,
                               Click::None,
                               false,
                               {Press, Release},
                               {"look down", "action sees down", "after sees down", "look down"}},
                      OrderRow{"LeaveBeforeReleaseShowsUp",
                               ActsOn::Release,
                               Click::AfterAction,
                               false,
                               {Press, Leave},
                               {"look down", "look up"}},
                      OrderRow{"PressActsBetweenDownAndUp",
                               ActsOn::Press,
                               Click::AfterAction,
                               false,
                               {Press, Leave, Release},
                               {"action sees down", "click", "after sees down", "look up", "look up", "look up"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, GatesKeepTheLookAndStopTheAction) {
    bool looks = false, acts = false;
    // The gates capture the flags by reference and are asked at each event, so changing the flags
    // later takes effect without wiring again.
    wireButton(button, link, &owner,
               {.action = record("action"), .showsLooks = [&] { return looks; }, .actsIf = [&] { return acts; }});
    // A look that neither a press nor a release leads to, so any change of look would show in the
    // steps.
    button.stopAt("actv");
    send(Press);
    send(Release);
    EXPECT_EQ(steps, (Steps{"look actv", "look actv"})) << "no look, no action, no click";
    steps.clear();
    looks = acts = true;
    send(Press);
    send(Release);
    // Nothing asks for the up look after the action, so the button stays down after the release.
    EXPECT_EQ(steps, (Steps{"look down", "action sees down", "click", "look down"}));
}

TEST_F(ButtonTest, WiringAgainForTheSameOwnerChangesNothing) {
    // The calls for one owner add up to a single set of listeners, the first. Were they added each
    // time, one release would give several actions and clicks.
    for (int i = 0; i < 3; ++i) wireButton(button, link, &owner, {.action = record("first")});
    wireButton(button, link, &owner, {.action = record("second")});
    send(Release);
    // No press was sent, so the action sees the "up" of the first frame.
    EXPECT_EQ(steps, (Steps{"first sees up", "click", "look up"}));
}

// The tables name labels that the library defines, so a typo in either is caught before it runs.
class TablesTest : public ::testing::Test {
protected:
    // A failed assertion here also keeps the test body from running, so the tests may use lesson
    // without checking it.
    void SetUp() override {
        std::string error;
        lesson = app::loadLesson(JT_ASSETS_DIR, error);
        ASSERT_TRUE(lesson) << error;
    }
    // Makes an instance of the class to read its timeline. A class that cannot be made gives an
    // empty set, so the comparisons fail with a message instead of crashing.
    std::set<std::string> labelsOf(const std::string& cls) {
        std::set<std::string> names;
        auto clip = lesson->library->make(cls);
        if (clip)
            for (const auto& [name, frame] : clip->timeline().labels) names.insert(name);
        return names;
    }
    std::unique_ptr<app::Lesson> lesson;
};

TEST_F(TablesTest, TheSectionsAreExactlyTheMainStagesLabels) {
    std::set<std::string> table;
    for (const Section& s : sections()) table.insert(s.label);
    // Equality of the sets checks both directions: no section without a label, and no label
    // without a section.
    EXPECT_EQ(table, labelsOf(lesson->library->rootClass()));
    for (Topic t : {Topic::SenseOrgans, Topic::Circulation}) {
        const TopicDef& d = topicDef(t);
        EXPECT_EQ(d.topic, t);
        // Asserted rather than expected, because the next line goes through the pointer.
        ASSERT_TRUE(sectionOf(d.menu)) << d.menu;
        EXPECT_EQ(sectionOf(d.menu)->kind, SectionKind::Menu);
        ASSERT_TRUE(sectionOf(d.firstSubScreen)) << d.firstSubScreen;
        EXPECT_EQ(sectionOf(d.firstSubScreen)->topic, t);
    }
}

TEST_F(TablesTest, RoutesAndPartsNameTheirDrawersLabelsAndTheirTopicsSubScreens) {
    for (auto [topic, content] :
         {std::pair{Topic::SenseOrgans, "mcNavSideCont"}, std::pair{Topic::Circulation, "mcNavSidePDCont"}}) {
        const std::set<std::string> labels = labelsOf(content);
        std::set<std::string> groups;
        for (const Route& r : routes(topic)) {
            // Collected from the routes first, since the parts below may only name a group that
            // some route of the same topic has.
            groups.insert(r.group);
            EXPECT_TRUE(labels.count(r.group)) << r.group;
            EXPECT_TRUE(labels.count(r.closeLabel)) << r.closeLabel;
            const Section* s = sectionOf(r.subScreen);
            ASSERT_TRUE(s) << r.subScreen;
            EXPECT_EQ(s->topic, topic) << r.subScreen;
            EXPECT_EQ(s->kind, SectionKind::SubScreen) << r.subScreen;
        }
        std::set<std::string> subScreens;
        for (const nav::NavPart& p : nav::navTable(topic).parts) {
            EXPECT_TRUE(groups.count(p.group)) << p.button;
            const Section* s = sectionOf(p.subScreen);
            ASSERT_TRUE(s) << p.subScreen;
            EXPECT_EQ(s->topic, topic) << p.subScreen;
            // insert() reports false for a name already in the set, so a second part leading to
            // the same sub-screen fails here.
            EXPECT_TRUE(subScreens.insert(p.subScreen).second) << "two parts lead to " << p.subScreen;
        }
        // firstPart may be null, and then there is nothing to look up. Otherwise one part must
        // match in both value and group; the same value under another group does not count.
        for (const Route& r : routes(topic))
            if (r.firstPart) {
                bool found = false;
                for (const nav::NavPart& p : nav::navTable(topic).parts)
                    found |= std::string(p.value) == r.firstPart && std::string(p.group) == r.group;
                EXPECT_TRUE(found) << r.group << " has no part " << r.firstPart;
            }
    }
}

}  // namespace
}  // namespace jt::screen
