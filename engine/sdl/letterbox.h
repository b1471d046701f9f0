#pragma once
// The stage scaled uniformly into a window's drawable area, centred, with bars on the two free sides.

#include "engine/geometry.h"

namespace jt::sdl {

/// Where the 1080 x 1920 stage lies in a window of drawable pixels.
struct Letterbox {
    double scale = 1;    ///< window pixels per stage pixel
    double offsetX = 0;  ///< window pixel of the stage's left edge
    double offsetY = 0;  ///< window pixel of the stage's top edge
    int windowWidth = 0;
    int windowHeight = 0;

    /// Fits the stage into a drawable area of w x h pixels (an empty area gives scale 0).
    static Letterbox fit(int w, int h);
    /// The identity mapping for a target exactly the stage's size.
    static Letterbox identity();

    /// A window pixel to stage coordinates. Points in the bars map outside the stage, unclamped, so a
    /// drag can follow the pointer past the edge; insideStage() tells them apart.
    Point toStage(Point window) const;
    /// A stage point to window pixels.
    Point toWindow(Point stage) const;
    /// A stage rectangle to window pixels.
    Rect toWindow(const Rect& stage) const;
    /// The stage's area in window pixels, edges rounded to whole pixels.
    Rect stageArea() const;
    /// Whether a stage point lies on the stage (not in a bar).
    static bool insideStage(Point stage);
};

}  // namespace jt::sdl
