// The frame loop turned step by step through SDL itself (dummy video, the real threads).

#include "engine/sdl/frame_loop.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/clip.h"
#include "engine/graphics.h"
#include "engine/timer.h"

namespace jt::sdl {
namespace {

void pushPress(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

TEST(FrameLoop, ATapIsDrawnAtOnceNotAtTheNextTick) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<FrameReport> reports;
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    config.onFrame = [&](Stage&, const FrameReport& f) { reports.push_back(f); };
    FrameLoop loop(config);
    Fill* mark = nullptr;
    int turnsAtPress = -1;
    ASSERT_TRUE(loop.open([&](Stage& s) {
        auto* button = static_cast<Fill*>(s.addChild(std::make_unique<Fill>(0x336699ff, 1080, 1920)));
        button->setPointerTarget(true);
        mark = static_cast<Fill*>(s.addChild(std::make_unique<Fill>(0xff0000ff, 100, 100)));
        mark->setVisible(false);
        button->addListener(EventType::Press, {button, nullptr}, [&](Event&) {
            mark->setVisible(true);
            turnsAtPress = int(s.turnCount());
        });
        return true;
    }));
    // A few tries: the press must come right after a tick, well before the next one.
    bool shownBetweenTicks = false;
    for (int attempt = 0; attempt < 5 && !shownBetweenTicks; ++attempt) {
        mark->setVisible(false);
        reports.clear();
        while (reports.empty() || !reports.back().ticked) {
            ASSERT_TRUE(loop.step());
            loop.waitUntilDue();
        }
        loop.step();  // the frame without the mark, drawn or found unchanged
        reports.clear();
        pushPress(10, 10);
        ASSERT_TRUE(loop.step());
        ASSERT_FALSE(reports.empty()) << "a frame is recorded after the press";
        EXPECT_TRUE(mark->visible());
        EXPECT_TRUE(reports.back().drew);
        shownBetweenTicks = !reports.back().ticked && int(loop.stage().turnCount()) == turnsAtPress;
    }
    EXPECT_TRUE(shownBetweenTicks) << "the press was drawn without a turn of the stage";
}

TEST(FrameLoop, AStillStageIsNotTurnedUntilAnEventComes) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    FrameLoop loop(config);
    ASSERT_TRUE(loop.open([](Stage& s) {
        s.addChild(std::make_unique<Fill>(0x336699ff, 1080, 1920))->setPointerTarget(true);
        return true;
    }));
    // Start-up ends a moment after the first frame; then nothing moves.
    for (int i = 0; i < 200 && loop.msUntilDue() >= 0; ++i) {
        ASSERT_TRUE(loop.step());
        loop.waitUntilDue();
    }
    ASSERT_EQ(loop.msUntilDue(), -1) << "the loop sleeps";
    uint64_t turns = loop.stage().turnCount();
    SDL_Delay(100);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.step());
    EXPECT_EQ(loop.stage().turnCount(), turns) << "no turn without an event";
    pushPress(10, 10);
    ASSERT_TRUE(loop.step());
    EXPECT_EQ(loop.stage().turnCount(), turns + 1) << "the event wakes the stage at once";
}

// Between two ticks of a slow timer the loop sleeps once, until the tick is due, and the tick comes in
// the turn it wakes for: the time slept counts for the timer in full.
TEST(FrameLoop, AStageWithOnlyASlowTimerSleepsUntilItsTick) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    FrameLoop loop(config);
    std::unique_ptr<Timer> timer;
    int ticks = 0;
    ASSERT_TRUE(loop.open([&](Stage& s) {
        auto* fill = static_cast<Fill*>(s.addChild(std::make_unique<Fill>(0x336699ff, 1080, 1920)));
        // Each tick changes the picture, as the panels' timers do.
        timer = std::make_unique<Timer>(*fill, 600, [fill, &ticks] {
            fill->setAlpha(fill->alpha() == 1 ? 0.5 : 1);
            ++ticks;
        });
        timer->start();
        return true;
    }));
    std::vector<int> sleepsBeforeTick;
    int sleeps = 0;
    while (ticks < 4) {
        uint64_t turns = loop.stage().turnCount();
        int before = ticks;
        ASSERT_TRUE(loop.step());
        if (ticks != before) {
            sleepsBeforeTick.push_back(sleeps);
            sleeps = 0;
        } else if (loop.stage().turnCount() != turns && loop.msUntilDue() > kFrameMs) {
            ++sleeps;
        }
        loop.waitUntilDue();
    }
    // The first tick may come during start-up, which is never still.
    EXPECT_EQ(std::vector<int>(sleepsBeforeTick.begin() + 2, sleepsBeforeTick.end()), (std::vector<int>{1, 1}));
}

