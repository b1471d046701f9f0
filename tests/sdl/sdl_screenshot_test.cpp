// Pictures of small stages built in code, read back pixel by pixel.

#include "engine/sdl/sdl_screenshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/graphics.h"
#include "engine/headless/headless.h"

namespace jt::sdl {
namespace {

const std::string kHalves = "tests/sdl/fixtures/halves.svg";  // left half red, right half blue
const std::string kFont = "assets/fonts/Andika-Regular.ttf";

struct Rgb {
    int r, g, b;
};

// Colours are packed as 0xRRGGBBAA, so 0x00ff00ff gives 0, 255, 0; the alpha byte is dropped.
Rgb rgb(uint32_t rgba) { return {int(rgba >> 24), int((rgba >> 16) & 0xff), int((rgba >> 8) & 0xff)}; }

::testing::AssertionResult near(Rgb got, Rgb want) {
    // Three levels of slack per channel absorb the rounding of blends: a wanted 128 accepts 125 to
    // 131, so half of 255 passes rounded either way.
    if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b << " want " << want.r << ","
                                         << want.g << "," << want.b;
}

// The smallest box around pixels that are clearly not white, within a region.
struct Ink {
    // An empty box starts inside out, so the first counted pixel sets all four sides through min
    // and max. With no ink the sides keep these values and mean nothing, so test count before
    // reading them.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    uint32_t darkest = 0xffffffff;
};

// The region is half-open: x1 and y1 are not read. It must lie within the picture, since the
// pixels are fetched without a bounds check here.
Ink inkIn(const PngPixels& png, int x0, int y0, int x1, int y1) {
    Ink ink;
    // White's sum, 765, is above the 600 that a counted pixel can reach, so the first counted
    // pixel always becomes the darkest.
    int darkestSum = 3 * 255;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c = rgb(png.at(x, y));
            int sum = c.r + c.g + c.b;
            // A mean channel above 200 passes for paper, which leaves out the faint rims of
            // smoothed edges. Half-transparent black over white still counts, with a sum near 381.
            if (sum > 3 * 200) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            if (sum < darkestSum) {
                darkestSum = sum;
                ink.darkest = png.at(x, y);
            }
        }
    return ink;
}

// The parent takes ownership; the returned pointer is a typed view of the child, for further setup
// while the parent keeps it.
template <class T>
T* add(DisplayObject& parent, std::unique_ptr<T> child, double x, double y) {
    child->setX(x);
    child->setY(y);
    return static_cast<T*>(parent.addChild(std::move(child)));
}

// Each test builds its scene on the host's stage and calls shoot, which renders that stage to a
// temporary PNG and reads it back, so the checks cover the written file as well as the drawing.
class Screenshot : public ::testing::Test {
protected:
    PngPixels shoot() {
        // The test's name in the file name keeps tests of one run from overwriting each other's
        // pictures.
        std::string file = (std::filesystem::temp_directory_path() /
                            ("jt-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                               .string();
        std::string error;
        // The source directory is the root here because the scenes name their files from there,
        // under both tests/ and assets/.
        EXPECT_TRUE(renderToPng(host.stage(), JT_SOURCE_DIR, file, &error)) << error;
        auto png = readPng(file, &error);
        // The pixels are in memory by now, so the file can go before the result is checked, and it
        // goes even when reading failed.
        std::filesystem::remove(file);
        EXPECT_TRUE(png) << error;
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded and
        // an empty picture handed back.
        return png ? *png : PngPixels{};
    }

    headless::Host host{JT_ASSETS_DIR};
};

TEST_F(Screenshot, ArtIsDrawnPlacedScaledFadedAndMasked) {
    Stage& s = host.stage();
    add(s, std::make_unique<Image>(kHalves, 200, 200), 100, 100);
    add(s, std::make_unique<Image>(kHalves, 200, 200), 400, 100)->setAlpha(0.5);
    auto* masked = add(s, std::make_unique<DisplayObject>(), 700, 100);
    // The mask is in the container's own coordinates: it shows stage x 700 to 800, the red half,
    // and cuts off the blue half from 800 to 900.
    masked->setMask(Rect{0, 0, 100, 200});
    add(*masked, std::make_unique<Image>(kHalves, 200, 200), 0, 0);
    auto* scaled = add(s, std::make_unique<DisplayObject>(), 100, 400);
    // The 50-wide image covers 100 to 200 on the stage at scale 2, with its colours meeting at
    // 150. Unscaled it would end at 150 and the probe at 180 would find white.
    scaled->setScale(2);
    add(*scaled, std::make_unique<Image>(kHalves, 50, 50), 0, 0);

    PngPixels png = shoot();
    // A wrong size must stop the test here, before the probes index pixels by stage coordinates.
    ASSERT_EQ(png.width, 1080);
    ASSERT_EQ(png.height, 1920);
    // Points at 99 and 301 lie just outside the first image, so a shift or a wrong size shows up.
    // At alpha 0.5 red over white keeps 255 in red and gets about 128 in the others.
    const struct {
        int x, y;
        Rgb want;
    } probes[] = {
        {150, 200, {255, 0, 0}},     {250, 200, {0, 0, 255}},     {99, 200, {255, 255, 255}},
        {301, 200, {255, 255, 255}}, {150, 301, {255, 255, 255}}, {450, 200, {255, 128, 128}},
        {550, 200, {128, 128, 255}}, {750, 200, {255, 0, 0}},     {850, 200, {255, 255, 255}},
        {120, 450, {255, 0, 0}},     {180, 450, {0, 0, 255}},     {210, 450, {255, 255, 255}},
        {5, 1900, {255, 255, 255}},
    };
    for (const auto& p : probes) EXPECT_TRUE(near(rgb(png.at(p.x, p.y)), p.want)) << "at " << p.x << "," << p.y;
}

TEST_F(Screenshot, FillsDrawTheirColourBlendedByAlpha) {
    Stage& s = host.stage();
    add(s, std::make_unique<Fill>(0x00ff00ffu, 200, 100), 100, 100);
    add(s, std::make_unique<Fill>(0x00000080u, 200, 100), 100, 300);  // half-transparent black
    // Here the colour is opaque and the object's alpha does the fading, while the black fill above
    // carries 0x80 in its colour. Both ways leave about 127 of the white.
    add(s, std::make_unique<Fill>(0xff0000ffu, 200, 100), 100, 500)->setAlpha(0.5);
    PngPixels png = shoot();
    EXPECT_TRUE(near(rgb(png.at(150, 150)), {0, 255, 0}));
    EXPECT_TRUE(near(rgb(png.at(301, 150)), {255, 255, 255}));
    EXPECT_TRUE(near(rgb(png.at(150, 350)), {127, 127, 127}));
    EXPECT_TRUE(near(rgb(png.at(150, 550)), {255, 127, 127}));
}

// Two fields share one missing font and two images one missing file, so five failing objects must
// yield three trace lines.
TEST_F(Screenshot, MissingAndBrokenFilesDrawNothingAndAreTracedOncePerFile) {
    Stage& s = host.stage();
    for (double y : {500, 700})
        add(s,
            std::make_unique<TextField>(TextStyle{"assets/fonts/none.ttf", 40, 0x000000ff, Align::Left, true}, 500,
                                        100),
            100, y)
            ->setText("Mata");
    add(s, std::make_unique<Image>("tests/sdl/fixtures/nothing.svg", 100, 100), 100, 100);
    add(s, std::make_unique<Image>("tests/sdl/fixtures/nothing.svg", 100, 100), 300, 100);
    add(s, std::make_unique<Image>("tests/sdl/fixtures/broken.svg", 100, 100), 500, 100);
    add(s, std::make_unique<Image>(kHalves, 100, 100), 700, 100);

    PngPixels png = shoot();
    // The region spans all five failing objects and ends at x 650, short of the good image at 700,
    // which proves that drawing went on after the failures.
    EXPECT_EQ(inkIn(png, 0, 0, 650, 900).count, 0);
    EXPECT_TRUE(near(rgb(png.at(720, 150)), {255, 0, 0}));
    auto trace = host.takeTrace();
    ASSERT_EQ(trace.size(), 3u) << ::testing::PrintToString(trace);
    // Searching backwards from position 0 matches only a prefix, so the reason that follows the
    // file name is left open.
    EXPECT_EQ(trace[0].rfind("font: cannot open 'assets/fonts/none.ttf': ", 0), 0u) << trace[0];
    EXPECT_EQ(trace[1].rfind("art: cannot open 'tests/sdl/fixtures/nothing.svg': ", 0), 0u) << trace[1];
    EXPECT_EQ(trace[2].rfind("art: cannot read 'tests/sdl/fixtures/broken.svg': ", 0), 0u) << trace[2];
}

TEST_F(Screenshot, TextIsAlignedInItsBoxWrappedAtItsWidthAndColoured) {
    Stage& s = host.stage();
    auto* centred =
        add(s, std::make_unique<TextField>(TextStyle{kFont, 100, 0x000000ff, Align::Center, true}, 1080, 300), 0, 700);
    centred->setText("Halo");
    auto* wrapped =
        add(s, std::make_unique<TextField>(TextStyle{kFont, 60, 0xff0000ff, Align::Left, true}, 300, 100), 100, 1100);
    wrapped->setText("satu dua tiga empat lima");
    auto* faded = add(s, std::make_unique<TextField>(TextStyle{kFont, 100, 0x00000080, Align::Right, false}, 500, 200),
                      500, 1600);
    faded->setText("Ok\nOk");

    PngPixels png = shoot();
    // Each band of rows holds one field, so the ink of one text cannot widen the box of another.
    Ink c = inkIn(png, 0, 650, 1080, 1050);
    ASSERT_GT(c.count, 0);
    // The glyphs' own side margins differ a little, so the middle of the ink may be a few pixels
    // off the box's middle, 1080 / 2 = 540.
    EXPECT_NEAR((c.left + c.right) / 2.0, 540, 4);
    EXPECT_GE(c.top, 700);
    EXPECT_LT(c.bottom, 700 + 150);

    Ink w = inkIn(png, 0, 1050, 1080, 1550);
    ASSERT_GT(w.count, 0);
    EXPECT_GE(w.left, 100);
    EXPECT_LE(w.right, 400);
    EXPECT_GT(w.bottom - w.top, 3 * 60);  // the box is 100 high: long text runs on below it
    // The darkest pixel lies where a stroke covers it fully; edge pixels are mixed with white and
    // would not show the text's true colour.
    EXPECT_TRUE(near(rgb(w.darkest), {255, 0, 0}));

    Ink f = inkIn(png, 0, 1550, 1080, 1920);
    ASSERT_GT(f.count, 0);
    EXPECT_NEAR(f.right, 1000, 12);    // right-aligned in a box ending at 1000
    EXPECT_GT(f.bottom - f.top, 150);  // the line break starts a second line although wrap is off
    Rgb darkest = rgb(f.darkest);
    EXPECT_NEAR(darkest.r, 127, 6);  // half-transparent black over white
}

}  // namespace
}  // namespace jt::sdl
