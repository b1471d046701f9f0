#pragma once
// The display tree: every shown thing is a DisplayObject with a parent, ordered children,
// a placement (x, y, scale), alpha, visibility and pointer listeners.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/event.h"
#include "engine/field.h"
#include "engine/geometry.h"
#include "engine/weak_ref.h"

namespace jt {

class Stage;
struct Placement;

class DisplayObject {
public:
    /// What an object is to the engine's walks (drawing, the loop turn), told without a cast.
    enum class Kind : uint8_t { Plain, Image, Text, Fill, Clip };

    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // [SECTION] identity and tree

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The class name the object was made as ("" for plain engine objects).
    const std::string& className() const { return className_; }
    void setClassName(std::string c) { className_ = std::move(c); }

    DisplayObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    DisplayObject* childAt(size_t i) const { return children_[i].get(); }
    /// The first direct child with this instance name, or null.
    DisplayObject* childByName(const std::string& name) const;
    /// The first direct child with this name, of type T, or null.
    template <class T>
    T* child(const std::string& name) const {
        return dynamic_cast<T*>(childByName(name));
    }
    /// The stage this object is attached to, or null while detached.
    Stage* stage() const;

    /// Adds a child above all others; returns it. A clip that has not run its first frame runs it now
    /// when this object is a clip on a stage, or at the next loop turn when this is the stage itself.
    DisplayObject* addChild(std::unique_ptr<DisplayObject> child);
    /// Detaches a child at once and frees it at the end of the loop turn. It gets no further events,
    /// ticks or completions.
    void removeChild(DisplayObject* child);
    /// True once detached by removal (also for every descendant of a removed object).
    bool destroyed() const { return !*alive_; }
    /// A token that turns false when the object is destroyed; WeakRef holds it.
    LifeToken aliveToken() const { return alive_; }

    // [SECTION] placement

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    /// Setting any of these from code takes the object out of its timeline's keyframes.
    void setX(double v);
    void setY(double v);
    void setScale(double v);
    void setScaleX(double v);
    void setScaleY(double v);
    void setAlpha(double v);
    void setVisible(bool v) { visible_ = v; }

    /// Whether pointer events may target this object (clips do; text and graphics do not by default).
    bool pointerTarget() const { return pointerTarget_; }
    void setPointerTarget(bool v) { pointerTarget_ = v; }

    /// A mask: only what lies inside this rectangle (own coordinates) is drawn and can be hit.
    const std::optional<Rect>& mask() const { return mask_; }
    void setMask(std::optional<Rect> r) { mask_ = r; }

    /// This object's placement in its parent.
    Transform transform() const { return {x_, y_, sx_, sy_}; }
    /// Own coordinates to stage coordinates, and back.
    Transform stageTransform() const;
    Point localToStage(Point p) const { return stageTransform().apply(p); }
    Point stageToLocal(Point p) const { return stageTransform().invert(p); }

    /// Bounds of what this object and its visible descendants draw, in its own coordinates.
    std::optional<Rect> localBounds() const;
    /// Bounds in the parent's coordinates (what width() and height() measure).
    std::optional<Rect> boundsInParent() const;
    std::optional<Rect> stageBounds() const;
    /// Displayed width and height in the parent's coordinates (0 when nothing is drawn).
    double width() const;
    double height() const;

    // [SECTION] listeners

    /// Appends a listener; one already on the list with the same identity is left as it is.
    void addListener(EventType type, ListenerId id, Handler handler);
    /// Appends a listener that lives only as long as owner: once owner is removed it is never called
    /// again, and it no longer counts as being on the list.
    void addListener(EventType type, ListenerId id, Handler handler, const DisplayObject& owner);
    /// Removes a listener; a listener removed while its event is dispatched is not called after.
    void removeListener(EventType type, ListenerId id);
    bool hasListener(EventType type, ListenerId id) const;
    /// Whether any listener (whose owner is still there) waits for events of this type.
    bool listensTo(EventType type) const;
    /// Listens with member function Method of self (identity: self and Method). When self is a display
    /// object, the listener lives only as long as self.
    template <auto Method, class T>
    void on(EventType type, T* self) {
        Handler h = [self](Event& e) { detail::methodTrampoline<Method>(self, e); };
        if constexpr (std::is_base_of_v<DisplayObject, T>)
            addListener(type, listenerIdOf<Method>(self), std::move(h), *self);
        else addListener(type, listenerIdOf<Method>(self), std::move(h));
    }
    template <auto Method, class T>
    void off(EventType type, T* self) {
        removeListener(type, listenerIdOf<Method>(self));
    }
    /// Runs the listeners of e.type on this object, in the order they were added.
    void runListeners(Event& e);

