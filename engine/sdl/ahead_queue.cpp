#include "engine/sdl/ahead_queue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace jt::sdl {

std::vector<AheadPiece> planAhead(ArtCache& cache, const std::vector<ArtUse>& ahead, const Letterbox& letterbox,
                                  uint64_t frame, size_t room) {
    // Art already made is kept first, then what is missing is made in the room left. On a screen that
    // animates, the distances turn with the playheads every loop: ranked by them alone, art made
    // ahead would be dropped again for the next pictures of the loop and made anew a loop later.
    std::vector<AheadPiece> missing;
    std::set<std::pair<ArtFile*, std::pair<int, int>>> seen;
    for (const ArtUse& use : ahead) {
        Rect win = letterbox.toWindow(use.toStage.apply(Rect{0, 0, use.w, use.h}));
        int tw = std::min(int(std::lround(win.w)), kMaxTextureSide);
        int th = std::min(int(std::lround(win.h)), kMaxTextureSide);
        if (tw <= 0 || th <= 0) continue;
        ArtFile& file = cache.file(use.path);
        if (file.broken || !seen.insert({&file, {tw, th}}).second) continue;
        // Art already made at some size, or on its way, is not made again for ahead: a picture that
        // moves or scales while it waits would otherwise be made anew at every size it passes. The
        // nearest size stands in when it shows, and the exact one is made once it holds still.
        ArtTexture* nearest = nullptr;
        for (auto& s : file.sizes)
            if (!nearest ||
                std::abs(s.w - tw) + std::abs(s.h - th) < std::abs(nearest->w - tw) + std::abs(nearest->h - th))
                nearest = &s;
        if (!nearest) {
            missing.push_back({&file, tw, th, 1 + std::min(use.distance, 1000)});
            continue;
        }
        if (nearest->lastUsed == frame) continue;  // shown now, counted already
        size_t bytes = pixelBytes(nearest->w, nearest->h);
        if (bytes > room) continue;  // a smaller one further on may still fit
        room -= bytes;
        cache.keepAhead.insert(nearest->serial);
    }
    std::vector<AheadPiece> queue;
    std::set<const ArtFile*> queued;  // one piece per file at a time, as when it is pending
    for (const AheadPiece& m : missing) {
        size_t bytes = pixelBytes(m.w, m.h);
        if (bytes > room) continue;
        room -= bytes;
        // What the budget took lately is not made again ahead: with the screen's own pictures coming
        // and going, the same art would be made and dropped over and over.
        const ArtFile& file = *m.file;
        if (!file.pending.empty() || queued.count(&file) ||
            (file.evictedAt && frame - file.evictedAt < kEvictedRestFrames))
            continue;
        queued.insert(&file);
        queue.push_back(m);
    }
    return queue;
}

}  // namespace jt::sdl
