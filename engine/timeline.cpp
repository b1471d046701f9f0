/*
 * Interpolates placements between keyframes and translates between labels and frames.
 */
#include "engine/timeline.h"

namespace jt {

// Outside the keys, the nearest end key is returned as is, with its own frame number.
Keyframe Placement::at(int frame) const {
    if (keys.empty()) return Keyframe{frame};
    if (frame <= keys.front().frame) return keys.front();
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& b = keys[i];
        if (frame > b.frame) continue;
        const Keyframe& a = keys[i - 1];
        // The divisor is above zero: frame is past a, not past b. Keys at 1 and 5 give 0.5 at
        // frame 3.
        double t = double(frame - a.frame) / double(b.frame - a.frame);
        auto mix = [t](double u, double v) { return u + (v - u) * t; };
        return {frame,
                mix(a.x, b.x),
                mix(a.y, b.y),
                mix(a.scaleX, b.scaleX),
                mix(a.scaleY, b.scaleY),
                mix(a.alpha, b.alpha)};
    }
    return keys.back();
}

int Timeline::frameOf(const std::string& label) const {
    auto it = labels.find(label);
    return it == labels.end() ? 0 : it->second;
}

std::string Timeline::labelAt(int frame) const {
    std::string best;
    int bestFrame = 0;
    // The map runs in name order, so of labels sharing a frame the first by name wins.
    for (const auto& [name, f] : labels)
        if (f <= frame && f > bestFrame) {
            best = name;
            bestFrame = f;
        }
    return best;
}

}  // namespace jt
