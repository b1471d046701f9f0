#pragma once
// The root of the display tree: input dispatch, drag, the loop turn and the platform services.
//
// Pointer dispatch, in this order, for every pointer event at a stage point:
//   1. an active drag follows the pointer (moves only);
//   2. the topmost visible pointer target under the point is found; if it is not the object last under
//      the pointer, that object gets a leave, which bubbles;
//   3. the event goes to the target, then bubbles to every ancestor up to the stage, target first.
// A release goes to whatever is under the pointer, wherever the press began.
//
// One loop turn: (1) finished file reads and decoded sounds are delivered; (2) every playing clip
// advances one frame (a clip that entered a frame during this turn does not); (3) timers and tweens are
// stepped by the elapsed time; (4) the objects removed from this stage are freed. Rendering follows
// the turn. Misuse reported during any of these goes to this stage's trace log.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/display_object.h"
#include "engine/files.h"
#include "engine/sound.h"
#include "engine/stepped.h"

namespace jt {

class Clip;

inline constexpr double kStageWidth = 1080;
inline constexpr double kStageHeight = 1920;
inline constexpr double kFrameMs = 1000.0 / 30.0;

struct StageServices {
    AudioDevice* audio = nullptr;
    FileReader* files = nullptr;
    std::function<void(const std::string&)> trace;  ///< diagnostic log, never shown to the pupil
    std::function<double()> random;                 ///< uniform in [0, 1)
    /// Makes a new clip of a class by name (the artwork library), or null for an unknown class.
    std::function<std::unique_ptr<Clip>(const std::string&)> make;
};

class Stage : public DisplayObject {
public:
    explicit Stage(StageServices services);
    ~Stage() override;

    // [SECTION] services

    AudioDevice& audio() { return *services_.audio; }
    FileReader& files() { return *services_.files; }
    /// Writes one diagnostic line.
    void trace(const std::string& line) const;
    /// Where misuse about this stage's objects is reported: its trace log.
    const Diagnostics& diagnostics() const { return diagnostics_; }
    /// A uniform random number in [0, 1).
    double random() const;
    /// Asks the application to end; the host stops its loop after the current event.
    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }
    /// Sets how make() finds classes (the artwork library).
    void setMaker(std::function<std::unique_ptr<Clip>(const std::string&)> make) { services_.make = std::move(make); }
    /// A new clip of a class, built and bound but not yet added; null (and a trace line) when unknown.
    std::unique_ptr<Clip> make(const std::string& className);

    // [SECTION] input

    void pointerMove(Point p);
    void pointerDown(Point p);
    void pointerUp(Point p);
    Point pointer() const { return pointer_; }
    /// A turn of the mouse wheel by steps notches (positive away from the pupil): a Wheel event to the
    /// target under the pointer, bubbling as pointer events do.
    void wheel(double steps);
    /// Sends a pointer event straight to an object, bubbling as usual, without hit testing.
    void dispatchTo(DisplayObject* target, EventType type);
    /// Delivers a key press to the stage's key-down listeners; returns whether they prevented the
    /// system's own handling.
    bool keyDown(Key key);
    /// The topmost visible pointer target under a stage point, or null.
    DisplayObject* hitTest(Point p);

    /// Starts dragging an object: it keeps the offset it had to the pointer and stays within bounds
    /// (parent coordinates; a width of 0 fixes x, a negative height extends upwards from y).
    void startDrag(DisplayObject* object, Rect bounds);
    void stopDrag();
    DisplayObject* dragged() const;

    // [SECTION] time

    /// Runs one loop turn; advanceFrames false steps only reads, timers and tweens.
    void turn(double elapsedMs, bool advanceFrames = true);
    /// The number of the turn running now, or of the last one between turns.
    uint64_t turnCount() const { return turn_; }
    /// Milliseconds after the last turn at which a turn would next move anything by itself: 0 while a
    /// clip plays on more than one frame or is not entered yet, or a tween runs; the time to the next
    /// due timer tick or read-along change; kNeverDue when nothing would (what only follows others
    /// does not count). A host may leave the stage unturned until then, or until something comes from
    /// outside (input, a finished read or sound).
    double msUntilMoving() const;
    /// Whether the next turn would move anything by itself.
    bool moving() const { return msUntilMoving() <= 0; }
    /// Counts the jumps clips said were coming (Clip::expect): a host prepares their art when it grows.
    uint64_t expectations() const { return expectations_; }
    void noteExpectation() { ++expectations_; }

    std::optional<Rect> contentBounds() const override { return Rect{0, 0, kStageWidth, kStageHeight}; }
    Stage* asStage() override { return this; }

private:
    friend class Stepped;
    void dispatch(DisplayObject* target, Event& e);
    void updateHover(DisplayObject* now);
    void updateDrag();
    void advanceClips();
    void refreshClips() const;

    StageServices services_;
    Diagnostics diagnostics_;
    uint64_t turn_ = 0;
    uint64_t expectations_ = 0;
    bool exitRequested_ = false;
    Point pointer_{};
    WeakRef<DisplayObject> hovered_;
    WeakRef<DisplayObject> dragged_;
    Rect dragBounds_{};
    Point dragOffset_{};
    std::vector<Stepped*> stepped_;
    static constexpr uint64_t kNoClips = UINT64_MAX;
    mutable std::vector<WeakRef<Clip>> clips_;   // every clip of the tree, in tree order, as of:
    mutable uint64_t clipsRevision_ = kNoClips;  // the clip tree revision it was collected at
};

}  // namespace jt
