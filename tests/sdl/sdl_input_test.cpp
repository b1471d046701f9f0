#include "engine/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/graphics.h"
#include "engine/headless/headless.h"

namespace jt::sdl {
namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        // A square window: the stage is 562.5 points wide between 258.75-point bars.
        router.setGeometry(Letterbox::fit(1080, 1080), 1080, 1080);
        // Wider than the stage, so a press in a bar would reach it if it were delivered.
        auto img = std::make_unique<Image>("none.svg", 2 * kStageWidth, kStageHeight);
        img->setX(-kStageWidth / 2);
        img->setPointerTarget(true);
        target = static_cast<Image*>(host.stage().addChild(std::move(img)));
        for (EventType t : {EventType::Press, EventType::Release, EventType::Move, EventType::Leave})
            target->addListener(t, {this, reinterpret_cast<const void*>(size_t(t) + 1)}, [this](Event& e) {
                const char* names[] = {"press", "release", "move", "leave"};
                log.push_back(std::string(names[int(e.type)]) + " " + std::to_string(int(e.stagePoint.x)) + "," +
                              std::to_string(int(e.stagePoint.y)));
            });
    }
    headless::Host host{JT_ASSETS_DIR};
    InputRouter router{host.stage()};
    Image* target = nullptr;
    std::vector<std::string> log;
};

TEST_F(Input, MouseAndFirstFingerAreOnePointerAndPressesInTheBarsAreDropped) {
    router.mouseDown({540, 540});  // stage centre
    router.mouseUp({540, 540});
    router.mouseDown({100, 540});  // left bar: dropped
    router.fingerDown(7, {0.5, 0.25});
    router.fingerDown(8, {0.5, 0.75});  // a second finger is ignored
    router.mouseMove({600, 600});       // the mouse waits for the finger
    router.fingerMove(7, {0.5, 0.5});
    router.fingerUp(8, {0.5, 0.75});
    router.fingerUp(7, {0.2, 0.5});     // released over the bar: still delivered
    EXPECT_EQ(log, (std::vector<std::string>{"press 540,960", "release 540,960", "move 540,480", "press 540,480",
                                             "move 540,960", "release -36,960"}));
}

TEST_F(Input, KeysMapToBackAndFullscreenUnlessAListenerPrevents) {
    bool prevent = false;
    std::vector<Key> keys;
    host.stage().addListener(EventType::KeyDown, {this, nullptr}, [&](Event& e) {
        keys.push_back(e.key);
        if (prevent) e.preventDefault();
    });
    const struct {
        Key key;
        InputAction unprevented;
    } cases[] = {
        {Key::Back, InputAction::SystemBack},
        {Key::ToggleFullscreen, InputAction::ToggleFullscreen},
        {Key::Other, InputAction::None},
    };
    for (const auto& c : cases)
        for (bool p : {false, true}) {
            prevent = p;
            keys.clear();
            EXPECT_EQ(router.key(c.key), p ? InputAction::None : c.unprevented) << int(c.key) << " prevented=" << p;
            EXPECT_EQ(keys, std::vector<Key>{c.key});
        }
}

}  // namespace
}  // namespace jt::sdl