// The pixel of the loop's window (the only one) at x, y, as 0xRRGGBB.
uint32_t windowPixel(int x, int y) {
    SDL_Window* w = nullptr;
    for (uint32_t id = 1; id < 64 && !w; ++id) w = SDL_GetWindowFromID(id);
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xdeadbeef;
    uint32_t p = 0;
    SDL_LockSurface(s);
    std::memcpy(&p, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, 4);
    SDL_UnlockSurface(s);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

TEST(FrameLoop, ASmallChangeIsPresentedAloneAndWhole) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<FrameReport> reports;
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    config.renderer = RendererChoice::Software;  // the renderer that keeps the window's pixels
    config.onFrame = [&](Stage&, const FrameReport& f) { reports.push_back(f); };
    FrameLoop loop(config);
    Fill* mark = nullptr;
    ASSERT_TRUE(loop.open([&](Stage& s) {
        auto* back = static_cast<Fill*>(s.addChild(std::make_unique<Fill>(0x336699ff, 1080, 1920)));
        back->setPointerTarget(true);
        mark = static_cast<Fill*>(s.addChild(std::make_unique<Fill>(0xff0000ff, 100, 100)));
        back->addListener(EventType::Press, {back, nullptr}, [&](Event&) { mark->setX(300); });
        return true;
    }));
    while (reports.empty() || !reports.back().ticked) {
        ASSERT_TRUE(loop.step());
        loop.waitUntilDue();
    }
    loop.step();  // the frame after the tick, drawn or found unchanged
    reports.clear();
    pushPress(200, 500);
    ASSERT_TRUE(loop.step());
    ASSERT_FALSE(reports.empty());
    const FrameReport& f = reports.back();
    ASSERT_TRUE(f.drew);
    int64_t window = int64_t(f.letterbox.windowWidth) * f.letterbox.windowHeight;
    double s = f.letterbox.scale;
    // The old and the new place of the mark: 400 x 100 stage pixels, not the window.
    EXPECT_GT(f.presentedPixels, 0);
    EXPECT_LE(f.presentedPixels, int64_t((400 * s + 2) * (100 * s + 2)));
    EXPECT_LT(f.presentedPixels * 10, window);
    // What was sent is the drawn frame: the mark at its new place, the background at the old one.
    auto at = [&](double x, double y) {
        return windowPixel(int(f.letterbox.offsetX + x * s), int(f.letterbox.offsetY + y * s));
    };
    EXPECT_EQ(at(350, 50), 0xff0000u);
    EXPECT_EQ(at(50, 50), 0x336699u);
}

// A stopped clip of frames (at most 17) at (0, y), each a model view of 400 x 400 stage pixels.
std::unique_ptr<Clip> modelViews(double y, int frames = 3) {
    auto tl = std::make_shared<Timeline>();
    tl->frames = frames;
    Layer layer;
    for (int f = 1; f <= frames; ++f) {
        Placement pl;
        pl.from = pl.to = f;
        pl.keys.push_back(Keyframe{f, 0, 0, 1, 1, 1});
        pl.art = std::string("art/models/plmata/") + (f < 10 ? "0" : "") + std::to_string(f) + ".png";
        pl.artWidth = pl.artHeight = 400;
        pl.create = [path = pl.art] { return std::make_unique<Image>(path, 400, 400); };
        layer.placements.push_back(std::move(pl));
    }
    tl->layers.push_back(std::move(layer));
    auto clip = std::make_unique<Clip>();
    clip->build(tl);
    clip->setY(y);
    clip->stop();
    return clip;
}

// A playing clip of two frames whose small fill steps to and fro: a screen that keeps changing.
std::unique_ptr<Clip> blinker() {
    auto tl = std::make_shared<Timeline>();
    tl->frames = 2;
    Layer layer;
    Placement pl;
    pl.from = 1;
    pl.to = 2;
    pl.keys = {Keyframe{1, 0, 1800, 1, 1, 1}, Keyframe{2, 20, 1800, 1, 1, 1}};
    pl.create = [] { return std::make_unique<Fill>(0xffffffff, 20, 20); };
    layer.placements.push_back(std::move(pl));
    tl->layers.push_back(std::move(layer));
    auto clip = std::make_unique<Clip>();
    clip->build(tl);
    return clip;
}

void pushTargetsReset() {
    SDL_Event e{};
    e.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&e);
}

