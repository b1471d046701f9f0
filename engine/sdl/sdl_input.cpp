#include "engine/sdl/sdl_input.h"

#include <SDL.h>

namespace jt::sdl {

void InputRouter::setGeometry(const Letterbox& letterbox, int windowPointsW, int windowPointsH) {
    lb_ = letterbox;
    // Mouse positions come in screen points, which differ from drawable pixels on high-density screens.
    pointsToPixelsX_ = windowPointsW > 0 ? double(lb_.windowWidth) / windowPointsW : 1;
    pointsToPixelsY_ = windowPointsH > 0 ? double(lb_.windowHeight) / windowPointsH : 1;
}

Point InputRouter::fromMouse(int x, int y) const {
    return lb_.toStage({x * pointsToPixelsX_, y * pointsToPixelsY_});
}

Point InputRouter::fromFinger(float x, float y) const {
    return lb_.toStage({double(x) * lb_.windowWidth, double(y) * lb_.windowHeight});
}

void InputRouter::press(Point p) {
    if (!Letterbox::insideStage(p)) return;
    stage_.pointerDown(p);
}

InputAction InputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return InputAction::Quit;
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_CLOSE ? InputAction::Quit : InputAction::None;

        // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events carry them.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) stage_.pointerMove(fromMouse(e.motion.x, e.motion.y));
            return InputAction::None;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerDown_)
                press(fromMouse(e.button.x, e.button.y));
            return InputAction::None;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerDown_)
                stage_.pointerUp(fromMouse(e.button.x, e.button.y));
            return InputAction::None;

        // A touch has no hover: the pointer moves to the finger before the press, so leaves and drags
        // see where it came from.
        case SDL_FINGERDOWN:
            if (!fingerDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                Point p = fromFinger(e.tfinger.x, e.tfinger.y);
                stage_.pointerMove(p);
                press(p);
            }
            return InputAction::None;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_) stage_.pointerMove(fromFinger(e.tfinger.x, e.tfinger.y));
            return InputAction::None;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                stage_.pointerUp(fromFinger(e.tfinger.x, e.tfinger.y));
            }
            return InputAction::None;

        case SDL_KEYDOWN: {
            if (e.key.repeat) return InputAction::None;
            SDL_Keycode k = e.key.keysym.sym;
            Key key = (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) ? Key::Back
                      : k == SDLK_F11                                                ? Key::ToggleFullscreen
                                                                                     : Key::Other;
            bool prevented = stage_.keyDown(key);
            if (prevented) return InputAction::None;
            if (key == Key::ToggleFullscreen) return InputAction::ToggleFullscreen;
            if (key == Key::Back) return InputAction::SystemBack;
            return InputAction::None;
        }
        default: return InputAction::None;
    }
}

}  // namespace jt::sdl
