/*
 * Moves a keyboard focus over the buttons of the stage and draws a two-coloured ring around the
 * focused one. onKey turns keys into move() and press(); focusPoint() is the one test of whether
 * an object can take the focus, and every path that picks, presses or shows a button goes through
 * it. The choice is kept in focused_, a weak reference, and follow() drops it or redraws the ring,
 * both after a change and from the Follower's step. Keys and steps start only once the ring is
 * attached to a stage.
 */
#include "engine/focus.h"

#include <algorithm>

#include "engine/graphics.h"
#include "engine/stage.h"

namespace jt {
namespace {

// An edge of the ring: drawn like a fill, but it draws nothing the hit test could find, so a press on
// it reaches what lies below.
class RingEdge final : public Fill {
public:
    using Fill::Fill;
    std::optional<Rect> contentBounds() const override { return std::nullopt; }
};

constexpr Rect kStageRect{0, 0, kStageWidth, kStageHeight};

bool inside(const DisplayObject* o, const DisplayObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

class FocusRing::Follower final : public Stepped {
public:
    explicit Follower(FocusRing& ring) : Stepped(ring), ring_(ring) { setActive(true); }
    void step(double) override {
        if (!ownerGone()) ring_.follow();
    }
    bool followsOnly() const override { return true; }

private:
    FocusRing& ring_;
};

FocusRing::FocusRing(FocusDef def) : def_(std::move(def)) {
    setName("focusRing");
    setVisible(false);
    // Four outer edges, then four inner ones: top, bottom, left, right.
    for (int i = 0; i < 8; ++i) addChild(std::make_unique<RingEdge>(i < 4 ? def_.outerColor : def_.innerColor, 1, 1));
}

FocusRing::~FocusRing() = default;

// follower_ also marks that the setup is done, so attaching again adds neither a second follower
// nor a second listener.
void FocusRing::onAttached() {
    Stage* s = stage();
    if (!s || follower_) return;
    s->on<&FocusRing::onKey>(EventType::KeyDown, this);
    follower_ = std::make_unique<Follower>(*this);
}

std::optional<Point> FocusRing::focusPoint(const DisplayObject& o) const {
    Stage* s = stage();
    if (!s || o.destroyed() || o.stage() != s) return std::nullopt;
    if (!def_.isButton || !def_.isButton(o)) return std::nullopt;
    if (!o.listensTo(EventType::Press) && !o.listensTo(EventType::Release)) return std::nullopt;
    std::optional<Rect> b = o.stageBounds();
    if (!b) return std::nullopt;
    // Only the part on the stage counts: a button from x = -40 to 60 is tapped at x = 30, not at
    // its own centre 10, provided the stage reaches past 60.
    std::optional<Rect> shown = b->intersected(kStageRect);
    if (!shown) return std::nullopt;
    Point p = shown->centre();
    // The hit may be a descendant of o, such as a picture in the button; no hit at all fails too.
    if (!inside(s->hitTest(p), o)) return std::nullopt;
    return p;
}

DisplayObject* FocusRing::focused() const {
    DisplayObject* o = focused_.get();
    return o && focusPoint(*o) ? o : nullptr;
}

std::vector<DisplayObject*> FocusRing::candidates() const {
    struct Found {
        DisplayObject* object;
        Rect bounds;
    };
    std::vector<Found> found;
    Stage* s = stage();
    if (!s) return {};
    std::function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
        // Returning here skips the whole subtree, so children of a hidden or fully transparent
        // object are not considered, nor are the ring's own edges.
        if (!o.visible() || o.alpha() <= 0 || &o == this) return;
        if (focusPoint(o)) found.push_back({&o, *o.stageBounds()});
        for (size_t i = 0; i < o.childCount(); ++i) walk(*o.childAt(i));
    };
    for (size_t i = 0; i < s->childCount(); ++i) walk(*s->childAt(i));

    // Rows are cut from a list sorted by centre height. The sort is stable, so equal centres keep
    // their tree order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.bounds.centre().y < b.bounds.centre().y; });
    std::vector<DisplayObject*> order;
    // A row's limit is the bottom of its first button and does not grow with later ones: if the
    // first spans y 30 to 70, a centre at 65 joins and one at 80 starts the next row.
    for (size_t row = 0; row < found.size();) {
        const Rect& first = found[row].bounds;
        size_t end = row + 1;
        while (end < found.size() && found[end].bounds.centre().y < first.bottom()) ++end;
        std::stable_sort(found.begin() + long(row), found.begin() + long(end),
                         [](const Found& a, const Found& b) { return a.bounds.x < b.bounds.x; });
        for (size_t i = row; i < end; ++i) order.push_back(found[i].object);
        row = end;
    }
    return order;
}

void FocusRing::move(bool forward) {
    std::vector<DisplayObject*> order = candidates();
    if (order.empty()) {
        focused_.reset();
        follow();
        return;
    }
    // Not found means no focus, or a focused button that has dropped out of the candidates; both
    // start from an end of the order.
    auto at = std::find(order.begin(), order.end(), focused_.get());
    size_t next;
    if (at == order.end()) next = forward ? 0 : order.size() - 1;
    else {
        size_t i = size_t(at - order.begin());
        // Adding the size before subtracting keeps the unsigned index from wrapping: back from 0
        // among three buttons gives (0 + 3 - 1) % 3 = 2.
        next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
    }
    focused_ = order[next];
    follow();
}

bool FocusRing::focusOn(DisplayObject& o) {
    if (!focusPoint(o)) return false;
    focused_ = &o;
    follow();
    return true;
}

bool FocusRing::press() {
    DisplayObject* o = focused_.get();
    Stage* s = stage();
    if (!o || !s) return false;
    std::optional<Point> p = focusPoint(*o);
    if (!p) return false;
    // Listeners run by these calls may remove the button, so o is not used after them and follow()
    // reads focused_ afresh.
    s->pointerMove(*p);
    s->pointerDown(*p);
    s->pointerUp(*p);
    follow();
    return true;
}

void FocusRing::onKey(Event& e) {
    switch (e.key) {
        case Key::Tab: move(true); break;
        case Key::BackTab: move(false); break;
        case Key::Enter:
        case Key::Space: press(); break;
        default: return;
    }
    // Reached for the ring's four keys even when no button could be moved to or pressed.
    e.preventDefault();
}

void FocusRing::follow() {
    DisplayObject* o = focused_.get();
    if (o && !focusPoint(*o)) {
        focused_.reset();
        o = nullptr;
    }
    if (!o) {
        setVisible(false);
        return;
    }
    // focusPoint() has just succeeded, which requires bounds, so the optional holds a value.
    place(*o->stageBounds());
    setVisible(true);
}

// r is in stage coordinates but the edges are placed in the ring's own, so the two must coincide:
// the ring stays unmoved and unscaled on the stage.
void FocusRing::place(const Rect& r) {
    auto edges = [&](size_t first, double out, double thick) {
        Rect a{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
        // Top and bottom take the corners and the sides fit between them. With out 22 and thick 8,
        // a 100 by 50 button at (200, 100) gets a top edge at (178, 78), 144 wide, and a left edge
        // at (178, 86), 78 high.
        const Rect sides[4] = {{a.x, a.y, a.w, thick},
                               {a.x, a.bottom() - thick, a.w, thick},
                               {a.x, a.y + thick, thick, a.h - 2 * thick},
                               {a.right() - thick, a.y + thick, thick, a.h - 2 * thick}};
        for (size_t i = 0; i < 4; ++i) {
            auto* edge = static_cast<Fill*>(childAt(first + i));
            edge->setX(sides[i].x);
            edge->setY(sides[i].y);
            // The edges were made 1 by 1, so the scale is the size in pixels.
            edge->setScaleX(sides[i].w);
            edge->setScaleY(std::max(sides[i].h, 0.0));
        }
    };
    // With the default gap 6 and edge 8, the outer edges cover 14 to 22 pixels from the button and
    // the inner ones 6 to 14, so they touch without overlapping. The indices 0 and 4 rely on the
    // order in which the constructor added them.
    edges(0, def_.gap + 2 * def_.edge, def_.edge);
    edges(4, def_.gap + def_.edge, def_.edge);
}

}  // namespace jt
