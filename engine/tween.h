#pragma once
// Linear tweens of one property of a display object, advanced by the loop's elapsed time. A tween never
// touches a target that has been removed.

#include <functional>

#include "engine/stepped.h"

namespace jt {

/// Moves one property of a display object linearly from a value to another over a duration.
class Tween : public Stepped {
public:
    enum class Property { X, Y, Alpha };
    Tween(DisplayObject& target, Property property, double from, double to, double durationMs);
    /// Sets the start value at once, then moves it on each loop turn.
    void start();
    void stop();
    bool running() const { return running_; }
    /// Called once when the end value is reached (not when stopped, nor when the target is removed).
    void onFinish(std::function<void()> f) { onFinish_ = std::move(f); }
    void step(double elapsedMs) override;

private:
    void apply(double v);
    Property property_;
    double from_, to_, duration_, elapsed_ = 0;
    bool running_ = false;
    std::function<void()> onFinish_;
};

}  // namespace jt
