// Nothing of a removed object is called: listeners it wired elsewhere, its timers and tweens, its file
// reads, whether it is only detached or already freed. Under the sanitizer build these tests also catch
// any touch of freed memory.

#include <unistd.h>

#include <fstream>
#include <optional>

#include "engine/timer.h"
#include "tests/engine/fixture.h"

namespace jt::test {
namespace {

// A screen-like clip that counts what reaches it; its counters live in the test, so a call that
// reaches a freed screen still shows.
struct Counts {
    int keys = 0, ticks = 0, finishes = 0, completions = 0;
    double yAtDeath = -1;
};

class Probe : public Clip {
public:
    explicit Probe(Counts& c) : counts_(&c) {
        build(TimelineBuilder(1).place(0, "", 1, 1, [] { return std::make_unique<Image>("box.svg", 10, 10); }).done());
    }
    ~Probe() override { counts_->yAtDeath = y(); }
    void onKey() { ++counts_->keys; }

private:
    Counts* counts_;
};

class LifetimeTest : public EngineTest {
protected:
    static std::filesystem::path folder() {
        return std::filesystem::temp_directory_path() / ("jt-life-" + std::to_string(::getpid()));
    }
    LifetimeTest() : EngineTest(folder()) {}
    void SetUp() override {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() / "hello.txt") << "halo";
        screen = add(std::make_unique<Probe>(counts));
    }
    void TearDown() override { std::filesystem::remove_all(folder()); }
    void removeScreen() { stage().removeChild(screen); }
    Counts counts;
    Probe* screen = nullptr;
};

TEST_F(LifetimeTest, AStageListenerOfARemovedScreenIsNeverCalled) {
    stage().on<&Probe::onKey>(EventType::KeyDown, screen);
    host.back();
    EXPECT_EQ(counts.keys, 1);
    removeScreen();
    host.back();  // removed, not yet freed
    host.frames(2);
    host.back();  // freed
    EXPECT_EQ(counts.keys, 1);
    EXPECT_FALSE(stage().hasListener(EventType::KeyDown, listenerIdOf<&Probe::onKey>(screen)));
}

TEST_F(LifetimeTest, ANewOwnerWithARemovedOwnersListenerIdentityIsHeard) {
    // A new screen can be made at the address of a freed one and so bring the same identity.
    const ListenerId sameIdentity{&counts, nullptr};
    stage().addListener(
        EventType::KeyDown, sameIdentity, [&](Event&) { log.push_back("old"); }, *screen);
    removeScreen();
    host.frames(1);
    Probe* next = add(std::make_unique<Probe>(counts));
    stage().addListener(
        EventType::KeyDown, sameIdentity, [&](Event&) { log.push_back("new"); }, *next);
    host.back();
    EXPECT_EQ(log, (std::vector<std::string>{"new"}));
}

TEST_F(LifetimeTest, TimersTweensAndReadsOfARemovedOwnerDoNothingBeforeOrAfterItIsFreed) {
    Timer timer(*screen, 100, [&] { ++counts.ticks; });
    Tween tween(*screen, Tween::Property::Y, 0, 100, 500);
    tween.onFinish([&] { ++counts.finishes; });
    FileLoad load(*screen);
    timer.start();
    tween.start();
    host.wait(50);
    load.load("hello.txt", [&](const std::string&) { ++counts.completions; });  // due at the next turn
    double yBeforeRemoval = screen->y();
    removeScreen();
    host.wait(1000);  // the screen is freed at the end of the first of these turns
    EXPECT_EQ(counts.yAtDeath, yBeforeRemoval);
    // Starting again after the owner is freed is as quiet as it is safe.
    timer.start();
    tween.start();
    load.load("hello.txt", [&](const std::string&) { ++counts.completions; });
    host.wait(1000);
    EXPECT_EQ(counts.ticks, 0);
    EXPECT_EQ(counts.finishes, 0);
    EXPECT_EQ(counts.completions, 0);
    EXPECT_TRUE(host.takeTrace().empty());
}

TEST_F(LifetimeTest, ATickThatRemovesItsOwnerOrDestroysItsTimerEndsTheTicks) {
    std::optional<Timer> own;
    own.emplace(*screen, 100, [&] {
        ++counts.ticks;
        own.reset();
    });
    own->start();
    Timer removing(*screen, 100, [&] {
        ++counts.ticks;
        removeScreen();
    });
    removing.start();
    host.wait(500);  // five delays pass, one tick each at most
    EXPECT_EQ(counts.ticks, 2);
    EXPECT_FALSE(removing.running());
}

TEST_F(LifetimeTest, AChildRemovedAndFreedBeforeItsParentsFirstFrameIsNotEntered) {
    // A clip made in one turn and added in a later one, whose class took a child away when bound.
    auto parent = std::make_unique<Clip>();
    parent->build(TimelineBuilder(1).place(0, "kid", 1, 1, [this] { return std::make_unique<Probe>(counts); }).done());
    Clip* kid = parent->child<Clip>("kid");
    bool kidEntered = false;
    kid->setFrameScript(1, [&] { kidEntered = true; });
    parent->removeChild(kid);
    parent->freeRemoved();  // the child is freed
    EXPECT_EQ(counts.yAtDeath, 0);
    add(std::move(parent));
    EXPECT_FALSE(kidEntered);
}

TEST(LifetimeWithoutFixture, TimersAndTweensMayOutliveTheirStage) {
    setMisuseAborts(false);
    Counts counts;
    auto host = std::make_unique<headless::Host>(".");
    Probe* screen = static_cast<Probe*>(host->stage().addChild(std::make_unique<Probe>(counts)));
    auto timer = std::make_unique<Timer>(*screen, 100, [&] { ++counts.ticks; });
    auto tween = std::make_unique<Tween>(*screen, Tween::Property::Alpha, 1, 0, 500);
    timer->start();
    tween->start();
    host.reset();
    timer->start();
    timer.reset();
    tween.reset();
    EXPECT_EQ(counts.ticks, 0);
    setMisuseAborts(true);
}

}  // namespace
}  // namespace jt::test
