// Pictures blended by our own loops give the very pixels SDL's software blitter gives: the loops
// against SDL's blit for every source alpha and fade, and whole fading scenes in two windows of SDL's
// software renderer (dummy video), one blending its art itself, the other leaving it to SDL.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/sdl/fade_blend.h"
#include "engine/sdl/sdl_renderer.h"

namespace jt::sdl {
namespace {

uint32_t at(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// The first pixel where two surfaces differ in what shows (an XRGB8888 pixel's top byte does not),
// or "" when none does.
std::string firstDifference(const SDL_Surface* a, const SDL_Surface* b) {
    const uint32_t shows = a->format->Amask ? 0xffffffffu : 0x00ffffffu;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if ((at(a, x, y) & shows) != (at(b, x, y) & shows)) {
                std::ostringstream s;
                s << "at " << x << "," << y << ": " << std::hex << (at(a, x, y) & shows) << " against "
                  << (at(b, x, y) & shows);
                return s.str();
            }
    return "";
}

// Every source alpha beside every colour byte over random ground, at every fade, into both formats
// a software renderer draws into: whole rows (four pixels at a time where the processor allows, a
// row not a multiple of four long, with runs of pixels with nothing to see) and strips of three
// (a pixel at a time).
TEST(FadeBlend, GivesSdlsOwnPixelsForEveryAlphaAndFade) {
    const int w = 256 * 4 + 3;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(src) << SDL_GetError();
    std::mt19937 random(27);
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs of four and more with nothing to see, and of four and more opaque ones.
            uint32_t alpha = (x / 5) % 7 == 0 ? 0 : (x / 5) % 7 == 3 ? 255 : uint32_t(x + y * 64) & 0xff;
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch);
            row[x] = alpha << 24 | (random() & 0xffffff);
        }
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    struct Case {
        int strip;
        uint32_t format;
    };
    for (auto [strip, format] : {Case{w, SDL_PIXELFORMAT_RGB888}, Case{w, SDL_PIXELFORMAT_ARGB8888},
                                 Case{3, SDL_PIXELFORMAT_RGB888}, Case{3, SDL_PIXELFORMAT_ARGB8888}}) {
        SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, w, 4, 32, format);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, w, 4, 32, format);
        ASSERT_TRUE(bySdl && ours) << SDL_GetError();
        for (int alpha = 0; alpha <= 255; ++alpha) {
            for (int y = 0; y < bySdl->h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint32_t ground = random();
                    if (format == SDL_PIXELFORMAT_RGB888) ground &= 0xffffff;
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bySdl->pixels) + y * bySdl->pitch)[x] = ground;
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch)[x] = ground;
                }
            SDL_SetSurfaceAlphaMod(src, uint8_t(alpha));
            ASSERT_EQ(SDL_BlitSurface(src, nullptr, bySdl, nullptr), 0) << SDL_GetError();
            for (int x = 0; x < w; x += strip) {
                const auto* from = static_cast<const uint8_t*>(src->pixels) + x * 4;
                auto* to = static_cast<uint8_t*>(ours->pixels) + x * 4;
                if (alpha == 255) blendOver(from, src->pitch, to, ours->pitch, std::min(strip, w - x), src->h);
                else
                    blendFaded(from, src->pitch, to, ours->pitch, std::min(strip, w - x), src->h, uint8_t(alpha),
                               format == SDL_PIXELFORMAT_ARGB8888);
            }
            ASSERT_EQ(firstDifference(ours, bySdl), "")
                << SDL_GetPixelFormatName(format) << " at alpha " << alpha << ", strips of " << strip;
        }
        SDL_FreeSurface(bySdl);
        SDL_FreeSurface(ours);
    }
    SDL_FreeSurface(src);
}

