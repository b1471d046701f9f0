#include "engine/sdl/raster.h"

#include "engine/sdl/asset_read.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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
    auto be32 = [&](int o) { return int64_t(head[o]) << 24 | int64_t(head[o + 1]) << 16 | int64_t(head[o + 2]) << 8 | head[o + 3]; };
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

// [SECTION] the art pool

struct ArtRasterPool::State {
    unsigned threads = 1;
    std::function<void()> onDone;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::vector<Job> jobs;  // unordered; the lowest priority, then the lowest ticket, goes first
    std::vector<Result> results;
    uint64_t next = 1;
    size_t running = 0;
    size_t aheadRunning = 0;
    int waiters = 0;  // callers of wait(), for whom everything queued is made
    unsigned workers = 0;
    bool quit = false;

    // Art made ahead of need waits as a surface until the renderer uploads it, a few a frame: at most
    // this many such pieces are in progress or waiting, so preparing never piles up memory.
    static constexpr size_t kAheadInFlight = 3;

    std::vector<Job>::iterator best() {
        return std::min_element(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.ticket < b.ticket;
        });
    }
    bool canStart() {
        if (jobs.empty()) return false;
        return best()->priority == 0 || waiters > 0 || aheadRunning + results.size() < kAheadInFlight;
    }

    ~State() {
        for (auto& r : results)
            if (r.surface) SDL_FreeSurface(r.surface);
    }
};

ArtRasterPool::ArtRasterPool(unsigned threads, std::function<void()> onDone) : state_(std::make_shared<State>()) {
    state_->threads = std::max(threads, 1u);
    state_->onDone = std::move(onDone);
}

ArtRasterPool::~ArtRasterPool() {
    {
        std::lock_guard lock(state_->mutex);
        state_->quit = true;
        state_->jobs.clear();
        state_->onDone = nullptr;
    }
    state_->wake.notify_all();
}

uint64_t ArtRasterPool::start(std::string file, int w, int h, int priority) {
    State& st = *state_;
    uint64_t ticket;
    {
        std::lock_guard lock(st.mutex);
        ticket = st.next++;
        st.jobs.push_back({std::move(file), w, h, priority, ticket});
        // One worker per queued piece up to the limit: a batch of one costs one thread, not a pool.
        if (st.workers < st.threads && st.workers < st.jobs.size() + st.running) {
            ++st.workers;
            std::thread([st = state_] { work(st); SDL_TLSCleanup(); }).detach();
        }
    }
    st.wake.notify_all();
    return ticket;
}

std::vector<uint64_t> ArtRasterPool::drop(int minPriority) {
    std::vector<uint64_t> out;
    std::lock_guard lock(state_->mutex);
    std::erase_if(state_->jobs, [&](const Job& j) {
        if (j.priority < minPriority) return false;
        out.push_back(j.ticket);
        return true;
    });
    if (state_->jobs.empty() && state_->running == 0) state_->idle.notify_all();
    return out;
}

bool ArtRasterPool::raise(uint64_t ticket, int priority) {
    bool found = false;
    {
        std::lock_guard lock(state_->mutex);
        for (Job& j : state_->jobs)
            if (j.ticket == ticket) {
                j.priority = priority;
                found = true;
            }
    }
    if (found) state_->wake.notify_all();
    return found;
}

std::vector<ArtRasterPool::Result> ArtRasterPool::take() {
    std::vector<Result> out;
    {
        std::lock_guard lock(state_->mutex);
        out.swap(state_->results);
    }
    // Pieces made ahead may start again once their results are taken. Taking nothing frees nothing:
    // the renderer takes every frame, and waking every idle worker 30 times a second for nothing
    // costs a still screen most of its time.
    if (!out.empty()) state_->wake.notify_all();
    return out;
}

bool ArtRasterPool::ready() const {
    std::lock_guard lock(state_->mutex);
    return !state_->results.empty();
}

size_t ArtRasterPool::pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->jobs.size() + state_->running;
}

void ArtRasterPool::wait() {
    std::unique_lock lock(state_->mutex);
    ++state_->waiters;
    state_->wake.notify_all();
    state_->idle.wait(lock, [&] { return state_->jobs.empty() && state_->running == 0; });
    --state_->waiters;
}

void ArtRasterPool::work(std::shared_ptr<State> state) {
    State& st = *state;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(st.mutex);
            st.wake.wait(lock, [&] { return st.quit || st.canStart(); });
            if (st.quit) {
                --st.workers;
                return;
            }
            auto best = st.best();
            job = std::move(*best);
            st.jobs.erase(best);
            ++st.running;
            if (job.priority > 0) ++st.aheadRunning;
        }
        Result r;
        r.ticket = job.ticket;
        r.surface = rasteriseArt(job.file, job.w, job.h, &r.error);
        std::function<void()> onDone;
        {
            std::lock_guard lock(st.mutex);
            --st.running;
            if (job.priority > 0) --st.aheadRunning;
            if (st.quit) {
                if (r.surface) SDL_FreeSurface(r.surface);
            } else {
                st.results.push_back(std::move(r));
                onDone = st.onDone;
            }
            if (st.jobs.empty() && st.running == 0) st.idle.notify_all();
        }
        if (onDone) onDone();
    }
}

// [SECTION] text

TextRasterThread::TextRasterThread(std::function<void()> onDone) : onDone_(std::move(onDone)) {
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

uint64_t TextRasterThread::start(TextRequest request) {
    uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = next_++;
        jobs_.emplace_back(ticket, std::move(request));
        ++pending_;
    }
    wake_.notify_one();
    return ticket;
}

std::vector<TextRasterThread::Result> TextRasterThread::take() {
    std::vector<Result> out;
    std::lock_guard lock(mutex_);
    out.swap(results_);
    return out;
}

bool TextRasterThread::ready() const {
    std::lock_guard lock(mutex_);
    return !results_.empty();
}

size_t TextRasterThread::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void TextRasterThread::wait(double timeoutMs) {
    std::unique_lock lock(mutex_);
    if (timeoutMs < 0)
        done_.wait(lock, [&] { return pending_ == 0; });
    else
        done_.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs), [&] { return pending_ == 0; });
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
            std::string why;
            SDL_RWops* rw = openAsset(q.font, AssetKind::Font, &why);
            f = fonts[{q.font, q.px}] = rw ? TTF_OpenFontRW(rw, 1, q.px) : nullptr;
            if (!rw) SDL_SetError("%s", why.c_str());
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
        r.ticket = job.first;
        {
            std::lock_guard lock(mutex_);
            results_.push_back(std::move(r));
            --pending_;
        }
        done_.notify_all();
        if (onDone_) onDone_();
    }
    for (auto& [key, f] : fonts)
        if (f) TTF_CloseFont(f);
    if (ttf) TTF_Quit();
}

}  // namespace jt::sdl
