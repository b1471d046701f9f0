#pragma once
// Points and rectangles in stage pixels (y downwards).

#include <algorithm>
#include <cmath>
#include <optional>

namespace jt {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    double right() const { return x + w; }
    double bottom() const { return y + h; }
    /// True when p lies inside, the left and top edges included, the right and bottom excluded.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Point centre() const { return {x + w / 2, y + h / 2}; }
    /// The smallest rectangle holding both.
    Rect united(const Rect& o) const {
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    /// The overlap of both, or nothing when they do not overlap.
    std::optional<Rect> intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return std::nullopt;
        return Rect{l, t, r - l, b - t};
    }
};

/// A placement in a parent: translate by (tx, ty) after scaling by (sx, sy).
struct Transform {
    double tx = 0, ty = 0, sx = 1, sy = 1;

    Point apply(Point p) const { return {tx + p.x * sx, ty + p.y * sy}; }
    Point invert(Point p) const { return {(p.x - tx) / sx, (p.y - ty) / sy}; }
    Rect apply(const Rect& r) const {
        Point a = apply(Point{r.x, r.y});
        Point b = apply(Point{r.right(), r.bottom()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    /// This transform followed by the parent's: child-to-grandparent.
    Transform then(const Transform& parent) const {
        return {parent.tx + tx * parent.sx, parent.ty + ty * parent.sy, sx * parent.sx, sy * parent.sy};
    }
};

}  // namespace jt
