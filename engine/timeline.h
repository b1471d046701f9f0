#pragma once
// A clip's timeline as data: frames 1..N, labels, library-declared stops, and layers of placements.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace jt {

class DisplayObject;

/// Placement values at one frame; frames between two keyframes are interpolated linearly.
struct Keyframe {
    int frame = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
};

/// One child on a span of frames [from, to] of its parent.
struct Placement {
    std::string name;  ///< instance name ("" for anonymous graphics)
    int from = 1;
    int to = 1;
    std::vector<Keyframe> keys;  ///< at least one; sorted by frame
    /// Makes a fresh instance (already built at its own frame 1 and bound).
    std::function<std::unique_ptr<DisplayObject>()> create;

    bool holds(int frame) const { return frame >= from && frame <= to; }
    /// The interpolated placement at a frame of the parent.
    Keyframe at(int frame) const;
};

/// A timeline holds at most this many layers, and a layer this many placements: a child's stacking order is
/// its layer × kMaxPlacementsPerLayer + its place in the layer.
inline constexpr int kMaxLayers = 1000;
inline constexpr int kMaxPlacementsPerLayer = 10000;

struct Layer {
    std::string name;
    std::vector<Placement> placements;
};

struct Timeline {
    int frames = 1;
    std::map<std::string, int> labels;  ///< label -> frame
    std::set<int> stops;                ///< frames on which an art-only clip stops
    std::vector<Layer> layers;          ///< lowest first

    /// The frame of a label, or 0 when there is none.
    int frameOf(const std::string& label) const;
    /// The label of a frame or of the nearest labelled frame before it; "" when none.
    std::string labelAt(int frame) const;
};

}  // namespace jt
