// A screenshot is the whole stage as the window shows it once its art has arrived: the lesson's screens
// drawn by renderToPng and by the window's renderer, frame after frame as the loop draws them, agree
// pixel for pixel.

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_screenshot.h"
#include "tests/support/lesson_fixture.h"

namespace jt::sdl {
namespace {

struct Difference {
    size_t pixels = 0;  ///< pixels where a channel differs by more than a rounding
    int firstX = -1, firstY = -1;
};

Difference compare(const PngPixels& a, const std::vector<uint32_t>& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            uint32_t p = a.at(x, y), q = b[size_t(y) * size_t(a.width) + size_t(x)];
            for (int shift = 8; shift < 32; shift += 8)
                if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > 2) {
                    if (!d.pixels++) d.firstX = x, d.firstY = y;
                    break;
                }
        }
    return d;
}

class WholeScreen : public test::LessonTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    PngPixels screenshot() {
        std::string file = (std::filesystem::temp_directory_path() /
                            ("jt-whole-" + std::to_string(::getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                               .string();
        std::string error;
        EXPECT_TRUE(renderToPng(host.stage(), JT_ASSETS_DIR, file, &error)) << error;
        auto png = readPng(file, &error);
        std::filesystem::remove(file);
        EXPECT_TRUE(png) << error;
        return png ? *png : PngPixels{};
    }

    // The stage in a 1080 x 1920 window through the window's renderer as the loop uses it: a frame
    // recorded, drawn when it differs and presented, again whenever art arrived, until the frame shows
    // all its art and nothing more is on its way.
    std::vector<uint32_t> window() {
        SDL_Window* w = SDL_CreateWindow("whole", 0, 0, int(kStageWidth), int(kStageHeight), 0);
        EXPECT_TRUE(w) << SDL_GetError();
        SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        EXPECT_TRUE(r) << SDL_GetError();
        std::vector<uint32_t> pixels(size_t(kStageWidth) * size_t(kStageHeight));
        if (r) {
            {
                SdlRenderer renderer(r, {JT_ASSETS_DIR, {}});
                int pw = 0, ph = 0;
                SDL_GetRendererOutputSize(r, &pw, &ph);
                EXPECT_EQ(pw, int(kStageWidth));
                int frames = 0;
                for (; frames < 200; ++frames) {
                    renderer.beginFrame(Letterbox::fit(pw, ph));
                    renderTree(host.stage(), renderer);
                    if (renderer.endFrame()) SDL_RenderPresent(r);
                    if (renderer.complete() && renderer.pendingWork() == 0 && !renderer.workReady()) break;
                    renderer.finishWork();
                }
                EXPECT_LT(frames, 200) << "the window's art never all arrived";
            }
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), int(kStageWidth) * 4);
            SDL_DestroyRenderer(r);
        }
        if (w) SDL_DestroyWindow(w);
        return pixels;
    }

    void expectSame(const char* screen) {
        PngPixels shot = screenshot();
        ASSERT_EQ(shot.width, int(kStageWidth));
        ASSERT_EQ(shot.height, int(kStageHeight));
        Difference d = compare(shot, window());
        EXPECT_EQ(d.pixels, 0u) << screen << ": the screenshot differs from the window, first at " << d.firstX << ","
                                << d.firstY;
    }
};

TEST_F(WholeScreen, HomeAsTheWindowShowsIt) {
    frames(45);
    expectSame("home");
}

TEST_F(WholeScreen, APanelAsTheWindowShowsIt) {
    frames(30);
    tap("pageHome.btnHomeAI");
    frames(25);
    tap("pageAI.btnMata");
    frames(30);
    ASSERT_EQ(section(), "AIPlMata");
    expectSame("the eye panel");
}

TEST_F(WholeScreen, TheSettingsWindowAsTheWindowShowsIt) {
    frames(30);
    tap("pageHome.btnHomeSet");
    frames(30);
    ASSERT_TRUE(at("windowSetting")->visible());
    expectSame("the settings window");
}

}  // namespace
}  // namespace jt::sdl
