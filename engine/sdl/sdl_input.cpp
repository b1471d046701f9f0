/*
 * Turns SDL events into pointer, key and wheel calls on a stage, and window changes into calls on
 * a presence. handle() passes an event to windowState() first, then picks the method for its type;
 * positions are converted to stage coordinates before delivery. Two flags, one for the mouse
 * button and one for the finger, decide which device drives the pointer and whether Enter and
 * Space get through. setGeometry() has to follow window size changes, or positions are converted
 * with the old mapping.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>

namespace jt::sdl {

void InputRouter::setGeometry(const Letterbox& letterbox, int windowPointsW, int windowPointsH) {
    // The factors below are derived from this new letterbox, so it is stored first. A window 800
    // points and 1600 pixels wide gives a factor of 2, and a mouse at point 100 maps to pixel 200.
    // A size of zero points falls back to 1 rather than dividing by zero.
    lb_ = letterbox;
    // Mouse positions come in screen points, which differ from drawable pixels on high-density screens.
    pointsToPixelsX_ = windowPointsW > 0 ? double(lb_.windowWidth) / windowPointsW : 1;
    pointsToPixelsY_ = windowPointsH > 0 ? double(lb_.windowHeight) / windowPointsH : 1;
}

Point InputRouter::fromPoints(Point p) const { return lb_.toStage({p.x * pointsToPixelsX_, p.y * pointsToPixelsY_}); }

// Fractions scale straight to window pixels, so the point factors play no part: 0.5 of a 1600
// pixel window is pixel 800.
Point InputRouter::fromFraction(Point f) const { return lb_.toStage({f.x * lb_.windowWidth, f.y * lb_.windowHeight}); }

// Only the stage's pointerDown is dropped for a bar. The callers have already set their flag, so
// the pointer still counts as held and the matching release reaches the stage.
void InputRouter::press(Point p) {
    if (Letterbox::insideStage(p)) stage_.pointerDown(p);
}

void InputRouter::mouseMove(Point points) {
    if (!fingerDown_) stage_.pointerMove(fromPoints(points));
}

void InputRouter::mouseDown(Point points) {
    if (fingerDown_) return;
    mouseDown_ = true;
    press(fromPoints(points));
}

void InputRouter::mouseUp(Point points) {
    if (fingerDown_) return;
    mouseDown_ = false;
    stage_.pointerUp(fromPoints(points));
}

void InputRouter::fingerDown(int64_t finger, Point fraction) {
    if (fingerDown_) return;
    fingerDown_ = true;
    // Remembered so that moves and lifts of a second finger, which carry another id, are ignored.
    finger_ = finger;
    Point p = fromFraction(fraction);
    stage_.pointerMove(p);
    press(p);
}

void InputRouter::fingerMove(int64_t finger, Point fraction) {
    if (fingerDown_ && finger == finger_) stage_.pointerMove(fromFraction(fraction));
}

void InputRouter::fingerUp(int64_t finger, Point fraction) {
    if (!fingerDown_ || finger != finger_) return;
    fingerDown_ = false;
    stage_.pointerUp(fromFraction(fraction));
}

InputAction InputRouter::key(Key k) {
    if ((k == Key::Enter || k == Key::Space) && (mouseDown_ || fingerDown_)) return InputAction::None;
    // The stage is asked before the key gets its default action, so a listener that takes Back or
    // a close request keeps it from the loop.
    if (stage_.keyDown(k)) return InputAction::None;
    if (k == Key::ToggleFullscreen) return InputAction::ToggleFullscreen;
    if (k == Key::Back) return InputAction::SystemBack;
    if (k == Key::CloseRequest) return InputAction::Quit;
    return InputAction::None;
}

void InputRouter::wheel(Point points, double steps) {
    if (fingerDown_ || steps == 0) return;
    // A keyboard press may have left the stage's pointer on a button: the wheel acts where the mouse is.
    Point p = fromPoints(points);
    if (!Letterbox::insideStage(p)) return;  // as a press there: nothing is shown in the bars
    // Skips the move when the pointer is already there, so turning the wheel with a still mouse
    // sends no extra moves.
    if (p.x != stage_.pointer().x || p.y != stage_.pointer().y) stage_.pointerMove(p);
    stage_.wheel(steps);
}

// Hidden counts as minimised, and shown or maximised undoes it just as restored does. Without a
// presence these events have no effect here.
void InputRouter::windowState(const SDL_Event& e) {
    if (!presence_) return;
    if (e.type == SDL_APP_WILLENTERBACKGROUND) presence_->appBackground(true);
    if (e.type == SDL_APP_DIDENTERFOREGROUND) presence_->appBackground(false);
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: presence_->windowMinimised(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: presence_->windowMinimised(false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: presence_->windowFocused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: presence_->windowFocused(true); break;
        default: break;
    }
}

namespace {

// The keys of the stage; repeat says whether holding the key down repeats it.
struct KeyRow {
    SDL_Keycode sdl;
    Key key;
    bool repeats;
};

// Several SDL keys may map to one stage key. handle() takes the first row that matches, so a
// keycode belongs here once.
constexpr KeyRow kKeys[] = {
    {SDLK_ESCAPE, Key::Back, false},    {SDLK_BACKSPACE, Key::Back, false},
    {SDLK_AC_BACK, Key::Back, false},   {SDLK_F11, Key::ToggleFullscreen, false},
    {SDLK_TAB, Key::Tab, true},         {SDLK_RETURN, Key::Enter, false},
    {SDLK_KP_ENTER, Key::Enter, false}, {SDLK_SPACE, Key::Space, false},
    {SDLK_UP, Key::Up, true},           {SDLK_DOWN, Key::Down, true},
    {SDLK_LEFT, Key::Left, true},       {SDLK_RIGHT, Key::Right, true},
    {SDLK_PAGEUP, Key::PageUp, true},   {SDLK_PAGEDOWN, Key::PageDown, true},
    {SDLK_HOME, Key::Home, false},      {SDLK_END, Key::End, false},
};

}  // namespace

InputAction InputRouter::handle(const SDL_Event& e) {
    // Runs for every event, whatever the switch below returns.
    windowState(e);
    switch (e.type) {
        // A close request arrives twice (the window's, then the application's): the lesson opens one
        // dialog and lets the second go.
        case SDL_QUIT: return key(Key::CloseRequest);
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_CLOSE ? key(Key::CloseRequest) : InputAction::None;
        // Touches may also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events carry them.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) mouseMove({double(e.motion.x), double(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Buttons other than the left one never reach the stage.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) mouseDown({double(e.button.x), double(e.button.y)});
            else mouseUp({double(e.button.x), double(e.button.y)});
            break;
        case SDL_FINGERDOWN: fingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
        case SDL_FINGERMOTION: fingerMove(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
        case SDL_FINGERUP: fingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            double steps = e.wheel.preciseY;
            // SDL reverses the sign when the system scrolls in the flipped direction; negating it
            // gives one meaning to steps, so a flipped -1 becomes 1.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            wheel({double(e.wheel.mouseX), double(e.wheel.mouseY)}, steps);
            break;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            for (const KeyRow& row : kKeys) {
                if (row.sdl != k) continue;
                // A held Escape gives one Back, not a stream of them; a held arrow key passes on
                // each repeat.
                if (e.key.repeat && !row.repeats) return InputAction::None;
                // The table has no row for BackTab: it is Tab with Shift held, and repeats as Tab
                // does.
                if (row.key == Key::Tab && (e.key.keysym.mod & KMOD_SHIFT)) return key(Key::BackTab);
                return key(row.key);
            }
            // Keys outside the table still reach the stage's listeners as Other, once for each
            // press.
            if (e.key.repeat) break;
            return key(Key::Other);
        }
        default: break;
    }
    return InputAction::None;
}

}  // namespace jt::sdl
