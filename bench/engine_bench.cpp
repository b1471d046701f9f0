// The display runtime's hot paths: advancing many playing clips by one frame, and dispatching a
// pointer move through a deep tree.

#include <benchmark/benchmark.h>

#include "engine/clip.h"
#include "engine/graphics.h"
#include "engine/headless/headless.h"

namespace {

using namespace jt;

std::shared_ptr<const Timeline> loopTimeline() {
    auto t = std::make_shared<Timeline>();
    t->frames = 30;
    Placement p;
    p.from = 1;
    p.to = 30;
    p.keys = {Keyframe{1, 0, 0, 1, 1, 1}, Keyframe{30, 100, 50, 1, 1, 0.5}};
    p.create = [] { return std::make_unique<Image>("art/x.svg", 20, 20); };
    t->layers.push_back(Layer{"", {p}});
    return t;
}

void AdvanceTwoThousandPlayingClips(benchmark::State& state) {
    headless::Host host(".");
    auto tl = loopTimeline();
    // 40 groups of 50 clips, each clip playing its own 30-frame tween.
    for (int g = 0; g < 40; ++g) {
        auto group = std::make_unique<Clip>();
        group->build(std::make_shared<Timeline>());
        for (int i = 0; i < 50; ++i) {
            auto c = std::make_unique<Clip>();
            c->build(tl);
            group->addChild(std::move(c));
        }
        host.stage().addChild(std::move(group));
    }
    for (auto _ : state) host.frames(1);
    state.SetLabel("2,000 clips");
}
BENCHMARK(AdvanceTwoThousandPlayingClips)->Unit(benchmark::kMicrosecond);

void PointerMoveThroughTenLevels(benchmark::State& state) {
    headless::Host host(".");
    DisplayObject* at = &host.stage();
    for (int depth = 0; depth < 10; ++depth) {
        auto c = std::make_unique<Clip>();
        c->build(std::make_shared<Timeline>());
        // Siblings to search past at every level.
        for (int s = 0; s < 5; ++s) at->addChild(std::make_unique<Image>("art/x.svg", 10, 10))->setX(500);
        at = at->addChild(std::move(c));
        at->addListener(EventType::Move, {at, nullptr}, [](Event&) {});
    }
    at->addChild(std::make_unique<Image>("art/x.svg", 100, 100));
    double x = 0;
    for (auto _ : state) {
        x = x > 90 ? 0 : x + 1;
        host.stage().pointerMove({x, 50});
    }
}
BENCHMARK(PointerMoveThroughTenLevels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
