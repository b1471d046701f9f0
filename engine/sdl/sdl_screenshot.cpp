/*
 * Draws the stage into a memory surface and turns the result into a PNG file, and reads PNG files
 * back as packed pixels. Frames are repeated until the art and text made on other threads have all
 * arrived, then the queued drawing is flushed into the surface. Only after that are the pixels
 * encoded, first into memory and then to disk in one write. Failures come back as a false or empty
 * result with a sentence for the caller.
 */
#include "engine/sdl/sdl_screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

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
    // The renderer goes first because it draws into the surface, which must outlive it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

namespace {

// PNG bytes of a surface, written through a stream into memory.
bool encodePng(SDL_Surface* surface, std::vector<unsigned char>& png) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    // The callbacks are plain function pointers and can capture nothing, so the vector travels in
    // the stream's user data; it must outlive the stream.
    rw->hidden.unknown.data1 = &png;
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
        auto* bytes = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
        auto* c = static_cast<const unsigned char*>(p);
        bytes->insert(bytes->end(), c, c + size * n);
        // SDL counts objects here, not bytes: size 4 and n 10 append 40 bytes and return 10.
        return n;
    };
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    // Asking for the position is a seek by 0 from the current place, so that one form is answered
    // with the bytes written so far.
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        if (offset != 0 || whence != RW_SEEK_CUR) return SDL_SetError("the PNG stream only appends");
        return Sint64(static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* ctx) {
        SDL_FreeRW(ctx);
        return 0;
    };
    // The last argument makes SDL_image close the stream, which frees it through the close
    // callback above.
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !png.empty();
}

}  // namespace

bool drawWhole(const DisplayObject& root, SdlRenderer& renderer, const Letterbox& letterbox, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        renderer.beginFrame(letterbox);
        renderTree(root, renderer);
        renderer.endFrame();
        // Both tests are needed: the frame just recorded can be complete while other work is still
        // queued.
        if (renderer.complete() && renderer.pendingWork() == 0) return true;
        // What this frame asked for is made before the next; a picture shown at a new size beside an
        // old one waits a few frames for its size to settle.
        renderer.finishWork();
    }
    return false;
}

bool renderToPng(Stage& stage, const std::string& assetsDir, const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    OffscreenTarget target;
    if (!target.ok()) return fail("screenshot: " + target.error());
    {
        // This block destroys the renderer, and its textures with it, while the target it draws
        // into still exists; the surface is read afterwards.
        RendererDef def{assetsDir, [&stage](const std::string& l) { stage.trace(l); }};
        // The picture is the whole stage once its art is made: every piece finished is taken at once.
        def.uploadBytesPerFrame = SIZE_MAX;
        SdlRenderer renderer(target.renderer(), def);
        drawWhole(stage, renderer, Letterbox::identity());
        target.flush();
    }
    std::vector<unsigned char> png;
    if (!encodePng(target.surface(), png))
        return fail("screenshot: cannot encode the PNG: " + std::string(SDL_GetError()));
    // Written and closed here, every step checked: a write that fails only when the last bytes are
    // flushed (a full disk, /dev/full) is a failure too.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return fail("screenshot: cannot write '" + file + "': " + std::strerror(errno));
    bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // The call stands before `&& written` so that it runs even after a failed write; the same
    // order below makes sure the file is closed.
    written = std::fflush(out) == 0 && written;
    // Saved before fclose, which may overwrite errno.
    int err = errno;
    written = std::fclose(out) == 0 && written;
    if (!written) return fail("screenshot: cannot write '" + file + "': " + std::strerror(err ? err : errno));
    return true;
}

std::optional<PngPixels> readPng(const std::string& file, std::string* error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    // In this packed format each pixel read as a uint32_t is 0xRRGGBBAA on any byte order.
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
        // pitch is in bytes and may exceed 4 * w, so the row is found before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) out.rgba[size_t(y) * size_t(s->w) + size_t(x)] = row[x];
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace jt::sdl
