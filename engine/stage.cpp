#include "engine/stage.h"

#include <algorithm>

#include "engine/clip.h"
#include "engine/diagnostics.h"
#include "engine/timer.h"

namespace jt {
namespace {

// The deepest visible object whose own drawing holds the stage point, topmost first, or null.
const DisplayObject* hitLeaf(const DisplayObject& o, Point stagePoint, const Transform& parentToStage) {
    // Hidden and fully transparent objects are out of reach, like what they hide.
    if (!o.visible() || o.alpha() <= 0) return nullptr;
    Transform t = o.transform().then(parentToStage);
    Point local = t.invert(stagePoint);
    if (o.mask() && !o.mask()->contains(local)) return nullptr;
    for (size_t i = o.childCount(); i-- > 0;)
        if (const DisplayObject* h = hitLeaf(*o.childAt(i), stagePoint, t)) return h;
    if (auto b = o.contentBounds(); b && b->contains(local)) return &o;
    return nullptr;
}

void collectClips(DisplayObject* o, std::vector<std::pair<Clip*, std::weak_ptr<const bool>>>& out) {
    if (auto* c = dynamic_cast<Clip*>(o)) out.emplace_back(c, c->aliveToken());
    for (size_t i = 0; i < o->childCount(); ++i) collectClips(o->childAt(i), out);
}

}  // namespace

Stage::Stage(StageServices services) : services_(std::move(services)) {
    setName("stage");
    setMisuseSink([this](const std::string& line) { trace(line); });
}

Stage::~Stage() {
    setMisuseSink({});
    while (childCount() > 0) detachChild(childAt(childCount() - 1));
    collectGarbage();
}

void Stage::trace(const std::string& line) const {
    if (services_.trace) services_.trace(line);
}

std::unique_ptr<Clip> Stage::make(const std::string& className) {
    std::unique_ptr<Clip> c = services_.make ? services_.make(className) : nullptr;
    if (!c) reportMisuse("make: no class '" + className + "' in the library");
    return c;
}

double Stage::random() const { return services_.random ? services_.random() : 0.0; }

DisplayObject* Stage::hitTest(Point p) {
    const DisplayObject* leaf = nullptr;
    for (size_t i = childCount(); i-- > 0 && !leaf;) leaf = hitLeaf(*childAt(i), p, Transform{});
    if (!leaf) return nullptr;
    // The nearest pointer target at or above the leaf; an ancestor that keeps its children out of
    // reach takes their hits itself.
    DisplayObject* target = nullptr;
    for (auto* o = const_cast<DisplayObject*>(leaf); o && o != this; o = o->parent()) {
        if (o != leaf && !o->pointerChildren()) target = nullptr;
        if (!target && o->pointerTarget()) target = o;
    }
    return target;
}

void Stage::dispatch(DisplayObject* target, Event& e) {
    e.target = target;
    std::vector<std::pair<DisplayObject*, std::weak_ptr<const bool>>> chain;
    for (DisplayObject* o = target; o; o = o->parent()) chain.emplace_back(o, o->aliveToken());
    for (auto& [o, alive] : chain) {
        auto a = alive.lock();
        if (a && *a) o->runListeners(e);
    }
}

void Stage::updateHover(DisplayObject* now) {
    auto alive = hoveredAlive_.lock();
    DisplayObject* before = (alive && *alive) ? hovered_ : nullptr;
    hovered_ = now;
    hoveredAlive_ = now ? now->aliveToken() : std::weak_ptr<const bool>{};
    if (before && before != now) {
        Event e{EventType::Leave};
        e.stagePoint = pointer_;
        dispatch(before, e);
    }
}

void Stage::updateDrag() {
    DisplayObject* d = dragged();
    if (!d || !d->parent()) return;
    Point inParent = d->parent()->stageToLocal(pointer_);
    double x = inParent.x + dragOffset_.x, y = inParent.y + dragOffset_.y;
    double x0 = std::min(dragBounds_.x, dragBounds_.right()), x1 = std::max(dragBounds_.x, dragBounds_.right());
    double y0 = std::min(dragBounds_.y, dragBounds_.bottom()), y1 = std::max(dragBounds_.y, dragBounds_.bottom());
    d->setX(std::clamp(x, x0, x1));
    d->setY(std::clamp(y, y0, y1));
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    updateDrag();
    DisplayObject* t = hitTest(p);
    updateHover(t);
    if (!t) return;
    Event e{EventType::Move};
    e.stagePoint = p;
    dispatch(t, e);
}

void Stage::pointerDown(Point p) {
    pointer_ = p;
    DisplayObject* t = hitTest(p);
    updateHover(t);
    if (!t) return;
    Event e{EventType::Press};
    e.stagePoint = p;
    dispatch(t, e);
}

void Stage::pointerUp(Point p) {
    pointer_ = p;
    DisplayObject* t = hitTest(p);
    updateHover(t);
    if (!t) return;
    Event e{EventType::Release};
    e.stagePoint = p;
    dispatch(t, e);
}

void Stage::dispatchTo(DisplayObject* target, EventType type) {
    if (!target || target->destroyed()) {
        reportMisuse("dispatchTo: the target is null or removed");
        return;
    }
    Event e{type};
    e.stagePoint = pointer_;
    dispatch(target, e);
}

bool Stage::keyDown(Key key) {
    Event e{EventType::KeyDown};
    e.key = key;
    e.target = this;
    runListeners(e);
    return e.defaultPrevented;
}

void Stage::startDrag(DisplayObject* object, Rect bounds) {
    if (!object || !object->parent() || object->stage() != this) {
        reportMisuse("startDrag: the object must be attached to this stage");
        return;
    }
    dragged_ = object;
    draggedAlive_ = object->aliveToken();
    dragBounds_ = bounds;
    Point inParent = object->parent()->stageToLocal(pointer_);
    dragOffset_ = {object->x() - inParent.x, object->y() - inParent.y};
}

void Stage::stopDrag() {
    dragged_ = nullptr;
    draggedAlive_.reset();
}

DisplayObject* Stage::dragged() const {
    auto a = draggedAlive_.lock();
    return (a && *a) ? dragged_ : nullptr;
}

void Stage::advanceClips() {
    for (size_t i = 0; i < childCount(); ++i)
        if (auto* c = dynamic_cast<Clip*>(childAt(i)); c && !c->entered()) c->runFirstEntry();
    std::vector<std::pair<Clip*, std::weak_ptr<const bool>>> clips;
    clips.reserve(256);
    collectClips(this, clips);
    for (auto& [c, alive] : clips) {
        auto a = alive.lock();
        if (!a || !*a || !c->entered() || c->enteredTurn() == turn_) continue;
        if (c->stage() != this) continue;
        c->advance();
    }
}

void Stage::turn(double elapsedMs, bool advanceFrames) {
    ++turn_;
    if (services_.files) services_.files->poll();
    if (services_.audio) services_.audio->update();
    if (advanceFrames) advanceClips();
    std::vector<Stepped*> snapshot = stepped_;
    for (Stepped* s : snapshot)
        if (std::find(stepped_.begin(), stepped_.end(), s) != stepped_.end()) s->step(elapsedMs);
    collectGarbage();
}

// [SECTION] timers and tweens

Stepped::~Stepped() { setActive(false); }

void Stepped::setActive(bool active) {
    if (active) {
        if (stage_) return;
        stage_ = owner_->stage();
        if (!stage_) {
            reportMisuse("timer or tween started while its owner '" + owner_->name() + "' is not on a stage");
            return;
        }
        stage_->stepped_.push_back(this);
    } else if (stage_) {
        std::erase(stage_->stepped_, this);
        stage_ = nullptr;
    }
}

bool Stepped::ownerGone() const { return owner_->destroyed(); }

void Timer::start() {
    running_ = true;
    setActive(true);
}

void Timer::stop() {
    running_ = false;
    gathered_ = 0;
    setActive(false);
}

void Timer::step(double elapsedMs) {
    if (!running_ || ownerGone() || delay_ <= 0) return;
    gathered_ += elapsedMs;
    while (running_ && gathered_ >= delay_ && !ownerGone()) {
        gathered_ -= delay_;
        onTick_();
    }
}

Tween::Tween(DisplayObject& target, Property property, double from, double to, double durationMs)
    : Stepped(target), property_(property), from_(from), to_(to), duration_(durationMs) {}

void Tween::apply(double v) {
    switch (property_) {
        case Property::X: owner_->setX(v); break;
        case Property::Y: owner_->setY(v); break;
        case Property::Alpha: owner_->setAlpha(v); break;
    }
}

void Tween::start() {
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
    if (!running_ || ownerGone()) return;
    elapsed_ += elapsedMs;
    double t = duration_ <= 0 ? 1 : std::min(1.0, elapsed_ / duration_);
    apply(from_ + (to_ - from_) * t);
    if (t >= 1) {
        stop();
        if (onFinish_) onFinish_();
    }
}

// [SECTION] file reads

FileLoad::FileLoad(DisplayObject& owner) : owner_(&owner), alive_(std::make_shared<bool>(true)) {}

FileLoad::~FileLoad() { *alive_ = false; }

void FileLoad::load(const std::string& path, std::function<void(const std::string&)> onComplete,
                    std::function<void()> onError) {
    Stage* s = owner_->stage();
    if (!s) {
        reportMisuse("FileLoad: '" + owner_->name() + "' must be on a stage to read '" + path + "'");
        return;
    }
    std::weak_ptr<bool> self = alive_;
    std::weak_ptr<const bool> owner = owner_->aliveToken();
    s->files().read(path, [self, owner, onComplete = std::move(onComplete), onError = std::move(onError)](
                              bool ok, std::string data) {
        auto a = self.lock();
        auto o = owner.lock();
        if (!a || !*a || !o || !*o) return;
        if (ok)
            onComplete(data);
        else if (onError)
            onError();
    });
}

}  // namespace jt
