#include "engine/display_object.h"

#include <algorithm>

#include "engine/diagnostics.h"

namespace jt {

std::atomic<uint64_t> DisplayObject::clipTreeRevision_{0};
std::atomic<uint64_t> DisplayObject::lastSerial_{0};

DisplayObject::DisplayObject() : DisplayObject(Kind::Plain) {}

DisplayObject::DisplayObject(Kind kind)
    : serial_(lastSerial_.fetch_add(1, std::memory_order_relaxed) + 1),
      alive_(std::make_shared<bool>(true)),
      kind_(kind) {}

DisplayObject::~DisplayObject() = default;

DisplayObject* DisplayObject::childByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Stage* DisplayObject::stage() const {
    DisplayObject* o = const_cast<DisplayObject*>(this);
    while (o->parent_) o = o->parent_;
    return o->asStage();
}

DisplayObject* DisplayObject::addChild(std::unique_ptr<DisplayObject> child) {
    if (!child) {
        reportMisuse(this, "addChild: the child is null");
        return nullptr;
    }
    if (destroyed()) {
        reportMisuse(this, "addChild: '" + name_ + "' has been removed; add children to an attached object");
        return nullptr;
    }
    DisplayObject* raw = child.get();
    insertChild(std::move(child), -1);
    // Under an attached object, a new clip runs its first frame now; straight on the stage, at the next
    // loop turn.
    if (Stage* s = stage(); s && asStage() != s) raw->onAddedByCode();
    return raw;
}

void DisplayObject::insertChild(std::unique_ptr<DisplayObject> child, int order) {
    // What the child's own tree removed until now is kept from here on by this tree's root.
    for (auto& r : child->removed_) keepRemoved(std::move(r));
    child->removed_.clear();
    child->parent_ = this;
    child->timelineOrder_ = order;
    auto pos = children_.end();
    if (order >= 0) {
        pos = std::find_if(children_.begin(), children_.end(),
                           [order](const auto& c) { return c->timelineOrder_ < 0 || c->timelineOrder_ > order; });
    }
    DisplayObject* raw = child.get();
    noteAttachment(*raw);
    children_.insert(pos, std::move(child));
    raw->onAttached();
}

void DisplayObject::removeChild(DisplayObject* child) {
    if (!child || child->parent_ != this) {
        reportMisuse(this, "removeChild: the object is not a child of '" + name_ + "'");
        return;
    }
    detachChild(child);
}

void DisplayObject::detachChild(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::unique_ptr<DisplayObject> owned = std::move(*it);
    noteAttachment(*owned);
    children_.erase(it);
    owned->parent_ = nullptr;
    owned->markDestroyed();
    keepRemoved(std::move(owned));
}

// A leaf that is no clip (a picture, a text, a fill) changes no tree's clips: a looping character's
// frames come and go without a new revision.
void DisplayObject::noteAttachment(const DisplayObject& child) {
    if (child.kind_ == Kind::Clip || !child.children_.empty())
        clipTreeRevision_.fetch_add(1, std::memory_order_relaxed);
}

void DisplayObject::keepRemoved(std::unique_ptr<DisplayObject> removed) {
    DisplayObject* root = this;
    while (root->parent_) root = root->parent_;
    root->removed_.push_back(std::move(removed));
}

void DisplayObject::markDestroyed() {
    if (!*alive_) return;
    *alive_ = false;
    onDestroyed();
    for (auto& c : children_) c->markDestroyed();
}

void DisplayObject::freeRemoved() {
    // Freeing may remove more (a destructor that detaches): loop until nothing is left. The list keeps
    // its memory for the next turn's removals (a looping character removes a picture every turn).
    std::vector<std::unique_ptr<DisplayObject>> dead;
    while (!removed_.empty()) {
        dead.swap(removed_);
        dead.clear();
    }
    if (dead.capacity() > removed_.capacity()) removed_.swap(dead);
}

void DisplayObject::setX(double v) {
    x_ = v;
    timelineControlled_ = false;
}
void DisplayObject::setY(double v) {
    y_ = v;
    timelineControlled_ = false;
}
void DisplayObject::setScale(double v) {
    sx_ = sy_ = v;
    timelineControlled_ = false;
}
void DisplayObject::setScaleX(double v) {
    sx_ = v;
    timelineControlled_ = false;
}
void DisplayObject::setScaleY(double v) {
    sy_ = v;
    timelineControlled_ = false;
}
void DisplayObject::setAlpha(double v) {
    alpha_ = v;
    timelineControlled_ = false;
}

void DisplayObject::applyTimelinePlacement(double x, double y, double sx, double sy, double alpha) {
    x_ = x;
    y_ = y;
    sx_ = sx;
    sy_ = sy;
    alpha_ = alpha;
}

Transform DisplayObject::stageTransform() const {
    Transform t = transform();
    for (const DisplayObject* p = parent_; p && p->parent_; p = p->parent_) t = t.then(p->transform());
    return t;
}

std::optional<Rect> DisplayObject::localBounds() const {
    std::optional<Rect> r = contentBounds();
    for (const auto& c : children_) {
        if (!c->visible_) continue;
        if (auto b = c->boundsInParent()) r = r ? r->united(*b) : *b;
    }
    if (r && mask_) r = r->intersected(*mask_);
    return r;
}

std::optional<Rect> DisplayObject::boundsInParent() const {
    auto b = localBounds();
    if (!b) return std::nullopt;
    return transform().apply(*b);
}

std::optional<Rect> DisplayObject::stageBounds() const {
    auto b = localBounds();
    if (!b) return std::nullopt;
    return stageTransform().apply(*b);
}

double DisplayObject::width() const {
    auto b = boundsInParent();
    return b ? b->w : 0;
}

double DisplayObject::height() const {
    auto b = boundsInParent();
    return b ? b->h : 0;
}

void DisplayObject::addListener(EventType type, ListenerId id, Handler handler) {
    // Listeners of removed owners go first: a new owner may sit at a freed owner's address and so
    // bring the same identity.
    std::erase_if(listeners_, [](const Listener& l) { return !l.live(); });
    if (hasListener(type, id)) return;
    listeners_.push_back({type, id, std::make_shared<Handler>(std::move(handler)), {}});
}

void DisplayObject::addListener(EventType type, ListenerId id, Handler handler, const DisplayObject& owner) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.live(); });
    if (hasListener(type, id)) return;
    if (owner.destroyed()) return;
    listeners_.push_back(
        {type, id, std::make_shared<Handler>(std::move(handler)), WeakRef<const DisplayObject>(&owner)});
}

void DisplayObject::removeListener(EventType type, ListenerId id) {
    std::erase_if(listeners_, [&](const Listener& l) { return (l.type == type && l.id == id) || !l.live(); });
}

bool DisplayObject::hasListener(EventType type, ListenerId id) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Listener& l) { return l.type == type && l.id == id && l.live(); });
}

bool DisplayObject::listensTo(EventType type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Listener& l) { return l.type == type && l.live(); });
}

void DisplayObject::runListeners(Event& e) {
    // Walk a copy: handlers may add or remove listeners. A removed one is skipped, an added one waits
    // for the next event, and one whose owner has been removed meanwhile is never called.
    std::erase_if(listeners_, [](const Listener& l) { return !l.live(); });
    std::vector<std::shared_ptr<Handler>> snapshot;
    for (const auto& l : listeners_)
        if (l.type == e.type) snapshot.push_back(l.handler);
    WeakRef<DisplayObject> self(this);
    for (const auto& h : snapshot) {
        if (!self) return;
        bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const Listener& l) { return l.handler == h && l.live(); });
        if (!stillThere) continue;
        e.currentTarget = this;
        (*h)(e);
    }
}

}  // namespace jt
