#pragma once
// Repeating timers and linear tweens, advanced by the loop's elapsed time. Neither reaches an owner
// that has been removed.

#include <functional>
#include <memory>

namespace jt {

class DisplayObject;
class Stage;

/// Something the stage steps by elapsed milliseconds each loop turn.
class Stepped {
public:
    virtual ~Stepped();
    virtual void step(double elapsedMs) = 0;

protected:
    explicit Stepped(DisplayObject& owner) : owner_(&owner) {}
    /// Starts or stops being stepped; needs the owner to be on a stage to start.
    void setActive(bool active);
    bool ownerGone() const;
    DisplayObject* owner_;

private:
    Stage* stage_ = nullptr;
};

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

private:
    double delay_;
    double gathered_ = 0;
    bool running_ = false;
    std::function<void()> onTick_;
};

/// Moves one property of a display object linearly from a value to another over a duration.
class Tween : public Stepped {
public:
    enum class Property { X, Y, Alpha };
    Tween(DisplayObject& target, Property property, double from, double to, double durationMs);
    /// Sets the start value at once, then moves it on each loop turn.
    void start();
    void stop();
    bool running() const { return running_; }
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
