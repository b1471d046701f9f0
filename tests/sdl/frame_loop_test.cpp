// The frame loop turned step by step through SDL itself (dummy video, the real threads).

#include "engine/sdl/frame_loop.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <tuple>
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

// A loop on SDL's dummy video driver, every frame's report kept, driven by mouse events at stage
// points.
class ReportedLoop : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    // Opens the loop and turns it until a frame that ticked and showed all its art.
    void open(const std::function<bool(Stage&)>& populate, RendererChoice renderer = RendererChoice::Auto) {
        AppConfig config;
        config.assetsDir = JT_ASSETS_DIR;
        config.audio = false;
        config.renderer = renderer;
        config.onFrame = [this](Stage&, const FrameReport& f) { reports.push_back(f); };
        loop = std::make_unique<FrameLoop>(config);
        ASSERT_TRUE(loop->open(populate));
        while (reports.empty() || !reports.back().ticked || !reports.back().complete) {
            ASSERT_TRUE(loop->step());
            loop->waitUntilDue();
        }
    }
    // A mouse event of the left button at a stage point (a motion with the button down).
    void mouse(uint32_t type, double x, double y) {
        const FrameReport& f = reports.back();
        SDL_Event e{};
        e.type = type;
        int px = int((f.letterbox.offsetX + x * f.letterbox.scale) / f.pixelsPerPoint);
        int py = int((f.letterbox.offsetY + y * f.letterbox.scale) / f.pixelsPerPoint);
        if (type == SDL_MOUSEMOTION) {
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = px, e.motion.y = py;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = px, e.button.y = py;
        }
        SDL_PushEvent(&e);
    }
    // The render textures are lost: nothing made before stands in for what comes next.
    static void resetTargets() {
        SDL_Event e{};
        e.type = SDL_RENDER_TARGETS_RESET;
        SDL_PushEvent(&e);
    }
    // A few steps without waiting (SDL's poll may end its round before events pushed after it began),
    // fewer than the turns after which the art ahead is asked for; the last report.
    const FrameReport& steps() {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(loop->step());
        return reports.back();
    }
    // Steps for a while: a still stage does not turn, so the time is what counts.
    void run(uint32_t ms) {
        for (uint32_t end = SDL_GetTicks() + ms; SDL_GetTicks() < end;) {
            ASSERT_TRUE(loop->step());
            loop->waitUntilDue();
        }
    }

    std::vector<FrameReport> reports;
    std::unique_ptr<FrameLoop> loop;
};

