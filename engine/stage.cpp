/*
 * Turns pointer, wheel and key input into events on display objects, and moves the tree through
 * time one turn at a time. Pointer input stores the position, finds the object under it, settles
 * the hover and then sends the event up the parents; wheel, drag and dispatchTo reuse the stored
 * position. Listeners and clips can change the tree midway, so the walks keep weak references or
 * recheck a snapshot, and a turn frees removed objects only as its last step.
 */
#include "engine/stage.h"

#include <algorithm>

#include "engine/clip.h"
#include "engine/diagnostics.h"
#include "engine/stepped.h"

namespace jt {
namespace {

// The deepest visible object whose own drawing holds the stage point, topmost first, or null.
const DisplayObject* hitLeaf(const DisplayObject& o, Point stagePoint, const Transform& parentToStage) {
    // Hidden and fully transparent objects are out of reach, like what they hide.
    if (!o.visible() || o.alpha() <= 0) return nullptr;
    // Maps this object's space to the stage; its inverse brings the point to where the mask and
    // bounds are measured.
    Transform t = o.transform().then(parentToStage);
    Point local = t.invert(stagePoint);
    // A miss on the mask rules out the children too, since they are tried only after it.
    if (o.mask() && !o.mask()->contains(local)) return nullptr;
    // Later children lie on top, so the walk runs backwards, and the object's own content comes
    // last.
    for (size_t i = o.childCount(); i-- > 0;)
        if (const DisplayObject* h = hitLeaf(*o.childAt(i), stagePoint, t)) return h;
    if (auto b = o.contentBounds(); b && b->contains(local)) return &o;
    return nullptr;
}

// Lists a clip before the clips inside it, so a parent advances ahead of its children.
void collectClips(DisplayObject* o, std::vector<WeakRef<Clip>>& out) {
    if (o->kind() == DisplayObject::Kind::Clip) out.emplace_back(static_cast<Clip*>(o));
    for (size_t i = 0; i < o->childCount(); ++i) collectClips(o->childAt(i), out);
}

}  // namespace

Stage::Stage(StageServices services)
    : services_(std::move(services)), diagnostics_([this](const std::string& line) { trace(line); }) {
    setName("stage");
}

// The tree is emptied here because the base destructor runs only after services_ and diagnostics_
// are gone.
Stage::~Stage() {
    // Timers and tweens may outlive the stage (held outside the tree): they stop being stepped.
    for (Stepped* s : stepped_) s->stage_ = nullptr;
    stepped_.clear();
    MisuseScope scope(&diagnostics_);
    while (childCount() > 0) detachChild(childAt(childCount() - 1));
    freeRemoved();
}

void Stage::trace(const std::string& line) const {
    if (services_.trace) services_.trace(line);
}

std::unique_ptr<Clip> Stage::make(const std::string& className) {
    MisuseScope scope(&diagnostics_);  // the new clip is bound before it is attached
    std::unique_ptr<Clip> c = services_.make ? services_.make(className) : nullptr;
    if (!c) reportMisuse(this, "make: no class '" + className + "' in the library");
    return c;
}

double Stage::random() const { return services_.random ? services_.random() : 0.0; }

DisplayObject* Stage::hitTest(Point p) {
    const DisplayObject* leaf = nullptr;
    // The first leaf found settles the search: if neither it nor an ancestor below the stage is a
    // pointer target, the result is null, even with a target lying beneath it.
    for (size_t i = childCount(); i-- > 0 && !leaf;) leaf = hitLeaf(*childAt(i), p, Transform{});
    if (!leaf) return nullptr;
    // The nearest pointer target at or above the leaf.
    for (auto* o = const_cast<DisplayObject*>(leaf); o && o != this; o = o->parent())
        if (o->pointerTarget()) return o;
    return nullptr;
}

void Stage::dispatch(DisplayObject* target, Event& e) {
    MisuseScope scope(&diagnostics_);
    e.target = target;
    // The path is fixed before the first listener runs, so reparenting midway does not change who
    // hears the event; an object gone by its turn is skipped.
    std::vector<WeakRef<DisplayObject>> chain;
    for (DisplayObject* o = target; o; o = o->parent()) chain.emplace_back(o);
    for (const WeakRef<DisplayObject>& o : chain)
        if (DisplayObject* live = o.get()) live->runListeners(e);
}

void Stage::updateHover(DisplayObject* now) {
    DisplayObject* before = hovered_.get();
    // Replaced before the Leave goes out, so a listener that feeds in more pointer input is
    // compared with the new object.
    hovered_ = now;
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
    // std::clamp needs its low end first, and a negative size swaps the edges: y 100 with height
    // -40 gives 60 to 100.
    double x0 = std::min(dragBounds_.x, dragBounds_.right()), x1 = std::max(dragBounds_.x, dragBounds_.right());
    double y0 = std::min(dragBounds_.y, dragBounds_.bottom()), y1 = std::max(dragBounds_.y, dragBounds_.bottom());
    d->setX(std::clamp(x, x0, x1));
    d->setY(std::clamp(y, y0, y1));
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    // The drag comes first, so the hit test sees the dragged object in its new place.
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

void Stage::wheel(double steps) {
    DisplayObject* t = hitTest(pointer_);
    if (!t) return;
    Event e{EventType::Wheel};
    e.stagePoint = pointer_;
    e.wheelSteps = steps;
    dispatch(t, e);
}

void Stage::dispatchTo(DisplayObject* target, EventType type) {
    if (!target || target->destroyed()) {
        reportMisuse(this, "dispatchTo: the target is null or removed");
        return;
    }
    Event e{type};
    e.stagePoint = pointer_;
    dispatch(target, e);
}

bool Stage::keyDown(Key key) {
    MisuseScope scope(&diagnostics_);
    Event e{EventType::KeyDown};
    e.key = key;
    e.target = this;
    // Only the stage's own listeners run; a key press does not travel through the tree.
    runListeners(e);
    return e.defaultPrevented;
}

void Stage::startDrag(DisplayObject* object, Rect bounds) {
    if (!object || !object->parent() || object->stage() != this) {
        reportMisuse(this, "startDrag: the object must be attached to this stage");
        return;
    }
    dragged_ = object;
    dragBounds_ = bounds;
    Point inParent = object->parent()->stageToLocal(pointer_);
    // An object at x 300 grabbed at 280 keeps offset 20, so a pointer at 350 puts it at 370,
    // bounds permitting. Nothing moves until the next pointerMove.
    dragOffset_ = {object->x() - inParent.x, object->y() - inParent.y};
}

void Stage::stopDrag() { dragged_.reset(); }

DisplayObject* Stage::dragged() const { return dragged_.get(); }

void Stage::advanceClips() {
    for (size_t i = 0; i < childCount(); ++i)
        if (DisplayObject* o = childAt(i); o->kind() == Kind::Clip && !static_cast<Clip*>(o)->entered())
            static_cast<Clip*>(o)->runFirstEntry();
    // Taken while the clips advance: a turn inside a turn collects its own.
    refreshClips();
    std::vector<WeakRef<Clip>> clips = std::move(clips_);
    uint64_t revision = clipsRevision_;
    clips_.clear();
    clipsRevision_ = kNoClips;
    for (const WeakRef<Clip>& ref : clips) {
        Clip* c = ref.get();
        // Clips advanced earlier in this loop may have removed this one or made it enter a frame,
        // so its state is read only now.
        if (!c || !c->entered() || c->enteredTurn() == turn_) continue;
        if (c->stage() != this) continue;
        c->advance();
    }
    clips_ = std::move(clips);
    // The old revision goes back with the old list: if a clip came or went meanwhile, the numbers
    // differ and the next refreshClips walks again.
    clipsRevision_ = revision;
}

// The clips on this stage in tree order, walked again only when some tree gained or lost a clip (a
// looping character changing its picture does not): the list the last walk made, with every clip
// removed since reading null.
void Stage::refreshClips() const {
    uint64_t now = clipTreeRevision();
    if (clipsRevision_ == now) return;
    clips_.clear();
    collectClips(const_cast<Stage*>(this), clips_);
    clipsRevision_ = now;
}

double Stage::msUntilMoving() const {
    double due = kNeverDue;
    // The soonest one wins: timers due in 120 and 40 ms give 40, unless a clip below brings it to
    // 0.
    for (const Stepped* s : stepped_) due = std::min(due, s->dueInMs());
    if (due <= 0) return due;
    refreshClips();
    for (const WeakRef<Clip>& ref : clips_)
        if (const Clip* c = ref.get(); c && (!c->entered() || (c->isPlaying() && c->totalFrames() > 1))) return 0;
    return due;
}

void Stage::turn(double elapsedMs, bool advanceFrames) {
    MisuseScope scope(&diagnostics_);
    ++turn_;
    if (services_.files) services_.files->poll();
    if (services_.audio) services_.audio->update();
    if (advanceFrames) advanceClips();
    // A step may add or remove others: added ones wait for the next turn, and removed ones are
    // looked up and skipped before their pointer is used.
    std::vector<Stepped*> snapshot = stepped_;
    for (Stepped* s : snapshot)
        if (std::find(stepped_.begin(), stepped_.end(), s) != stepped_.end()) s->step(elapsedMs);
    freeRemoved();
}

}  // namespace jt
