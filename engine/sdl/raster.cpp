#include "engine/sdl/raster.h"

#include "engine/sdl/asset_read.h"
#include "engine/sdl/startup_watch.h"
#include "engine/sdl/web_work.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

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

namespace {

// [SECTION] large SVGs in bands

// A large picture is rasterised in horizontal bands at once, each band on a thread of its own: the
// same document seen through a viewBox of just its rows, at the same scale, so the bands meet
// without a seam (at most one step of anti-aliasing differs along a band's edge).
constexpr int64_t kBandFromPixels = int64_t(1) << 18;  // pictures from a quarter megapixel
constexpr int64_t kBandPixels = int64_t(1) << 17;      // bands of at least an eighth
constexpr int kMostBands = 4;

// The root <svg ...> tag, with the numbers bands are made from; ok false when the document's root
// is not a plain one of user units (then it is rasterised whole).
struct SvgRoot {
    bool ok = false;
    size_t begin = 0, end = 0;  // the tag, '<' to '>' inclusive
    std::string otherAttributes;
    double vbX = 0, vbY = 0, vbW = 0, vbH = 0;
    double viewportScale = 1;  // the viewport's width over the viewBox's: the parser's own scale
};

bool parseNumbers(const std::string& text, double* out, int count) {
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        char* after = nullptr;
        out[i] = std::strtod(p, &after);
        if (after == p) return false;
        p = after;
    }
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    return *p == '\0';
}

// A width or height in user units ("1080" or "1080px"); false for one in other units or percent.
bool userLength(const std::string& text, double* out) {
    std::string t = text;
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "px") == 0) t.resize(t.size() - 2);
    return parseNumbers(t, out, 1) && *out > 0;
}

SvgRoot findSvgRoot(const std::string& doc) {
    SvgRoot root;
    size_t at = doc.find("<svg");
    if (at == std::string::npos || at + 4 >= doc.size() || !std::isspace((unsigned char)doc[at + 4])) return root;
    root.begin = at;
    size_t p = at + 4;
    double width = 0, height = 0;
    bool viewBox = false;
    while (true) {
        while (p < doc.size() && std::isspace((unsigned char)doc[p])) ++p;
        if (p >= doc.size() || doc[p] == '/') return root;  // cut short, or an empty document
        if (doc[p] == '>') break;
        size_t eq = doc.find('=', p);
        if (eq == std::string::npos || eq + 1 >= doc.size()) return root;
        std::string name = doc.substr(p, eq - p);
        while (!name.empty() && std::isspace((unsigned char)name.back())) name.pop_back();
        char quote = doc[eq + 1];
        if (quote != '"' && quote != '\'') return root;
        size_t close = doc.find(quote, eq + 2);
        if (close == std::string::npos) return root;
        std::string value = doc.substr(eq + 2, close - eq - 2);
        if (name == "viewBox") {
            double v[4];
            if (!parseNumbers(value, v, 4) || v[2] <= 0 || v[3] <= 0) return root;
            root.vbX = v[0], root.vbY = v[1], root.vbW = v[2], root.vbH = v[3];
            viewBox = true;
        } else if (name == "width") {
            if (!userLength(value, &width)) return root;
        } else if (name == "height") {
            if (!userLength(value, &height)) return root;
        } else if (name == "preserveAspectRatio") {
            return root;  // another fit than the whole's would have
        } else {
            root.otherAttributes += " " + doc.substr(p, close + 1 - p);
        }
        p = close + 1;
    }
    root.end = p;
    if (!viewBox) return root;
    // The viewport must have the viewBox's proportions, or the whole would be fitted inside it.
    if (width > 0 && height > 0 && std::abs(width / height - root.vbW / root.vbH) > 1e-6 * (root.vbW / root.vbH))
        return root;
    if (width > 0) root.viewportScale = width / root.vbW;
    root.ok = true;
    return root;
}

SDL_Surface* rasteriseSvgText(const std::string& doc, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), int(doc.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    return s;
}

// The SVG rasteriser's surfaces are ABGR: red and blue are swapped in place rather than the picture
// (8 MB at full window size) copied into a second surface. Only for a surface no blit has used yet
// (its blit map knows no destination), as one just made is.
bool abgrToArgbInPlace(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_MUSTLOCK(s)) return false;
    SDL_PixelFormat* argb = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    if (!argb) return false;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint32_t v = row[x];
            row[x] = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
        }
    }
    SDL_FreeFormat(s->format);
    s->format = argb;
    return true;
}

