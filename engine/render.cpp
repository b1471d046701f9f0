#include "engine/render.h"

#include <algorithm>
#include <cstdlib>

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

struct AheadWalk {
    std::vector<ArtUse>& out;
    std::vector<TextUse>* texts = nullptr;  // also the texts placements would show, this near
    int textDistance = 0;

    bool full() const { return out.size() >= kAheadCap; }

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
                Keyframe k = pl.at(pl.holds(now) ? now : (now < pl.from ? pl.from : pl.to));
                Transform t = Transform{k.x, k.y, k.scaleX, k.scaleY}.then(toStage);
                int distance = base + away + (byItself || pl.holds(now) ? 0 : kJump);
                // The frame the playhead was said to jump to comes first, posed as it will enter.
                if (expected && !pl.holds(now) && pl.holds(expected)) {
                    k = pl.at(expected);
                    t = Transform{k.x, k.y, k.scaleX, k.scaleY}.then(toStage);
                    distance = base + 1;
                }
                if (!pl.art.empty()) out.push_back({pl.art, t, pl.artWidth, pl.artHeight, distance});
                else if (pl.placedTimeline) {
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
            out.push_back({img.path(), t, img.boxWidth(), img.boxHeight(), kJump});
        }
        if (o.kind() == DisplayObject::Kind::Clip) {
            const auto& clip = static_cast<const Clip&>(o);
            timeline(clip.timeline(), t, &clip, 0, depth);
        }
        for (size_t i = 0; i < o.childCount(); ++i) tree(*o.childAt(i), t, drawn, depth);
    }
};

}  // namespace

std::vector<ArtUse> collectArtAhead(const DisplayObject& root, size_t limit) {
    std::vector<ArtUse> out;
    AheadWalk walk{out};
    for (size_t i = 0; i < root.childCount(); ++i) walk.tree(*root.childAt(i), Transform{}, true, 0);
    std::stable_sort(out.begin(), out.end(), [](const ArtUse& a, const ArtUse& b) { return a.distance < b.distance; });
    if (out.size() > limit) out.resize(limit);
    return out;
}

std::vector<ArtUse> collectArtAheadOf(const DisplayObject& object, size_t limit) {
    std::vector<ArtUse> out;
    AheadWalk walk{out};
    walk.tree(object, object.parent() ? object.parent()->stageTransform() : Transform{}, true, 0);
    std::stable_sort(out.begin(), out.end(), [](const ArtUse& a, const ArtUse& b) { return a.distance < b.distance; });
    if (out.size() > limit) out.resize(limit);
    return out;
}

std::vector<TextUse> collectTextsAhead(const DisplayObject& root, int maxDistance) {
    std::vector<ArtUse> art;
    std::vector<TextUse> out;
    AheadWalk walk{art, &out, maxDistance};
    for (size_t i = 0; i < root.childCount(); ++i) walk.tree(*root.childAt(i), Transform{}, true, 0);
    return out;
}

void renderTree(const DisplayObject& root, Renderer& renderer) {
    for (size_t i = 0; i < root.childCount(); ++i) walk(*root.childAt(i), renderer, Transform{}, 1.0);
}

}  // namespace jt
