/*
 * Exercises file loads, timers, tweens, recorded audio and seeded random numbers on the headless
 * host. The host's clock is virtual: nothing moves until a test calls frames() or wait(), so a
 * test starts work, advances the host, then compares what arrived. Loads, timers and tweens are
 * tied to a small clip on the stage, while the audio tests read back the text log that the host's
 * audio keeps.
 */
#include <unistd.h>

#include <fstream>

#include "engine/random.h"
#include "engine/timer.h"
#include "tests/engine/fixture.h"

namespace jt::test {
namespace {

class AsyncTest : public EngineTest {
protected:
    // A folder of this process's own: ctest runs tests side by side.
    static std::filesystem::path folder() {
        // The process id is constant for the run, so repeated calls name the same folder without
        // storing it. It is static because the constructor needs the path before the fixture
        // exists.
        return std::filesystem::temp_directory_path() / ("jt-async-" + std::to_string(::getpid()));
    }
    AsyncTest() : EngineTest(folder()) {}
    void SetUp() override {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() / "hello.txt") << "halo";
        // The stage owns the clip; this pointer merely borrows it.
        owner = add(boxClip(10, 10));
    }
    void TearDown() override { std::filesystem::remove_all(folder()); }
    Clip* owner = nullptr;
};

TEST_F(AsyncTest, ACompletionArrivesAtALaterTurnNeverInsideTheCall) {
    FileLoad load(*owner);
    std::string got = "-";
    load.load("hello.txt", [&](const std::string& text) { got = text; });
    EXPECT_EQ(got, "-");
    host.frames(1);
    EXPECT_EQ(got, "halo");
}

TEST_F(AsyncTest, HeldReadsWaitAndFailedReadsReportFailure) {
    FileLoad load(*owner);
    std::vector<std::string> seen;
    host.files().hold();
    load.load(
        "hello.txt", [&](const std::string& t) { seen.push_back(t); }, [&] { seen.push_back("failed"); });
    // Turns pass while reads are held, yet neither callback may run.
    host.frames(3);
    EXPECT_TRUE(seen.empty());
    host.files().release();
    host.frames(1);
    // Set after the first read has delivered "halo", so it affects just the second load.
    host.files().fail();
    load.load(
        "hello.txt", [&](const std::string& t) { seen.push_back(t); }, [&] { seen.push_back("failed"); });
    host.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"halo", "failed"}));
}

TEST_F(AsyncTest, TimersRepeatAndTweensMoveLinearlyOnVirtualTime) {
    int ticks = 0;
    // Ticks fall at 500, 1000 and 1500 ms, so there are none at 250 and three by the end.
    Timer timer(*owner, 500, [&] { ++ticks; });
    timer.start();
    Tween tween(*owner, Tween::Property::Y, 880, 380, 500);
    bool finished = false;
    tween.onFinish([&] { finished = true; });
    tween.start();
    host.wait(250);
    // Halfway through the 500 ms: 880 + (380 - 880) * 0.5 = 630.
    EXPECT_DOUBLE_EQ(owner->y(), 630);
    EXPECT_EQ(ticks, 0);
    host.wait(250);
    EXPECT_DOUBLE_EQ(owner->y(), 380);
    EXPECT_TRUE(finished);
    host.wait(1000);
    EXPECT_EQ(ticks, 3);
    timer.stop();
    host.wait(1000);
    EXPECT_EQ(ticks, 3);
}

TEST_F(AsyncTest, RecordingAudioLogsPlaysStopsAndVolumesButNotIdleHandles) {
    Sound music(host.audio(), "mp3/_BGM.mp3");
    SoundChannel idle;
    // A handle that never came from play() accepts these calls and adds no log line.
    idle.stop();
    idle.setVolume(0);
    SoundChannel ch = music.play(0, 2147483647, 1);
    ch.setVolume(0);
    ch.stop();
    ch.stop();  // already stopped: nothing more
    EXPECT_EQ(host.audio().takeLog(), (std::vector<std::string>{
                                          "sound play mp3/_BGM.mp3 loops=2147483647 volume=1",
                                          "sound volume mp3/_BGM.mp3 0",
                                          "sound stop mp3/_BGM.mp3",
                                      }));
}

TEST_F(AsyncTest, RecordingAudioPositionsFollowVirtualTimeAndHoldWhilePaused) {
    Sound narration(host.audio(), "mp3/Home.mp3");
    SoundChannel a = narration.play(500);
    EXPECT_DOUBLE_EQ(a.position(), 500);
    host.wait(1000);
    // Started at 500 ms, plus 1000 ms of virtual time.
    EXPECT_DOUBLE_EQ(a.position(), 1500);
    host.audio().pauseAll();
    host.audio().pauseAll();            // already paused: nothing more
    SoundChannel b = narration.play();  // started while paused: holds at its start
    host.wait(2000);
    EXPECT_DOUBLE_EQ(a.position(), 1500);
    EXPECT_DOUBLE_EQ(b.position(), 0);
    host.audio().resumeAll();
    host.audio().resumeAll();
    host.wait(250);
    // The 2000 ms spent paused do not count: 1500 + 250 for the first, 0 + 250 for the second.
    EXPECT_DOUBLE_EQ(a.position(), 1750);
    EXPECT_DOUBLE_EQ(b.position(), 250);
    a.stop();
    // A stopped channel and one that never played both report -1.
    EXPECT_DOUBLE_EQ(a.position(), -1);
    EXPECT_DOUBLE_EQ(SoundChannel().position(), -1);
    EXPECT_EQ(host.audio().takeLog(), (std::vector<std::string>{
                                          "sound play mp3/Home.mp3 loops=0 volume=1",
                                          "sound pause all",
                                          "sound play mp3/Home.mp3 loops=0 volume=1",
                                          "sound resume all",
                                          "sound stop mp3/Home.mp3",
                                      }));
}

TEST(SeededRandom, IsInTheUnitIntervalAndRepeatsForASeed) {
    SeededRandom a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        double x = a.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        // Equality is exact: the two generators are drawn in lockstep, so equal seeds must give
        // identical doubles.
        ASSERT_EQ(x, b.next());
    }
}

}  // namespace
}  // namespace jt::test
