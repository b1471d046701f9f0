/*
 * Decodes a PNG held in the program's own memory and hands it to SDL as the window's icon.
 */
#include "engine/sdl/window_icon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace jt::sdl {

// cmake/window_icon.cmake makes these from dist/icons.
extern const unsigned char kWindowIconPng[];
extern const size_t kWindowIconPngSize;

bool setWindowIcon(SDL_Window* window, std::string* why) {
    SDL_RWops* rw = SDL_RWFromConstMem(kWindowIconPng, int(kWindowIconPngSize));
    SDL_Surface* icon = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        if (why) *why = std::string("the window icon cannot be decoded: ") + IMG_GetError();
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace jt::sdl
