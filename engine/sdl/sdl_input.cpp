#include "engine/sdl/sdl_input.h"

#include <SDL.h>

namespace jt::sdl {

void InputRouter::setGeometry(const Letterbox& letterbox, int windowPointsW, int windowPointsH) {
    lb_ = letterbox;
    // Mouse positions come in screen points, which differ from drawable pixels on high-density screens.
    pointsToPixelsX_ = windowPointsW > 0 ? double(lb_.windowWidth) / windowPointsW : 1;
    pointsToPixelsY_ = windowPointsH > 0 ? double(lb_.windowHeight) / windowPointsH : 1;
}

Point InputRouter::fromPoints(Point p) const { return lb_.toStage({p.x * pointsToPixelsX_, p.y * pointsToPixelsY_}); }

Point InputRouter::fromFraction(Point f) const { return lb_.toStage({f.x * lb_.windowWidth, f.y * lb_.windowHeight}); }

void InputRouter::press(Point p) {
    if (Letterbox::insideStage(p)) stage_.pointerDown(p);
}

void InputRouter::mouseMove(Point points) {
    if (!fingerDown_) stage_.pointerMove(fromPoints(points));
}

void InputRouter::mouseDown(Point points) {
    if (!fingerDown_) press(fromPoints(points));
}

void InputRouter::mouseUp(Point points) {
    if (!fingerDown_) stage_.pointerUp(fromPoints(points));
}

void InputRouter::fingerDown(int64_t finger, Point fraction) {
    if (fingerDown_) return;
    fingerDown_ = true;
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
    if (stage_.keyDown(k)) return InputAction::None;
    if (k == Key::ToggleFullscreen) return InputAction::ToggleFullscreen;
    if (k == Key::Back) return InputAction::SystemBack;
    return InputAction::None;
}

InputAction InputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return InputAction::Quit;
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_CLOSE ? InputAction::Quit : InputAction::None;
        // Touches may also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events carry them.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) mouseMove({double(e.motion.x), double(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                mouseDown({double(e.button.x), double(e.button.y)});
            else
                mouseUp({double(e.button.x), double(e.button.y)});
            break;
        case SDL_FINGERDOWN: fingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
        case SDL_FINGERMOTION: fingerMove(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
        case SDL_FINGERUP: fingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) return key(Key::Back);
            if (k == SDLK_F11) return key(Key::ToggleFullscreen);
            return key(Key::Other);
        }
        default: break;
    }
    return InputAction::None;
}

}  // namespace jt::sdl
