#pragma once
// Repeating timers, advanced by the loop's elapsed time. A timer never ticks for an owner that has been
// removed.

#include <functional>

#include "engine/stepped.h"
// Tweens have their own header; it stays reachable through this one for code written against it.
#include "engine/tween.h"

namespace jt {

/// Calls its tick function every delayMs while running.
class Timer : public Stepped {
public:
    Timer(DisplayObject& owner, double delayMs, std::function<void()> onTick)
        : Stepped(owner), delay_(delayMs), onTick_(std::move(onTick)) {}
    void start();
    /// Stops and forgets the time gathered towards the next tick.
    void stop();
    bool running() const { return running_; }
    void step(double elapsedMs) override;
    /// The time left to the next tick; never while stopped.
    double dueInMs() const override;

private:
    double delay_;
    double gathered_ = 0;
    bool running_ = false;
    std::function<void()> onTick_;
};

}  // namespace jt
