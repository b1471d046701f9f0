#include "engine/render.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/clip.h"
#include "engine/display_object.h"
#include "engine/graphics.h"

namespace jt {
namespace {
void walk(const DisplayObject& o, Renderer& r, const Transform& parentToStage, double parentAlpha) {
    if (!o.visible()) return;
    double alpha = parentAlpha * o.alpha();
    if (alpha <= 0) return;
    Transform t = o.transform().then(parentToStage);
    bool clipped = false;
    if (o.mask()) {
        r.pushClip(t.apply(*o.mask()));
        clipped = true;
    }
    switch (o.kind()) {
        case DisplayObject::Kind::Image: r.drawImage(static_cast<const Image&>(o), t, alpha); break;
        case DisplayObject::Kind::Text: r.drawText(static_cast<const TextField&>(o), t, alpha); break;
        case DisplayObject::Kind::Fill: r.drawFill(static_cast<const Fill&>(o), t, alpha); break;
        case DisplayObject::Kind::Plain:
        case DisplayObject::Kind::Clip: break;
    }
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.childAt(i), r, t, alpha);
    if (clipped) r.popClip();
}
}  // namespace

// [SECTION] art ahead

namespace {

// Past these, a library that nests deeply or widely is cut rather than walked whole.
constexpr int kAheadDepth = 8;
constexpr size_t kAheadCap = 20000;
// What a tap or a script must do to show: a hidden picture, a frame the playhead would not reach.
constexpr int kJump = 4;

// Finds the pictures (and, when asked, the texts) that placements and hidden images may show. It walks
// in one order, stopping at kAheadCap pictures; with a Pick it keeps only the pictures the pick takes,
// and walks no placed symbol whose pictures would all be farther than the pick's farthest.
struct AheadWalk {
    // Which pictures are kept: all of them nearer than `distance`, and the first `atDistance` of those
    // at `distance` (in the walk's order). With `prune`, a placed symbol is not walked when no picture
    // as far as it is would be kept (its own pictures are at least as far).
    struct Pick {
        int distance = std::numeric_limits<int>::max();
        size_t atDistance = std::numeric_limits<size_t>::max();
        bool prune = false;
    };

    std::vector<ArtUse>* out = nullptr;        // the pictures kept, or null: only counted
    std::vector<size_t>* counts = nullptr;     // pictures met at each distance (the last: that far or farther)
    std::vector<TextUse>* texts = nullptr;     // also the texts placements would show, this near
    int textDistance = 0;
    Pick pick;
    size_t met = 0;  // pictures met so far

    bool full() const { return met >= kAheadCap; }
    bool keeps(int distance) const { return distance < pick.distance || (distance == pick.distance && pick.atDistance > 0); }

    void use(const std::string& path, const Transform& t, double w, double h, int distance) {
        ++met;
        if (counts) ++(*counts)[std::min(size_t(std::max(distance, 0)), counts->size() - 1)];
        if (!out || !keeps(distance)) return;
        if (distance == pick.distance) --pick.atDistance;
        out->push_back({path, t, w, h, distance});
    }

    // The placements of a timeline that have no instance now, posed as they would enter. instance is the
    // clip playing it (null for a symbol not made yet, which would start at frame 1).
    void timeline(const Timeline& tl, const Transform& toStage, const Clip* instance, int base, int depth) {
        if (depth > kAheadDepth) return;
        int now = instance ? instance->currentFrame() : 1;
        bool playing = instance ? instance->isPlaying() : true;
        int expected = instance ? instance->expectedFrame() : 0;
        for (const Layer& layer : tl.layers)
            for (const Placement& pl : layer.placements) {
                if (full()) return;
                if (instance && pl.holds(now) && hasInstance(*instance, pl)) continue;
                // A playing clip reaches its next frames by itself, in as many turns; any other frame
                // takes a jump (a tap, a script), which counts as kJump on top of the frames between.
                int away = pl.holds(now) ? 0 : std::min(std::abs(pl.from - now), std::abs(pl.to - now));
                bool byItself = playing && pl.from > now;
                int frame = pl.holds(now) ? now : (now < pl.from ? pl.from : pl.to);
                int distance = base + away + (byItself || pl.holds(now) ? 0 : kJump);
                // The frame the playhead was said to jump to comes first, posed as it will enter.
                if (expected && !pl.holds(now) && pl.holds(expected)) {
                    frame = expected;
                    distance = base + 1;
                }
                const bool wanted = !pl.art.empty() ? out && keeps(distance) : !pick.prune || keeps(distance);
                Transform t;
                if (wanted && (out || texts)) {
                    Keyframe k = pl.at(frame);
                    t = Transform{k.x, k.y, k.scaleX, k.scaleY}.then(toStage);
                }
                if (!pl.art.empty()) {
                    use(pl.art, t, pl.artWidth, pl.artHeight, distance);
                } else if (pl.placedTimeline) {
                    if (!wanted) continue;
                    if (auto placed = pl.placedTimeline()) timeline(*placed, t, nullptr, distance, depth + 1);
                } else if (texts && distance <= textDistance && pl.create) {
                    std::shared_ptr<DisplayObject> made = pl.create();
                    if (auto* field = dynamic_cast<const TextField*>(made.get()))
                        texts->push_back({std::shared_ptr<const TextField>(made, field), t, distance});
                }
            }
    }

