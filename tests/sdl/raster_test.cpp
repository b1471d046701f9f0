// Rasterising art: a large SVG is made in bands at once, and must come out as the whole picture.

#include "engine/sdl/raster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace jt::sdl {
namespace {

// SDL_image's own rasterising of the whole document at w x h, in ARGB.
SDL_Surface* wholePicture(const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    return argb;
}

struct Difference {
    int most = 0;       // the largest difference of one channel
    int64_t bytes = 0;  // channels that differ at all
};

Difference compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = static_cast<const uint8_t*>(a->pixels) + ptrdiff_t(y) * a->pitch;
        auto* pb = static_cast<const uint8_t*>(b->pixels) + ptrdiff_t(y) * b->pitch;
        for (int x = 0; x < a->w * 4; ++x)
            if (int diff = std::abs(pa[x] - pb[x])) {
                d.most = std::max(d.most, diff);
                ++d.bytes;
            }
    }
    return d;
}

struct Case {
    const char* file;
    int w, h;
};

// Bands placed a row off, scaled apart or cut short would differ by far more than a rounding step
// along the hard edges these pictures have. (Along a long straight slanted edge the whole drifts by
// its rasteriser's rounding, which a band starts afresh: such edges are left out of the fixture.)
TEST(RasteriseArt, ALargeSvgMadeInBandsIsTheWholePicture) {
    const Case cases[] = {
        {"assets/art/bg/home.svg", 1080, 1920},
        {"assets/art/bg/home.svg", 540, 960},
        {"assets/art/bg/home.svg", 414, 736},             // a scale that is no simple fraction
        {"tests/sdl/fixtures/bands.svg", 1080, 640},      // a viewBox that does not start at 0, 0
        {"tests/sdl/fixtures/bands.svg", 2000, 1185},     // proportions a pixel off the box's
        {"assets/art/buttons/home-ai-up.svg", 446, 141},  // small: made whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.w) + " x " + std::to_string(c.h));
        std::string path = std::string(JT_SOURCE_DIR) + "/" + c.file, error;
        SDL_Surface* made = rasteriseArt(path, c.w, c.h, &error);
        ASSERT_NE(made, nullptr) << error;
        SDL_Surface* whole = wholePicture(path, c.w, c.h);
        ASSERT_NE(whole, nullptr) << IMG_GetError();
        ASSERT_EQ(made->w, c.w);
        ASSERT_EQ(made->h, c.h);
        if (whole->w == c.w && whole->h == c.h) {
            Difference d = compare(made, whole);
            EXPECT_LE(d.most, 2);
            EXPECT_LT(d.bytes, int64_t(c.w) * c.h * 4 / 200) << "more than one channel in 200 differs";
        }
        SDL_FreeSurface(whole);
        SDL_FreeSurface(made);
    }
}

// Each renderer has a text thread of its own, and two renderers may live at once (two windows); the
// font library under them is one for the whole process. Threads started, drawing and ending at the
// same moment must each make exactly the text one thread alone makes.
TEST(TextThreads, ManyAtOnceMakeWhatOneMakesAlone) {
    const TextRequest request{std::string(JT_SOURCE_DIR) + "/assets/fonts/Andika-Regular.ttf", 20, Align::Left,
                              0x202020, 300, "Mata dan telinga"};
    std::vector<uint8_t> alone;
    int w = 0, h = 0;
    {
        TextRasterThread one;
        one.start(request);
        one.wait();
        auto made = one.take();
        ASSERT_EQ(made.size(), 1u);
        ASSERT_NE(made[0].surface, nullptr) << made[0].error;
        SDL_Surface* s = made[0].surface;
        w = s->w, h = s->h;
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<const uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch;
            alone.insert(alone.end(), row, row + w * 4);
        }
        SDL_FreeSurface(s);
    }
    for (int round = 0; round < 6; ++round) {
        std::vector<std::unique_ptr<TextRasterThread>> threads;
        for (int i = 0; i < 6; ++i) threads.push_back(std::make_unique<TextRasterThread>());
        for (auto& t : threads) t->start(request);
        for (auto& t : threads) {
            t->wait();
            for (auto& r : t->take()) {
                ASSERT_NE(r.surface, nullptr) << r.error;
                SDL_Surface* s = r.surface;
                bool same = s->w == w && s->h == h;
                for (int y = 0; same && y < h; ++y)
                    same = std::memcmp(static_cast<const uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch,
                                       alone.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4) == 0;
                SDL_FreeSurface(s);
                EXPECT_TRUE(same) << "round " << round;
            }
        }
    }  // ends them all at once as well
}

}  // namespace
}  // namespace jt::sdl
