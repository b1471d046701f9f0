#include "engine/sdl/sdl_screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/stage.h"

namespace jt::sdl {

OffscreenTarget::OffscreenTarget() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(kStageWidth), int(kStageHeight), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("cannot make a 1080 x 1920 surface: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

bool renderToPng(Stage& stage, const std::string& assetsDir, const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    OffscreenTarget target;
    if (!target.ok()) return fail("screenshot: " + target.error());
    {
        SdlRenderer renderer(target.renderer(), {assetsDir, [&stage](const std::string& l) { stage.trace(l); }});
        // The first pass asks for the art and text, the second draws them once they are made.
        for (int pass = 0; pass < 2; ++pass) {
            renderer.beginFrame(Letterbox::identity());
            renderTree(stage, renderer);
            renderer.endFrame();
            renderer.finishWork();
        }
        target.flush();
    }
    if (IMG_SavePNG(target.surface(), file.c_str()) != 0)
        return fail("screenshot: cannot write '" + file + "': " + IMG_GetError());
    return true;
}

std::optional<PngPixels> readPng(const std::string& file, std::string* error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!s) {
        if (error) *error = "cannot read '" + file + "': " + SDL_GetError();
        return std::nullopt;
    }
    PngPixels out;
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(size_t(s->w) * size_t(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) out.rgba[size_t(y) * size_t(s->w) + size_t(x)] = row[x];
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace jt::sdl
