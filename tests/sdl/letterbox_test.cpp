#include "engine/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace jt::sdl {
namespace {

struct LetterboxCase {
    int w, h;
    double scale, offsetX, offsetY;
    Point window;  // a window pixel
    Point stage;   // where it lands on the stage
    bool inside;
};

TEST(Letterbox, ScalesUniformlyCentresAndMapsPointsBack) {
    const LetterboxCase cases[] = {
        {540, 960, 0.5, 0, 0, {270, 480}, {540, 960}, true},                    // the stage's own shape
        {1080, 1920, 1, 0, 0, {0, 0}, {0, 0}, true},                            // 1:1, top-left corner
        {1080, 1080, 0.5625, 236.25, 0, {236.25, 0}, {0, 0}, true},             // square: bars left and right
        {1080, 1080, 0.5625, 236.25, 0, {100, 540}, {-242.222, 960}, false},    // in the left bar
        {1920, 1080, 0.5625, 656.25, 0, {1263.75, 1080}, {1080, 1920}, false},  // bottom-right edge is outside
        {540, 2000, 0.5, 0, 520, {270, 1000}, {540, 960}, true},                // tall: bars above and below
        {540, 2000, 0.5, 0, 520, {270, 10}, {540, -1020}, false},               // in the top bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.window.x << "," << c.window.y);
        Letterbox lb = Letterbox::fit(c.w, c.h);
        EXPECT_DOUBLE_EQ(lb.scale, c.scale);
        EXPECT_DOUBLE_EQ(lb.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(lb.offsetY, c.offsetY);
        Point p = lb.toStage(c.window);
        EXPECT_NEAR(p.x, c.stage.x, 1e-3);
        EXPECT_NEAR(p.y, c.stage.y, 1e-3);
        EXPECT_EQ(Letterbox::insideStage(p), c.inside);
        Point back = lb.toWindow(p);
        EXPECT_NEAR(back.x, c.window.x, 1e-9);
        EXPECT_NEAR(back.y, c.window.y, 1e-9);
    }
}

TEST(Letterbox, StageAreaCoversTheWindowBetweenTheBars) {
    Rect a = Letterbox::fit(1081, 1000).stageArea();  // odd bar widths round to whole pixels
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.h, 1000);
    EXPECT_EQ(a.x, std::round((1081 - 1080 * (1000 / 1920.0)) / 2));
    EXPECT_NEAR(a.w, 1080 * (1000 / 1920.0), 1);
}

TEST(Letterbox, EmptyWindowMapsEveryPointOffTheStage) {
    Letterbox lb = Letterbox::fit(0, 0);
    EXPECT_EQ(lb.scale, 0);
    EXPECT_FALSE(Letterbox::insideStage(lb.toStage({0, 0})));
}

}  // namespace
}  // namespace jt::sdl
