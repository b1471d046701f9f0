/*
 * Drives an InputRouter on a headless host, with no real window or SDL event queue: the tests call
 * its pointer and key methods directly or pass hand-built SDL events to handle(). What comes out
 * is checked at two ends, the listeners on the stage or a target image and the InputAction
 * returned to the caller. The Input fixture supplies host, router and target to the pointer, key
 * and wheel tests, while the close and presence tests build their own. Geometry has to be set
 * before positions mean anything, because window points are mapped through the letterbox to stage
 * points.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/lesson.h"
#include "engine/clip.h"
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
        // The image spans -540 to 1620 in stage points. The press at window x 100 maps to about
        // -242, inside that span, so its absence from the log shows the router dropped it, not
        // that it missed.
        img->setX(-kStageWidth / 2);
        img->setPointerTarget(true);
        target = static_cast<Image*>(host.stage().addChild(std::move(img)));
        // The second half of the listener key differs for each event type, and the + 1 keeps it
        // from being null for a type whose value is 0.
        for (EventType t : {EventType::Press, EventType::Release, EventType::Move, EventType::Leave})
            target->addListener(t, {this, reinterpret_cast<const void*>(size_t(t) + 1)}, [this](Event& e) {
                // Indexed by the event type's number, so Press, Release, Move and Leave must stay
                // 0 to 3 in this order.
                const char* names[] = {"press", "release", "move", "leave"};
                log.push_back(std::string(names[int(e.type)]) + " " + std::to_string(int(e.stagePoint.x)) + "," +
                              std::to_string(int(e.stagePoint.y)));
            });
    }
    headless::Host host{JT_ASSETS_DIR};
    // Declared after host because it is built from host's stage; members are constructed in order
    // of declaration.
    InputRouter router{host.stage()};
    // Owned by the stage, which took the unique_ptr in SetUp.
    Image* target = nullptr;
    std::vector<std::string> log;
};

TEST_F(Input, MouseAndFirstFingerAreOnePointerAndPressesInTheBarsAreDropped) {
    router.mouseDown({540, 540});  // stage centre
    router.mouseUp({540, 540});
    router.mouseDown({100, 540});  // left bar: dropped
    // Finger positions are fractions of the window: 0.25 of 1080 is 270, and at 0.5625 window
    // points per stage point that is stage y 480.
    router.fingerDown(7, {0.5, 0.25});
    router.fingerDown(8, {0.5, 0.75});  // a second finger is ignored
    router.mouseMove({600, 600});       // the mouse waits for the finger
    router.fingerMove(7, {0.5, 0.5});
    router.fingerUp(8, {0.5, 0.75});
    // x is 0.2 * 1080 = 216, left of the stage's edge at 236.25, and (216 - 236.25) / 0.5625 gives
    // the -36 expected below.
    router.fingerUp(7, {0.2, 0.5});  // released over the bar: still delivered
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
        {Key::Back, InputAction::SystemBack},   {Key::ToggleFullscreen, InputAction::ToggleFullscreen},
        {Key::CloseRequest, InputAction::Quit}, {Key::Tab, InputAction::None},
        {Key::Other, InputAction::None},
    };
    for (const auto& c : cases)
        for (bool p : {false, true}) {
            prevent = p;
            keys.clear();
            // The listener must see the key in both rounds; preventing it only turns the returned
            // action into None.
            EXPECT_EQ(router.key(c.key), p ? InputAction::None : c.unprevented) << int(c.key) << " prevented=" << p;
            EXPECT_EQ(keys, std::vector<Key>{c.key});
        }
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event keyEvent(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST_F(Input, KeysOfTheKeyboardReachTheStageAndHeldOnesRepeatOnlyWhereThatHelps) {
    std::vector<Key> keys;
    host.stage().addListener(EventType::KeyDown, {this, nullptr}, [&](Event& e) { keys.push_back(e.key); });
    // Eleven events give nine keys: the repeated Down passes, while the repeated Return and Escape
    // are dropped.
    for (const SDL_Event& e : {keyEvent(SDLK_TAB), keyEvent(SDLK_TAB, KMOD_LSHIFT), keyEvent(SDLK_RETURN),
                               keyEvent(SDLK_KP_ENTER), keyEvent(SDLK_SPACE), keyEvent(SDLK_PAGEDOWN),
                               keyEvent(SDLK_DOWN, KMOD_NONE, true), keyEvent(SDLK_RETURN, KMOD_NONE, true),
                               keyEvent(SDLK_ESCAPE, KMOD_NONE, true), keyEvent(SDLK_HOME), keyEvent(SDLK_LEFT)})
        router.handle(e);
    EXPECT_EQ(keys, (std::vector<Key>{Key::Tab, Key::BackTab, Key::Enter, Key::Enter, Key::Space, Key::PageDown,
                                      Key::Down, Key::Home, Key::Left}));
    // A keyboard press never cuts into a gesture.
    keys.clear();
    router.mouseDown({540, 540});
    // With the mouse button down Return is swallowed but Tab still passes; once it is up, Space
    // passes too.
    router.handle(keyEvent(SDLK_RETURN));
    router.handle(keyEvent(SDLK_TAB));
    router.mouseUp({540, 540});
    router.handle(keyEvent(SDLK_SPACE));
    EXPECT_EQ(keys, (std::vector<Key>{Key::Tab, Key::Space}));
}

TEST_F(Input, TheWheelGoesToWhatLiesUnderTheMouse) {
    std::vector<double> steps;
    target->addListener(EventType::Wheel, {this, nullptr}, [&](Event& e) { steps.push_back(e.wheelSteps); });
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = -2;
    e.wheel.mouseX = 540;
    e.wheel.mouseY = 540;
    router.handle(e);
    // A flipped wheel reports its amount with the sign reversed, so the same -2 must arrive as 2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    router.handle(e);
    e.wheel.mouseX = 100;  // over the left bar: nothing is there
    router.handle(e);
    EXPECT_EQ(steps, (std::vector<double>{-2, 2}));
}

TEST(CloseRequest, OpensTheExitDialogOnceAndEndsOnlyWhenNoOneAnswers) {
    headless::Host host{JT_ASSETS_DIR};
    InputRouter router{host.stage()};
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Before the lesson has started nothing answers: the program ends.
    EXPECT_EQ(router.handle(quit), InputAction::Quit);

    std::string error;
    auto lesson = app::loadLesson(JT_ASSETS_DIR, error);
    // Has to be an ASSERT: the lesson is dereferenced next.
    ASSERT_TRUE(lesson) << error;
    Clip* main = app::startLesson(host.stage(), *lesson);
    host.frames(30);
    // Empties the log of what start-up played, so the final check sees only the click of the
    // dialog opening.
    host.audio().takeLog();
    // One close arrives as the window's event and then the application's.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(router.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)), InputAction::None);
        EXPECT_EQ(router.handle(quit), InputAction::None);
    }
    host.frames(2);
    int dialogs = 0;
    // Adds 1 for a direct child of that class, so a second dialog stacked on the first would give
    // 2.
    for (size_t i = 0; i < main->childCount(); ++i) dialogs += main->childAt(i)->className() == "mcExit";
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(host.audio().takeLog(), std::vector<std::string>{"sound play mp3/_SFX_click.mp3 loops=0 volume=1"});
    EXPECT_FALSE(host.stage().exitRequested());
}

TEST(Presence, MinimisedHiddenOrUnfocusedPausesOnceAndResumesWhenAllAreBack) {
    headless::Host host{JT_ASSETS_DIR};
    std::vector<std::string> log;
    // The callbacks write to log by reference, so log is declared first and outlives presence.
    Presence presence({.pause = [&] { log.push_back("pause"); }, .resume = [&] { log.push_back("resume"); }});
    InputRouter router{host.stage(), &presence};
    router.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(presence.paused());
    router.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    router.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));  // still minimised
    EXPECT_TRUE(presence.paused());
    // Focus came back while minimised, so this clears the last reason to pause, and only now does
    // resume run.
    router.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(presence.paused());
    router.handle(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    router.handle(windowEvent(SDL_WINDOWEVENT_SHOWN));
    // Page visibility is reported to presence directly, not through the router, and gives the
    // third pause and resume pair.
    presence.pageHidden(true);
    presence.pageHidden(false);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "pause", "resume", "pause", "resume"}));
}

}  // namespace
}  // namespace jt::sdl
