#include "engine/sdl/raster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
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

SDL_Surface* rasteriseArt(const std::string& file, int w, int h, std::string* error) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        *error = std::string("cannot open: ") + SDL_GetError();
        return nullptr;
    }
    // SDL_image's SVG loader leaks its parse result for text that is not an SVG document: such files
    // are turned away before it.
    if (isSvg(file) && !IMG_isSVG(rw)) {
        SDL_RWclose(rw);
        *error = "cannot read: not an SVG document";
        return nullptr;
    }
    SDL_Surface* s = isSvg(file) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s) {
        *error = std::string("cannot read: ") + IMG_GetError();
        return nullptr;
    }
    if (s->w == w && s->h == h) return s;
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

ArtRasterPool::ArtRasterPool(unsigned threads) : threads_(std::max(threads, 1u)) {}

ArtRasterPool::~ArtRasterPool() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
    for (auto& r : results_)
        if (r.surface) SDL_FreeSurface(r.surface);
}

size_t ArtRasterPool::start(std::string file, int w, int h) {
    size_t index;
    {
        std::lock_guard lock(mutex_);
        index = results_.size();
        results_.emplace_back();
        jobs_.push_back({std::move(file), w, h, index});
        ++pending_;
        // One worker per queued piece up to the limit: a batch of one costs one thread, not a pool.
        if (workers_.size() < threads_ && workers_.size() < pending_) workers_.emplace_back([this] { work(); SDL_TLSCleanup(); });
    }
    wake_.notify_one();
    return index;
}

std::vector<ArtRasterPool::Result> ArtRasterPool::finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
    std::vector<Result> out;
    out.swap(results_);
    return out;
}

void ArtRasterPool::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Result r;
        r.surface = rasteriseArt(job.file, job.w, job.h, &r.error);
        {
            std::lock_guard lock(mutex_);
            results_[job.index] = std::move(r);
            --pending_;
        }
        done_.notify_all();
    }
}

// [SECTION] text

TextRasterThread::TextRasterThread() {
    worker_ = std::thread([this] { work(); SDL_TLSCleanup(); });
}

TextRasterThread::~TextRasterThread() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
    for (auto& r : results_)
        if (r.surface) SDL_FreeSurface(r.surface);
}

size_t TextRasterThread::start(TextRequest request) {
    size_t index;
    {
        std::lock_guard lock(mutex_);
        index = results_.size();
        results_.emplace_back();
        jobs_.emplace_back(index, std::move(request));
        ++pending_;
    }
    wake_.notify_one();
    return index;
}

std::vector<TextRasterThread::Result> TextRasterThread::finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
    std::vector<Result> out;
    out.swap(results_);
    return out;
}

void TextRasterThread::work() {
    bool ttf = TTF_Init() == 0;
    std::string ttfError = ttf ? "" : TTF_GetError();
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    for (;;) {
        std::pair<size_t, TextRequest> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
            if (quit_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        const TextRequest& q = job.second;
        Result r;
        TTF_Font* f = nullptr;
        if (!ttf) {
            r.error = "cannot start the text renderer: " + ttfError;
        } else if (auto it = fonts.find({q.font, q.px}); it != fonts.end()) {
            f = it->second;
        } else {
            f = fonts[{q.font, q.px}] = TTF_OpenFont(q.font.c_str(), q.px);
            // Unhinted outlines keep the font's own shapes and advances at every size, so a text wraps
            // the same way in every window; they also spare the hinter's set-up (3 ms for a first text).
            if (f) TTF_SetFontHinting(f, TTF_HINTING_NONE);
        }
        if (ttf && !f) r.error = std::string("cannot open: ") + TTF_GetError();
        if (f) {
            TTF_SetFontWrappedAlign(f, q.align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                       : q.align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_LEFT);
            SDL_Color c{Uint8(q.rgb >> 16), Uint8(q.rgb >> 8), Uint8(q.rgb), 255};
            r.surface = TTF_RenderUTF8_Blended_Wrapped(f, q.text.c_str(), c, Uint32(q.wrapPx));
            if (!r.surface) r.error = std::string("cannot render: ") + TTF_GetError();
        }
        {
            std::lock_guard lock(mutex_);
            results_[job.first] = std::move(r);
            --pending_;
        }
        done_.notify_all();
    }
    for (auto& [key, f] : fonts)
        if (f) TTF_CloseFont(f);
    if (ttf) TTF_Quit();
}

}  // namespace jt::sdl