// How many bands a picture of w x h takes here: one (whole) for small pictures, without threads or
// with one core.
int bandsFor(int w, int h) {
    if (!kWorkerThreads) return 1;
    int64_t pixels = int64_t(w) * h;
    if (pixels < kBandFromPixels) return 1;
    int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<int64_t>(pixels / kBandPixels, 1, std::min(kMostBands, cores)));
}

// The picture at w x h as its bands of rows, top to bottom, in ARGB; none when a band came out at
// another size than its rows (the caller then rasterises it whole).
std::vector<SurfacePtr> rasteriseBands(const std::string& doc, const SvgRoot& root, int w, int h, int bands) {
    // The same scale as the whole would take: the picture fitted into w x h. Each band keeps the
    // viewport's own scale too, which the parser flattens curves and strokes at.
    double scale = std::min(double(w) / root.vbW, double(h) / root.vbH);
    if (std::abs(root.vbW * scale - w) > 0.5 || std::abs(root.vbH * scale - h) > 0.5) return {};
    std::string before = doc.substr(0, root.begin), after = doc.substr(root.end + 1);
    std::vector<SurfacePtr> out(static_cast<size_t>(bands));
    auto band = [&](int k) {
        int y0 = int(int64_t(h) * k / bands), y1 = int(int64_t(h) * (k + 1) / bands);
        char box[200];
        double userY = root.vbY + y0 / scale, userH = (y1 - y0) / scale, vs = root.viewportScale;
        std::snprintf(box, sizeof box, " width=\"%.17g\" height=\"%.17g\" viewBox=\"%.17g %.17g %.17g %.17g\">",
                      vs * root.vbW, vs * userH, root.vbX, userY, root.vbW, userH);
        SDL_Surface* s = rasteriseSvgText(before + "<svg" + root.otherAttributes + box + after, w, y1 - y0);
        SDL_Surface* argb = s && s->format->format != SDL_PIXELFORMAT_ARGB8888 && !abgrToArgbInPlace(s)
                                ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)
                                : s;
        if (argb != s) SDL_FreeSurface(s);
        if (argb && (argb->w != w || argb->h != y1 - y0) && argb->w >= w && argb->h >= y1 - y0) {
            // A band of more rows or columns than its own: its own are copied out.
            SDL_Surface* own = SDL_CreateRGBSurfaceWithFormat(0, w, y1 - y0, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; own && y < own->h; ++y)
                std::memcpy(static_cast<char*>(own->pixels) + ptrdiff_t(y) * own->pitch,
                            static_cast<const char*>(argb->pixels) + ptrdiff_t(y) * argb->pitch, size_t(w) * 4);
            SDL_FreeSurface(argb);
            argb = own;
        }
        if (argb && argb->w == w && argb->h == y1 - y0) out[size_t(k)].reset(argb);
        else if (argb) SDL_FreeSurface(argb);
    };
    std::vector<std::thread> helpers;
    for (int k = 1; k < bands; ++k)
        helpers.emplace_back([&band, k] {
            band(k);
            SDL_TLSCleanup();
        });
    band(0);
    for (auto& t : helpers) t.join();
    if (std::any_of(out.begin(), out.end(), [](const SurfacePtr& b) { return !b; })) return {};
    return out;
}

// One surface of the bands, top to bottom (for callers that want the picture whole).
SDL_Surface* joinBands(std::vector<SurfacePtr> bands) {
    int w = bands[0]->w, h = 0;
    for (const SurfacePtr& b : bands) h += b->h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    int y = 0;
    for (SurfacePtr& b : bands) {
        for (int r = 0; r < b->h; ++r, ++y)
            std::memcpy(static_cast<char*>(out->pixels) + ptrdiff_t(y) * out->pitch,
                        static_cast<const char*>(b->pixels) + ptrdiff_t(r) * b->pitch, size_t(w) * 4);
        b.reset();
    }
    return out;
}

// Bitmaps (and SVGs whose proportions differ from the box) are stretched once, here; a picture of
// the box's size is only converted (off the main thread: a texture of the renderer's own format is
// a plain copy).
SDL_Surface* toBox(SDL_Surface* s, int w, int h, std::string* error) {
    if (s->w == w && s->h == h) {
        if (s->format->format == SDL_PIXELFORMAT_ARGB8888 || abgrToArgbInPlace(s)) return s;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) *error = std::string("cannot convert: ") + SDL_GetError();
        return argb;
    }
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

std::vector<SurfacePtr> rasteriseSvg(const std::string& doc, int w, int h, std::string* error) {
    int bands = bandsFor(w, h);
    if (bands > 1) {
        SvgRoot root = findSvgRoot(doc);
        if (root.ok)
            if (auto made = rasteriseBands(doc, root, w, h, bands); !made.empty()) return made;
    }
    std::vector<SurfacePtr> out;
    SDL_Surface* s = rasteriseSvgText(doc, w, h);
    if (!s) {
        *error = std::string("cannot read: ") + IMG_GetError();
        return out;
    }
    out.emplace_back(toBox(s, w, h, error));
    if (!out[0]) out.clear();
    return out;
}

