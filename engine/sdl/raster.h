#pragma once
// Rasterising art and text into surfaces off the main thread: art on a pool of workers, text on one
// thread of its own that makes every SDL_ttf call, as SDL_ttf is not safe to share between threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/work_queue.h"

struct SDL_Surface;

namespace jt::sdl {

/// Largest art file read as SVG; bigger ones are refused (rasterising one could take minutes).
inline constexpr size_t kMaxSvgBytes = size_t(1) << 20;
/// Largest bitmap, in pixels, that is decoded; bigger ones are refused (their decoded copy alone
/// would take 64 MB or more).
inline constexpr int64_t kMaxBitmapPixels = int64_t(4096) * 4096;

/// Reads an SVG (rasterised at w x h; a large one in bands at once, on threads of its own) or a bitmap
/// (decoded, then stretched to w x h) into a new ARGB surface; null with "cannot open: why" or the
/// like in *error when the file is missing, unreadable or over the size limits above.
/// Safe on any thread once SDL_image's decoders are loaded (IMG_Init).
SDL_Surface* rasteriseArt(const std::string& file, int w, int h, std::string* error);

/// An SDL surface owned by a queue's result until it is handed over.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

/// What one rasterising job makes: a surface, or why there is none.
struct Raster {
    SurfacePtr surface;
    std::vector<SurfacePtr> lower;  ///< a picture made in bands: the bands under surface, top to bottom
    std::string error;
    /// Art: the surfaces hold the rectangle at (left, top) of the picture that has something to see.
    int left = 0, top = 0;
    bool opaque = false;  ///< art: every pixel kept is opaque
};

/// Cuts the transparent margins off a picture made as bands (top to bottom, as wide, ARGB): bands
/// with nothing to see go, the others keep only the rows and columns of the rectangle that has any
/// pixel not wholly transparent. Its corner goes into r's left and top, and whether every pixel kept
/// is opaque into r's opaque; a picture with nothing to see at all keeps one transparent pixel.
void keepVisible(std::vector<SurfacePtr>& bands, Raster& r);

/// Rasterises art on a pool of workers (one work queue) without ever making the caller wait: start()
/// queues a piece with a priority (lower first), take() hands over what is done. Pieces queued ahead
/// of need can be dropped before they start, and at most a few of them are in progress or waiting to
/// be taken, so preparing never piles up memory. Destroying the pool never waits for a piece in
/// progress: a worker busy with a huge picture finishes (or the process ends) on its own, and its
/// result is freed.
class ArtRasterPool {
public:
    /// A large picture comes as its bands of rows (surface the top one, lower the others, top to
    /// bottom, each as wide and in the same format), never copied into one whole: each band can be
    /// freed once it is in its texture, and the picture never takes twice its size in memory. Only
    /// the part of the picture with something to see comes (see keepVisible).
    struct Result {
        uint64_t ticket = 0;
        SDL_Surface* surface = nullptr;     ///< owned by the caller after take() (free())
        std::vector<SDL_Surface*> lower;    ///< owned by the caller after take() (free())
        std::string error;
        int left = 0, top = 0;  ///< where the bands lie in the picture
        bool opaque = false;    ///< every pixel of the bands is opaque
        /// The picture's height: every band's rows.
        int height() const;
        /// Frees every band left.
        void free();
    };
    /// Up to `threads` workers, started as pieces are queued; onDone (any thread) after each piece.
    explicit ArtRasterPool(unsigned threads, std::function<void()> onDone = {});
    ArtRasterPool(const ArtRasterPool&) = delete;
    ArtRasterPool& operator=(const ArtRasterPool&) = delete;

    /// Queues one piece; returns its ticket (never 0).
    uint64_t start(std::string file, int w, int h, int priority);
    /// Drops queued pieces (not those in progress) whose priority is at least minPriority; returns
    /// their tickets.
    std::vector<uint64_t> drop(int minPriority) { return queue_.cancelQueued(minPriority); }
    /// Moves a queued piece to another priority; false when it has started or is unknown.
    bool raise(uint64_t ticket, int priority) { return queue_.reprioritise(ticket, priority); }
    /// The finished pieces, without waiting.
    std::vector<Result> take();
    /// Whether finished pieces wait to be taken.
    bool ready() const { return queue_.ready(); }
    /// Pieces queued or in progress.
    size_t pending() const { return queue_.pending(); }
    /// Blocks until nothing is queued or in progress (for pictures taken without a window).
    void wait() { queue_.wait(); }

private:
    WorkQueue<Raster> queue_;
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

/// Renders text on a work queue of one thread, which opens, caches and uses every font. Like the art
/// pool, it never makes the caller wait unless asked to.
class TextRasterThread {
public:
    struct Result {
        uint64_t ticket = 0;
        SDL_Surface* surface = nullptr;  ///< owned by the caller after take()
        std::string error;               ///< "cannot open: why" and the like when surface is null
    };
    explicit TextRasterThread(std::function<void()> onDone = {});
    TextRasterThread(const TextRasterThread&) = delete;
    TextRasterThread& operator=(const TextRasterThread&) = delete;

    /// Queues one text; returns its ticket (never 0).
    uint64_t start(TextRequest request);
    /// The finished texts, without waiting.
    std::vector<Result> take();
    /// Whether finished texts wait to be taken.
    bool ready() const { return queue_.ready(); }
    size_t pending() const { return queue_.pending(); }
    /// Waits until nothing is queued or in progress, or for at most timeoutMs (negative: no limit).
    void wait(double timeoutMs = -1) { queue_.wait(timeoutMs); }

private:
    struct Fonts;  // the text thread's own: SDL_ttf is not safe to share between threads
    std::shared_ptr<Fonts> fonts_;
    WorkQueue<Raster> queue_;
};

}  // namespace jt::sdl
