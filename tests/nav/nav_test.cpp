/*
 * Drives the lesson's two side drawers with pointer events and checks where the main stage goes,
 * which buttons are marked, what is played and what is traced. A test enters a topic from the home
 * screen, opens the drawer by its handle and then presses, taps or drags; time passes only by the
 * frames it asks for. sounds() and trace() return what has gathered since their last call and
 * clear it, so a bare call before an action throws away the earlier lines. Parts of the screen are
 * named by dotted paths of instance names that start at the drawer.
 */
#include <algorithm>

#include "shell/main_stage.h"
#include "tests/support/lesson_fixture.h"
#include "tests/support/route_cases.h"

namespace jt::test {
namespace {

using Lines = std::vector<std::string>;
const std::string kClick = "sound play mp3/_SFX_click.mp3 loops=0 volume=1";

// Counts whole lines that are exactly equal. It serves where other lines may stand around the
// expected one; elsewhere the tests compare the full list.
size_t count(const Lines& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

class NavTest : public LessonTest {
protected:
    std::string ai(const std::string& rest) { return "btnSideNavAI." + rest; }
    std::string pd(const std::string& rest) { return "btnSideNavPD." + rest; }
    /// Opens a drawer with its handle and lets the slide finish.
    void openDrawer(const std::string& drawer) {
        // press() leaves the pointer down, and the handle acts on that press. The release goes to
        // the same point, so that the gesture is over before the next one begins.
        press(drawer + ".btnSideNavA");
        host.stage().pointerUp(host.stage().pointer());
        frames(15);
    }
    void narrate(const char* file) {
        // A second call replaces the Sound of the first, which is destroyed then. The main stage
        // gets only a reference, so the fixture has to keep the object.
        narration = std::make_unique<Sound>(host.audio(), file);
        static_cast<shell::MainStage*>(main)->playNarration(*narration);
    }
    // Declared in the derived fixture, so it is destroyed before the host in the base, whose audio
    // it was made with.
    std::unique_ptr<Sound> narration;
};

class NavRouting : public NavTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(NavRouting, TheMenuChoiceMarksItsGroupAndFirstPart) {
    const RouteCase& r = GetParam();
    startHome();
    enterTopic(r.homeButton, r.menuButton);
    const std::string drawer = r.drawer;
    EXPECT_EQ(section(), r.section);
    // field() gives strings with their quotes and a missing value as bare null, hence the quotes
    // added here. The table's cekPart already has them where they belong.
    EXPECT_EQ(field(drawer + ".navSideCont", "cekBtn"), std::string("\"") + r.cekBtn + "\"");
    EXPECT_EQ(field(drawer + ".navSideCont", "cekPart"), r.cekPart);
    EXPECT_EQ(label(drawer + ".navSideCont." + r.groupButton), "actv");
    // An empty name in the table means that the choice has no part button to mark. It must be an
    // empty string and not null, since its first character is read.
    if (*r.partButton) {
        EXPECT_EQ(label(drawer + ".navSideCont." + r.partButton), "actv");
    }
    // The trace names the part without quotes: "\"TelingaAll\"" loses its first and last character
    // and gives "part TelingaAll", while null stays "part null".
    std::string part =
        std::string(r.cekPart) == "null" ? "null" : std::string(r.cekPart).substr(1, strlen(r.cekPart) - 2);
    Lines t = trace();
    EXPECT_EQ(count(t, "part " + part), 1u);
    // The choice came from the menu page, so the drawer is still shut. The field is called upAI in
    // both drawers.
    EXPECT_EQ(field(drawer, "upAI"), "false");
    EXPECT_EQ(label(drawer + ".navSideCont"), r.cekBtn) << "the current group's opening segment has played";
    EXPECT_FALSE(clip(drawer + ".navSideCont")->isPlaying());
}

// The section names the test, so it must differ from row to row and hold only characters that the
// test framework accepts in a name.
INSTANTIATE_TEST_SUITE_P(Table, NavRouting, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.section); });

TEST_F(NavTest, MataRoutingReentersTheFirstSubScreenWithoutDoublingReactions) {
    startHome();
    enterTopic("btnHomeAI", "pageAI.btnMata");
    ASSERT_EQ(section(), "AIPlMata");
    sounds();
    tap("btnSetting");
    // The list must be exactly one click: a reaction attached a second time when the sub-screen
    // was entered again would give two.
    EXPECT_EQ(sounds(), (Lines{kClick}));
    back();
    tap("btnBackAI2");
    EXPECT_EQ(count(sounds(), kClick), 1u);
    EXPECT_EQ(section(), "AI");
    EXPECT_FALSE(exists("btnSideNavAI")) << "the drawer is gone with the return to the menu";
}

TEST_F(NavTest, SenseDrawerClicksOnOpeningOnlyAndTheBackgroundShutsItSilently) {
    startHome();
    enterTopic("btnHomeAI", "pageAI.btnHidung");
    sounds();
    // The hit test is made at the background's own centre, so a miss there means that it is out of
    // reach and not merely elsewhere.
    EXPECT_EQ(host.stage().hitTest(at(ai("bgSide"))->stageBounds()->centre()) == at(ai("bgSide")), false)
        << "the background is out of reach while the drawer is shut";
    openDrawer("btnSideNavAI");
    EXPECT_EQ(field("btnSideNavAI", "upAI"), "true");
    // The content of the two states: the open drawer rests on frame 18 and the shut one on frame
    // 6, each reached within the frames allowed here.
    EXPECT_EQ(clip("btnSideNavAI")->currentFrame(), 18);
    EXPECT_EQ(label(ai("btnSideNavA")), "up");
    EXPECT_EQ(sounds(), (Lines{kClick}));
    press(ai("btnSideNavA"));
    frames(20);
    EXPECT_EQ(field("btnSideNavAI", "upAI"), "false");
    EXPECT_EQ(clip("btnSideNavAI")->currentFrame(), 6);
    EXPECT_EQ(label(ai("btnSideNavA")), "down");
    EXPECT_EQ(sounds(), Lines{}) << "no click when the handle shuts the drawer";
    openDrawer("btnSideNavAI");
    sounds();
    host.stage().pointerDown({1000, 1000});  // on the background, right of the open drawer
    frames(20);
    EXPECT_EQ(field("btnSideNavAI", "upAI"), "false");
    EXPECT_EQ(sounds(), Lines{});
}

TEST_F(NavTest, CirculationDrawerClicksOnOpeningAndClosing) {
    startHome();
    enterTopic("btnHomePD", "pagePD.btnOrgan");
    sounds();
    openDrawer("btnSideNavPD");
    press(pd("btnSideNavA"));
    frames(20);
    // One click for opening and one for closing, unlike the sense drawer, where closing by the
    // handle is silent. Closing by the background is silent in both.
    EXPECT_EQ(sounds(), (Lines{kClick, kClick}));
    openDrawer("btnSideNavPD");
    sounds();
    host.stage().pointerDown({1000, 1000});
    frames(20);
    EXPECT_EQ(sounds(), Lines{});
}

TEST_F(NavTest, QuizGroupActsOnPressAndAgainOnlyClicks) {
    startHome();
    enterTopic("btnHomeAI", "pageAI.btnHidung");
    openDrawer("btnSideNavAI");
    narrate("mp3/AI-Hidung_0.mp3");
    sounds();
    trace();
    press(ai("navSideCont.btnEvalAISide"));
    EXPECT_EQ(section(), "AIEval") << "moved before release";
    EXPECT_EQ(label(ai("navSideCont.btnEvalAISide")), "actv");
    EXPECT_EQ(label(ai("navSideCont.btnHidungAll")), "up");
    EXPECT_EQ(field(ai("navSideCont"), "cekPart"), "null");
    EXPECT_EQ(field(ai("navSideCont"), "cekBtn"), "\"evalAIDown\"");
    // Kept in a variable because the call empties the list and two checks need it. The click comes
    // last, after the narration has been stopped.
    Lines s = sounds();
    EXPECT_EQ(count(s, "sound stop mp3/AI-Hidung_0.mp3"), 1u);
    EXPECT_EQ(s.back(), kClick);
    EXPECT_EQ(trace(), (Lines{"part null"}));
    host.stage().pointerUp(host.stage().pointer());
    // The content first plays the old group's closing and then the new group's opening, so its
    // label is checked only after enough frames for both.
    frames(40);
    EXPECT_EQ(label(ai("navSideCont")), "evalAIDown") << "the old group closed, then the new one opened";
    press(ai("navSideCont.btnEvalAISide"));
    // The group is current by now, so the press neither moves the main stage nor stops a sound; a
    // stop would show up as a second line.
    EXPECT_EQ(sounds(), (Lines{kClick}));
    EXPECT_EQ(section(), "AIEval");
    EXPECT_EQ(field("btnSideNavAI", "upAI"), "true") << "a choice leaves the drawer open";
}

TEST_F(NavTest, ReleaseOnTheCurrentGroupOrPartOnlyClicksAndTraces) {
    startHome();
    enterTopic("btnHomeAI", "pageAI.btnLidah");
    openDrawer("btnSideNavAI");
    narrate("mp3/AI-lidah_0.mp3");
    sounds();
    trace();
    // A group button and a part button of the same choice. Both trace LidahAll, the group's first
    // part, and since the click is the only sound, the narration plays on.
    for (const char* b : {"navSideCont.btnLidahSide", "navSideCont.btnLidahAll"}) {
        tap(ai(b));
        EXPECT_EQ(sounds(), (Lines{kClick})) << b;
        EXPECT_EQ(trace(), (Lines{"part LidahAll"})) << b;
        EXPECT_EQ(label(ai(b)), "actv") << b;
    }
    EXPECT_EQ(section(), "AILidahAll");
}

TEST_F(NavTest, GroupChangeMarksTheFirstPartAndPartChangeKeepsTheGroup) {
    startHome();
    enterTopic("btnHomeAI", "pageAI.btnMata");
    openDrawer("btnSideNavAI");
    tap(ai("navSideCont.btnBMata"));
    EXPECT_EQ(section(), "AIBMata");
    EXPECT_EQ(label(ai("navSideCont.btnPlMata")), "up");
    EXPECT_EQ(label(ai("navSideCont.btnBMata")), "actv");
    // btnBMata belongs to the group that is already current, so only the part changes and cekBtn
    // keeps its value.
    EXPECT_EQ(field(ai("navSideCont"), "cekBtn"), "\"mataDown\"");
    narrate("mp3/AI-BMata_0.mp3");
    sounds();
    tap(ai("navSideCont.btnTelingaSide"));
    EXPECT_EQ(section(), "AITelingaAll");
    // A new group starts at its first part, whichever part of the old group was chosen: BMata
    // gives way to TelingaAll.
    EXPECT_EQ(field(ai("navSideCont"), "cekPart"), "\"TelingaAll\"");
    EXPECT_EQ(label(ai("navSideCont.btnMataSide")), "up");
    EXPECT_EQ(label(ai("navSideCont.btnBMata")), "up");
    EXPECT_EQ(label(ai("navSideCont.btnTelingaAll")), "actv");
    EXPECT_EQ(count(sounds(), "sound stop mp3/AI-BMata_0.mp3"), 1u);
    frames(40);
    EXPECT_EQ(label(ai("navSideCont")), "telingaDown");
    tap(ai("navSideCont.btnTelingaDalam"));
    EXPECT_EQ(section(), "AITelingaDalam");
    EXPECT_EQ(field(ai("navSideCont"), "cekBtn"), "\"telingaDown\"");
}

TEST_F(NavTest, SlidingOffAButtonBeforeReleaseMakesNoChoice) {
    startHome();
    enterTopic("btnHomeAI", "pageAI.btnHidung");
    openDrawer("btnSideNavAI");
    // One group button and one part button. The label must fall back to "up" on the move itself,
    // with no frame in between, and the section must stay as it was.
    for (const char* b : {"navSideCont.btnKulitSide", "navSideCont.btnPHidung"}) {
        press(ai(b));
        EXPECT_EQ(label(ai(b)), "down") << b;
        host.stage().pointerMove({1000, 1000});
        EXPECT_EQ(label(ai(b)), "up") << b;
        EXPECT_EQ(section(), "AIHidungAll") << b;
    }
}

TEST_F(NavTest, CirculationGroupsActOnPressAndReleaseTheCurrentPart) {
    startHome();
    enterTopic("btnHomePD", "pagePD.btnSistem");
    openDrawer("btnSideNavPD");
    tap(pd("navSideCont.btnPDKecil"));
    ASSERT_EQ(section(), "PDKecil");
    narrate("mp3/PD-SistemKecil.mp3");
    sounds();
    // Checked before the release: a group acts on the press, while the part buttons in this test
    // are tapped in full.
    press(pd("navSideCont.btnOrganSide"));
    EXPECT_EQ(section(), "PDJantung");
    EXPECT_EQ(label(pd("navSideCont.btnPDKecil")), "up");
    EXPECT_EQ(label(pd("navSideCont.btnJantung")), "actv");
    EXPECT_EQ(count(sounds(), "sound stop mp3/PD-SistemKecil.mp3"), 1u);
    host.stage().pointerUp(host.stage().pointer());
    frames(40);
    tap(pd("navSideCont.btnPembuluh"));
    ASSERT_EQ(section(), "PDPembuluh");
    press(pd("navSideCont.btnPenyakitPDSide"));
    EXPECT_EQ(section(), "PDPenyakit");
    EXPECT_EQ(label(pd("navSideCont.btnPembuluh")), "up");
    EXPECT_EQ(field(pd("navSideCont"), "cekPart"), "null");
    sounds();
    // The first press made this group current and its sounds were thrown away, so the second one
    // must add a click and nothing else.
    press(pd("navSideCont.btnPenyakitPDSide"));
    EXPECT_EQ(sounds(), (Lines{kClick}));
}

// A group change takes the old group's part buttons out of reach at once, while they still fade out:
// a quick tap where one of them is shown picks nothing.
struct FadingPartRow {
    const char* name;
    const char* homeButton;
    const char* menuButton;
    const char* drawer;
    const char* newGroup;  // pressed and released at once
    const char* oldPart;   // of the group that was current; tapped right after
    const char* section;   // where the group change leads, and where the main stage stays
    const char* cekPart;
    const char* oldGroup;  // chosen again later: its parts are reachable again
    const char* oldSection;
};

class FadingParts : public NavTest, public ::testing::WithParamInterface<FadingPartRow> {};

TEST_P(FadingParts, AFadingPartOfTheOldGroupTakesNoTap) {
    const FadingPartRow& r = GetParam();
    startHome();
    enterTopic(r.homeButton, r.menuButton);
    openDrawer(r.drawer);
    const std::string content = std::string(r.drawer) + ".navSideCont.";
    // Taken while the old group is open and at rest. The later tap goes to this fixed point, where
    // a user would still see the button.
    const Point oldPart = at(content + r.oldPart)->stageBounds()->centre();
    tap(content + r.newGroup);
    ASSERT_EQ(section(), r.section);
    frames(2);
    // Without this the test could pass for the wrong reason: a part that had already faded out
    // would take no tap anyway.
    ASSERT_GT(at(content + r.oldPart)->alpha(), 0) << "the old group's part is still shown";
    host.tapAt(oldPart);
    EXPECT_EQ(section(), r.section);
    EXPECT_EQ(field(std::string(r.drawer) + ".navSideCont", "cekPart"), r.cekPart);
    EXPECT_EQ(label(content + r.oldPart), "up");
    // Lets the change of groups finish before the old group is chosen again; the second wait does
    // the same for the way back.
    frames(60);
    tap(content + r.oldGroup);
    frames(60);
    EXPECT_EQ(section(), r.oldSection);
    tap(content + r.oldPart);
    // The part's name is the button's name without "btn": btnPembuluh gives "Pembuluh", put in
    // quotes as field() shows it.
    EXPECT_EQ(field(std::string(r.drawer) + ".navSideCont", "cekPart"), "\"" + std::string(r.oldPart).substr(3) + "\"")
        << "the old group's parts are reachable again once it is current";
}

// The two rows differ in where they lead: the quiz group has no parts, so cekPart becomes null,
// while the other group marks its own first part.
INSTANTIATE_TEST_SUITE_P(Drawers, FadingParts,
                         ::testing::Values(FadingPartRow{.name = "Circulation",
                                                         .homeButton = "btnHomePD",
                                                         .menuButton = "pagePD.btnOrgan",
                                                         .drawer = "btnSideNavPD",
                                                         .newGroup = "btnEvalPDSide",
                                                         .oldPart = "btnPembuluh",
                                                         .section = "PDEval",
                                                         .cekPart = "null",
                                                         .oldGroup = "btnOrganSide",
                                                         .oldSection = "PDJantung"},
                                           FadingPartRow{.name = "SenseOrgans",
                                                         .homeButton = "btnHomeAI",
                                                         .menuButton = "pageAI.btnMata",
                                                         .drawer = "btnSideNavAI",
                                                         .newGroup = "btnTelingaSide",
                                                         .oldPart = "btnBMata",
                                                         .section = "AITelingaAll",
                                                         .cekPart = "\"TelingaAll\"",
                                                         .oldGroup = "btnMataSide",
                                                         .oldSection = "AIPlMata"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A release on a content button chooses only when the gesture's press began inside the content.
TEST_F(NavTest, AReleaseOnTheContentAfterAPressOutsideItChoosesNothing) {
    startHome();
    enterTopic("btnHomeAI", "pageAI.btnMata");
    const std::string part = ai("navSideCont.btnPMata");
    // The quick double tap on the handle: the second press plays the closing from the open frame, so
    // the content jumps under the finger.
    tap(ai("btnSideNavA"));
    frames(3);
    sounds();
    trace();
    // Read again in the middle of the slide, since the handle has moved with the drawer since the
    // first tap.
    const Point handle = at(ai("btnSideNavA"))->stageBounds()->centre();
    host.tapAt(handle);
    EXPECT_EQ(section(), "AIPlMata");
    EXPECT_EQ(sounds(), Lines{}) << "the closing handle is silent and the release chooses nothing";
    EXPECT_EQ(trace(), Lines{});

    struct Origin {
        const char* name;
        const char* path;  // pressed at its centre, or at `at` when null
        Point at;
    };
    for (const Origin& o :
         {Origin{"handle", "btnSideNavAI.btnSideNavA", {}}, Origin{"dim background", nullptr, {1000, 1000}},
          Origin{"page above the drawer", nullptr, {540, 150}}}) {
        // Lets the closing that the last gesture started come to rest; openDrawer presses the
        // handle, which would shut a drawer that is still open.
        frames(30);
        openDrawer("btnSideNavAI");
        sounds();
        const Point from = o.path ? at(o.path)->stageBounds()->centre() : o.at;
        host.stage().pointerMove(from);
        host.stage().pointerDown(from);
        // Read after the press, because a press on the handle or the background starts the closing
        // and moves the content. The release must land on the button where it is now, or the test
        // would show nothing.
        const Point target = at(part)->stageBounds()->centre();
        host.stage().pointerMove(target);
        host.stage().pointerUp(target);
        EXPECT_EQ(section(), "AIPlMata") << o.name;
        EXPECT_EQ(field(ai("navSideCont"), "cekPart"), "\"PlMata\"") << o.name;
        EXPECT_EQ(sounds(), Lines{}) << o.name;
        EXPECT_EQ(trace(), Lines{}) << o.name;
    }

    frames(30);
    // Opens the drawer only if the last origin left it shut, since the same press on the handle
    // would close an open one.
    if (field("btnSideNavAI", "upAI") == "false") openDrawer("btnSideNavAI");
    // The counterpart to the loop above: the same drag and release, but with a press that began
    // inside the content, and so the release does choose.
    press(ai("navSideCont.btnBMata"));
    const Point target = at(part)->stageBounds()->centre();
    host.stage().pointerMove(target);
    host.stage().pointerUp(target);
    EXPECT_EQ(section(), "AIPMata") << "a press on one content button and a release on another chooses the second";
}

}  // namespace
}  // namespace jt::test
