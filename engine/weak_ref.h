#pragma once
// The one way the engine keeps a display object for later (a listener's owner, a timer's or tween's
// owner, a read's owner, the hovered and the dragged object): a reference that turns null the moment
// the object is removed from its tree, and stays null once it is freed. Nothing of a removed object
// is reached through it.

#include <memory>

namespace jt {

/// A display object's lifetime as others hold it: true from creation until removal, expired once freed.
using LifeToken = std::weak_ptr<const bool>;

/// A weak reference to a DisplayObject or a class derived from it.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    /// Refers to object, or to nothing when it is null.
    WeakRef(T* object) : object_(object) {  // NOLINT: a pointer converts implicitly, like a raw one did
        if (object) alive_ = object->aliveToken();
    }

    /// The object while it is attached or has never been removed; null once removed or freed.
    T* get() const {
        auto a = alive_.lock();
        return (a && *a) ? object_ : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True when made from no object at all (as opposed to an object that is gone now).
    bool empty() const { return object_ == nullptr; }
    void reset() { *this = WeakRef(); }

private:
    T* object_ = nullptr;
    LifeToken alive_;
};

}  // namespace jt
