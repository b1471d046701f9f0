#pragma once
// The SDL renderer backend: draws the display tree into an SDL_Renderer through a letterbox.
//
// Art is rasterised at the size it is shown in window pixels and cached as textures keyed by
// (file, pixel size), so nearly every draw is a 1:1 copy, the only fast path of SDL's software
// renderer. A size that changes from frame to frame (a scale animation, a window being resized) is
// drawn from the nearest texture already made, stretched, and rasterised anew only once it has held
// for a few frames; art seen for the first time is rasterised at once. Text is cached per field and
// rebuilt only when its text, style or pixel size changes, with the same settling rule for size.
//
// A frame is recorded first and drawn in endFrame(): the art and text it lacks are rasterised
// meanwhile, art on a pool of workers and text on a thread of its own, all in parallel.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/graphics.h"
#include "engine/render.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/raster.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace jt::sdl {

struct RendererDef {
    std::string assetsDir = "assets";                    ///< art and font paths are relative to it
    std::function<void(const std::string&)> trace;      ///< one line per missing or broken file
    size_t textureBudgetBytes = size_t(96) << 20;       ///< art textures beyond it are dropped, least recent first
    int settleFrames = 3;                               ///< frames a new size must hold before it is rasterised
    unsigned rasterThreads = 0;                         ///< workers for art; 0: one per core but one, at most 8
};

/// Counters for tests and benchmarks.
struct RendererStats {
    uint64_t artRasterised = 0;  ///< art textures made (first sight, settled resize)
    uint64_t textRendered = 0;   ///< text textures made
    uint64_t stretchedDraws = 0; ///< draws from a texture of another size while a new size settles
};

class SdlRenderer : public Renderer {
public:
    /// Draws into target (not owned).
    SdlRenderer(SDL_Renderer* target, RendererDef def);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Starts recording a frame shown through letterbox: the stage area white, the bars black.
    void beginFrame(const Letterbox& letterbox);
    /// Draws the recorded frame once its new art and text are rasterised, then drops textures over the
    /// budget and text no longer drawn. Does not present.
    void endFrame();
    /// Forgets every texture (the render device was reset); art and text are made again when drawn.
    void dropTextures();

    void drawImage(const Image& image, const Transform& t, double alpha) override;
    void drawText(const TextField& text, const Transform& t, double alpha) override;
    void drawFill(const Fill& fill, const Transform& t, double alpha) override;
    void pushClip(const Rect& stageRect) override;
    void popClip() override;

    const RendererStats& stats() const { return stats_; }
    /// Bytes held by art and text textures now.
    size_t textureBytes() const;

private:
    struct ClipRect {
        int x, y, w, h;
        bool empty() const { return w <= 0 || h <= 0; }
    };
    struct ArtTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    struct WantedSize {
        int w = 0, h = 0;
        int frames = 0;
        uint64_t lastFrame = 0;
    };
    struct ArtFile {
        bool broken = false;
        std::vector<ArtTexture> sizes;
        std::vector<WantedSize> wanted;
    };
    struct TextEntry {
        uint64_t revision = 0;
        std::string text, font;
        uint32_t color = 0;
        Align align = Align::Left;
        int px = 0, wrapPx = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        WantedSize wanted;
    };
    struct Command {
        enum class Kind { Draw, Clip, Text, Fill } kind = Kind::Draw;
        uint32_t rgba = 0;               ///< Fill: the colour
        SDL_Texture* texture = nullptr;  ///< Draw: the texture, or null for the raster below
        long job = -1;                   ///< Draw: art rasterised for this frame; Text: text rendered for it
        int x = 0, y = 0, w = 0, h = 0;  ///< Draw: destination; Clip: the clip rectangle; Text: origin
        double boxPx = 0;                ///< Text: box width, to align the new texture in
        Align align = Align::Left;       ///< Text
        uint8_t alpha = 255;
    };
    struct Raster {
        ArtFile* file;
        std::string path;
        int w, h;
        SDL_Texture* texture = nullptr;
    };

    bool settled(WantedSize& w, int pw, int ph);
    long queueRaster(ArtFile& file, const std::string& path, int pw, int ph);
    void collectRasters();
    void collectTexts();
    void cleanCaches();
    void recordClip();
    bool visibleInClip(double x, double y, double w, double h) const;
    void traceOnce(const std::string& key, const std::string& line);
    static double alignOffset(Align a, double boxPx, double w);

    SDL_Renderer* target_;
    RendererDef def_;
    Letterbox lb_;
    uint64_t frame_ = 0;
    std::vector<ClipRect> clips_;
    std::vector<Command> commands_;
    std::vector<Raster> rasters_;
    std::vector<const TextField*> textJobs_;  // by job index
    std::unordered_map<std::string, ArtFile> art_;
    size_t artBytes_ = 0;
    std::unordered_map<const TextField*, TextEntry> texts_;
    std::unordered_set<std::string> traced_;
    RendererStats stats_;
    ArtRasterPool pool_;
    TextRasterThread textThread_;
};

}  // namespace jt::sdl
