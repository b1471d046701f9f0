// The frame loop turned step by step through SDL itself (dummy video, the real threads).

#include "engine/sdl/frame_loop.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/graphics.h"

namespace jt::sdl {
namespace {

void pushPress(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

TEST(FrameLoop, ATapIsDrawnAtOnceNotAtTheNextTick) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<FrameReport> reports;
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    config.onFrame = [&](Stage&, const FrameReport& f) { reports.push_back(f); };
    FrameLoop loop(config);
    Fill* mark = nullptr;
    int turnsAtPress = -1;
    ASSERT_TRUE(loop.open([&](Stage& s) {
        auto* button = static_cast<Fill*>(s.addChild(std::make_unique<Fill>(0x336699ff, 1080, 1920)));
        button->setPointerTarget(true);
        mark = static_cast<Fill*>(s.addChild(std::make_unique<Fill>(0xff0000ff, 100, 100)));
        mark->setVisible(false);
        button->addListener(EventType::Press, {button, nullptr}, [&](Event&) {
            mark->setVisible(true);
            turnsAtPress = int(s.turnCount());
        });
        return true;
    }));
    // A few tries: the press must come right after a tick, well before the next one.
    bool shownBetweenTicks = false;
    for (int attempt = 0; attempt < 5 && !shownBetweenTicks; ++attempt) {
        mark->setVisible(false);
        reports.clear();
        while (reports.empty() || !reports.back().ticked) {
            ASSERT_TRUE(loop.step());
            loop.waitUntilDue();
        }
        loop.step();  // the frame without the mark, drawn or found unchanged
        reports.clear();
        pushPress(10, 10);
        ASSERT_TRUE(loop.step());
        ASSERT_FALSE(reports.empty()) << "a frame is recorded after the press";
        EXPECT_TRUE(mark->visible());
        EXPECT_TRUE(reports.back().drew);
        shownBetweenTicks = !reports.back().ticked && int(loop.stage().turnCount()) == turnsAtPress;
    }
    EXPECT_TRUE(shownBetweenTicks) << "the press was drawn without a turn of the stage";
}

TEST(FrameLoop, AStillStageIsNotTurnedUntilAnEventComes) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    FrameLoop loop(config);
    ASSERT_TRUE(loop.open([](Stage& s) {
        s.addChild(std::make_unique<Fill>(0x336699ff, 1080, 1920))->setPointerTarget(true);
        return true;
    }));
    // Start-up ends a moment after the first frame; then nothing moves.
    for (int i = 0; i < 200 && loop.msUntilDue() >= 0; ++i) {
        ASSERT_TRUE(loop.step());
        loop.waitUntilDue();
    }
    ASSERT_EQ(loop.msUntilDue(), -1) << "the loop sleeps";
    uint64_t turns = loop.stage().turnCount();
    SDL_Delay(100);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.step());
    EXPECT_EQ(loop.stage().turnCount(), turns) << "no turn without an event";
    pushPress(10, 10);
    ASSERT_TRUE(loop.step());
    EXPECT_EQ(loop.stage().turnCount(), turns + 1) << "the event wakes the stage at once";
}

}  // namespace
}  // namespace jt::sdl
