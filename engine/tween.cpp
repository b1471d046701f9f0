/*
 * Drives one property from accumulated elapsed time: start() applies the first value, step() the
 * later ones until it stops itself.
 */
#include "engine/tween.h"

#include <algorithm>

#include "engine/display_object.h"

namespace jt {

Tween::Tween(DisplayObject& target, Property property, double from, double to, double durationMs)
    : Stepped(target), property_(property), from_(from), to_(to), duration_(durationMs) {}

void Tween::apply(double v) {
    DisplayObject* target = owner_.get();
    if (!target) return;
    switch (property_) {
        case Property::X: target->setX(v); break;
        case Property::Y: target->setY(v); break;
        case Property::Alpha: target->setAlpha(v); break;
    }
}

void Tween::start() {
    if (ownerGone()) return;
    elapsed_ = 0;
    running_ = true;
    apply(from_);
    setActive(true);
}

void Tween::stop() {
    running_ = false;
    setActive(false);
}

void Tween::step(double elapsedMs) {
    if (!running_) return;
    if (ownerGone()) {
        stop();
        return;
    }
    elapsed_ += elapsedMs;
    // The cap keeps a long step from overshooting; a duration of 0 or less finishes on the first
    // step. From 0 to 10 over 200 ms, 50 ms gives 2.5.
    double t = duration_ <= 0 ? 1 : std::min(1.0, elapsed_ / duration_);
    apply(from_ + (to_ - from_) * t);
    if (t >= 1) {
        // Stopping before the callback lets it start this tween again.
        stop();
        // A copy: the finish step may destroy this tween.
        if (auto finish = onFinish_) finish();
    }
}

}  // namespace jt
