#pragma once
// The keyboard's way to the buttons: a focus ring that Tab and Shift+Tab move over the buttons the
// pupil could tap on the screen now, in reading order, and that Enter or Space presses as a tap does.
//
// A button can take the focus when, in this order:
//   1. the lesson's rule (FocusDef::isButton) says it is a button in a state that can be pressed
//      (not dimmed);
//   2. it listens to presses or releases (a button whose reactions were taken away is locked);
//   3. a tap at the centre of its part of the stage would reach it: the hit test there finds it or
//      something inside it. Hidden, transparent, masked-out and covered buttons (under a dialog's
//      background) fail here.
// Reading order: rows from the top (a button whose centre lies within the height of a row's first
// button joins that row), each row from the left.
//
// The ring is a display object the host adds above everything on the stage; it listens to the
// stage's keys, follows the focused button every turn and lets go of it the moment it can no longer
// take the focus. It never takes pointer events: pointer input reaches what lies under it.

#include <functional>
#include <vector>

#include "engine/display_object.h"
#include "engine/stepped.h"

namespace jt {

struct FocusDef {
    /// Whether an object is a button in a state that can be pressed; the ring checks the rest.
    std::function<bool(const DisplayObject&)> isButton;
    uint32_t outerColor = 0x1b2a4aff;  ///< RGBA; a dark edge that shows on light art
    uint32_t innerColor = 0xffd21fff;  ///< RGBA; a bright edge that shows on dark art
    double edge = 8;                   ///< each edge's thickness, stage pixels
    double gap = 6;                    ///< between the button's bounds and the ring
};

class FocusRing : public DisplayObject {
public:
    explicit FocusRing(FocusDef def);
    ~FocusRing() override;

    /// The buttons that can take the focus now, in reading order.
    std::vector<DisplayObject*> candidates() const;
    /// The focused button, or null (also when it can no longer take the focus).
    DisplayObject* focused() const;
    /// Moves the focus to the next (forward) or previous button in reading order, wrapping around;
    /// from no focus, to the first or the last. Does nothing where no button can take it.
    void move(bool forward);
    /// Moves the focus to o; false (and the focus left as it was) when o cannot take it.
    bool focusOn(DisplayObject& o);
    /// Presses the focused button exactly as a tap does: the pointer moves to the point where the
    /// ring found it reachable, presses and releases there. Returns false (and does nothing) when no
    /// button is focused or the focused one can no longer take the focus.
    bool press();
    /// Tab, Shift+Tab, Enter and Space, as the stage's key listener receives them; other keys are left
    /// to the other listeners.
    void onKey(Event& e);

    /// The stage point a tap on o would use, when o can take the focus.
    std::optional<Point> focusPoint(const DisplayObject& o) const;

protected:
    void onAttached() override;

private:
    class Follower;
    void follow();
    void place(const Rect& r);

    FocusDef def_;
    WeakRef<DisplayObject> focused_;
    std::unique_ptr<Follower> follower_;
};

}  // namespace jt
