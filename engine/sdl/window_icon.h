#pragma once
// The window's own icon (the desktop shows it in the title bar, the task list and the window switcher).

#include <string>

struct SDL_Window;

namespace jt::sdl {

/// Gives the window the lesson's icon, built into the program. Returns false, with the reason in why,
/// when the picture cannot be decoded; the window then keeps whatever the desktop lends it.
bool setWindowIcon(SDL_Window* window, std::string* why);

}  // namespace jt::sdl