    static bool hasInstance(const Clip& c, const Placement& pl) {
        for (size_t i = 0; i < c.childCount(); ++i)
            if (c.childAt(i)->placement() == &pl) return true;
        return false;
    }

    void tree(const DisplayObject& o, const Transform& parentToStage, bool shown, int depth) {
        if (full()) return;
        Transform t = o.transform().then(parentToStage);
        bool drawn = shown && o.visible() && o.alpha() > 0;
        if (o.kind() == DisplayObject::Kind::Image && !drawn) {
            const auto& img = static_cast<const Image&>(o);
            use(img.path(), t, img.boxWidth(), img.boxHeight(), kJump);
        }
        if (o.kind() == DisplayObject::Kind::Clip) {
            const auto& clip = static_cast<const Clip&>(o);
            timeline(clip.timeline(), t, &clip, 0, depth);
        }
        for (size_t i = 0; i < o.childCount(); ++i) tree(*o.childAt(i), t, drawn, depth);
    }
};

// Distances counted one by one up to this; farther ones together.
constexpr size_t kCountedDistances = 1024;

// The pictures ahead that walkAll meets, nearest first (in the walk's order where as near), at most
// limit. A first walk only counts the pictures at each distance, which tells which the limit keeps; the
// second keeps just those, and need not walk what lies only farther.
std::vector<ArtUse> collectAhead(const std::function<void(AheadWalk&)>& walkAll, size_t limit) {
    std::vector<size_t> counts(kCountedDistances, 0);
    AheadWalk count;
    count.counts = &counts;
    walkAll(count);
    AheadWalk keep;
    if (count.met > limit) {
        size_t d = 0, kept = 0;
        while (kept + counts[d] <= limit) kept += counts[d++];
        // Where the limit falls among the farthest, counted together, every picture is kept and sorted.
        // A walk cut short at kAheadCap must meet the same pictures again to stop where it stopped.
        if (d + 1 < counts.size()) keep.pick = {int(d), limit - kept, !count.full()};
    }
    std::vector<ArtUse> out;
    out.reserve(std::min(limit, count.met));
    keep.out = &out;
    walkAll(keep);
    std::stable_sort(out.begin(), out.end(), [](const ArtUse& a, const ArtUse& b) { return a.distance < b.distance; });
    if (out.size() > limit) out.resize(limit);
    return out;
}

}  // namespace

std::vector<ArtUse> collectArtAhead(const DisplayObject& root, size_t limit) {
    return collectAhead(
        [&](AheadWalk& walk) {
            for (size_t i = 0; i < root.childCount(); ++i) walk.tree(*root.childAt(i), Transform{}, true, 0);
        },
        limit);
}

std::vector<ArtUse> collectArtAheadOf(const DisplayObject& object, size_t limit) {
    const Transform toStage = object.parent() ? object.parent()->stageTransform() : Transform{};
    return collectAhead([&](AheadWalk& walk) { walk.tree(object, toStage, true, 0); }, limit);
}

std::vector<TextUse> collectTextsAhead(const DisplayObject& root, int maxDistance) {
    std::vector<TextUse> out;
    AheadWalk walk;
    walk.texts = &out;
    walk.textDistance = maxDistance;
    for (size_t i = 0; i < root.childCount(); ++i) walk.tree(*root.childAt(i), Transform{}, true, 0);
    return out;
}

void renderTree(const DisplayObject& root, Renderer& renderer) {
    for (size_t i = 0; i < root.childCount(); ++i) walk(*root.childAt(i), renderer, Transform{}, 1.0);
}

}  // namespace jt
