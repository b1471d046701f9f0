// The first screen at start-up through SDL itself (dummy video, the real threads): its art is made
// while the window opens, before any frame asks for it, and shows as a normal frame would show it.

#include <SDL.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/lesson.h"
#include "engine/graphics.h"
#include "engine/render.h"
#include "engine/sdl/frame_loop.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_screenshot.h"

namespace jt::sdl {
namespace {

// Pixels where a channel differs by more than a rounding.
size_t differing(const PngPixels& png, SDL_Surface* window) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(window, SDL_PIXELFORMAT_ARGB8888, 0);
    size_t n = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            uint32_t p = png.at(x, y);
            uint32_t q = static_cast<const uint32_t*>(argb->pixels)[size_t(y) * size_t(argb->pitch / 4) + size_t(x)];
            uint32_t qRgba = q << 8 | 0xff;
            for (int shift = 8; shift < 32; shift += 8)
                if (std::abs(int((p >> shift) & 0xff) - int((qRgba >> shift) & 0xff)) > 2) {
                    ++n;
                    break;
                }
        }
    SDL_FreeSurface(argb);
    return n;
}

// The lesson's start through SDL itself (dummy video, no sound) in a window of w x h, read into
// `lesson` while SDL starts. The loop runs on the test's clock, clockMs, and a screen short of art is
// held however long that art takes here: what is checked is the order of the work, not the speed of
// a loaded machine.
AppConfig lessonStart(int w, int h, const double& clockMs, std::unique_ptr<app::Lesson>& lesson, std::string& error) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    AppConfig config;
    config.assetsDir = JT_ASSETS_DIR;
    config.audio = false;
    config.renderer = RendererChoice::Software;
    config.windowWidth = w;
    config.windowHeight = h;
    config.clock = [&clockMs] { return clockMs; };
    config.holdIncompleteMs = 600000;
    config.prepare = [&lesson, &error] {
        lesson = app::loadLesson(JT_ASSETS_DIR, error);
        return lesson != nullptr;
    };
    return config;
}

TEST(FirstScreen, ItsArtIsMadeBeforeAnyFrameAndShowsAsAFrameWouldShowIt) {
    // The window's pixels are the stage's. The clock moves a frame a step, and stands while a held
    // screen's art comes in, as it would on a machine fast enough.
    double clockMs = 1000;
    bool heldNow = false;
    std::unique_ptr<app::Lesson> lesson;
    std::string error;
    AppConfig config = lessonStart(1080, 1920, clockMs, lesson, error);
    bool artShown = false;
    std::vector<bool> drawnWhole;  // each frame drawn up to the first with the home's art: was it whole
    config.onFirstArt = [&] { artShown = true; };
    config.onFrame = [&](Stage&, const FrameReport& f) {
        if (!artShown && f.drew) drawnWhole.push_back(f.complete);
        heldNow = f.held;
    };
    FrameLoop loop(config);
    ASSERT_TRUE(loop.open([&](Stage& s) { return app::startLesson(s, *lesson) != nullptr; })) << error;
    // Before any frame, with the stage on its first frame (a plain sky) and the home a turn away, the
    // home's pictures are on their way.
    EXPECT_EQ(loop.stage().turnCount(), 1u);
    EXPECT_GT(loop.renderer().pendingWork(), 0u);
    for (int i = 0; i < 1000 && !artShown; ++i) {
        loop.renderer().finishWork();
        heldNow = false;
        ASSERT_TRUE(loop.step());
        if (!heldNow) clockMs += 1000.0 / 30;
    }
    ASSERT_TRUE(artShown);
    // One plain first frame at most, then the whole home: no frame with part of it.
    EXPECT_LE(drawnWhole.size(), 2u);
    EXPECT_EQ(std::count(drawnWhole.begin(), drawnWhole.end(), false), 0);
    // Every picture was made at the size the frame shows it: none stood in stretched.
    EXPECT_EQ(loop.renderer().stats().stretchedDraws, 0u);
    std::string file = (std::filesystem::temp_directory_path() / ("jt-first-" + std::to_string(::getpid()) + ".png"));
    ASSERT_TRUE(renderToPng(loop.stage(), JT_ASSETS_DIR, file, &error)) << error;
    auto png = readPng(file, &error);
    std::filesystem::remove(file);
    ASSERT_TRUE(png) << error;
    SDL_Surface* shown = SDL_GetWindowSurface(loop.window());
    ASSERT_TRUE(shown) << SDL_GetError();
    ASSERT_EQ(shown->w, png->width);
    EXPECT_EQ(differing(*png, shown), 0u) << "the window shows what a screenshot of the same moment shows";
}

