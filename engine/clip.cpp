/*
 * Moves the playhead and keeps the clip's children matched to it. advance() and the jumps go
 * through enterFrame(), which syncs the children and then runs scripts; build() only syncs frame 1
 * and leaves its new clips in pendingFirst_ for runFirstEntry(). Since a script may remove or move
 * clips, new children are held as weak references while scripts run.
 */
#include "engine/clip.h"

#include "engine/diagnostics.h"
#include "engine/stage.h"

namespace jt {

// Starts on an empty timeline, so the playhead methods have one to read before build() supplies
// the real one.
Clip::Clip() : DisplayObject(Kind::Clip), timeline_(std::make_shared<Timeline>()) { setPointerTarget(true); }

Clip::~Clip() = default;

void Clip::build(std::shared_ptr<const Timeline> timeline) {
    timeline_ = std::move(timeline);
    frame_ = 1;
    std::vector<Clip*> created = syncChildren(1);
    pendingFirst_.assign(created.begin(), created.end());
}

void Clip::playFrom(int frame) { goTo(frame, true, "playFrom(" + std::to_string(frame) + ")"); }
void Clip::stopAt(int frame) { goTo(frame, false, "stopAt(" + std::to_string(frame) + ")"); }

void Clip::playFrom(const std::string& label) {
    int f = timeline_->frameOf(label);
    if (!f) {
        reportMisuse(this, "playFrom: '" + className() + "' (" + name() + ") has no label '" + label + "'");
        return;
    }
    goTo(f, true, "playFrom");
}

void Clip::stopAt(const std::string& label) {
    int f = timeline_->frameOf(label);
    if (!f) {
        reportMisuse(this, "stopAt: '" + className() + "' (" + name() + ") has no label '" + label + "'");
        return;
    }
    goTo(f, false, "stopAt");
}

bool Clip::goTo(int frame, bool play, const std::string& what) {
    if (frame < 1 || frame > timeline_->frames) {
        reportMisuse(this, what + ": frame " + std::to_string(frame) + " is outside '" + className() + "' (" + name() +
                               "), frames 1.." + std::to_string(timeline_->frames));
        return false;
    }
    if (destroyed()) return false;
    // An attached clip jumped before its first entry runs frame 1 now; enterFrame() sets entered_,
    // after which runFirstEntry() would return at once and frame 1's script be lost.
    if (!entered_ && stage()) runFirstEntry();
    // Frame 1's script may just have removed this clip.
    if (destroyed()) return false;
    // Set before the entry so that a library stop or script on the target frame has the last word:
    // playFrom(5) with a stop on 5 ends up stopped.
    playing_ = play;
    // Cleared before the entry, so an expect() made by the new frame's script survives.
    expected_ = 0;
    enterFrame(frame);
    return true;
}

void Clip::expect(const std::string& label) {
    int f = timeline_->frameOf(label);
    if (!f) {
        reportMisuse(this, "expect: no label '" + label + "' in '" + className() + "'");
        return;
    }
    expected_ = f;
    if (Stage* s = stage()) s->noteExpectation();
}

void Clip::setFrameScript(int frame, std::function<void()> script) {
    if (frame < 1 || frame > timeline_->frames) {
        reportMisuse(this, "setFrameScript: frame " + std::to_string(frame) + " is outside '" + className() +
                               "', frames 1.." + std::to_string(timeline_->frames));
        return;
    }
    scripts_[frame] = std::move(script);
}

void Clip::setFrameScript(const std::string& label, std::function<void()> script) {
    int f = timeline_->frameOf(label);
    if (!f) {
        reportMisuse(this, "setFrameScript: '" + className() + "' has no label '" + label + "'");
        return;
    }
    setFrameScript(f, std::move(script));
}

const Diagnostics* Clip::diagnosticsOfStage() const {
    const Stage* s = stage();
    return s ? &s->diagnostics() : nullptr;
}

void Clip::markEntered() {
    if (Stage* s = stage()) enteredTurn_ = s->turnCount();
}

void Clip::runFirstEntry() {
    if (entered_) return;
    MisuseScope scope(diagnosticsOfStage());
    // Set before any script runs: a jump made by frame 1's own script then finds the clip entered
    // and does not start this again.
    entered_ = true;
    markEntered();
    std::vector<WeakRef<Clip>> created = std::move(pendingFirst_);
    pendingFirst_.clear();
    runScripts(1, created);
}

void Clip::advance() {
    // A clip of three frames goes 1, 2, 3, 1; a clip of one frame is not entered again, so its
    // script does not repeat every turn.
    if (!playing_ || timeline_->frames <= 1) return;
    enterFrame(frame_ >= timeline_->frames ? 1 : frame_ + 1);
}

void Clip::enterFrame(int frame) {
    // Children made by this entry are bound before they are attached: their reports go to this stage.
    MisuseScope scope(diagnosticsOfStage());
    frame_ = frame;
    entered_ = true;
    markEntered();
    std::vector<Clip*> created = syncChildren(frame);
    runScripts(frame, std::vector<WeakRef<Clip>>(created.begin(), created.end()));
}

void Clip::runScripts(int frame, const std::vector<WeakRef<Clip>>& created) {
    WeakRef<Clip> self(this);
    // The library stop comes before the script, so a script that calls play() overrides it.
    if (timeline_->stops.count(frame)) playing_ = false;
    if (auto it = scripts_.find(frame); it != scripts_.end()) {
        auto script = it->second;  // the script may replace itself
        script();
    }
    for (const WeakRef<Clip>& child : created) {
        // The script, or an earlier child's first entry, may have removed this clip; its remaining
        // new children are then not entered.
        if (!self) return;
        if (Clip* c = child.get()) c->runFirstEntry();
    }
}

// Matches children to placements by the placement's address, so a child held from one frame to the
// next stays the same object with its state. Children without a placement were not made here and
// are left alone.
std::vector<Clip*> Clip::syncChildren(int frame) {
    // Removal first, over a copy: detaching changes the child list. Most entries remove one picture
    // or none, which needs no list.
    DisplayObject* firstLeaving = nullptr;
    std::vector<DisplayObject*> leaving;
    for (size_t i = 0; i < childCount(); ++i) {
        DisplayObject* c = childAt(i);
        if (!c->placement() || c->placement()->holds(frame)) continue;
        if (!firstLeaving) firstLeaving = c;
        else leaving.push_back(c);
    }
    if (firstLeaving) detachChild(firstLeaving);
    for (DisplayObject* c : leaving) detachChild(c);

    std::vector<Clip*> created;
    if (timeline_->layers.size() > size_t(kMaxLayers)) {
        reportMisuse(this, "'" + className() + "' has " + std::to_string(timeline_->layers.size()) +
                               " layers; at most " + std::to_string(kMaxLayers) + " are shown");
    }
    int layerIndex = 0;
    for (const Layer& layer : timeline_->layers) {
        if (layerIndex >= kMaxLayers) break;
        int placementIndex = 0;
        for (const Placement& p : layer.placements) {
            if (placementIndex >= kMaxPlacementsPerLayer) {
                reportMisuse(this, "'" + className() + "' has more than " + std::to_string(kMaxPlacementsPerLayer) +
                                       " placements on layer " + std::to_string(layerIndex + 1));
                break;
            }
            // Counts placements that do not hold the frame too, so a placement has the same order
            // on every frame. The limit keeps layers apart: the third layer's second placement
            // gets 2 * kMaxPlacementsPerLayer + 1, above all orders of the second layer.
            int order = layerIndex * kMaxPlacementsPerLayer + placementIndex++;
            if (!p.holds(frame)) continue;
            DisplayObject* existing = nullptr;
            for (size_t i = 0; i < childCount() && !existing; ++i)
                if (childAt(i)->placement() == &p) existing = childAt(i);
            if (existing) {
                // Once code has set a position, scale or alpha on the child, the timeline no
                // longer moves it.
                if (existing->timelineControlled() && p.keys.size() > 1) {
                    Keyframe k = p.at(frame);
                    existing->applyTimelinePlacement(k.x, k.y, k.scaleX, k.scaleY, k.alpha);
                }
                continue;
            }
            std::unique_ptr<DisplayObject> obj = p.create();
            if (!obj) continue;
            obj->setName(p.name);
            Keyframe k = p.at(frame);
            obj->applyTimelinePlacement(k.x, k.y, k.scaleX, k.scaleY, k.alpha);
            obj->setPlacement(&p, order);
            DisplayObject* raw = obj.get();
            // Not addChild(), which would run a new clip's first entry at once, before the later
            // layers exist and before this frame's own script.
            insertChild(std::move(obj), order);
            if (raw->kind() == Kind::Clip) created.push_back(static_cast<Clip*>(raw));
        }
        ++layerIndex;
    }
    return created;
}

void Clip::missing(const std::string& name) const {
    reportMisuse(this, "'" + className() + "' needs a child named '" + name + "'; add it to the symbol in the library");
}

}  // namespace jt
