#pragma once
// Clips: display objects with a timeline that plays at the stage's frame rate.
//
// Frame entry, in this order (one entry each time the playhead arrives on a frame, by playing or by a
// jump, a jump to the current frame included):
//   1. children whose span no longer holds the frame are removed; those whose span starts are created
//      (built at their own frame 1 and bound to their named children), in layer order;
//      keyframed children still held take the placement of the new frame;
//   2. the library stop of the frame, then the clip's own frame script;
//   3. each child created in step 1 that is still attached runs its first-frame entry
//      (steps 2 and 3 of its own frame 1), lower layers first.
// A script may move any playhead; that move makes its own entry at once (nested) and the outer entry
// then goes on only with what is still attached.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_object.h"
#include "engine/timeline.h"

namespace jt {

class Diagnostics;

class Clip : public DisplayObject {
public:
    Clip();
    ~Clip() override;

    /// Gives the clip its timeline and creates the children of frame 1 (no scripts run yet).
    void build(std::shared_ptr<const Timeline> timeline);
    /// Called once after build(), when the children of frame 1 exist: classes find their named children.
    virtual void bind() {}

    // [SECTION] playhead

    int currentFrame() const { return frame_; }
    int totalFrames() const { return timeline_->frames; }
    /// The label of the current frame or of the nearest labelled frame before it; "" when none.
    std::string currentLabel() const { return timeline_->labelAt(frame_); }
    bool isPlaying() const { return playing_; }
    const Timeline& timeline() const { return *timeline_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    /// Goes to a frame or label, enters it, and plays on from there.
    void playFrom(int frame);
    void playFrom(const std::string& label);
    /// Goes to a frame or label, enters it, and stops there.
    void stopAt(int frame);
    void stopAt(const std::string& label);

    /// Says where the playhead is to jump next (a screen playing its way out knows where it leads): the
    /// art placed on that label's frame is prepared ahead before any other. The next jump forgets it.
    void expect(const std::string& label);
    /// The frame expect() named, or 0.
    int expectedFrame() const { return expected_; }

    /// Sets the script that runs on entering a frame (one per frame; a new one replaces the old).
    void setFrameScript(int frame, std::function<void()> script);
    void setFrameScript(const std::string& label, std::function<void()> script);

    // [SECTION] for the engine

    bool entered() const { return entered_; }
    /// Steps 2 and 3 of frame 1, once.
    void runFirstEntry();
    /// Advances one frame if playing (wrapping past the last frame); a one-frame clip stays.
    void advance();
    /// The loop turn in which this clip last entered a frame.
    uint64_t enteredTurn() const { return enteredTurn_; }

protected:
    void onAddedByCode() override {
        if (!entered_) runFirstEntry();
    }
    /// Finds a named child that the class needs; reports misuse when it is missing.
    template <class T>
    T* need(const std::string& name) {
        T* c = child<T>(name);
        if (!c) missing(name);
        return c;
    }

private:
    bool goTo(int frame, bool play, const std::string& what);
    void enterFrame(int frame);
    void runScripts(int frame, const std::vector<WeakRef<Clip>>& created);
    std::vector<Clip*> syncChildren(int frame);
    void missing(const std::string& name) const;
    const Diagnostics* diagnosticsOfStage() const;
    void markEntered();

    std::shared_ptr<const Timeline> timeline_;
    int frame_ = 1;
    int expected_ = 0;
    bool playing_ = true;
    bool entered_ = false;
    uint64_t enteredTurn_ = 0;
    std::map<int, std::function<void()>> scripts_;
    std::vector<WeakRef<Clip>> pendingFirst_;  // children created by build(), entered by runFirstEntry()
};

}  // namespace jt
