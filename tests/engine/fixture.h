#pragma once
// Small trees built in code on a headless host, for the engine's own tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/diagnostics.h"
#include "engine/graphics.h"
#include "engine/headless/headless.h"
#include "engine/stage.h"

namespace jt::test {

/// A timeline built fluently: frames, labels, and placements on layers.
struct TimelineBuilder {
    std::shared_ptr<Timeline> t = std::make_shared<Timeline>();
    explicit TimelineBuilder(int frames) { t->frames = frames; }
    TimelineBuilder& label(const std::string& name, int frame) {
        t->labels[name] = frame;
        return *this;
    }
    TimelineBuilder& stopOn(int frame) {
        t->stops.insert(frame);
        return *this;
    }
    /// Places a child made by make on [from, to] of layer `layer` at (x, y).
    TimelineBuilder& place(size_t layer, std::string name, int from, int to,
                           std::function<std::unique_ptr<DisplayObject>()> make, double x = 0, double y = 0) {
        if (t->layers.size() <= layer) t->layers.resize(layer + 1);
        Placement p;
        p.name = std::move(name);
        p.from = from;
        p.to = to;
        p.keys.push_back(Keyframe{from, x, y});
        p.create = std::move(make);
        t->layers[layer].placements.push_back(std::move(p));
        return *this;
    }
    std::shared_ptr<const Timeline> done() { return t; }
};

/// A clip of a box w x h (an invisible-free image) with its own timeline.
inline std::unique_ptr<Clip> boxClip(double w, double h, std::shared_ptr<const Timeline> tl = nullptr) {
    auto c = std::make_unique<Clip>();
    auto builder = TimelineBuilder(1).place(0, "", 1, 1, [w, h] { return std::make_unique<Image>("box.svg", w, h); });
    c->build(tl ? tl : builder.done());
    return c;
}

/// A headless host whose misuse reports go to the trace instead of aborting.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(std::filesystem::path root = ".") : host(std::move(root)) { setMisuseAborts(false); }
    // log outlives the host: objects may still write to it while the stage goes away.
    std::vector<std::string> log;
    ~EngineTest() override { setMisuseAborts(true); }
    Stage& stage() { return host.stage(); }
    /// Adds a clip to the stage and runs its first frame now (the loop would at its next turn).
    template <class T>
    T* add(std::unique_ptr<T> c) {
        T* raw = c.get();
        stage().addChild(std::move(c));
        if (auto* clip = dynamic_cast<Clip*>(static_cast<DisplayObject*>(raw)); clip && !clip->entered())
            clip->runFirstEntry();
        return raw;
    }
    headless::Host host;
};

}  // namespace jt::test
