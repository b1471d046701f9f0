#include "engine/sdl/window_size.h"

#include <gtest/gtest.h>

namespace jt::sdl {
namespace {

// openbox's frame on these machines: a title bar and thin borders.
constexpr FrameBorders kFramed{24, 1, 4, 1};

TEST(FirstWindow, TheLargestStageShapeWhoseFrameFitsTheUsableAreaCentredInIt) {
    struct Case {
        const char* screen;
        ScreenArea usable;
        FrameBorders frame;
        FirstWindow expected;
    };
    const Case cases[] = {
        // School labs: landscape screens lower than half the stage.
        {"1366x768 framed", {0, 0, 1366, 768}, kFramed, {414, 736, 476, 26, true, false}},
        {"1024x768 framed", {0, 0, 1024, 768}, kFramed, {414, 736, 305, 26, true, false}},
        {"1366x768 with a 32-point bottom panel", {0, 0, 1366, 736}, kFramed, {396, 704, 485, 26, true, false}},
        {"1024x768 without a window manager", {0, 0, 1024, 768}, {}, {432, 768, 296, 0, true, false}},
        // Tall enough for half the stage: as large as fits, as before, the frame now inside the screen.
        {"1280x960 without a frame", {0, 0, 1280, 960}, {}, {540, 960, 370, 0, true, false}},
        {"1920x1080 framed", {0, 0, 1920, 1080}, kFramed, {585, 1040, 667, 30, true, false}},
        {"1920x1920 without a frame", {0, 0, 1920, 1920}, {}, {1080, 1920, 420, 0, true, false}},
        {"1080x1920 portrait framed", {0, 0, 1080, 1920}, kFramed, {1062, 1888, 9, 26, true, false}},
        {"a second screen to the right", {1920, 0, 1366, 768}, kFramed, {414, 736, 2396, 26, true, false}},
        {"a panel on top", {0, 28, 1366, 740}, kFramed, {396, 704, 485, 56, true, false}},
        // The smallest readable window, and below it fullscreen.
        {"exactly the smallest readable", {0, 0, 800, 668}, kFramed, {360, 640, 220, 24, true, false}},
        {"800x600", {0, 0, 800, 600}, kFramed, {800, 600, 0, 0, true, true}},
        {"640x480", {0, 0, 640, 480}, {}, {640, 480, 0, 0, true, true}},
        {"a narrow screen", {0, 0, 350, 1000}, {}, {350, 1000, 0, 0, true, true}},
        // Unknown: half the stage, centred by the system.
        {"unknown", {0, 0, 0, 0}, {}, {540, 960, 0, 0, false, false}},
    };
    for (const Case& c : cases) {
        FirstWindow w = firstWindow(c.usable, c.frame);
        EXPECT_EQ(w.w, c.expected.w) << c.screen;
        EXPECT_EQ(w.h, c.expected.h) << c.screen;
        EXPECT_EQ(w.x, c.expected.x) << c.screen;
        EXPECT_EQ(w.y, c.expected.y) << c.screen;
        EXPECT_EQ(w.placed, c.expected.placed) << c.screen;
        EXPECT_EQ(w.fullscreen, c.expected.fullscreen) << c.screen;
        if (!w.fullscreen && w.placed) {
            // The whole frame lies on the usable area.
            EXPECT_GE(w.x - c.frame.left, c.usable.x) << c.screen;
            EXPECT_GE(w.y - c.frame.top, c.usable.y) << c.screen;
            EXPECT_LE(w.x + w.w + c.frame.right, c.usable.x + c.usable.w) << c.screen;
            EXPECT_LE(w.y + w.h + c.frame.bottom, c.usable.y + c.usable.h) << c.screen;
            EXPECT_EQ(w.w * 16, w.h * 9) << c.screen;
        }
    }
}

}  // namespace
}  // namespace jt::sdl
