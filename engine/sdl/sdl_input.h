#pragma once
// SDL input to stage input: the mouse and the first finger down act as one pointer; Escape, Backspace
// and the system back key are Back; F11 toggles fullscreen; the window's close request goes to the
// stage's key listeners first; the wheel scrolls what lies under the pointer; Tab, Shift+Tab, Enter,
// Space, the arrows, Page Up/Down, Home and End are keys for the stage (engine/focus.h and the
// screens' scrolling). Minimising, hiding and focus changes go to the presence (engine/presence.h).

#include <cstdint>

#include "engine/presence.h"
#include "engine/sdl/letterbox.h"
#include "engine/stage.h"

union SDL_Event;

namespace jt::sdl {

/// What the loop does after an event, beyond what the stage did with it.
enum class InputAction {
    None,
    ToggleFullscreen,  ///< F11 that no key listener prevented
    SystemBack,        ///< Back that no key listener prevented: the system's own handling
    Quit,              ///< a close request that no key listener prevented
};

class InputRouter {
public:
    explicit InputRouter(Stage& stage, Presence* presence = nullptr) : stage_(stage), presence_(presence) {}
    /// The current mapping, and the window size in the points mouse events are given in.
    void setGeometry(const Letterbox& letterbox, int windowPointsW, int windowPointsH);
    /// Delivers one SDL event to the stage through the calls below.
    InputAction handle(const SDL_Event& event);

    /// The mouse, in window points. A press that lands in a bar is dropped (nothing is shown there);
    /// moves and releases are delivered wherever they are, so a drag follows past the edge. While a
    /// finger is down the mouse is ignored.
    void mouseMove(Point points);
    void mouseDown(Point points);
    void mouseUp(Point points);
    /// A finger, in window fractions (0..1). Only the first finger down drives the pointer, until it
    /// is lifted; the pointer moves to it before the press, as a touch has no hover.
    void fingerDown(int64_t finger, Point fraction);
    void fingerMove(int64_t finger, Point fraction);
    void fingerUp(int64_t finger, Point fraction);
    /// A key press for the stage's listeners; says what the system does unless they prevented it.
    /// Enter and Space press the focused button as a tap does: while a pointer is down they are
    /// dropped, so a keyboard press never cuts into a gesture.
    InputAction key(Key key);
    /// The wheel turned by steps notches (positive away from the pupil) with the mouse at points.
    void wheel(Point points, double steps);
    /// A window or application event for the presence: minimised, hidden, focus, background.
    void windowState(const SDL_Event& event);
    /// Whether the mouse button or a finger is down.
    bool pointerHeld() const { return mouseDown_ || fingerDown_; }

private:
    Point fromPoints(Point p) const;
    Point fromFraction(Point f) const;
    void press(Point p);

    Stage& stage_;
    Presence* presence_;
    Letterbox lb_;
    double pointsToPixelsX_ = 1, pointsToPixelsY_ = 1;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
    int64_t finger_ = 0;
};

}  // namespace jt::sdl
