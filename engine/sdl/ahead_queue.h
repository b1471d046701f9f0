#pragma once
// The art ahead: of the pictures the screens one step away may show, which art already made is kept
// for them and which is still to be made, within the room the budget leaves.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render.h"
#include "engine/sdl/art_cache.h"
#include "engine/sdl/letterbox.h"

namespace jt::sdl {

/// A piece of art to make ahead: its file, pixel size and the raster pool's priority (1 and up, nearest
/// first; 0 is what a frame waits for).
struct AheadPiece {
    ArtFile* file;
    int w, h;
    int priority;
};

/// Frames during which art the budget dropped is not prepared ahead again.
inline constexpr uint64_t kEvictedRestFrames = 300;

/// Marks in cache.keepAhead the art already made (at some size) for the pictures ahead, then returns
/// the missing pieces, both while room (bytes) lasts, nearest first. Art already made, or on its way,
/// is not made again at another size; art the budget dropped lately is not made again. Window sizes
/// are those of letterbox; frame is the frame last recorded.
std::vector<AheadPiece> planAhead(ArtCache& cache, const std::vector<ArtUse>& ahead, const Letterbox& letterbox,
                                  uint64_t frame, size_t room);

}  // namespace jt::sdl
