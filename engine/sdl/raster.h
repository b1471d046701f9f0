#pragma once
// Rasterising art and text into surfaces off the main thread: art on a pool of workers, text on one
// thread of its own that makes every SDL_ttf call, as SDL_ttf is not safe to share between threads.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/graphics.h"

struct SDL_Surface;

namespace jt::sdl {

/// Largest art file read as SVG; bigger ones are refused (rasterising one could take minutes).
inline constexpr size_t kMaxSvgBytes = size_t(1) << 20;
/// Largest bitmap, in pixels, that is decoded; bigger ones are refused (their decoded copy alone
/// would take 64 MB or more).
inline constexpr int64_t kMaxBitmapPixels = int64_t(4096) * 4096;

/// Reads an SVG (rasterised at w x h) or a bitmap (decoded, then stretched to w x h) into a new
/// ARGB surface; null with "cannot open: why" or the like in *error when the file is missing,
/// unreadable or over the size limits above.
/// Safe on any thread once SDL_image's decoders are loaded (IMG_Init).
SDL_Surface* rasteriseArt(const std::string& file, int w, int h, std::string* error);

/// Rasterises art on a pool of workers without ever making the caller wait: start() queues a piece
/// with a priority (lower first), take() hands over what is done. Pieces queued ahead of need can
/// be dropped before they start. Workers hold the pool's state themselves, so destroying the pool
/// never waits for a piece in progress: a worker busy with a huge picture finishes (or the process
/// ends) on its own, and its result is freed.
class ArtRasterPool {
public:
    struct Result {
        uint64_t ticket = 0;
        SDL_Surface* surface = nullptr;  ///< owned by the caller after take()
        std::string error;
    };
    /// Up to `threads` workers, started as pieces are queued; onDone (any thread) after each piece.
    explicit ArtRasterPool(unsigned threads, std::function<void()> onDone = {});
    ~ArtRasterPool();
    ArtRasterPool(const ArtRasterPool&) = delete;
    ArtRasterPool& operator=(const ArtRasterPool&) = delete;

    /// Queues one piece; returns its ticket (never 0).
    uint64_t start(std::string file, int w, int h, int priority);
    /// Drops queued pieces (not those in progress) whose priority is at least minPriority; returns
    /// their tickets.
    std::vector<uint64_t> drop(int minPriority);
    /// Moves a queued piece to another priority; false when it has started or is unknown.
    bool raise(uint64_t ticket, int priority);
    /// The finished pieces, without waiting.
    std::vector<Result> take();
    /// Whether finished pieces wait to be taken.
    bool ready() const;
    /// Pieces queued or in progress.
    size_t pending() const;
    /// Blocks until nothing is queued or in progress (for pictures taken without a window).
    void wait();

private:
    struct Job {
        std::string file;
        int w, h;
        int priority;
        uint64_t ticket;
    };
    struct State;
    static void work(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

/// What a text texture is made of: the glyphs in one colour (RGB; alpha is applied when drawn).
struct TextRequest {
    std::string font;  ///< file path
    int px = 0;        ///< font size in pixels
    Align align = Align::Left;
    uint32_t rgb = 0;  ///< 0xRRGGBB
    int wrapPx = 0;    ///< wrap width; 0 breaks lines only at line breaks
    std::string text;  ///< not empty
};

/// Renders text on its own thread, which opens, caches and uses every font. Like the art pool, it
/// never makes the caller wait unless asked to.
class TextRasterThread {
public:
    struct Result {
        uint64_t ticket = 0;
        SDL_Surface* surface = nullptr;  ///< owned by the caller after take()
        std::string error;               ///< "cannot open: why" and the like when surface is null
    };
    explicit TextRasterThread(std::function<void()> onDone = {});
    /// Stops the thread, closes the fonts, frees results not taken.
    ~TextRasterThread();
    TextRasterThread(const TextRasterThread&) = delete;
    TextRasterThread& operator=(const TextRasterThread&) = delete;

    /// Queues one text; returns its ticket (never 0).
    uint64_t start(TextRequest request);
    /// The finished texts, without waiting.
    std::vector<Result> take();
    /// Whether finished texts wait to be taken.
    bool ready() const;
    size_t pending() const;
    /// Waits until nothing is queued or in progress, or for at most timeoutMs (negative: no limit).
    void wait(double timeoutMs = -1);

private:
    void work();

    std::function<void()> onDone_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::pair<uint64_t, TextRequest>> jobs_;
    std::vector<Result> results_;
    uint64_t next_ = 1;
    size_t pending_ = 0;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace jt::sdl