constexpr int kW = 540, kH = 960;

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> lesson;
    explicit Window(bool ownBlending) {
        window = SDL_CreateWindow("fade", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        RendererDef def{JT_SOURCE_DIR, {}};
        def.ownBlending = ownBlending;
        if (renderer) lesson = std::make_unique<SdlRenderer>(renderer, def);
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

class FadingScene : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ours = std::make_unique<Window>(true);
        bySdl = std::make_unique<Window>(false);
        ASSERT_TRUE(ours->lesson && bySdl->lesson) << SDL_GetError();
        label.setText("Pilih jawaban");
    }
    void TearDown() override {
        ours.reset();
        bySdl.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A card fading in over a whole background, as a quiz's question comes in: opaque art and art to
    // see through, overlapping one another, a faded fill and a faded text between them, one picture
    // clipped and one over the window's edge; a little picture fades on alone after the rest, over
    // one that stays half faded.
    void scene(SdlRenderer& r) {
        r.beginFrame(Letterbox::fit(kW, kH));
        r.drawImage(ground, Transform{}, 1);
        r.drawImage(card, Transform{450, 200, 1, 1}, fade);
        r.drawImage(opaque, Transform{300, 300, 1, 1}, fade);
        r.drawFill(veil, Transform{250, 450, 1, 1}, fade);
        r.drawImage(soft, Transform{350, 350, 1, 1}, fade);
        r.drawText(label, Transform{150, 620, 1, 1}, fade);
        r.pushClip(Rect{0, 900, 1080, 200});
        r.drawImage(soft, Transform{500, 850, 1, 1}, fade);
        r.popClip();
        r.drawImage(soft, Transform{-150, 1300, 1, 1}, fade);
        r.drawImage(soft, Transform{650, 1450, 1, 1}, 0.5);
        r.drawImage(little, Transform{800, 1600, 1, 1}, littleFade);
    }
    // One frame in both windows, each drawn until its art and text are in.
    void frame() {
        for (int pass = 0; pass < 20; ++pass) {
            scene(*ours->lesson);
            ours->lesson->endFrame();
            scene(*bySdl->lesson);
            bySdl->lesson->endFrame();
            if (ours->lesson->complete() && bySdl->lesson->complete() && ours->lesson->pendingWork() == 0 &&
                bySdl->lesson->pendingWork() == 0)
                return;
            ours->lesson->finishWork();
            bySdl->lesson->finishWork();
        }
        ADD_FAILURE() << "a frame never had all its art";
    }

    std::unique_ptr<Window> ours, bySdl;
    Image ground{"tests/sdl/fixtures/halves.svg", 1080, 1920};
    Image card{"tests/sdl/fixtures/left-half.svg", 600, 500};
    Image opaque{"tests/sdl/fixtures/blue.svg", 301, 203};
    Image soft{"tests/sdl/fixtures/soft.svg", 403, 401};
    Image little{"tests/sdl/fixtures/clear-bottom.svg", 150, 150};
    Fill veil{0x3060c0ff, 300, 120};
    TextField label{TextStyle{"assets/fonts/Andika-Regular.ttf", 48, 0x202020ff, Align::Left, true}, 700, 100};
    double fade = 0, littleFade = 0;
};

TEST_F(FadingScene, EveryFadedFrameEqualsTheOneSdlBlends) {
    const double fades[][2] = {{148 / 255.0, 0.2}, {224 / 255.0, 0.4}, {250 / 255.0, 0.6}, {1, 0.8}, {1, 1}};
    for (const auto& [f, little] : fades) {
        fade = f;
        littleFade = little;
        frame();
        ASSERT_EQ(firstDifference(ours->pixels(), bySdl->pixels()), "") << "fade " << f << ", little " << little;
    }
    EXPECT_GE(ours->lesson->stats().partialFrames, 1u) << "the little picture fading on alone is a partial frame";
    EXPECT_GE(ours->lesson->stats().fadesBlended, 3u * 8u) << "three frames of eight faded pictures and a text";
    EXPECT_GE(ours->lesson->stats().blendedOver, 6u) << "four pictures and a text to see through unfaded, then the little one";
    EXPECT_EQ(bySdl->lesson->stats().fadesBlended + bySdl->lesson->stats().blendedOver, 0u)
        << "the reference left all blending to SDL";
}

}  // namespace
}  // namespace jt::sdl
