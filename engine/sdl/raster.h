#pragma once
// Rasterising art and text into surfaces off the main thread: art on a pool of workers, text on one
// thread of its own that makes every SDL_ttf call, as SDL_ttf is not safe to share between threads.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/graphics.h"

struct SDL_Surface;

namespace jt::sdl {

/// Reads an SVG (rasterised at w x h) or a bitmap (decoded, then stretched to w x h) into a new
/// ARGB surface; null with "cannot open: why" or the like in *error when the file is missing or
/// unreadable.
/// Safe on any thread once SDL_image's decoders are loaded (IMG_Init).
SDL_Surface* rasteriseArt(const std::string& file, int w, int h, std::string* error);

/// Rasterises batches of art in parallel: start() queues, finish() waits for every queued piece.
class ArtRasterPool {
public:
    struct Result {
        SDL_Surface* surface = nullptr;  ///< owned by the caller after finish()
        std::string error;
    };
    /// Up to `threads` workers, started on the first batch.
    explicit ArtRasterPool(unsigned threads);
    /// Waits for the pieces in progress, frees results not taken.
    ~ArtRasterPool();
    ArtRasterPool(const ArtRasterPool&) = delete;
    ArtRasterPool& operator=(const ArtRasterPool&) = delete;

    /// Queues one piece; returns its index in the batch.
    size_t start(std::string file, int w, int h);
    /// Waits until every queued piece is done and hands the batch over, in start() order.
    std::vector<Result> finish();

private:
    struct Job {
        std::string file;
        int w, h;
        size_t index;
    };
    void work();

    unsigned threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    size_t pending_ = 0;
    bool quit_ = false;
    std::vector<std::thread> workers_;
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

/// Renders text on its own thread, which opens, caches and uses every font.
class TextRasterThread {
public:
    struct Result {
        SDL_Surface* surface = nullptr;  ///< owned by the caller after finish()
        std::string error;               ///< "cannot open: why" and the like when surface is null
    };
    TextRasterThread();
    /// Stops the thread, closes the fonts, frees results not taken.
    ~TextRasterThread();
    TextRasterThread(const TextRasterThread&) = delete;
    TextRasterThread& operator=(const TextRasterThread&) = delete;

    /// Queues one text; returns its index in the batch.
    size_t start(TextRequest request);
    /// Waits until every queued text is done and hands the batch over, in start() order.
    std::vector<Result> finish();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::pair<size_t, TextRequest>> jobs_;
    std::vector<Result> results_;
    size_t pending_ = 0;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace jt::sdl
