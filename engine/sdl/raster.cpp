#include "engine/sdl/raster.h"

#include "engine/sdl/asset_read.h"
#include "engine/sdl/web_work.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

namespace jt::sdl {
namespace {

bool isSvg(const std::string& s) {
    if (s.size() < 4) return false;
    std::string ext = s.substr(s.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".svg";
}

}  // namespace

namespace {

std::string megabytes(double bytes) {
    char out[32];
    std::snprintf(out, sizeof out, "%.1f MB", bytes / double(1 << 20));
    return out;
}

// The size a PNG's header declares, without decoding it; false when it is no PNG.
bool pngSize(SDL_RWops* rw, int64_t& w, int64_t& h) {
    unsigned char head[24];
    Sint64 at = SDL_RWtell(rw);
    size_t got = SDL_RWread(rw, head, 1, sizeof head);
    SDL_RWseek(rw, at, RW_SEEK_SET);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got != sizeof head || std::memcmp(head, sig, 8) != 0) return false;
    auto be32 = [&](int o) {
        return int64_t(head[o]) << 24 | int64_t(head[o + 1]) << 16 | int64_t(head[o + 2]) << 8 | head[o + 3];
    };
    w = be32(16);
    h = be32(20);
    return true;
}

}  // namespace

SDL_Surface* rasteriseArt(const std::string& file, int w, int h, std::string* error) {
    std::string why;
    SDL_RWops* rw = openAsset(file, AssetKind::Picture, &why);
    if (!rw) {
        *error = "cannot open: " + why;
        return nullptr;
    }
    bool svg = isSvg(file);
    Sint64 bytes = SDL_RWsize(rw);
    int64_t pw = 0, ph = 0;
    if (svg && bytes > Sint64(kMaxSvgBytes)) {
        SDL_RWclose(rw);
        *error = "refused: " + megabytes(double(bytes)) + " of SVG is more than the " +
                 megabytes(double(kMaxSvgBytes)) + " a picture may have";
        return nullptr;
    }
    if (!svg && pngSize(rw, pw, ph) && (pw <= 0 || ph <= 0 || pw * ph > kMaxBitmapPixels)) {
        SDL_RWclose(rw);
        *error = "refused: " + std::to_string(pw) + " x " + std::to_string(ph) +
                 " pixels is more than the 4096 x 4096 a picture may have";
        return nullptr;
    }
    // SDL_image's SVG loader leaks its parse result for text that is not an SVG document: such files
    // are turned away before it.
    if (svg && !IMG_isSVG(rw)) {
        SDL_RWclose(rw);
        *error = "cannot read: not an SVG document";
        return nullptr;
    }
    SDL_Surface* s = svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s) {
        *error = std::string("cannot read: ") + IMG_GetError();
        return nullptr;
    }
    if (s->w == w && s->h == h) {
        if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
        // Converted here, off the main thread: a texture of the renderer's own format is a plain copy.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) *error = std::string("cannot convert: ") + SDL_GetError();
        return argb;
    }
    // Bitmaps (and SVGs whose proportions differ from the box) are stretched once, here.
    SDL_Surface* src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    SDL_Surface* out = src ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (out && SDL_SoftStretchLinear(src, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    if (src) SDL_FreeSurface(src);
    if (!out) *error = std::string("cannot scale: ") + SDL_GetError();
    return out;
}

void SurfaceFree::operator()(SDL_Surface* s) const {
    if (s) SDL_FreeSurface(s);
}

namespace {

// Art made ahead of need waits as a surface until the renderer uploads it, a few a frame: at most
// this many such pieces are in progress or waiting, so preparing never piles up memory.
constexpr size_t kAheadInFlight = 3;

template <class Out>
std::vector<Out> handOver(std::vector<std::pair<uint64_t, Raster>> done) {
    std::vector<Out> out;
    out.reserve(done.size());
    for (auto& [ticket, r] : done) out.push_back({ticket, r.surface.release(), std::move(r.error)});
    return out;
}

}  // namespace

// [SECTION] the art pool

ArtRasterPool::ArtRasterPool(unsigned threads, std::function<void()> onDone)
    : queue_(WorkQueueDef{std::max(threads, 1u), std::move(onDone), [] { SDL_TLSCleanup(); }, kAheadInFlight}) {}

uint64_t ArtRasterPool::start(std::string file, int w, int h, int priority) {
    return queue_.pushSteps(
        [file = std::move(file), w, h]() -> std::optional<Raster> {
            if (!webFileReady(file)) return std::nullopt;  // in the browser: not fetched yet
            Raster r;
            r.surface.reset(rasteriseArt(file, w, h, &r.error));
            return r;
        },
        priority);
}

std::vector<ArtRasterPool::Result> ArtRasterPool::take() { return handOver<Result>(queue_.take()); }

// [SECTION] text

struct TextRasterThread::Fonts {
    bool started = false;
    bool ttf = false;
    std::string ttfError;
    std::map<std::pair<std::string, int>, TTF_Font*> open;

    TTF_Font* get(const std::string& file, int px) {
        if (auto it = open.find({file, px}); it != open.end()) return it->second;
        std::string why;
        SDL_RWops* rw = openAsset(file, AssetKind::Font, &why);
        TTF_Font* f = open[{file, px}] = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!rw) SDL_SetError("%s", why.c_str());
        // Unhinted outlines keep the font's own shapes and advances at every size, so a text wraps
        // the same way in every window; they also spare the hinter's set-up (3 ms for a first text).
        if (f) TTF_SetFontHinting(f, TTF_HINTING_NONE);
        return f;
    }
    // On the text thread as it ends.
    void close() {
        for (auto& [key, f] : open)
            if (f) TTF_CloseFont(f);
        open.clear();
        if (ttf) TTF_Quit();
        ttf = false;
    }
    Raster render(const TextRequest& q) {
        if (!started) {
            started = true;
            ttf = TTF_Init() == 0;
            if (!ttf) ttfError = TTF_GetError();
        }
        Raster r;
        if (!ttf) {
            r.error = "cannot start the text renderer: " + ttfError;
            return r;
        }
        TTF_Font* f = get(q.font, q.px);
        if (!f) {
            r.error = std::string("cannot open: ") + TTF_GetError();
            return r;
        }
        TTF_SetFontWrappedAlign(f, q.align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : q.align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Color c{Uint8(q.rgb >> 16), Uint8(q.rgb >> 8), Uint8(q.rgb), 255};
        r.surface.reset(TTF_RenderUTF8_Blended_Wrapped(f, q.text.c_str(), c, Uint32(q.wrapPx)));
        if (!r.surface) r.error = std::string("cannot render: ") + TTF_GetError();
        return r;
    }
};

TextRasterThread::TextRasterThread(std::function<void()> onDone)
    : fonts_(std::make_shared<Fonts>()), queue_(WorkQueueDef{1, std::move(onDone), [fonts = fonts_] {
                                                                 fonts->close();
                                                                 SDL_TLSCleanup();
                                                             }}) {}

uint64_t TextRasterThread::start(TextRequest request) {
    // The fonts are touched only by the queue's one thread.
    return queue_.push([fonts = fonts_, q = std::move(request)] { return fonts->render(q); });
}

std::vector<TextRasterThread::Result> TextRasterThread::take() { return handOver<Result>(queue_.take()); }

}  // namespace jt::sdl