// The picture as one surface, or a large SVG as its bands; none with why in *error.
std::vector<SurfacePtr> rasteriseArtBands(const std::string& file, int w, int h, std::string* error) {
    std::string why;
    SDL_RWops* rw = openAsset(file, AssetKind::Picture, &why);
    if (!rw) {
        *error = "cannot open: " + why;
        return {};
    }
    bool svg = isSvg(file);
    Sint64 bytes = SDL_RWsize(rw);
    int64_t pw = 0, ph = 0;
    if (svg && bytes > Sint64(kMaxSvgBytes)) {
        SDL_RWclose(rw);
        *error = "refused: " + megabytes(double(bytes)) + " of SVG is more than the " +
                 megabytes(double(kMaxSvgBytes)) + " a picture may have";
        return {};
    }
    if (!svg && pngSize(rw, pw, ph) && (pw <= 0 || ph <= 0 || pw * ph > kMaxBitmapPixels)) {
        SDL_RWclose(rw);
        *error = "refused: " + std::to_string(pw) + " x " + std::to_string(ph) +
                 " pixels is more than the 4096 x 4096 a picture may have";
        return {};
    }
    // SDL_image's SVG loader leaks its parse result for text that is not an SVG document: such files
    // are turned away before it.
    if (svg && !IMG_isSVG(rw)) {
        SDL_RWclose(rw);
        *error = "cannot read: not an SVG document";
        return {};
    }
    if (svg) {
        std::string doc(size_t(std::max<Sint64>(bytes, 0)), '\0');
        size_t got = doc.empty() ? 0 : SDL_RWread(rw, doc.data(), 1, doc.size());
        SDL_RWclose(rw);
        doc.resize(got);
        return rasteriseSvg(doc, w, h, error);
    }
    SDL_Surface* s = IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s) {
        *error = std::string("cannot read: ") + IMG_GetError();
        return {};
    }
    std::vector<SurfacePtr> out;
    if (SDL_Surface* box = toBox(s, w, h, error)) out.emplace_back(box);
    return out;
}

}  // namespace

SDL_Surface* rasteriseArt(const std::string& file, int w, int h, std::string* error) {
    std::vector<SurfacePtr> made = rasteriseArtBands(file, w, h, error);
    if (made.empty()) return nullptr;
    if (made.size() == 1) return made[0].release();
    SDL_Surface* whole = joinBands(std::move(made));
    if (!whole) *error = std::string("cannot join: ") + SDL_GetError();
    return whole;
}

// [SECTION] margins

namespace {

const uint32_t* rowOf(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch);
}

// Columns [x0, x1) of rows [y0, y1) of s as a surface of their own.
SurfacePtr copyRect(const SDL_Surface* s, int x0, int y0, int x1, int y1) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = y0; out && y < y1; ++y)
        std::memcpy(static_cast<uint8_t*>(out->pixels) + ptrdiff_t(y - y0) * out->pitch, rowOf(s, y) + x0,
                    size_t(x1 - x0) * 4);
    return out;
}

}  // namespace

