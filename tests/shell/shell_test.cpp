/*
 * Drives the lesson on a headless stage with taps and Back presses, then compares the sound log,
 * the section label and state fields with what is expected. gtest builds a new fixture for each
 * test, so no test sees the sounds or switches of another. Reading the sound log also empties it,
 * so a bare sounds() call drops what was logged so far and marks where the part under test begins.
 * Page changes run over several frames, which is why the trips between home and a menu wait 25
 * frames before the section is asserted.
 */
#include <algorithm>

#include "shell/main_stage.h"
#include "tests/support/lesson_fixture.h"

namespace jt::test {
namespace {

using Lines = std::vector<std::string>;

// Matches whole log lines, so the same sound at another volume is not counted. The cast makes the
// signed result of std::count comparable with the unsigned literals in the assertions.
size_t count(const Lines& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

// Both texts must equal the log entry to the character. Since volume=1 is part of them, a click
// played while effects are off logs volume=0 and does not match kClick.
const std::string kClick = "sound play mp3/_SFX_click.mp3 loops=0 volume=1";
const std::string kMusic = "sound play mp3/_BGM.mp3 loops=2147483647 volume=1";

class ShellTest : public LessonTest {};

// Start-up takes two frames: after the first there is still no section and cekBgm is 0, after the
// second the home page is up and the music runs. Comparing the whole list of sounds also fixes
// their order, music before greeting.
TEST_F(ShellTest, StartUpHidesSettingsStartsMusicAndGreets) {
    frames(1);
    EXPECT_EQ(section(), "");
    EXPECT_FALSE(at("windowSetting")->visible());
    EXPECT_EQ(field("stage", "cekBgm"), "0");
    frames(1);
    EXPECT_EQ(section(), "home");
    EXPECT_EQ(field("stage", "cekBgm"), "1");
    EXPECT_EQ(field("stage", "cekExit"), "false");
    EXPECT_EQ(sounds(), (Lines{kMusic, "sound play mp3/Home.mp3 loops=0 volume=1"}));
    EXPECT_EQ(trace(), (Lines{"1", "play"}));
    for (const char* sw : {"cekMusik", "cekEfek", "cekNarator"}) EXPECT_EQ(field("windowSetting", sw), "1") << sw;
    for (const char* box : {"btnCheckMusik", "btnCheckEfek", "btnCheckNarator"})
        EXPECT_EQ(label("windowSetting." + std::string(box)), "check") << box;
}

// startHome() empties the log that holds the music's one start, so from here on a count of 0 for
// kMusic means that it was not started again.
TEST_F(ShellTest, MusicStartsOncePerRunAcrossReturnsHomeAndSwitchesNeverRestartIt) {
    startHome();
    Lines all;
    for (int i = 0; i < 3; ++i) {
        tap("pageHome.btnHomeAI");
        frames(25);
        ASSERT_EQ(section(), "AI");
        tap("btnBackAI");
        frames(25);
        ASSERT_EQ(section(), "home");
        // Collected in each round because sounds() empties the log. Three rounds give three
        // greetings, one for each return home.
        for (auto& l : sounds()) all.push_back(l);
    }
    EXPECT_EQ(count(all, kMusic), 0u);
    EXPECT_EQ(count(all, "sound play mp3/Home.mp3 loops=0 volume=1"), 3u);
    EXPECT_EQ(field("stage", "cekBgm"), "1");

    main->child<Clip>("windowSetting")->setVisible(true);
    // Each pass taps the switch twice, off and then on, so it ends as it began. Three passes log
    // three volume 0 and three volume 1 lines; a total of exactly 6 leaves no room for a click or
    // another play.
    for (int i = 0; i < 3; ++i) {
        tap("windowSetting.btnCheckMusik");
        tap("windowSetting.btnCheckMusik");
    }
    Lines toggles = sounds();
    EXPECT_EQ(count(toggles, "sound volume mp3/_BGM.mp3 0"), 3u);
    EXPECT_EQ(count(toggles, "sound volume mp3/_BGM.mp3 1"), 3u);
    EXPECT_EQ(toggles.size(), 6u) << "no click and no second copy of the music";
}

TEST_F(ShellTest, NarratorSwitchReachesOnlyTheStoredNarration) {
    startHome();
    // Two narrations: the second one started while the first one was not stopped.
    tap("pageHome.btnHomeAI");
    frames(25);
    tap("btnBackAI");
    frames(25);  // home again: a second "mp3/Home.mp3" plays, the first was stopped on leaving
    // Drops the clicks and greetings of the trip, so that the comparison below sees just what the
    // switch does.
    sounds();
    main->child<Clip>("windowSetting")->setVisible(true);
    tap("windowSetting.btnCheckNarator");
    EXPECT_EQ(field("windowSetting", "cekNarator"), "0");
    EXPECT_EQ(label("windowSetting.btnCheckNarator"), "uncheck");
    tap("windowSetting.btnCheckNarator");
    EXPECT_EQ(label("windowSetting.btnCheckNarator"), "check");
    // The exact list shows that the switch changes the volume of the running greeting without
    // stopping or replaying it, and that the music and effects are left alone.
    EXPECT_EQ(sounds(), (Lines{"sound volume mp3/Home.mp3 0", "sound volume mp3/Home.mp3 1"}));
    EXPECT_EQ(host.audio().playingOf("mp3/Home.mp3").size(), 1u);
}

TEST_F(ShellTest, ANarrationStartedWhileTheNarratorIsOffStartsSilent) {
    startHome();
    main->child<Clip>("windowSetting")->setVisible(true);
    tap("windowSetting.btnCheckNarator");
    tap("windowSetting.btnCheckEfek");
    // A tap outside the panel closes the window, which has to be gone before the home button is
    // tapped.
    host.tapAt({60, 1860});  // the background around the window's panel
    EXPECT_FALSE(at("windowSetting")->visible());
    sounds();
    tap("pageHome.btnHomeAI");
    frames(25);
    tap("btnBackAI");
    frames(25);
    Lines s = sounds();
    // The volume is already 0 in the play line itself, so the greeting is silent from its start
    // and not turned down afterwards. The two silent clicks come from the two buttons tapped on
    // the trip.
    EXPECT_EQ(count(s, "sound play mp3/Home.mp3 loops=0 volume=0"), 1u);
    EXPECT_EQ(count(s, "sound play mp3/_SFX_click.mp3 loops=0 volume=0"), 2u);
    EXPECT_EQ(count(s, kClick), 0u);
}

// The Back key's table, row by row: where the main stage is, and what one press does.
struct BackRow {
    // Becomes the suffix of the generated test's name, so it must be unique among the rows and use
    // characters that gtest accepts there.
    const char* name;
    const char* section;  // reached with the main stage's play from a label ("" = none yet)
    // Decides the outcome on its own: with the window shown, a press on AIHidungAll stays there
    // without a click; with it hidden, the same press clicks and goes to AI.
    bool settingsShown;
    const char* sectionAfter;  // after the press and the transitions it starts
    bool click;
    bool dialog;
};

class BackKeyTable : public LessonTest, public ::testing::WithParamInterface<BackRow> {};

TEST_P(BackKeyTable, OnePressDoesWhatItsRowSays) {
    const BackRow& row = GetParam();
    // With an empty section no frame has run yet, so the press arrives before start-up. The 30
    // frames that follow then bring up the home page, which is why that row ends on "home"
    // although its press does nothing.
    if (*row.section) {
        startHome();
        // Jumps straight to the label without going through the menu buttons.
        main->playFrom(row.section);
        frames(25);
        ASSERT_EQ(section(), row.section);
    }
    if (row.settingsShown) main->child<Clip>("windowSetting")->setVisible(true);
    sounds();
    bool suppressed = host.stage().keyDown(Key::Back);
    if (*row.section) {
        EXPECT_TRUE(suppressed) << "the system's own handling is always suppressed";
    }
    // Taken before any further frame runs, so the click has to sound during the press itself and
    // not with the transition that follows.
    Lines s = sounds();
    frames(30);
    EXPECT_EQ(section(), row.sectionAfter);
    EXPECT_EQ(count(s, kClick), row.click ? 1u : 0u);
    EXPECT_EQ(exists("@mcExit"), row.dialog);
    // Holds for all rows: the window was either never shown or has been hidden by the press.
    EXPECT_FALSE(main->child<Clip>("windowSetting")->visible());
    if (row.settingsShown) {
        back();  // the second press acts on the section
        frames(30);
        EXPECT_NE(sounds().size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BackKeyTable,
                         ::testing::Values(BackRow{.name = "SettingsShownOnlyHides",
                                                   .section = "AIHidungAll",
                                                   .settingsShown = true,
                                                   .sectionAfter = "AIHidungAll",
                                                   .click = false,
                                                   .dialog = false},
                                           BackRow{.name = "HomeOpensTheExitDialog",
                                                   .section = "home",
                                                   .settingsShown = false,
                                                   .sectionAfter = "home",
                                                   .click = true,
                                                   .dialog = true},
                                           BackRow{.name = "SenseMenuGoesHome",
                                                   .section = "AI",
                                                   .settingsShown = false,
                                                   .sectionAfter = "home",
                                                   .click = true,
                                                   .dialog = false},
                                           BackRow{.name = "CirculationMenuGoesHome",
                                                   .section = "PD",
                                                   .settingsShown = false,
                                                   .sectionAfter = "home",
                                                   .click = true,
                                                   .dialog = false},
                                           BackRow{.name = "SenseSubScreenGoesToItsMenu",
                                                   .section = "AIHidungAll",
                                                   .settingsShown = false,
                                                   .sectionAfter = "AI",
                                                   .click = true,
                                                   .dialog = false},
                                           BackRow{.name = "SenseQuizGoesToItsMenu",
                                                   .section = "AIEval",
                                                   .settingsShown = false,
                                                   .sectionAfter = "AI",
                                                   .click = true,
                                                   .dialog = false},
                                           BackRow{.name = "CirculationSubScreenGoesToItsMenu",
                                                   .section = "PDKecil",
                                                   .settingsShown = false,
                                                   .sectionAfter = "PD",
                                                   .click = true,
                                                   .dialog = false},
                                           BackRow{.name = "NoSectionYetDoesNothing",
                                                   .section = "",
                                                   .settingsShown = false,
                                                   .sectionAfter = "home",
                                                   .click = false,
                                                   .dialog = false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first press opens the exit dialog and its sounds are dropped; the second must add none and
// must leave both the dialog and cekExit as they are.
TEST_F(ShellTest, BackKeyOnHomeWithADialogOpenDoesNothing) {
    startHome();
    back();
    sounds();
    back();
    EXPECT_EQ(sounds().size(), 0u);
    EXPECT_EQ(field("stage", "cekExit"), "true");
    EXPECT_TRUE(exists("@mcExit"));
}

TEST_F(ShellTest, BackOnASubScreenStopsTheNarratorAfterTheClick) {
    startHome();
    main->playFrom("PDBesar");
    frames(10);
    Sound narration(host.audio(), "mp3/PD-SistemBesar.mp3");
    // The fixture holds the main stage as a plain Clip, so the cast is needed to reach
    // playNarration. Handing the sound over this way lets the Back key find and stop it.
    static_cast<shell::MainStage*>(main)->playNarration(narration);
    sounds();
    back();
    // List equality checks the order too: the click comes first, then the stop.
    EXPECT_EQ(sounds(), (Lines{kClick, "sound stop mp3/PD-SistemBesar.mp3"}));
}

// Enters AIPlMata three times, twice in a row and once after another part. A reaction registered
// again on each entry would show up as more than one click for a single tap.
TEST_F(ShellTest, ReenteringTheFirstSubScreenNeverDoublesAReaction) {
    startHome();
    main->playFrom("AIPlMata");
    main->playFrom("AIPlMata");
    main->playFrom("AIBMata");
    main->playFrom("AIPlMata");
    frames(5);
    sounds();
    tap("btnSetting");
    EXPECT_EQ(sounds(), (Lines{kClick}));
    EXPECT_TRUE(at("windowSetting")->visible());
    // This press just closes the settings window, so that the next tap is made on the sub-screen
    // itself.
    back();
    sounds();
    tap("btnBackAI2");
    EXPECT_EQ(sounds(), (Lines{kClick, "sound stop mp3/AI-PlMata_0.mp3"}));
    EXPECT_EQ(section(), "AI");
    sounds();
    // One press on the menu must give one click, which shows that the Back key's reaction was not
    // doubled either.
    back();
    EXPECT_EQ(count(sounds(), kClick), 1u);
}

}  // namespace
}  // namespace jt::test