TEST_F(ReportedLoop, ASmallChangeIsPresentedAloneAndWhole) {
    Fill* mark = nullptr;
    // The software renderer keeps the window's pixels between frames.
    open(
        [&](Stage& s) {
            auto* back = static_cast<Fill*>(s.addChild(std::make_unique<Fill>(0x336699ff, 1080, 1920)));
            back->setPointerTarget(true);
            mark = static_cast<Fill*>(s.addChild(std::make_unique<Fill>(0xff0000ff, 100, 100)));
            back->addListener(EventType::Press, {back, nullptr}, [&](Event&) { mark->setX(300); });
            return true;
        },
        RendererChoice::Software);
    size_t before = reports.size();
    mouse(SDL_MOUSEBUTTONDOWN, 500, 1000);
    steps();
    auto drawn = std::find_if(reports.begin() + long(before), reports.end(), [](auto& r) { return r.drew; });
    ASSERT_NE(drawn, reports.end()) << "the press was drawn";
    const FrameReport& f = *drawn;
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

// A press that makes a clip follow the pointer (a model turned view by view) has the pictures of its
// other frames made at once, not when the screen has settled; a press on a clip that does not follow
// the pointer (a button) asks for nothing.
TEST_F(ReportedLoop, APressThatTakesHoldOfAClipHasItsOtherFramesMadeAtOnce) {
    open([&](Stage& s) {
        auto* model = static_cast<Clip*>(s.addChild(modelViews(0)));
        auto* button = static_cast<Clip*>(s.addChild(modelViews(1000)));
        model->addListener(EventType::Press, {model, nullptr}, [model](Event&) {
            model->addListener(EventType::Move, {model, nullptr}, [](Event&) {});
        });
        button->addListener(EventType::Press, {button, nullptr}, [](Event&) {});
        return true;
    });
    uint64_t before = reports.back().wantedQueued;
    for (auto [y, wanted, what] : {std::tuple{1200.0, before, "a button"}, {200.0, before + 2, "the model"}}) {
        resetTargets();
        mouse(SDL_MOUSEBUTTONDOWN, 200, y);
        EXPECT_EQ(steps().wantedQueued, wanted) << what;
        mouse(SDL_MOUSEBUTTONUP, 200, y);
        steps();
    }
}

// Each move of such a drag asks for the frames nearest the one it turned to: a long drag finds its
// views ready all the way.
TEST_F(ReportedLoop, EachMoveOfADragAsksForTheFramesNearTheNewOne) {
    open([&](Stage& s) {
        auto* model = static_cast<Clip*>(s.addChild(modelViews(0, 17)));
        // A move turns the model eight frames on, as a scrub far enough does.
        model->addListener(EventType::Press, {model, nullptr}, [model](Event&) {
            model->addListener(EventType::Move, {model, nullptr},
                               [model](Event&) { model->stopAt(std::min(model->currentFrame() + 8, 17)); });
        });
        return true;
    });
    resetTargets();
    mouse(SDL_MOUSEBUTTONDOWN, 200, 200);
    uint64_t pressed = steps().wantedQueued;
    mouse(SDL_MOUSEMOTION, 210, 200);
    // At frame 9 now: frames 10 to 13 are among its eight nearest, and were not among frame 1's.
    EXPECT_EQ(steps().wantedQueued, pressed + 4);
}

// The art ahead is chosen now and then on a screen that keeps changing, but not while the pupil holds
// the pointer: a drag's next step would wait for it.
TEST_F(ReportedLoop, TheArtAheadWaitsWhileThePointerIsHeld) {
    open([&](Stage& s) {
        s.addChild(std::make_unique<Fill>(0x336699ff, 1080, 1920))->setPointerTarget(true);
        s.addChild(modelViews(0));
        s.addChild(blinker());
        return true;
    });
    run(1500);
    const uint64_t settled = reports.back().aheadQueued;
    ASSERT_GT(settled, 0u) << "frames 2 and 3 of the clip, made ahead";
    // The textures go, the screen is drawn again, and the pointer is held on the background.
    resetTargets();
    mouse(SDL_MOUSEBUTTONDOWN, 500, 1500);
    run(1500);
    EXPECT_EQ(reports.back().aheadQueued, settled) << "nothing chosen while held";
    mouse(SDL_MOUSEBUTTONUP, 500, 1500);
    run(1500);
    EXPECT_GT(reports.back().aheadQueued, settled) << "chosen once the pointer is let go";
}

// A screen left alone is not searched for its art ahead again while it gains no clip; one that gains
// a clip by itself (a timer's doing, no input) has the new clip's art made ahead all the same.
TEST_F(ReportedLoop, AClipThatComesWithoutInputHasItsArtMadeAhead) {
    Stage* stage = nullptr;
    open([&](Stage& s) {
        stage = &s;
        s.addChild(blinker());
        return true;
    });
    run(1500);
    const uint64_t settled = reports.back().aheadQueued;
    stage->addChild(modelViews(0));  // stopped on frame 1: frames 2 and 3 are art ahead
    for (uint32_t end = SDL_GetTicks() + 15000; SDL_GetTicks() < end && reports.back().aheadQueued == settled;) {
        ASSERT_TRUE(loop->step());
        loop->waitUntilDue();
    }
    EXPECT_EQ(reports.back().aheadQueued, settled + 2);
}

}  // namespace
}  // namespace jt::sdl