    // [SECTION] inspection

    /// The value of a named state field, for tests and the scenario runner; nothing when there is
    /// no such field.
    virtual std::optional<FieldValue> field(const std::string& name) const {
        (void)name;
        return std::nullopt;
    }

    // [SECTION] for the engine

    /// Own drawing bounds (without children), in own coordinates.
    virtual std::optional<Rect> contentBounds() const { return std::nullopt; }
    /// Frees every object removed from this tree since the last call, when this object is its root (the
    /// stage calls it at the end of each loop turn; any other root, at its own end or when it is added).
    void freeRemoved();
    /// The stage when this object is one (the root of an attached tree), else null.
    virtual Stage* asStage() { return nullptr; }
    Kind kind() const { return kind_; }
    /// A number no other object of the process has had: tells an object from one made later at
    /// the address of a freed one.
    uint64_t serial() const { return serial_; }
    /// Grows whenever a clip, or an object holding children, is attached or detached anywhere: while
    /// it stands, every tree holds the same clips in the same order.
    static uint64_t clipTreeRevision() { return clipTreeRevision_.load(std::memory_order_relaxed); }

    // Timeline bookkeeping: the placement this object was created for, and whether code has moved it.
    const Placement* placement() const { return placement_; }
    void setPlacement(const Placement* p, int order) {
        placement_ = p;
        timelineOrder_ = order;
    }
    bool timelineControlled() const { return timelineControlled_; }
    /// Applies a keyframed placement without taking the object out of its timeline.
    void applyTimelinePlacement(double x, double y, double sx, double sy, double alpha);

protected:
    explicit DisplayObject(Kind kind);
    /// Called once when the object is detached by removal, before its descendants are marked.
    virtual void onDestroyed() {}
    /// Called when the object has just been attached under a parent.
    virtual void onAttached() {}
    /// Called when code adds this object under an object that is on a stage (not straight on the
    /// stage itself); a clip runs its first frame here.
    virtual void onAddedByCode() {}
    void markDestroyed();
    void keepRemoved(std::unique_ptr<DisplayObject> removed);
    /// Inserts a child at a timeline order (-1: above every timeline child).
    void insertChild(std::unique_ptr<DisplayObject> child, int order);
    /// Detaches a child and hands it to the root of this tree, which keeps it until freeRemoved()
    /// (the stage: the end of the loop turn; any other root: its own end).
    void detachChild(DisplayObject* child);

private:
    void noteAttachment(const DisplayObject& child);

    static std::atomic<uint64_t> clipTreeRevision_;
    static std::atomic<uint64_t> lastSerial_;
    uint64_t serial_;
    std::string name_;
    std::string className_;
    DisplayObject* parent_ = nullptr;
    std::vector<std::unique_ptr<DisplayObject>> children_;
    std::vector<std::unique_ptr<DisplayObject>> removed_;  // kept by a root: detached, not yet freed
    std::shared_ptr<bool> alive_;
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, alpha_ = 1;
    bool visible_ = true;
    bool pointerTarget_ = false;
    Kind kind_ = Kind::Plain;
    std::optional<Rect> mask_;
    const Placement* placement_ = nullptr;
    int timelineOrder_ = -1;  // -1: added by code (above every timeline child)
    bool timelineControlled_ = true;

    struct Listener {
        EventType type;
        ListenerId id;
        std::shared_ptr<Handler> handler;
        WeakRef<const DisplayObject> owner;  ///< empty: not tied to any object
        bool live() const { return owner.empty() || owner; }
    };
    std::vector<Listener> listeners_;
};

}  // namespace jt
