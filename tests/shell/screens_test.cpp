/*
 * Plays through the lesson's screens with taps and the Back key, and checks the section reached,
 * the script fields, the button states and the sounds. Tests begin at startHome, and after a
 * choice they run enough frames for the transition to end, since the section changes there and not
 * at the tap. The sound log is emptied by reading it, so each check sees only what was played
 * since the last one. The menu routes come from a shared table, one test per row.
 */
#include <algorithm>

#include "tests/support/lesson_fixture.h"
#include "tests/support/route_cases.h"

namespace jt::test {
namespace {

using Lines = std::vector<std::string>;
const std::string kClick = "sound play mp3/_SFX_click.mp3 loops=0 volume=1";
const std::string kHome = "sound play mp3/Home.mp3 loops=0 volume=1";

// Counts whole-line matches, so a check can look for one sound and ignore the others in the log.
size_t count(const Lines& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

class ScreensTest : public LessonTest {};

TEST_F(ScreensTest, HomeNarratesOnEveryEntryAndStopsWhenLeft) {
    startHome();
    tap("pageHome.btnHomePD");
    // Field values are compared as text, in which a string keeps its quotes while null, true and
    // false have none.
    EXPECT_EQ(field("pageHome", "cekArahHome"), "\"PD\"");
    // Right after the tap only the click is logged; the narration's stop comes during the frames
    // that follow.
    EXPECT_EQ(sounds(), (Lines{kClick}));
    frames(25);
    EXPECT_EQ(section(), "PD");
    EXPECT_EQ(sounds(), (Lines{"sound stop mp3/Home.mp3"}));
    EXPECT_EQ(trace(), (Lines{"stop"}));
    tap("btnBackPD");
    frames(25);
    EXPECT_EQ(section(), "home");
    EXPECT_EQ(count(sounds(), kHome), 1u);
}

TEST_F(ScreensTest, HomeSettingsButtonShowsTheWindowAndKeepsThePageAndNarration) {
    startHome();
    tap("pageHome.btnHomeSet");
    frames(30);
    EXPECT_EQ(section(), "home");
    EXPECT_TRUE(at("windowSetting")->visible());
    EXPECT_EQ(label("pageHome.btnHomeSet"), "up");
    // A stop or a second start of the narration within the 30 frames would add a line here.
    EXPECT_EQ(sounds(), (Lines{kClick}));
}

TEST_F(ScreensTest, TheLastHomeChoiceBeforeTheEndOfTheTransitionWins) {
    startHome();
    tap("pageHome.btnHomeAI");
    // Ten frames leave the first transition unfinished, so the second tap replaces its target
    // instead of starting from the AI page.
    frames(10);
    tap("pageHome.btnHomePD");
    frames(25);
    EXPECT_EQ(section(), "PD");
}

// Each menu choice writes its value and, through the first sub-screen, ends where the drawer routes.
class ScreenFlow : public LessonTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(ScreenFlow, MenuChoiceLeadsToItsSubScreen) {
    const RouteCase& r = GetParam();
    startHome();
    tap(std::string("pageHome.") + r.homeButton);
    frames(25);
    tap(r.menuButton);
    // The choice is stored at the tap, before the section changes, and the drawer reads it later
    // to pick the sub-screen.
    EXPECT_EQ(field("stage", "cekArah"), std::string("\"") + r.arah + "\"");
    EXPECT_EQ(sounds().back(), kClick);
    frames(25);
    EXPECT_EQ(section(), r.section);
    EXPECT_EQ(field("stage", "cekBack"), "null");
}

// The arah value becomes the test's name, so each row needs a different one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ScreenFlow, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.arah); });

TEST_F(ScreensTest, ABackRequestBeforeOrAfterAChoiceInOneTransitionLeadsHome) {
    startHome();
    tap("pageHome.btnHomeAI");
    frames(25);
    tap("pageAI.btnHidung");
    frames(5);
    // Five frames after the choice its transition is still running, so both requests meet in it
    // and Back must win.
    back();
    frames(40);
    EXPECT_EQ(section(), "home");
    // The choice stays stored although it was not followed; only cekBack is reset.
    EXPECT_EQ(field("stage", "cekArah"), "\"hidung\"");
    EXPECT_EQ(field("stage", "cekBack"), "null");

    // The same pair in the other order: the choice comes after Back and is stored, but must not
    // override it.
    tap("pageHome.btnHomePD");
    frames(25);
    tap("btnBackPD");
    frames(5);
    tap("pagePD.btnSistem");
    frames(40);
    EXPECT_EQ(section(), "home");
    EXPECT_EQ(field("stage", "cekArah"), "\"sistem\"");
}

TEST_F(ScreensTest, StackedDialogsAreEachClosedByTheirOwnButtons) {
    startHome();
    tap("pageHome.btnHomeAI");
    frames(25);
    tap("btnClose");  // a dialog opened on the menu stays while the Back key leaves the menu
    EXPECT_EQ(field("stage", "cekExit"), "true");
    back();
    frames(30);
    ASSERT_EQ(section(), "home");
    EXPECT_EQ(field("stage", "cekExit"), "false");
    back();  // cekExit is false again: a second dialog opens above the first
    ASSERT_EQ(main->childAt(main->childCount() - 1)->className(), "mcExit");
    ASSERT_EQ(main->childAt(main->childCount() - 2)->className(), "mcExit");
    // Kept before the tap, to prove afterwards that this dialog survived and became the topmost
    // child.
    DisplayObject* lower = main->childAt(main->childCount() - 2);
    // Empties the log, so the check below sees only the click of the No button.
    sounds();
    tap("@mcExit.btnTidak");  // the first found is the lower one, but the upper one is hit
    EXPECT_EQ(field("stage", "cekExit"), "false");
    EXPECT_FALSE(lower->destroyed());
    EXPECT_EQ(main->childAt(main->childCount() - 1), lower);
    EXPECT_EQ(sounds(), (Lines{kClick}));
    host.tapAt({60, 1860});  // the dialog's background, around its panel
    EXPECT_FALSE(exists("@mcExit"));
    back();
    EXPECT_TRUE(exists("@mcExit")) << "with no dialog left, the Back key on home opens one";
}

TEST_F(ScreensTest, PressingYesAndSlidingOffDoesNotEndTheApplication) {
    startHome();
    back();
    // Pressed without a release, so the pointer can slide off while the button is held.
    press("@mcExit.btnYa");
    EXPECT_EQ(label("@mcExit.btnYa"), "down");
    host.stage().pointerMove({540, 1900});  // off the button, onto the dialog's background
    EXPECT_EQ(label("@mcExit.btnYa"), "up");
    host.stage().pointerUp({540, 1900});
    EXPECT_FALSE(host.stage().exitRequested());
    EXPECT_FALSE(exists("@mcExit")) << "the release on the background cancels";
    back();
    // Drops the sounds logged so far; the next check must find the Yes button's click alone.
    sounds();
    tap("@mcExit.btnYa");
    EXPECT_TRUE(host.stage().exitRequested());
    EXPECT_EQ(sounds(), (Lines{kClick}));
}

TEST_F(ScreensTest, CloseButtonHasTwoFourFrameStatesWithStops) {
    startHome();
    press("btnClose");
    // Six frames outlast a four-frame state, so the clip would have run past 8 if it did not stop
    // there. Sliding off sends it to the first state, which must likewise rest on 4.
    frames(6);
    EXPECT_EQ(clip("btnClose")->currentFrame(), 8);
    host.stage().pointerMove({540, 1000});
    frames(6);
    EXPECT_EQ(clip("btnClose")->currentFrame(), 4);
}

}  // namespace
}  // namespace jt::test
