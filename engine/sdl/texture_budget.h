#pragma once
// The art texture budget: sized to the window, it keeps the art shown now and lately and the art
// prepared ahead, and releases other art least recently used first, and art made for an earlier
// window size soon after.

#include <cstddef>
#include <cstdint>

#include "engine/sdl/art_cache.h"
#include "engine/sdl/letterbox.h"

namespace jt::sdl {

class TextureBudget {
public:
    /// Art shown within this many frames is kept even over the budget, as long as it fits in half of it.
    static constexpr uint64_t kRecentFrames = 90;

    /// givenBytes 0: sized to the window (see bytes()).
    explicit TextureBudget(size_t givenBytes) : given_(givenBytes) {}

    /// As given, or five stage areas of the window in ARGB pixels (the screen shown and the screens
    /// one step away), at least 32 MB.
    size_t bytes(const Letterbox& letterbox) const;
    /// The budget holds text too: textBytes, the text textures held now, leave that much less room
    /// for art in each of the calls below.
    ///
    /// After a frame: every second, releases the sizes made for an earlier window size that another
    /// size has replaced on screen; then releases art over the budget, oldest first, except what was
    /// shown now or prepared ahead, and what was shown lately while it fits in half the budget.
    void trim(ArtCache& cache, uint64_t frame, const Letterbox& letterbox, size_t textBytes = 0) const;
    /// Before a texture of a picture of `incoming` bytes is made: releases what trim() would once it
    /// is in, so the art over the budget never adds to the new texture; never art shown in this
    /// frame or the one before (a frame being recorded may not have drawn its pictures yet).
    void makeRoom(ArtCache& cache, uint64_t frame, const Letterbox& letterbox, size_t incoming,
                  size_t textBytes = 0) const;
    /// Bytes left for art ahead beside the art the frame showed (shownBytes, made or on its way) and
    /// the art shown lately, which the budget keeps.
    size_t roomAhead(const ArtCache& cache, uint64_t frame, size_t shownBytes, const Letterbox& letterbox) const;

private:
    void releaseOldSizes(ArtCache& cache, uint64_t frame, double scale) const;
    void release(ArtCache& cache, uint64_t frame, size_t budget, uint64_t keptSince, size_t wholeBudget) const;
    size_t given_;
};

}  // namespace jt::sdl
