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

// A picture of bands (their heights) with rectangles painted on a transparent ground.
struct Paint {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1) of the whole picture
    uint32_t argb;
};
struct Picture {
    std::vector<SurfacePtr> bands;
    std::vector<uint32_t> whole;  // what the bands hold, row by row, before any cut
    int w = 0, h = 0;
};
Picture paint(int w, std::initializer_list<int> bandRows, std::initializer_list<Paint> paints) {
    Picture p;
    p.w = w;
    for (int rows : bandRows) p.h += rows;
    p.whole.assign(size_t(w) * size_t(p.h), 0);
    for (const Paint& r : paints)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) p.whole[size_t(y) * size_t(w) + size_t(x)] = r.argb;
    int top = 0;
    for (int rows : bandRows) {
        SurfacePtr b(SDL_CreateRGBSurfaceWithFormat(0, w, rows, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < rows; ++y)
            std::memcpy(static_cast<uint8_t*>(b->pixels) + ptrdiff_t(y) * b->pitch, &p.whole[size_t(top + y) * size_t(w)],
                        size_t(w) * 4);
        top += rows;
        p.bands.push_back(std::move(b));
    }
    return p;
}

// Art keeps only the rectangle of its picture that has something to see. Cut a row or a column too
// many or too few, or placed off by one, and a pixel of the picture is lost, moved or made up.
TEST(KeepVisible, KeepsExactlyTheRectangleWithSomethingToSee) {
    const uint32_t red = 0xffff0000u, faint = 0x01000000u, clear = 0;
    struct Case {
        const char* what;
        Picture picture;
        int left, top, w, h;  // the rectangle kept
        size_t bands;         // bands kept
        bool opaque;
    };
    Case cases[] = {
        {"a shape in the middle band", paint(20, {10, 10, 10}, {{5, 12, 15, 18, red}}), 5, 12, 10, 6, 1, true},
        {"a shape over two bands", paint(20, {10, 10, 10}, {{3, 8, 19, 13, red}}), 3, 8, 16, 5, 2, true},
        {"a round shape: corners to see through", paint(20, {30}, {{4, 4, 16, 16, red}, {4, 4, 5, 5, clear}}), 4, 4,
         12, 12, 1, false},
        {"a pixel all but transparent counts", paint(20, {10, 10}, {{0, 19, 1, 20, faint}, {19, 0, 20, 1, red}}), 0, 0,
         20, 20, 2, false},
        {"only rows cut: whole bands kept as they are", paint(20, {10, 10, 10}, {{0, 10, 20, 30, red}}), 0, 10, 20, 20,
         2, true},
        {"opaque: kept whole", paint(20, {10, 10}, {{0, 0, 20, 20, red}}), 0, 0, 20, 20, 2, true},
        {"a hole inside: kept whole, not opaque", paint(20, {20}, {{0, 0, 20, 20, red}, {5, 5, 6, 6, clear}}), 0, 0, 20,
         20, 1, false},
        {"nothing to see: one transparent pixel", paint(20, {10, 10}, {}), 0, 0, 1, 1, 1, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture& p = c.picture;
        std::vector<SDL_Surface*> before;
        for (const SurfacePtr& b : p.bands) before.push_back(b.get());  // addresses only: cut bands are freed
        const int bandRows = p.bands[0]->h;                             // every case's bands are as high
        Raster r;
        keepVisible(p.bands, r);
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_EQ(p.bands.size(), c.bands);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.opaque, c.opaque);
        int h = 0;
        for (const SurfacePtr& b : p.bands) {
            ASSERT_EQ(b->w, c.w);
            ASSERT_EQ(b->format->format, uint32_t(SDL_PIXELFORMAT_ARGB8888));
            h += b->h;
        }
        ASSERT_EQ(h, c.h);
        if (c.w == p.w) {  // only rows cut: the bands kept are the picture's own, not copies
            EXPECT_EQ(p.bands[0].get(), before[size_t(c.top / bandRows)]);
        }
        // Every pixel kept is the picture's own at its place; every pixel cut was transparent.
        std::vector<bool> kept(p.whole.size(), false);
        int y = r.top;
        for (const SurfacePtr& b : p.bands)
            for (int row = 0; row < b->h; ++row, ++y) {
                auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + ptrdiff_t(row) * b->pitch);
                for (int x = 0; x < b->w; ++x) {
                    size_t at = size_t(y) * size_t(p.w) + size_t(r.left + x);
                    ASSERT_EQ(px[x], p.whole[at]) << "at " << r.left + x << ", " << y;
                    kept[at] = true;
                }
            }
        for (size_t at = 0; at < p.whole.size(); ++at)
            if (!kept[at]) {
                ASSERT_EQ(p.whole[at] >> 24, 0u) << "cut, yet to be seen: " << at % size_t(p.w) << ", " << at / size_t(p.w);
            }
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
