#include "engine/timer.h"

#include <algorithm>

namespace jt {

void Timer::start() {
    if (ownerGone()) return;
    running_ = true;
    setActive(true);
}

void Timer::stop() {
    running_ = false;
    gathered_ = 0;
    setActive(false);
}

double Timer::dueInMs() const {
    if (!running_ || delay_ <= 0 || ownerGone()) return kNeverDue;
    return std::max(0.0, delay_ - gathered_);
}

void Timer::step(double elapsedMs) {
    if (!running_ || delay_ <= 0) return;
    if (ownerGone()) {
        stop();
        return;
    }
    gathered_ += elapsedMs;
    auto self = selfToken();
    while (running_ && gathered_ >= delay_) {
        gathered_ -= delay_;
        // A copy: the tick may destroy this timer, and with it the function being run.
        auto tick = onTick_;
        tick();
        if (self.expired()) return;
        if (ownerGone()) {
            stop();
            return;
        }
    }
}

}  // namespace jt
