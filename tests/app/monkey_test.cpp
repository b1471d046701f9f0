// A pupil who taps anywhere, presses Back at any moment and never waits: whatever happens, no step is
// misused (no "error:" trace line), at most one drawer exists, and once left alone the main stage rests
// on a section. When the pupil confirms the exit dialog, a new run starts.

#include <gtest/gtest.h>

#include <set>

#include "app/lesson.h"
#include "engine/diagnostics.h"
#include "engine/headless/headless.h"
#include "engine/random.h"
#include "screen/sections.h"

namespace jt::test {
namespace {

// The parameter is the seed, handed to both the tap generator and the host. The loaded lesson is
// shared by the runs of a test, while each run gets a new host and stage.
class Monkey : public ::testing::TestWithParam<uint64_t> {
protected:
    void SetUp() override {
        // With aborts off, a misuse can be found in the trace and reported with its run and step;
        // TearDown turns them on again for the tests that follow.
        setMisuseAborts(false);
        std::string error;
        lesson = app::loadLesson(JT_ASSETS_DIR, error);
        ASSERT_TRUE(lesson) << error;
    }
    void TearDown() override { setMisuseAborts(true); }
    std::unique_ptr<app::Lesson> lesson;
};

TEST_P(Monkey, RandomTapsBackKeysAndDragsNeverBreakTheLesson) {
    SeededRandom rnd(GetParam());
    int runs = 0, steps = 0;
    std::set<std::string> visited;
    // Steps count across runs: if the exit is confirmed at step 1500, the next run has 2500 left.
    while (steps < 4000) {
        headless::Host host(JT_ASSETS_DIR, GetParam());
        Clip* main = app::startLesson(host.stage(), *lesson);
        Stage& stage = host.stage();
        host.frames(30);
        ++runs;
        for (; steps < 4000 && !stage.exitRequested(); ++steps) {
            // The limits share out the steps: 55% taps, 7% Back keys, 15% drags and 23% waiting.
            double r = rnd.next();
            Point p{rnd.next() * 1080, rnd.next() * 1920};
            if (r < 0.55) {
                host.tapAt(p);
            } else if (r < 0.62) {
                host.back();
            } else if (r < 0.77) {
                stage.pointerMove(p);
                stage.pointerDown(p);
                // Each move is measured from the pressed point, not from the last move: up to 100
                // sideways and 200 up or down.
                for (int i = 0; i < 4; ++i)
                    stage.pointerMove({p.x + rnd.next() * 200 - 100, p.y + rnd.next() * 400 - 200});
                stage.pointerUp(stage.pointer());
            } else {
                // Waits 1 to 40 frames; a draw of 0.5 gives 21.
                host.frames(1 + int(rnd.next() * 40));
            }
            // Taking the trace after every step ties an error to the step that caused it. rfind
            // from position 0 matches only at the start of a line.
            for (const std::string& line : host.takeTrace())
                ASSERT_NE(line.rfind("error:", 0), 0u) << "run " << runs << " step " << steps << ": " << line;
            visited.insert(main->currentLabel());
            int drawers = 0;
            for (size_t i = 0; i < main->childCount(); ++i) {
                const std::string& c = main->childAt(i)->className();
                drawers += c == "mcbtnSideNavAI" || c == "mcbtnSideNavPD";
            }
            ASSERT_LE(drawers, 1) << "run " << runs << " step " << steps;
        }
        // Only a run cut off by the step limit is still open here; 60 frames without input let its
        // transitions end.
        if (!stage.exitRequested()) {
            host.frames(60);
            EXPECT_TRUE(screen::sectionOf(main->currentLabel())) << main->currentLabel();
            EXPECT_FALSE(main->isPlaying()) << "the main stage rests on a section's stop frame";
        }
    }
    // A second run can start only after an exit, so this shows that the random taps got through
    // the dialog.
    EXPECT_GT(runs, 1) << "the exit dialog was confirmed at least once";
    EXPECT_GE(visited.size(), 10u) << "the taps reached the menus and the drawers' sub-screens";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace jt::test
