// Two stages in one process share nothing: each keeps its own misuse log and its own removed objects,
// whichever was made first and whichever is gone.

#include "tests/engine/fixture.h"

namespace jt::test {
namespace {

struct Freed {
    int count = 0;
};

class Counted : public Clip {
public:
    explicit Counted(Freed& f) : freed_(&f) { build(TimelineBuilder(1).done()); }
    ~Counted() override { ++freed_->count; }

private:
    Freed* freed_;
};

const char* kNoLabel = "error: playFrom: '' () has no label 'nowhere'";

TEST(TwoStages, MisuseGoesToTheLogOfTheStageItHappensOn) {
    setMisuseAborts(false);
    auto a = std::make_unique<headless::Host>(".");
    Clip* onA = static_cast<Clip*>(a->stage().addChild(boxClip(10, 10)));
    onA->playFrom("nowhere");
    auto b = std::make_unique<headless::Host>(".");
    Clip* onB = static_cast<Clip*>(b->stage().addChild(boxClip(10, 10)));
    // After B is made, A's misuse still goes to A: about an object of A, and within A's own work.
    onA->playFrom("nowhere");
    a->stage().dispatchTo(nullptr, EventType::Press);
    EXPECT_EQ(a->traceLines(),
              (std::vector<std::string>{kNoLabel, kNoLabel, "error: dispatchTo: the target is null or removed"}));
    EXPECT_TRUE(b->traceLines().empty());
    a.reset();
    onB->playFrom("nowhere");
    b->stage().dispatchTo(nullptr, EventType::Press);
    EXPECT_EQ(b->traceLines(),
              (std::vector<std::string>{kNoLabel, "error: dispatchTo: the target is null or removed"}));
    setMisuseAborts(true);
}

TEST(TwoStages, AClipBuiltDuringAFrameEntryReportsToTheStageOfTheEntry) {
    setMisuseAborts(false);
    headless::Host a("."), b(".");
    // A frame script binds a new child before it is attached: it names no stage, the entry does.
    auto parent = std::make_unique<Clip>();
    parent->build(TimelineBuilder(2).done());
    parent->setFrameScript(2, [] {
        Clip orphan;
        orphan.build(TimelineBuilder(1).done());
        orphan.setFrameScript(5, [] {});
    });
    Clip* p = static_cast<Clip*>(a.stage().addChild(std::move(parent)));
    a.frames(2);
    ASSERT_EQ(p->currentFrame(), 2);
    EXPECT_EQ(a.traceLines(), (std::vector<std::string>{"error: setFrameScript: frame 5 is outside '', frames 1..1"}));
    EXPECT_TRUE(b.traceLines().empty());
    setMisuseAborts(true);
}

TEST(TwoStages, EachStageFreesOnlyWhatWasRemovedFromIt) {
    Freed freedA, freedB;
    headless::Host a("."), b(".");
    DisplayObject* onA = a.stage().addChild(std::make_unique<Counted>(freedA));
    DisplayObject* onB = b.stage().addChild(std::make_unique<Counted>(freedB));
    a.stage().removeChild(onA);
    b.stage().removeChild(onB);
    b.frames(1);
    EXPECT_EQ(freedB.count, 1);
    EXPECT_EQ(freedA.count, 0) << "A's removed object lives until A's own turn ends";
    a.frames(1);
    EXPECT_EQ(freedA.count, 1);
}

TEST(TwoStages, ARemovalInATreeOffAnyStageIsKeptByItsRootAndMovesWithIt) {
    Freed freed;
    headless::Host host(".");
    auto root = std::make_unique<Clip>();
    root->build(TimelineBuilder(1).done());
    DisplayObject* kid = root->addChild(std::make_unique<Counted>(freed));
    root->removeChild(kid);
    EXPECT_EQ(freed.count, 0);
    host.stage().addChild(std::move(root));
    EXPECT_EQ(freed.count, 0);
    host.frames(1);
    EXPECT_EQ(freed.count, 1) << "the stage took over what its new child's tree had removed";
}

}  // namespace
}  // namespace jt::test
