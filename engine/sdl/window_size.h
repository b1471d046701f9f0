#pragma once
// Where the first window opens: the largest stage-shaped window whose frame fits the screen's usable
// area (taskbars and panels left out), centred in it; fullscreen where even the smallest readable
// window would not fit.

struct SDL_Window;

namespace jt::sdl {

/// The screen's usable area in points (0 x 0 when unknown).
struct ScreenArea {
    int x = 0, y = 0, w = 0, h = 0;
};

/// What the window manager adds around the window: title bar and borders, in points.
struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const FrameBorders&) const = default;
};

struct FirstWindow {
    int w = 0, h = 0;         ///< the window's inner size in points
    int x = 0, y = 0;         ///< its inner top-left corner, in screen points
    bool placed = false;      ///< false: the area is unknown; let the system centre it
    bool fullscreen = false;  ///< not even the smallest readable window fits: start fullscreen
};

/// The smallest window the lesson opens in: at a third of the stage's size the body text (32 stage
/// pixels) is 10.7 points tall and the smallest captions (28) 9.3, about the least a pupil can read;
/// a smaller window would only shrink them further.
inline constexpr int kReadableWindowW = 360;
inline constexpr int kReadableWindowH = 640;
/// Where the screen is unknown: half the stage.
inline constexpr int kDefaultWindowW = 540;
inline constexpr int kDefaultWindowH = 960;

/// The first window for a usable area and the frame the window manager draws around it: sizes in
/// steps of 9 x 16 points (whole widths), the frame centred in the area; below kReadableWindowH, fullscreen.
FirstWindow firstWindow(const ScreenArea& usable, const FrameBorders& frame);

/// The usable area of the screen the window will open on, from SDL (0 x 0 when unknown).
ScreenArea usableScreenArea();

/// The window manager frames a window only once it is shown, so its frame is not known when the
/// window opens: until the first frame size is known (or a few seconds have passed), this places the
/// window again once, the frame included, where the frame would otherwise reach off the screen.
class FirstWindowFit {
public:
    FirstWindowFit(SDL_Window* window, const ScreenArea& usable, const FirstWindow& opened)
        : window_(window), usable_(usable), opened_(opened) {}
    /// Looks at the frame after every window event; at most one correction, never after the first
    /// seconds, never for a fullscreen window or one the pupil has resized.
    void check(double nowMs);
    bool done() const { return done_; }

private:
    SDL_Window* window_;
    ScreenArea usable_;
    FirstWindow opened_;
    double startMs_ = -1;
    bool done_ = false;
};

}  // namespace jt::sdl