// A press that makes a clip follow the pointer (a model turned view by view) has the pictures of its
// other frames made at once, not when the screen has settled; a press on a clip that does not follow
// the pointer (a button) asks for nothing.
TEST(FrameLoop, APressThatTakesHoldOfAClipHasItsOtherFramesMadeAtOnce) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<FrameReport> reports;
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    config.onFrame = [&](Stage&, const FrameReport& f) { reports.push_back(f); };
    FrameLoop loop(config);
    ASSERT_TRUE(loop.open([&](Stage& s) {
        auto* model = static_cast<Clip*>(s.addChild(modelViews(0)));
        auto* button = static_cast<Clip*>(s.addChild(modelViews(1000)));
        model->addListener(EventType::Press, {model, nullptr}, [model](Event&) {
            model->addListener(EventType::Move, {model, nullptr}, [](Event&) {});
        });
        button->addListener(EventType::Press, {button, nullptr}, [](Event&) {});
        return true;
    }));
    while (reports.empty() || !reports.back().ticked || !reports.back().complete) {
        ASSERT_TRUE(loop.step());
        loop.waitUntilDue();
    }
    const Letterbox lb = reports.back().letterbox;
    const double perPoint = reports.back().pixelsPerPoint;
    auto pressAt = [&](double x, double y) {
        // The textures go first, so that nothing made ahead meanwhile stands in for what the press asks.
        pushTargetsReset();
        pushPress(int((lb.offsetX + x * lb.scale) / perPoint), int((lb.offsetY + y * lb.scale) / perPoint));
        // SDL's poll may end its round before events pushed after it began: a few steps, fewer than
        // the turns after which the art ahead is asked for.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(loop.step());
        return reports.back().wantedQueued;
    };
    uint64_t before = reports.back().wantedQueued;
    EXPECT_EQ(pressAt(200, 1200), before) << "a button";
    EXPECT_EQ(pressAt(200, 200), before + 2) << "frames 2 and 3 of the model";
}

// Each move of such a drag asks for the frames nearest the one it turned to: a long drag finds its
// views ready all the way.
TEST(FrameLoop, EachMoveOfADragAsksForTheFramesNearTheNewOne) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<FrameReport> reports;
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    config.onFrame = [&](Stage&, const FrameReport& f) { reports.push_back(f); };
    FrameLoop loop(config);
    ASSERT_TRUE(loop.open([&](Stage& s) {
        auto* model = static_cast<Clip*>(s.addChild(modelViews(0, 17)));
        // A move turns the model eight frames on, as a scrub far enough does.
        model->addListener(EventType::Press, {model, nullptr}, [model](Event&) {
            model->addListener(EventType::Move, {model, nullptr},
                               [model](Event&) { model->stopAt(std::min(model->currentFrame() + 8, 17)); });
        });
        return true;
    }));
    while (reports.empty() || !reports.back().ticked || !reports.back().complete) {
        ASSERT_TRUE(loop.step());
        loop.waitUntilDue();
    }
    const Letterbox lb = reports.back().letterbox;
    const double perPoint = reports.back().pixelsPerPoint;
    auto steps = [&] {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(loop.step());
        return reports.back().wantedQueued;
    };
    int x = int((lb.offsetX + 200 * lb.scale) / perPoint), y = int((lb.offsetY + 200 * lb.scale) / perPoint);
    pushTargetsReset();
    pushPress(x, y);
    uint64_t pressed = steps();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.state = SDL_BUTTON_LMASK;
    move.motion.x = x + 1;
    move.motion.y = y;
    SDL_PushEvent(&move);
    uint64_t moved = steps();
    // At frame 9 now: frames 10 to 13 are among its eight nearest, and were not among frame 1's.
    EXPECT_EQ(moved, pressed + 4);
}

// The art ahead is chosen now and then on a screen that keeps changing, but not while the pupil holds
// the pointer: a drag's next step would wait for it.
TEST(FrameLoop, TheArtAheadWaitsWhileThePointerIsHeld) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<FrameReport> reports;
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    config.onFrame = [&](Stage&, const FrameReport& f) { reports.push_back(f); };
    FrameLoop loop(config);
    ASSERT_TRUE(loop.open([&](Stage& s) {
        s.addChild(std::make_unique<Fill>(0x336699ff, 1080, 1920))->setPointerTarget(true);
        s.addChild(modelViews(0));
        s.addChild(blinker());
        return true;
    }));
    // Steps for a while: a still stage does not turn, so the time is what counts.
    auto run = [&](uint32_t ms) {
        for (uint32_t end = SDL_GetTicks() + ms; SDL_GetTicks() < end;) {
            ASSERT_TRUE(loop.step());
            loop.waitUntilDue();
        }
    };
    run(1500);
    const FrameReport settled = reports.back();
    ASSERT_GT(settled.aheadQueued, 0u) << "frames 2 and 3 of the clip, made ahead";
    const Letterbox lb = settled.letterbox;
    // The textures go, the screen is drawn again, and the pointer is held on the background.
    pushTargetsReset();
    pushPress(int((lb.offsetX + 500 * lb.scale) / settled.pixelsPerPoint),
              int((lb.offsetY + 1500 * lb.scale) / settled.pixelsPerPoint));
    run(1500);
    EXPECT_EQ(reports.back().aheadQueued, settled.aheadQueued) << "nothing chosen while held";
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.x = int((lb.offsetX + 500 * lb.scale) / settled.pixelsPerPoint);
    up.button.y = int((lb.offsetY + 1500 * lb.scale) / settled.pixelsPerPoint);
    SDL_PushEvent(&up);
    run(1500);
    EXPECT_GT(reports.back().aheadQueued, settled.aheadQueued) << "chosen once the pointer is let go";
}

}  // namespace
}  // namespace jt::sdl
