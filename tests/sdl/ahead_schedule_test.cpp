// When the loop asks for the art ahead: an animation left alone is looked at less and less often,
// input brings the usual pace back, and a screen that settles is looked at after a few turns.

#include "engine/sdl/ahead_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace jt::sdl {
namespace {

// Turns the schedule through an animation (every turn drawn); input comes before the turns listed.
// Returns the turns from the start to the first asking, then between one and the next.
std::vector<int> gaps(AheadSchedule& a, int turns, std::vector<int> inputAt = {}) {
    std::vector<int> out;
    int last = 0;
    for (int t = 1; t <= turns; ++t) {
        a.turned();
        a.recorded(true, true, std::find(inputAt.begin(), inputAt.end(), t) != inputAt.end());
        if (!a.due(true)) continue;
        a.prepared();
        out.push_back(t - last);
        last = t;
    }
    return out;
}

TEST(AheadSchedule, AnAnimationLeftAloneIsLookedAtLessAndLessOftenUntilInputComes) {
    AheadSchedule a;
    EXPECT_EQ(gaps(a, 1400), (std::vector<int>{1, 30, 60, 120, 240, 300, 300, 300}));
    AheadSchedule b;
    EXPECT_EQ(gaps(b, 700, {400}), (std::vector<int>{1, 30, 60, 120, 189, 30, 60, 120})) << "a tap at turn 400";
    AheadSchedule c;
    std::vector<int> dragging(300);
    for (int t = 0; t < 300; ++t) dragging[size_t(t)] = t + 1;
    std::vector<int> usual(10, 30);
    usual[0] = 1;
    EXPECT_EQ(gaps(c, 300, dragging), usual) << "input every turn (a drag)";
}

TEST(AheadSchedule, AScreenThatSettlesIsLookedAtAfterAFewTurnsAndResetsThePace) {
    AheadSchedule a;
    gaps(a, 500);  // the pace has slowed
    int turns = 0;
    a.recorded(true, true);  // one more change, then the screen holds
    do {
        a.turned();
        a.recorded(false, true);
        ++turns;
    } while (!a.due(true) && turns < 100);
    EXPECT_LE(turns, AheadSchedule::kSettleTurns);
    a.prepared();
    EXPECT_EQ(gaps(a, 100).front(), 30) << "an animation after it is looked at at the usual pace";
}

}  // namespace
}  // namespace jt::sdl
