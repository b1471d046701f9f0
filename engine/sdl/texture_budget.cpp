#include "engine/sdl/texture_budget.h"

#include <algorithm>
#include <vector>

namespace jt::sdl {
namespace {

constexpr size_t kMinBudget = size_t(32) << 20;
constexpr int kBudgetScreens = 5;
// Art made for an earlier window size, not drawn for this many frames while another size of the same
// file is, is released. (Sizes of the same window stay for the budget to weigh: an animation that
// scales a picture to and fro comes back to them.)
constexpr uint64_t kOldSizeFrames = 30;
// The walk over every file known (thousands, with art prepared ahead) runs once a second, not every
// frame: what it releases has waited 30 frames already.
constexpr uint64_t kOldSizeWalkFrames = 30;

}  // namespace

size_t TextureBudget::bytes(const Letterbox& letterbox) const {
    if (given_) return given_;
    Rect a = letterbox.stageArea();
    return std::max(kMinBudget, size_t(kBudgetScreens) * pixelBytes(int(a.w), int(a.h)));
}

void TextureBudget::releaseOldSizes(ArtCache& cache, uint64_t frame, double scale) const {
    for (auto& [path, file] : cache.files()) {
        std::erase_if(file.wanted, [&](const WantedSize& w) { return w.lastFrame + 1 < frame; });
        // Sizes made for an earlier window go once another size of the same art is on screen; the size
        // shown last always stays.
        bool shownNow = std::any_of(file.sizes.begin(), file.sizes.end(), [&](auto& s) { return s.lastUsed == frame; });
        if (!shownNow) continue;
        for (size_t i = file.sizes.size(); i-- > 0;) {
            const ArtTexture& s = file.sizes[i];
            if (s.windowScale != scale && frame - s.lastUsed > kOldSizeFrames && !cache.keepAhead.count(s.serial))
                cache.release(file, i);
        }
    }
}

void TextureBudget::trim(ArtCache& cache, uint64_t frame, const Letterbox& letterbox, size_t textBytes) const {
    if (frame % kOldSizeWalkFrames == 0) releaseOldSizes(cache, frame, letterbox.scale);
    size_t budget = bytes(letterbox);
    release(cache, frame, budget > textBytes ? budget - textBytes : 0, frame, budget);
}

void TextureBudget::makeRoom(ArtCache& cache, uint64_t frame, const Letterbox& letterbox, size_t incoming,
                             size_t textBytes) const {
    size_t budget = bytes(letterbox), taken = incoming + textBytes;
    release(cache, frame, budget > taken ? budget - taken : 0, frame > 0 ? frame - 1 : 0,
            budget > incoming ? budget - incoming : 0);
}

// Releases art until the cache holds at most budget bytes, never what was shown from frame keptSince on;
// what was shown lately stays while it fits in half of the whole budget.
void TextureBudget::release(ArtCache& cache, uint64_t frame, size_t budget, uint64_t keptSince,
                            size_t wholeBudget) const {
    if (cache.bytes() <= budget) return;
    // Oldest first, never what this frame shows or what is prepared for the next screen. Pictures
    // shown in the last few seconds stay over the budget while they fit in half of it: a frame-by-frame
    // animation shows each of its pictures once a loop, and dropping them would have them rasterised
    // again every loop. Beyond that (a model turned through all of its views) the oldest go too.
    struct Candidate {
        ArtFile* file;
        uint64_t serial, lastUsed;
        size_t bytes;
    };
    std::vector<Candidate> candidates;
    size_t recentBytes = 0;
    for (auto& [path, file] : cache.files())
        for (const ArtTexture& s : file.sizes) {
            if (s.lastUsed >= keptSince || cache.keepAhead.count(s.serial)) continue;
            size_t b = pixelBytes(s.w, s.h);
            if (frame - s.lastUsed < kRecentFrames) recentBytes += b;
            candidates.push_back({&file, s.serial, s.lastUsed, b});
        }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.lastUsed < y.lastUsed; });
    size_t recentCap = wholeBudget / 2;
    for (const Candidate& c : candidates) {
        if (cache.bytes() <= budget) break;
        bool recent = frame - c.lastUsed < kRecentFrames;
        if (recent && recentBytes <= recentCap) continue;
        if (recent) recentBytes -= c.bytes;
        auto it = std::find_if(c.file->sizes.begin(), c.file->sizes.end(),
                               [&](const ArtTexture& s) { return s.serial == c.serial; });
        c.file->evictedAt = frame;
        cache.release(*c.file, size_t(it - c.file->sizes.begin()));
    }
}

size_t TextureBudget::roomAhead(const ArtCache& cache, uint64_t frame, size_t shownBytes,
                                const Letterbox& letterbox) const {
    size_t budget = bytes(letterbox);
    size_t recent = shownBytes;
    for (const auto& [path, file] : cache.files())
        for (const auto& s : file.sizes)
            if (s.lastUsed != frame && frame - s.lastUsed < kRecentFrames) recent += pixelBytes(s.w, s.h);
    return budget > recent ? budget - recent : 0;
}

}  // namespace jt::sdl
