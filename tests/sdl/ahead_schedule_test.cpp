// When the loop asks for the art ahead: an animation left alone is looked at less and less often,
// input brings the usual pace back, and a screen that settles is looked at after a few turns.

#include "engine/sdl/ahead_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace jt::sdl {
namespace {

// Turns the schedule through an animation (every turn drawn); input comes before the turns listed.
// Turns the schedule `turns` times, each turn's frame drawn or not and input or none as `frame` says
// ({changed, input} for turn t); returns the turns from the start to the first asking, then between
// one and the next.
std::vector<int> askings(AheadSchedule& a, int turns, const std::function<std::pair<bool, bool>(int)>& frame) {
    std::vector<int> out;
    int last = 0;
    for (int t = 1; t <= turns; ++t) {
        auto [changed, input] = frame(t);
        a.turned();
        a.recorded(changed, true, input);
        if (!a.due(true)) continue;
        a.prepared();
        out.push_back(t - last);
        last = t;
    }
    return out;
}

// An animation: every frame drawn, input at the turns given.
std::vector<int> gaps(AheadSchedule& a, int turns, std::vector<int> inputAt = {}) {
    return askings(a, turns, [&](int t) {
        return std::pair(true, std::find(inputAt.begin(), inputAt.end(), t) != inputAt.end());
    });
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

// A screen that changes now and then (a sign stepping every eight turns) and settles in between.
std::vector<int> settleGaps(AheadSchedule& a, int turns, int inputAt = -1) {
    // A tap changes the picture too.
    return askings(a, turns, [&](int t) { return std::pair(t % 8 == 1 || t == inputAt, t == inputAt); });
}

TEST(AheadSchedule, AScreenThatSettlesAgainAndAgainIsLookedAtLessOftenUntilInputComes) {
    AheadSchedule a;
    EXPECT_EQ(settleGaps(a, 700), (std::vector<int>{1, 8, 16, 32, 64, 128, 256}));
    AheadSchedule b;
    std::vector<int> g = settleGaps(b, 400, 250);
    ASSERT_GE(g.size(), 2u);
    int at = 0, i = 0;
    while (at < 250) at += g[size_t(i++)];
    EXPECT_LE(at - 250, AheadSchedule::kSettleTurns) << "after a tap at 250 the settled screen is looked at soon";
}

}  // namespace
}  // namespace jt::sdl
