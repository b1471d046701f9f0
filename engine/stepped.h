#pragma once
// What the stage steps by elapsed time on every loop turn (timers and tweens), tied to an owner: once
// the owner is removed, nothing of it is stepped or called again.

#include <limits>
#include <memory>

#include "engine/weak_ref.h"

namespace jt {

class DisplayObject;
class Stage;

/// A due time that never comes: nothing is due.
inline constexpr double kNeverDue = std::numeric_limits<double>::infinity();

/// Something the stage steps by elapsed milliseconds each loop turn while it is active.
class Stepped {
public:
    virtual ~Stepped();
    virtual void step(double elapsedMs) = 0;
    /// True for one that only follows what others change (a position, a visibility) and so changes
    /// nothing on a stage where nothing else moves: it does not keep the stage moving.
    virtual bool followsOnly() const { return false; }
    /// Milliseconds after its last step at which a step would next change something by itself: 0 for
    /// every step (the default), kNeverDue for one that only follows what others change.
    virtual double dueInMs() const { return followsOnly() ? kNeverDue : 0; }

protected:
    explicit Stepped(DisplayObject& owner);
    /// A copy has the same owner and is active when the original is.
    Stepped(const Stepped& other);
    Stepped& operator=(const Stepped& other);
    /// Starts or stops being stepped. Starting needs the owner on a stage; an owner that has been
    /// removed starts nothing.
    void setActive(bool active);
    bool ownerGone() const { return !owner_; }
    /// A token that expires when this object is destroyed, for callers that run code which may do it.
    std::weak_ptr<const bool> selfToken() const { return self_; }

    WeakRef<DisplayObject> owner_;

private:
    friend class Stage;
    Stage* stage_ = nullptr;  // the stage stepping this, or null; the stage clears it when it goes
    std::shared_ptr<bool> self_ = std::make_shared<bool>(true);
};

}  // namespace jt
