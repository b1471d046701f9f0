#pragma once
// Pictures of the stage without a window: SDL's software renderer on a memory surface.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;

#include "engine/sdl/letterbox.h"

namespace jt {
class DisplayObject;
class Stage;
}  // namespace jt

namespace jt::sdl {

class SdlRenderer;

/// A 1080 x 1920 ARGB8888 memory surface with SDL's software renderer on it; needs no display and no
/// SDL_Init, so it works with SDL_VIDEODRIVER=dummy or on a machine without a screen.
class OffscreenTarget {
public:
    OffscreenTarget();
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    /// False when the surface or renderer could not be made; error() says why.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    /// Runs the queued drawing so the surface holds it.
    void flush();

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

/// Draws frames of the tree under root until one shows every picture and text at its own size and
/// nothing is left to make, waiting for the art between frames; at most passes frames. Returns whether
/// the last frame drawn was whole.
bool drawWhole(const DisplayObject& root, SdlRenderer& renderer, const Letterbox& letterbox, int passes = 16);

/// Renders the stage as it stands (no loop turn) at 1080 x 1920 and writes it to file as a PNG, art
/// and fonts read from assetsDir: the whole stage as a window shows it once its art is made. Missing art draws nothing and is told to the stage's trace log, as
/// on screen. Returns false with one sentence in *error when the picture cannot be made or written.
bool renderToPng(Stage& stage, const std::string& assetsDir, const std::string& file, std::string* error);

/// The pixels of a PNG file as 0xRRGGBBAA, row by row.
struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
    uint32_t at(int x, int y) const { return rgba[size_t(y) * size_t(width) + size_t(x)]; }
};

/// Reads a PNG file; nothing (and why in *error) when it cannot be read.
std::optional<PngPixels> readPng(const std::string& file, std::string* error);

}  // namespace jt::sdl
