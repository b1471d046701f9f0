/*
 * Converts between stage and window coordinates with one scale and two offsets, which fit() works
 * out.
 */
#include "engine/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/stage.h"

namespace jt::sdl {

// The tighter side sets the scale and the other gets equal bars: 1080 x 2400 gives scale 1 and
// offsetY 240.
Letterbox Letterbox::fit(int w, int h) {
    Letterbox lb;
    lb.windowWidth = std::max(w, 0);
    lb.windowHeight = std::max(h, 0);
    lb.scale = std::min(lb.windowWidth / kStageWidth, lb.windowHeight / kStageHeight);
    lb.offsetX = (lb.windowWidth - kStageWidth * lb.scale) / 2;
    lb.offsetY = (lb.windowHeight - kStageHeight * lb.scale) / 2;
    return lb;
}

Letterbox Letterbox::identity() { return fit(int(kStageWidth), int(kStageHeight)); }

Point Letterbox::toStage(Point window) const {
    // An empty window has scale 0: answer a point off the stage instead of dividing by it.
    if (scale <= 0) return {-1, -1};
    return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
}

Point Letterbox::toWindow(Point stage) const { return {offsetX + stage.x * scale, offsetY + stage.y * scale}; }

Rect Letterbox::toWindow(const Rect& r) const {
    return {offsetX + r.x * scale, offsetY + r.y * scale, r.w * scale, r.h * scale};
}

Rect Letterbox::stageArea() const {
    // Rounds the edges, not the size: 10.4 to 15.6 becomes 10 to 16, so 6 wide.
    double l = std::round(offsetX), t = std::round(offsetY);
    return {l, t, std::round(offsetX + kStageWidth * scale) - l, std::round(offsetY + kStageHeight * scale) - t};
}

bool Letterbox::insideStage(Point p) { return Rect{0, 0, kStageWidth, kStageHeight}.contains(p); }

}  // namespace jt::sdl
