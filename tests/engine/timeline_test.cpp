/*
 * Checks how a clip's playhead moves and what a frame change does to its children and scripts.
 * Timelines are built in code and clips are put on the stage, then moved either directly with
 * stopAt() and playFrom() or by letting the host run turns. Recording clips write their first
 * frame and their removal to the fixture's log, which makes the order of side effects comparable.
 * The remaining tests compare frame numbers, child pointers, positions or the error trace.
 */
#include "tests/engine/fixture.h"

namespace jt::test {
namespace {

class TimelineTest : public EngineTest {};

// A clip that records its own entries, for order tests.
class Recorder : public Clip {
public:
    // The log is held by reference and must outlive the clip. The fixture declares its log before
    // the host, so it is destroyed after the stage and its clips.
    Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    // The ":first" entry is written when frame 1's script runs, not when the clip is created, so a
    // clip removed in between leaves a ":removed" entry alone.
    void bind() override {
        setFrameScript(1, [this] { log_.push_back(tag_ + ":first"); });
    }
    void onDestroyed() override { log_.push_back(tag_ + ":removed"); }
    std::vector<std::string>& log_;
    std::string tag_;
};

// Returns a factory for a placement: each call makes a fresh clip. The tag is copied into it, but
// the log is captured by reference.
std::function<std::unique_ptr<DisplayObject>()> recorder(std::vector<std::string>& log, std::string tag) {
    return [&log, tag] {
        auto r = std::make_unique<Recorder>(log, tag);
        r->build(TimelineBuilder(1).place(0, "", 1, 1, [] { return std::make_unique<Image>("x.svg", 10, 10); }).done());
        // bind() is called by hand here, to install the script that records the first frame.
        r->bind();
        return r;
    };
}

TEST_F(TimelineTest, CurrentLabelIsTheNearestLabelAtOrBefore) {
    auto c = std::make_unique<Clip>();
    c->build(TimelineBuilder(10).label("a", 3).label("b", 7).done());
    Clip* clip = add(std::move(c));
    struct Case {
        int frame;
        const char* label;
    };
    // Frames before the first label give an empty string, and the last label holds to the end of
    // the timeline.
    for (Case k : {Case{1, ""}, Case{2, ""}, Case{3, "a"}, Case{6, "a"}, Case{7, "b"}, Case{10, "b"}}) {
        clip->stopAt(k.frame);
        EXPECT_EQ(clip->currentLabel(), k.label) << "frame " << k.frame;
    }
}

TEST_F(TimelineTest, JumpInsideASpanKeepsTheChildAndJumpFromOutsideMakesANewOne) {
    auto c = std::make_unique<Clip>();
    // The child exists on frames 3 to 6, both included.
    c->build(TimelineBuilder(10).place(0, "kid", 3, 6, [] { return boxClip(10, 10); }).done());
    Clip* clip = add(std::move(c));
    clip->stopAt(3);
    DisplayObject* first = clip->childByName("kid");
    ASSERT_NE(first, nullptr);
    first->setX(42);  // state that a new instance would not have
    clip->stopAt(5);
    EXPECT_EQ(clip->childByName("kid"), first);
    clip->stopAt(3);  // the span's first frame: still the same instance
    EXPECT_EQ(clip->childByName("kid"), first);
    // Passing over the span's keyframe again does not reset a position that code has set.
    EXPECT_EQ(first->x(), 42);
    clip->stopAt(8);
    EXPECT_EQ(clip->childByName("kid"), nullptr);
    // The removed child may still be inspected because no turn has run since; objects are freed at
    // the end of a turn.
    EXPECT_TRUE(first->destroyed());
    // Frame 4 is in the middle of the span, so a child must be created even when the jump skips
    // the frame where its span starts.
    clip->stopAt(4);
    DisplayObject* second = clip->childByName("kid");
    ASSERT_NE(second, nullptr);
    // A new instance starts from the placement's x of 0, not from the 42 set on the old one.
    EXPECT_EQ(second->x(), 0);
}

TEST_F(TimelineTest, FrameEntryRemovesThenCreatesThenRunsOwnScriptThenChildrenLowerLayersFirst) {
    auto c = std::make_unique<Clip>();
    // The upper layer is placed before the lower one on purpose: the expected order must come from
    // layer numbers, not from the order of these calls.
    c->build(TimelineBuilder(3)
                 .place(0, "old", 1, 1, recorder(log, "old"))
                 .place(1, "upper", 2, 3, recorder(log, "upper"))
                 .place(0, "lower", 2, 3, recorder(log, "lower"))
                 .done());
    Clip* clip = add(std::move(c));
    clip->setFrameScript(2, [&] { log.push_back("parent:2"); });
    // Drops the "old:first" entry that add() caused by running frame 1.
    log.clear();
    clip->stopAt(2);
    // By the time the parent's script runs, the old child is gone and the new ones exist, but
    // their own first frames come after it.
    EXPECT_EQ(log, (std::vector<std::string>{"old:removed", "parent:2", "lower:first", "upper:first"}));
    // Children are drawn in layer order whatever their creation order.
    EXPECT_EQ(clip->childAt(0)->name(), "lower");
    EXPECT_EQ(clip->childAt(1)->name(), "upper");
}

TEST_F(TimelineTest, NestedMoveGoesOnOnlyWithWhatIsStillAttached) {
    // Frame 1 creates a mover (layer 0), a leaver (span 1..1) and a stayer (span 1..2). The mover's
    // first frame sends the parent to frame 2: the leaver goes before its first frame runs; the stayer
    // runs its first frame once.
    auto parentTl = TimelineBuilder(2);
    std::vector<std::string>& L = log;
    // Captured by reference because it is still null when the factory is written. It has to be set
    // before the mover's script runs, which happens inside add().
    Clip* parent = nullptr;
    parentTl.place(0, "mover", 1, 2, [&L, &parent] {
        auto m = std::make_unique<Clip>();
        m->build(TimelineBuilder(1).place(0, "", 1, 1, [] { return std::make_unique<Image>("x.svg", 5, 5); }).done());
        Clip* raw = m.get();
        raw->setFrameScript(1, [&L, &parent] {
            L.push_back("mover:first");
            parent->stopAt(2);
        });
        return m;
    });
    parentTl.place(1, "leaver", 1, 1, recorder(log, "leaver"));
    parentTl.place(2, "stayer", 1, 2, recorder(log, "stayer"));
    auto c = std::make_unique<Clip>();
    parent = c.get();
    c->build(parentTl.done());
    c->setFrameScript(2, [&] { log.push_back("parent:2"); });
    add(std::move(c));
    // There is no "leaver:first", and "stayer:first" appears once although two frame entries of
    // the parent are under way, one nested in the other.
    EXPECT_EQ(log, (std::vector<std::string>{"mover:first", "leaver:removed", "parent:2", "stayer:first"}));
    EXPECT_EQ(parent->currentFrame(), 2);
}

TEST_F(TimelineTest, PlayingWrapsAndAClipEnteredInATurnDoesNotAdvanceInIt) {
    auto c = std::make_unique<Clip>();
    c->build(TimelineBuilder(3).done());
    Clip* clip = c.get();
    // Added directly rather than through add(), which would run the first frame at once and hide
    // the wait for the next turn.
    stage().addChild(std::move(c));
    host.frames(1);  // a clip added to the stage enters frame 1 at the next turn
    EXPECT_EQ(clip->currentFrame(), 1);
    host.frames(1);
    EXPECT_EQ(clip->currentFrame(), 2);
    host.frames(2);
    // From frame 2, the two turns go to frame 3 and then back to 1.
    EXPECT_EQ(clip->currentFrame(), 1);  // past the last frame: frame 1

    // A child created by its parent's frame entry during a turn starts on frame 1 and waits a turn.
    auto p = std::make_unique<Clip>();
    // The parent stops on frame 2 so that the child survives the second turn; a wrap to frame 1
    // would leave its span and remove it.
    p->build(TimelineBuilder(2)
                 .stopOn(2)
                 .place(0, "kid", 2, 2,
                        [] {
                            auto k = std::make_unique<Clip>();
                            k->build(TimelineBuilder(5).done());
                            return k;
                        })
                 .done());
    Clip* parent = add(std::move(p));
    host.frames(1);
    auto* kid = parent->child<Clip>("kid");
    ASSERT_NE(kid, nullptr);
    // The turn that moved the parent to frame 2 also created this child, but must not advance it
    // as well.
    EXPECT_EQ(kid->currentFrame(), 1);
    host.frames(1);
    EXPECT_EQ(kid->currentFrame(), 2);
}

// The turn keeps its list of clips between turns; however a clip comes into the tree or leaves it,
// every clip in the tree at a turn advances in it, once.
TEST_F(TimelineTest, EveryClipInTheTreeAdvancesOnceATurnHoweverItCameThere) {
    // With 100 frames no clip reaches its end in these few turns, so none wraps and "one more than
    // before" holds throughout.
    auto longClip = [] {
        auto c = std::make_unique<Clip>();
        c->build(TimelineBuilder(100).done());
        return c;
    };
    DisplayObject* box = stage().addChild(std::make_unique<DisplayObject>());  // a container, empty
    Clip* top = add(longClip());
    // A container holding a clip, made off the stage before the turns begin.
    auto held = std::make_unique<DisplayObject>();
    // Being entered already, this clip must advance in the first turn after its container joins
    // the stage, rather than just enter frame 1.
    static_cast<Clip*>(held->addChild(longClip()))->runFirstEntry();  // off the stage: entered by hand
    // Shared by the steps: the second sets it, the fifth removes what it points to, and the sixth
    // points it at a new clip.
    DisplayObject* holder = nullptr;
    host.frames(1);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The order matters, since later steps use the holder left by earlier ones. The second step
    // moves the container away, so it can run just once.
    const Step steps[] = {
        {"a clip added under an empty container", [&] { box->addChild(longClip()); }},
        {"a container holding a clip, added whole", [&] { holder = box->addChild(std::move(held)); }},
        {"a clip added under a clip", [&] { top->addChild(longClip()); }},
        {"a picture added", [&] { box->addChild(std::make_unique<Image>("x.svg", 10, 10)); }},
        {"the container with its clip removed", [&] { box->removeChild(holder); }},
        {"a clip added after the removal", [&] { holder = box->addChild(longClip()); }},
    };
    for (const Step& step : steps) {
        step.change();
        // Taken after the change and before the turn, so it lists the clips in the tree at that
        // moment. A removed clip is not listed, and its pointer is not touched after it may have
        // been freed.
        std::vector<std::pair<Clip*, int>> before;
        // A std::function rather than auto, because the lambda has to call itself.
        std::function<void(DisplayObject*)> walk = [&](DisplayObject* o) {
            if (auto* c = dynamic_cast<Clip*>(o)) before.emplace_back(c, c->currentFrame());
            for (size_t i = 0; i < o->childCount(); ++i) walk(o->childAt(i));
        };
        walk(&stage());
        host.frames(1);
        // Exactly one more: a clip missed by the turn would stay as it was, and one listed twice
        // would gain two. A clip not yet entered counts as well, going from 0 to 1.
        for (auto [clip, frame] : before) EXPECT_EQ(clip->currentFrame(), frame + 1) << step.what;
    }
}

TEST_F(TimelineTest, LibraryStopsAndScriptsStopThePlayhead) {
    auto c = std::make_unique<Clip>();
    c->build(TimelineBuilder(10).stopOn(4).done());
    Clip* clip = add(std::move(c));
    clip->setFrameScript(7, [clip] { clip->stop(); });
    // Five turns from frame 1 would reach frame 6, but the timeline's stop holds it at 4.
    host.frames(5);
    EXPECT_EQ(clip->currentFrame(), 4);
    clip->play();
    // play() leaves the stop on frame 4 behind; five more turns would reach 9, but the script on
    // frame 7 stops the clip there.
    host.frames(5);
    EXPECT_EQ(clip->currentFrame(), 7);
}

TEST_F(TimelineTest, BadJumpsAreReportedAndChangeNothing) {
    auto c = std::make_unique<Clip>();
    c->setClassName("mcThing");
    c->build(TimelineBuilder(5).label("a", 2).done());
    Clip* clip = add(std::move(c));
    clip->stopAt(2);
    // Empties the trace so that the comparison below sees the three bad jumps alone.
    host.takeTrace();
    clip->playFrom("nope");
    clip->stopAt(9);
    clip->stopAt(0);
    // Frames count from 1, so 0 is refused just like 9, and the playhead stays where the last
    // valid jump put it.
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(host.takeTrace(), (std::vector<std::string>{
                                    "error: playFrom: 'mcThing' () has no label 'nope'",
                                    "error: stopAt(9): frame 9 is outside 'mcThing' (), frames 1..5",
                                    "error: stopAt(0): frame 0 is outside 'mcThing' (), frames 1..5",
                                }));
}

TEST_F(TimelineTest, KeyframesInterpolateUntilCodeMovesTheChild) {
    // Built by hand because the builder's place() gives a placement a single keyframe, and
    // interpolation needs two.
    auto tl = std::make_shared<Timeline>();
    tl->frames = 11;
    Placement p;
    p.name = "kid";
    p.from = 1;
    p.to = 11;
    // From frame 1 to frame 11, x goes from 0 to 100 and alpha from 0 to 1, while y stays at 100.
    p.keys = {Keyframe{1, 0, 100, 1, 1, 0}, Keyframe{11, 100, 100, 1, 1, 1}};
    p.create = [] { return boxClip(10, 10); };
    tl->layers.push_back(Layer{"", {p}});
    auto c = std::make_unique<Clip>();
    c->build(tl);
    Clip* clip = add(std::move(c));
    clip->stopAt(6);
    DisplayObject* kid = clip->childByName("kid");
    // Frame 6 is (6 - 1) / (11 - 1) = 0.5 of the way, so x is 50 and alpha 0.5.
    EXPECT_DOUBLE_EQ(kid->x(), 50);
    EXPECT_DOUBLE_EQ(kid->alpha(), 0.5);
    kid->setX(7);
    clip->stopAt(9);
    // Interpolation would give 80 on frame 9; once code has set x, the keyframes no longer move
    // the child.
    EXPECT_DOUBLE_EQ(kid->x(), 7);
}

}  // namespace
}  // namespace jt::test