// A window that opens only after the home's tick is due (a slow machine) still shows the stage's
// first turn first, a plain sky, and then the whole home: never the home's fills without its art.
TEST(FirstScreen, AWindowOpenedAfterTheNextTickShowsTheFirstTurnFirst) {
    double clockMs = 1000;
    std::unique_ptr<app::Lesson> lesson;
    std::string error;
    AppConfig config = lessonStart(540, 960, clockMs, lesson, error);
    bool artShown = false;
    std::vector<std::pair<uint64_t, bool>> drawn;  // each frame drawn up to the home's art: turns, whole
    config.onFirstArt = [&] { artShown = true; };
    config.onFrame = [&](Stage& s, const FrameReport& f) {
        if (!artShown && f.drew) drawn.emplace_back(s.turnCount(), f.complete);
    };
    FrameLoop loop(config);
    ASSERT_TRUE(loop.open([&](Stage& s) { return app::startLesson(s, *lesson) != nullptr; })) << error;
    clockMs += 100;  // the window took three frames' time to open
    for (int i = 0; i < 1000 && !artShown; ++i) {
        loop.renderer().finishWork();
        ASSERT_TRUE(loop.step());
        clockMs += 1000.0 / 30;
    }
    ASSERT_TRUE(artShown);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], std::pair(uint64_t(1), true)) << "the first turn's plain sky";
    EXPECT_EQ(drawn[1].second, true) << "then the whole home";
}

// Where the home's art is in before the stage's next tick (a small window's art takes less than a
// frame's time), the home shows at once: its turn does not wait for the clock. Here the clock stands.
TEST(FirstScreen, ShowsAsSoonAsItsArtIsInNotAtItsClocksNextTick) {
    double clockMs = 1000;
    std::unique_ptr<app::Lesson> lesson;
    std::string error;
    AppConfig config = lessonStart(540, 960, clockMs, lesson, error);
    bool artShown = false;
    config.onFirstArt = [&] { artShown = true; };
    FrameLoop loop(config);
    ASSERT_TRUE(loop.open([&](Stage& s) { return app::startLesson(s, *lesson) != nullptr; })) << error;
    for (int i = 0; i < 50 && !artShown; ++i) {
        loop.renderer().finishWork();
        ASSERT_TRUE(loop.step());
    }
    ASSERT_TRUE(artShown) << "the home's art was in, and its turn waited for the clock";
    EXPECT_EQ(loop.stage().turnCount(), 2u);
}

}  // namespace
}  // namespace jt::sdl

namespace jt::sdl {
namespace {

// A text made before the first frame is taken by the field that shows the same words in the same
// style at the same size, whether it has arrived by then or is still on its way; other words are made
// anew.
TEST(FirstScreen, ItsTextsAreMadeOnceAndTakenByTheFieldsShowingThem) {
    OffscreenTarget target;
    ASSERT_TRUE(target.ok()) << target.error();
    const TextStyle style{"assets/fonts/Andika-Regular.ttf", 40, 0x000000ff, Align::Left, true};
    auto field = [&](const std::string& words) {
        auto f = std::make_shared<TextField>(style, 500, 100);
        f->setText(words);
        return f;
    };
    const Transform at{10, 500, 1, 1};
    for (bool arrivedFirst : {true, false}) {
        SCOPED_TRACE(arrivedFirst ? "arrived before the frame" : "still on its way");
        SdlRenderer renderer(target.renderer(), RendererDef{JT_SOURCE_DIR, {}});
        renderer.prepareFirst({}, {TextUse{field("Mata"), at, 1}}, Letterbox::identity());
        if (arrivedFirst) renderer.finishWork();
        auto same = field("Mata"), other = field("Hidung");
        for (int frame = 0; frame < 3; ++frame) {
            renderer.beginFrame(Letterbox::identity());
            renderer.drawText(*same, at, 1);
            renderer.drawText(*other, Transform{10, 700, 1, 1}, 1);
            renderer.endFrame();
            renderer.finishWork();
        }
        EXPECT_TRUE(renderer.complete());
        EXPECT_EQ(renderer.stats().textRendered, 2u) << "\"Mata\" once, before the frame; \"Hidung\" once";
    }
}

}  // namespace
}  // namespace jt::sdl
