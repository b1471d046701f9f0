// A screen left alone with a looping character, in the biggest window the app opens (1080 x 1920),
// through SDL itself (dummy video, the software renderer, the real renderer and its art threads): once
// the character has been round its loop, the screen and every frame of the loop stay as textures, and
// nothing is made again, round after round. When the texture budget is too small for them, every round
// rasterises and uploads the loop's frames anew (a core's third kept busy by a screen that looks still).

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/lesson.h"
#include "app/paths.h"
#include "engine/clip.h"
#include "engine/sdl/frame_loop.h"

namespace jt::sdl {
namespace {

// The playing clip of a frame-by-frame character on screen (an instance named char...), or null.
Clip* loopingCharacter(DisplayObject& o) {
    if (!o.visible()) return nullptr;
    if (auto* c = dynamic_cast<Clip*>(&o); c && o.name().rfind("char", 0) == 0 && c->isPlaying() && c->totalFrames() > 1)
        return c;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Clip* c = loopingCharacter(*o.childAt(i))) return c;
    return nullptr;
}

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

class LoopingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string error;
        lesson = app::loadLesson(JT_ASSETS_DIR, error);
        ASSERT_TRUE(lesson) << error;
        AppConfig config;
        config.assetsDir = JT_ASSETS_DIR;
        config.audio = false;
        config.renderer = RendererChoice::Software;
        config.windowWidth = 1080;  // as the app opens on a screen of 1920 x 1920 or more
        config.windowHeight = 1920;
        config.onFrame = [this](Stage&, const FrameReport& f) {
            last = f;
            if (onFrame) onFrame(f);
        };
        loop = std::make_unique<FrameLoop>(config);
        ASSERT_TRUE(loop->open([this](Stage& s) { return (main = app::startLesson(s, *lesson)) != nullptr; }));
    }

    // Turns the loop as the desktop runner does until done(), for at most maxTurns turns of the stage:
    // the screens move a frame a turn, so what they take is counted in turns, which a busy machine
    // makes slower but not fewer. Two minutes of real time end a wait that never comes.
    bool runUntil(const std::function<bool()>& done, uint64_t maxTurns) {
        const uint64_t lastTurn = loop->stage().turnCount() + maxTurns;
        const Uint32 start = SDL_GetTicks();
        while (!done()) {
            if (loop->stage().turnCount() > lastTurn || SDL_GetTicks() - start > 120000 || !loop->step()) return false;
            loop->waitUntilDue();
        }
        return true;
    }
    // A tap on the object at path once it is there, until the main stage shows section.
    void tapInto(const std::string& path, const std::string& section) {
        for (int attempt = 0; attempt < 3 && main->currentLabel() != section; ++attempt) {
            std::string why;
            DisplayObject* o = nullptr;
            ASSERT_TRUE(runUntil(
                [&] { return (o = app::resolvePath(*main, path, why)) && o->stageBounds() && last.ticked; }, 300))
                << path << ": " << why;
            Point w = last.letterbox.toWindow(o->stageBounds()->centre());
            int x = int(w.x / last.pixelsPerPoint), y = int(w.y / last.pixelsPerPoint);
            pushMouse(SDL_MOUSEMOTION, x, y);
            pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
            pushMouse(SDL_MOUSEBUTTONUP, x, y);
            runUntil([&] { return main->currentLabel() == section; }, 90);
        }
        ASSERT_EQ(main->currentLabel(), section) << "after tapping " << path;
    }

    std::unique_ptr<app::Lesson> lesson;
    std::unique_ptr<FrameLoop> loop;
    Clip* main = nullptr;
    FrameReport last;
    std::function<void(const FrameReport&)> onFrame;
};

TEST_F(LoopingScreen, AnOrganPanelLeftAloneMakesNoArtAgainAfterItsGuidesFirstRound) {
    ASSERT_TRUE(runUntil([&] { return main->currentLabel() == "home" && last.complete; }, 600));
    tapInto("pageHome.btnHomeAI", "AI");
    tapInto("pageAI.btnMata", "AIPlMata");
    Clip* guide = nullptr;
    ASSERT_TRUE(runUntil([&] { return (guide = loopingCharacter(loop->stage())) != nullptr; }, 300))
        << "the eye panel has a looping character";
    const int length = guide->totalFrames();
    ASSERT_GE(length, 10);

    // Rounds of the loop, counted where the character goes back to its first frame.
    int rounds = 0, lastFrame = guide->currentFrame();
    onFrame = [&](const FrameReport& f) {
        if (!f.ticked) return;
        if (guide->currentFrame() < lastFrame) ++rounds;
        lastFrame = guide->currentFrame();
    };
    // The first round makes the loop's frames and the art of what the panel leads to; then what was
    // asked for is let finish.
    ASSERT_TRUE(runUntil([&] { return rounds >= 2; }, 1800)) << "the guide loops";
    runUntil([&] { return loop->renderer().pendingWork() == 0 && last.complete; }, 150);
    const RendererStats before = loop->renderer().stats();
    const int bytesMb = int(loop->renderer().textureBytes() >> 20);
    ASSERT_TRUE(runUntil([&] { return rounds >= 5; }, 1800)) << "the guide loops on";
    const RendererStats& after = loop->renderer().stats();

    EXPECT_EQ(main->currentLabel(), "AIPlMata") << "still on the panel";
    EXPECT_GT(after.framesDrawn - before.framesDrawn, uint64_t(length)) << "the guide moved";
    // Art first made meanwhile is the screens one step away, prepared ahead now and then.
    EXPECT_EQ(after.artMadeAgain - before.artMadeAgain, 0u)
        << "art rasterised and uploaded again over three rounds of a " << length << "-frame loop; textures "
        << bytesMb << " MB of a budget of " << (loop->renderer().budgetBytes() >> 20) << " MB";
    EXPECT_EQ(after.blankDraws - before.blankDraws, 0u) << "no frame of the loop waited for its art";
}

}  // namespace
}  // namespace jt::sdl
