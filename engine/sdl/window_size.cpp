#include "engine/sdl/window_size.h"

#include <SDL.h>

#include <algorithm>

namespace jt::sdl {

FirstWindow firstWindow(const ScreenArea& usable, const FrameBorders& frame) {
    FirstWindow out;
    if (usable.w <= 0 || usable.h <= 0) {
        out.w = kDefaultWindowW;
        out.h = kDefaultWindowH;
        return out;
    }
    int innerW = usable.w - frame.left - frame.right;
    int innerH = usable.h - frame.top - frame.bottom;
    // Heights in steps of 16 keep the width whole: 9 x 16 points for every step.
    int steps = std::min(innerW / 9, innerH / 16);
    if (steps * 16 < kReadableWindowH) {
        out.fullscreen = true;
        out.w = usable.w;
        out.h = usable.h;
        out.x = usable.x;
        out.y = usable.y;
        out.placed = true;
        return out;
    }
    out.w = steps * 9;
    out.h = steps * 16;
    out.x = usable.x + frame.left + (innerW - out.w) / 2;
    out.y = usable.y + frame.top + (innerH - out.h) / 2;
    out.placed = true;
    return out;
}

ScreenArea usableScreenArea() {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {};
    return {r.x, r.y, r.w, r.h};
}

void FirstWindowFit::check(double nowMs) {
    if (done_) return;
    if (startMs_ < 0) startMs_ = nowMs;
    // A window manager sets the frame within a moment of the first show; later the pupil owns the window.
    constexpr double kWatchMs = 3000;
    if (!opened_.placed || opened_.fullscreen || nowMs - startMs_ > kWatchMs ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
        done_ = true;
        return;
    }
    FrameBorders frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
        done_ = true;  // the system cannot tell: keep the window as it opened
        return;
    }
    if (frame == FrameBorders{}) return;
    done_ = true;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != opened_.w || h != opened_.h) return;  // resized meanwhile
    FirstWindow fit = firstWindow(usable_, frame);
    if (fit.fullscreen) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (fit.w != w || fit.h != h) SDL_SetWindowSize(window_, fit.w, fit.h);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    if (fit.x != x || fit.y != y) SDL_SetWindowPosition(window_, fit.x, fit.y);
}

}  // namespace jt::sdl