void keepVisible(std::vector<SurfacePtr>& bands, Raster& r) {
    if (bands.empty() || std::any_of(bands.begin(), bands.end(), [](const SurfacePtr& b) {
            return b->format->format != SDL_PIXELFORMAT_ARGB8888;
        }))
        return;  // art comes as ARGB; anything else is kept as it is
    const int w = bands[0]->w;
    // The rectangle [x0, x1) x [y0, y1) of pixels with any alpha, in the picture's rows.
    int x0 = w, x1 = 0, y0 = -1, y1 = 0, top = 0;
    uint32_t allAlpha = 0xff000000u;
    for (const SurfacePtr& b : bands) {
        for (int y = 0; y < b->h; ++y) {
            const uint32_t* row = rowOf(b.get(), y);
            int a = 0;
            while (a < w && (row[a] >> 24) == 0) ++a;
            if (a == w) {
                allAlpha = 0;
                continue;
            }
            int z = w;
            while ((row[z - 1] >> 24) == 0) --z;
            if (allAlpha)
                for (int x = 0; x < w; ++x) allAlpha &= row[x];
            x0 = std::min(x0, a);
            x1 = std::max(x1, z);
            if (y0 < 0) y0 = top + y;
            y1 = top + y + 1;
        }
        top += b->h;
    }
    const int h = top;
    if (y0 < 0) {  // nothing to see: one transparent pixel stands for it
        x0 = y0 = 0;
        x1 = y1 = 1;
    }
    r.left = x0;
    r.top = y0;
    r.opaque = allAlpha == 0xff000000u;
    if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) return;
    std::vector<SurfacePtr> kept;
    top = 0;
    for (SurfacePtr& b : bands) {
        int from = std::max(y0 - top, 0), to = std::min(y1 - top, b->h);
        top += b->h;
        if (from >= to) continue;
        if (x0 == 0 && x1 == w && from == 0 && to == b->h) {
            kept.push_back(std::move(b));
            continue;
        }
        SurfacePtr part = copyRect(b.get(), x0, from, x1, to);
        if (!part) {  // as when the picture itself could not be made
            r.error = std::string("cannot crop: ") + SDL_GetError();
            bands.clear();
            return;
        }
        kept.push_back(std::move(part));
        b.reset();  // each band goes as soon as its part is out, so the copies never double the picture
    }
    bands = std::move(kept);
    // The rectangle kept may still hold transparent pixels (round shapes, holes).
    r.opaque = true;
    for (const SurfacePtr& b : bands)
        for (int y = 0; r.opaque && y < b->h; ++y) {
            const uint32_t* row = rowOf(b.get(), y);
            for (int x = 0; x < b->w; ++x)
                if ((row[x] >> 24) != 0xff) {
                    r.opaque = false;
                    break;
                }
        }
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
            bool timed = startupTimesOn();
            if (timed) startupMark("raster " + file + " " + std::to_string(w) + "x" + std::to_string(h));
            std::vector<SurfacePtr> bands = rasteriseArtBands(file, w, h, &r.error);
            keepVisible(bands, r);
            if (!bands.empty()) {
                r.surface = std::move(bands[0]);
                r.lower.assign(std::make_move_iterator(bands.begin() + 1), std::make_move_iterator(bands.end()));
            }
            if (timed) startupMark("rastered " + file);
            return r;
        },
        priority);
}

std::vector<ArtRasterPool::Result> ArtRasterPool::take() {
    std::vector<Result> out;
    for (auto& [ticket, r] : queue_.take()) {
        out.push_back({ticket, r.surface.release(), {}, std::move(r.error), r.left, r.top, r.opaque});
        for (SurfacePtr& band : r.lower) out.back().lower.push_back(band.release());
    }
    return out;
}

int ArtRasterPool::Result::height() const {
    int h = surface ? surface->h : 0;
    for (const SDL_Surface* band : lower) h += band->h;
    return h;
}

void ArtRasterPool::Result::free() {
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    for (SDL_Surface* band : lower) SDL_FreeSurface(band);
    lower.clear();
}

// [SECTION] text

namespace {

// SDL_ttf keeps one FreeType library for the whole process, counted by TTF_Init and TTF_Quit, and
// FreeType opens and closes faces on it without a lock of its own. A process may run more than one
// text thread (a renderer each), so these calls take turns; drawing with a face of one's own needs
// no lock.
std::mutex& fontLibraryLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

struct TextRasterThread::Fonts {
    bool started = false;
    bool ttf = false;
    std::string ttfError;
    std::map<std::pair<std::string, int>, TTF_Font*> open;

    TTF_Font* get(const std::string& file, int px) {
        if (auto it = open.find({file, px}); it != open.end()) return it->second;
        std::string why;
        SDL_RWops* rw = openAsset(file, AssetKind::Font, &why);
        TTF_Font* f = nullptr;
        if (rw) {
            std::lock_guard<std::mutex> turn(fontLibraryLock());
            f = TTF_OpenFontRW(rw, 1, px);
        }
        open[{file, px}] = f;
        if (!rw) SDL_SetError("%s", why.c_str());
        // Unhinted outlines keep the font's own shapes and advances at every size, so a text wraps
        // the same way in every window; they also spare the hinter's set-up (3 ms for a first text).
        if (f) TTF_SetFontHinting(f, TTF_HINTING_NONE);
        return f;
    }
    // On the text thread as it ends.
    void close() {
        std::lock_guard<std::mutex> turn(fontLibraryLock());
        for (auto& [key, f] : open)
            if (f) TTF_CloseFont(f);
        open.clear();
        if (ttf) TTF_Quit();
        ttf = false;
    }
    Raster render(const TextRequest& q) {
        if (!started) {
            started = true;
            startupMark("ttf init");
            std::lock_guard<std::mutex> turn(fontLibraryLock());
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
        if (startupTimesOn()) startupMark("text " + q.text.substr(0, 20));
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
