// An animation drawn over the cached layer of what lies under it shows exactly the pixels of the same
// frame drawn whole: two windows of SDL's software renderer (dummy video), one drawn as the loop draws
// it, the other redrawn whole every frame, compared pixel by pixel.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "engine/graphics.h"
#include "engine/sdl/sdl_renderer.h"

namespace jt::sdl {
namespace {

constexpr int kW = 540, kH = 960;

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> lesson;
    Window() {
        window = SDL_CreateWindow("layer", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer) lesson = std::make_unique<SdlRenderer>(renderer, RendererDef{JT_SOURCE_DIR, {}});
    }
    ~Window() {
        lesson.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    const SDL_Surface* pixels() {
        SDL_RenderFlush(renderer);
        return SDL_GetWindowSurface(window);
    }
};

// The first pixel where two window surfaces differ, or "" when none does.
std::string firstDifference(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < kH; ++y) {
        auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        if (std::memcmp(ra, rb, size_t(kW) * 4) == 0) continue;
        for (int x = 0; x < kW; ++x) {
            uint32_t pa, pb;
            std::memcpy(&pa, ra + x * 4, 4);
            std::memcpy(&pb, rb + x * 4, 4);
            if (pa != pb) {
                std::ostringstream s;
                s << "at " << x << "," << y << ": " << std::hex << pa << " against " << pb;
                return s.str();
            }
        }
    }
    return "";
}

class UnderLayer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        drawn = std::make_unique<Window>();
        whole = std::make_unique<Window>();
        ASSERT_TRUE(drawn->lesson && whole->lesson) << SDL_GetError();
    }
    void TearDown() override {
        drawn.reset();
        whole.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The scene: a ground, a half-transparent veil and a picture under the character, a character of
    // frames that differ in size and place, half-transparent, and a picture and a label above it.
    void scene(SdlRenderer& r, int frame) {
        const Image* look = character[frame % 3];
        r.beginFrame(Letterbox::fit(kW, kH));
        r.drawFill(*ground, Transform{}, 1);
        r.drawImage(under, Transform{underX, 400, 1, 1}, 1);
        r.drawFill(veil, Transform{250, 450, 1, 1}, 0.5);
        r.pushClip(Rect{0, 0, 1080, 1500});
        r.drawImage(*look, Transform{300 + 20.0 * (frame % 3), 500 - 10.0 * (frame % 3), 1, 1}, 0.75);
        r.popClip();
        r.drawImage(above, Transform{aboveX, 650, 1, 1}, 1);
        r.drawText(label, Transform{320, 560, 1, 1}, 1);
    }
    // One frame in both windows, each drawn until its art and text are in.
    void frame(int n) {
        for (int pass = 0; pass < 20; ++pass) {
            scene(*drawn->lesson, n);
            drawn->lesson->endFrame();
            whole->lesson->invalidate();
            scene(*whole->lesson, n);
            whole->lesson->endFrame();
            if (drawn->lesson->complete() && whole->lesson->complete() && drawn->lesson->pendingWork() == 0) return;
            drawn->lesson->finishWork();
            whole->lesson->finishWork();
        }
        ADD_FAILURE() << "frame " << n << " never had all its art";
    }

    std::unique_ptr<Window> drawn, whole;
    Fill sand{0xf0e0c0ff, 1080, 1920}, sea{0xc0f0e0ff, 1080, 1920};
    const Fill* ground = &sand;
    Fill veil{0x3060c0ff, 500, 300};
    Image under{"tests/sdl/fixtures/halves.svg", 400, 400};
    Image frameA{"tests/sdl/fixtures/green.svg", 200, 260};
    Image frameB{"tests/sdl/fixtures/blue.svg", 240, 200};
    Image frameC{"tests/sdl/fixtures/halves.svg", 180, 300};
    const Image* character[3] = {&frameA, &frameB, &frameC};
    Image above{"tests/sdl/fixtures/blue.svg", 100, 100};
    TextField label{TextStyle{"assets/fonts/Andika-Regular.ttf", 40, 0x202020ff, Align::Left, true}, 400, 100};
    double underX = 200, aboveX = 350;
};

TEST_F(UnderLayer, EveryFrameOverTheLayerEqualsTheFrameDrawnWhole) {
    label.setText("Mata");
    for (int n = 0; n < 24; ++n) {
        if (n == 9) underX = 220;               // something under the character moves
        if (n == 13) ground = &sea;             // the ground under it changes colour
        if (n == 17) aboveX = 380;              // something above it moves
        if (n == 20) label.setText("Telinga");  // and a text above it changes
        frame(n);
        ASSERT_EQ(firstDifference(drawn->pixels(), whole->pixels()), "") << "frame " << n;
    }
    const RendererStats& s = drawn->lesson->stats();
    EXPECT_GE(s.layerFrames, 12u) << "most frames were drawn over the layer";
    EXPECT_GE(s.layersMade, 3u) << "made at first, and again after each change under it";
    EXPECT_LE(s.layersMade, 8u) << "not every frame";
    EXPECT_EQ(whole->lesson->stats().layerFrames, 0u) << "the reference never used one";
}

}  // namespace
}  // namespace jt::sdl
