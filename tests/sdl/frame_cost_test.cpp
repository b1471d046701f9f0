// What a frame costs the software renderer (SDL's own, into a surface): opaque art is copied rather
// than blended, and what draws nothing neither makes a frame differ nor widens what it redraws.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/graphics.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_screenshot.h"

namespace jt::sdl {
namespace {

class FrameCost : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(target.ok()) << target.error(); }
    uint32_t pixel(int x, int y) {
        target.flush();
        SDL_Surface* s = target.surface();
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        return row[x] & 0xffffff;
    }
    OffscreenTarget target;
};

struct Placed {
    const Image* image;
    double x, y, alpha;
};

TEST_F(FrameCost, OpaqueArtIsCopiedYetFadesWhileArtToSeeThroughBlends) {
    RendererDef def{JT_SOURCE_DIR, {}};
    def.uploadBytesPerFrame = size_t(300) * 4 * 100;  // a third of a picture a frame
    SdlRenderer r(target.renderer(), def);
    Image blue{"tests/sdl/fixtures/blue.svg", 300, 300};
    Image green{"tests/sdl/fixtures/green.svg", 300, 300};
    Image leftHalf{"tests/sdl/fixtures/left-half.svg", 300, 300};        // red left, nothing right
    Image clearBottom{"tests/sdl/fixtures/clear-bottom.svg", 300, 300};  // green but its last tenth
    Image framedHole{"tests/sdl/fixtures/framed-hole.svg", 300, 300};    // a magenta frame, a hole in it
    const std::vector<Placed> scene = {
        {&blue, 100, 100, 1}, {&leftHalf, 100, 100, 1},    {&green, 500, 100, 0.5},
        {&blue, 100, 500, 1}, {&clearBottom, 100, 500, 1}, {&blue, 500, 500, 1},
        {&framedHole, 500, 500, 1},
    };
    auto frame = [&] {
        r.beginFrame(Letterbox::identity());
        for (const Placed& p : scene) r.drawImage(*p.image, Transform{p.x, p.y, 1, 1}, p.alpha);
        r.endFrame();
    };
    frame();
    r.finishWork();
    for (int i = 0; i < 12 && (r.uploading() || !r.complete()); ++i) frame();
    frame();
    ASSERT_TRUE(r.complete());
    // The half and the nine tenths are all their textures hold (their transparent margins are not
    // kept), so they copy too; the frame round its hole blends.
    EXPECT_EQ(r.stats().opaqueArt, 4u) << "all but the frame with a hole to see through";

    struct Probe {
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    const Probe probes[] = {
        {150, 250, 0xff0000, "the opaque half of a picture over another"},
        {350, 250, 0x0000ff, "the picture under it, through its empty half"},
        {250, 600, 0x00ff00, "a picture copied band by band"},
        {250, 790, 0x0000ff, "under it, through its last band, which has pixels to see through"},
        {650, 650, 0x0000ff, "the picture under a frame, through its hole"},
        {560, 560, 0xff00ff, "the frame"},
        {520, 520, 0x0000ff, "the picture under a frame, round it"},
    };
    for (const Probe& p : probes) EXPECT_EQ(pixel(p.x, p.y), p.rgb) << p.what;
    // Opaque art at half its alpha over the white stage.
    uint32_t faded = pixel(650, 250);
    EXPECT_NEAR(int(faded >> 16), 0x80, 2) << std::hex << faded;
    EXPECT_EQ(int(faded >> 8 & 0xff), 0xff) << std::hex << faded;
    EXPECT_NEAR(int(faded & 0xff), 0x80, 2) << std::hex << faded;
}

TEST_F(FrameCost, TextThatShowsNothingNeitherRedrawsAFrameNorWidensWhatItRedraws) {
    SdlRenderer r(target.renderer(), RendererDef{JT_SOURCE_DIR, {}});
    Image still{"tests/sdl/fixtures/halves.svg", 300, 300};
    Image moving{"tests/sdl/fixtures/green.svg", 100, 100};
    TextField outside{TextStyle{"assets/fonts/Andika-Regular.ttf", 40, 0x000000ff, Align::Left, true}, 500, 100};
    outside.setText("Mata");
    // The text moves and fades left of the stage (a drawer's items tweening while it is shut).
    auto frame = [&](double textY, double textAlpha, double movingX) {
        r.beginFrame(Letterbox::identity());
        r.drawImage(still, Transform{100, 100, 1, 1}, 1);
        r.drawText(outside, Transform{-700, textY, 1, 1}, textAlpha);
        r.drawImage(moving, Transform{movingX, 1500, 1, 1}, 1);
        bool drew = r.endFrame();
        r.finishWork();
        return drew;
    };
    frame(100, 1, 100);
    frame(100, 1, 100);
    ASSERT_TRUE(frame(100, 1, 100) || r.complete());
    ASSERT_TRUE(r.complete());
    uint64_t drawn = r.stats().framesDrawn;
    EXPECT_FALSE(frame(300, 0.5, 100)) << "only the text outside the stage changed";
    EXPECT_EQ(r.stats().framesDrawn, drawn);
    EXPECT_TRUE(frame(500, 0.2, 200));
    SDL_Rect damage{};
    ASSERT_TRUE(r.lastDamage(&damage)) << "a partial frame";
    EXPECT_EQ(damage.x, 100);
    EXPECT_EQ(damage.y, 1500);
    EXPECT_EQ(damage.w, 200) << "the small picture's old and new places, nothing of the text";
    EXPECT_EQ(damage.h, 100);
}

// A frame that gains or loses a picture redraws only the rectangle of what came or went, with what
// lies over it there, and shows what the same frame redrawn whole shows; a clip that comes or goes
// with it changes what follows, and the frame is redrawn whole.
TEST_F(FrameCost, APictureThatComesOrGoesRedrawsOnlyItsPlace) {
    SdlRenderer r(target.renderer(), RendererDef{JT_SOURCE_DIR, {}});
    const Fill ground{0xf0e0c0ff, 1080, 1920};
    Image back{"tests/sdl/fixtures/halves.svg", 400, 400};
    Image coming{"tests/sdl/fixtures/green.svg", 100, 100};
    Image over{"tests/sdl/fixtures/blue.svg", 200, 200};
    auto scene = [&](bool withComing, bool clipped) {
        r.beginFrame(Letterbox::identity());
        r.drawFill(ground, Transform{}, 1);
        r.drawImage(back, Transform{100, 100, 1, 1}, 1);
        if (clipped) r.pushClip(Rect{550, 650, 120, 120});
        if (withComing) r.drawImage(coming, Transform{600, 700, 1, 1}, 1);
        if (clipped) r.popClip();
        r.drawImage(over, Transform{650, 750, 1, 1}, 0.5);  // half over the coming one, half-transparent
        return r.endFrame();
    };
    for (int i = 0; i < 10 && (i < 2 || r.uploading() || !r.complete()); ++i) {
        scene(true, false);
        r.finishWork();
    }
    ASSERT_TRUE(r.complete());
    ASSERT_FALSE(r.uploading());
    auto pixels = [&] {
        target.flush();
        const SDL_Surface* s = target.surface();
        const auto* p = static_cast<const uint8_t*>(s->pixels);
        return std::vector<uint8_t>(p, p + size_t(s->pitch) * s->h);
    };
    struct Scene {
        bool coming, clipped;
    };
    struct Case {
        const char* what;
        Scene from, to;
        bool whole;
    };
    const Case cases[] = {
        {"a picture goes from between two others", {true, false}, {false, false}, false},
        {"it comes back", {false, false}, {true, false}, false},
        {"it comes in a clip of its own", {false, false}, {true, true}, true},
        {"it goes with its clip", {true, true}, {false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(c.from.coming, c.from.clipped);
        ASSERT_TRUE(scene(c.to.coming, c.to.clipped));
        SDL_Rect damage{};
        EXPECT_EQ(r.lastDamage(&damage), !c.whole);
        if (!c.whole) {
            EXPECT_EQ(damage.x, 600);
            EXPECT_EQ(damage.y, 700);
            EXPECT_EQ(damage.w, 100);
            EXPECT_EQ(damage.h, 100);
        }
        std::vector<uint8_t> drawn = pixels();
        r.invalidate();
        ASSERT_TRUE(scene(c.to.coming, c.to.clipped));
        EXPECT_TRUE(drawn == pixels()) << "what the frame redrawn whole shows";
    }
}

TEST_F(FrameCost, ArtMadeAheadIsCopiedInOnlyInTurnsThatDrawNoWholeFrame) {
    RendererDef def{JT_SOURCE_DIR, {}};
    def.holdIncompleteMs = 60000;
    SdlRenderer r(target.renderer(), def);
    Image blue{"tests/sdl/fixtures/blue.svg", 300, 300};
    Image green{"tests/sdl/fixtures/green.svg", 300, 300};
    Image halves{"tests/sdl/fixtures/halves.svg", 300, 300};
    auto ahead = [](const Image& image) {
        ArtUse u;
        u.path = image.path();
        u.w = u.h = 300;
        u.distance = 1;
        return std::vector<ArtUse>{u};
    };
    // Each frame draws its pictures side by side from x = 100 over a ground whose colour goes with
    // their count: a frame with another count of pictures than the last is redrawn whole.
    const Fill grounds[3] = {{0xf0f0f0ff, 1080, 1920}, {0xe0e0e0ff, 1080, 1920}, {0xd0d0d0ff, 1080, 1920}};
    auto frame = [&](std::initializer_list<const Image*> images) {
        r.beginFrame(Letterbox::identity());
        r.drawFill(grounds[images.size() % 3], Transform{}, 1);
        double x = 100;
        for (const Image* i : images) r.drawImage(*i, Transform{x, 100, 1, 1}, 1), x += 400;
        return r.endFrame();
    };
    frame({&blue});
    r.finishWork();
    frame({&blue});
    ASSERT_TRUE(r.complete());
    ASSERT_TRUE(frame({}));

    r.prepare(ahead(green));
    r.finishWork();
    uint64_t made = r.stats().artRasterised;
    EXPECT_TRUE(frame({&blue, &blue})) << "a whole frame, after a whole frame";
    EXPECT_EQ(r.stats().artRasterised, made) << "the art made ahead is not copied in beside it";
    EXPECT_TRUE(r.uploading()) << "the next turn comes at once";
    EXPECT_FALSE(frame({&blue, &blue}));
    EXPECT_EQ(r.stats().artRasterised, made + 1) << "copied in by the turn that draws nothing";
    EXPECT_FALSE(r.uploading());
    EXPECT_TRUE(frame({&green}));
    EXPECT_TRUE(r.complete()) << "shown at once";
    EXPECT_EQ(pixel(250, 250), 0x00ff00u);

    // The very next whole frame shows art made ahead that waits: the frame is held while it is
    // copied in, and the next turn draws it whole.
    r.prepare(ahead(halves));
    r.finishWork();
    EXPECT_FALSE(frame({&halves, &green}));
    EXPECT_TRUE(r.held());
    EXPECT_EQ(pixel(250, 250), 0x00ff00u) << "the screen before stands";
    EXPECT_TRUE(frame({&halves, &green}));
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(pixel(150, 250), 0xff0000u);
    EXPECT_EQ(pixel(650, 250), 0x00ff00u);
}

TEST_F(FrameCost, TextsAreMadeTexturesOnlyAsFarAsATurnsRoomGoesAndTheScreenWaitsForAll) {
    RendererDef def{JT_SOURCE_DIR, {}};
    def.holdIncompleteMs = 60000;
    def.uploadBytesPerFrame = 64 * 1024;  // less than two of the texts below, held or not
    SdlRenderer r(target.renderer(), def);
    Image blue{"tests/sdl/fixtures/blue.svg", 300, 300};
    const TextStyle style{"assets/fonts/Andika-Regular.ttf", 60, 0x000000ff, Align::Left, false};
    std::vector<std::unique_ptr<TextField>> fields;
    for (const char* words : {"Mata", "Telinga", "Hidung", "Lidah"}) {
        fields.push_back(std::make_unique<TextField>(style, 600, 100));
        fields.back()->setText(words);
    }
    auto frame = [&](size_t texts) {
        r.beginFrame(Letterbox::identity());
        r.drawImage(blue, Transform{100, 100, 1, 1}, 1);
        for (size_t i = 0; i < texts; ++i) r.drawText(*fields[i], Transform{100, 500 + 120 * double(i), 1, 1}, 1);
        return r.endFrame();
    };
    frame(0);
    r.finishWork();
    for (int i = 0; i < 20 && (r.uploading() || !r.complete()); ++i) frame(0);
    ASSERT_TRUE(r.complete());
    EXPECT_FALSE(frame(4)) << "held: no text made yet";
    r.finishWork();
    int turns = 0;
    uint64_t before = r.stats().textRendered;
    bool drew = false;
    while (!drew && turns < 10) {
        uint64_t made = r.stats().textRendered;
        drew = frame(4);
        ++turns;
        EXPECT_LE(r.stats().textRendered - made, 2u) << "turn " << turns << ": as far as the room goes";
        EXPECT_TRUE(drew || r.held()) << "turn " << turns << ": the screen before stands";
    }
    EXPECT_TRUE(drew);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.stats().textRendered - before, 4u);
    EXPECT_GE(turns, 2) << "not all of them in one turn";
    EXPECT_FALSE(r.uploading());
}

TEST_F(FrameCost, ADrawnFrameInASmallWindowCopiesAQuarterOfItsPixelsAtMost) {
    SdlRenderer r(target.renderer(), RendererDef{JT_SOURCE_DIR, {}});  // 2 MB a turn as given
    Letterbox small = Letterbox::fit(540, 960);
    Image whole{"tests/sdl/fixtures/blue.svg", 1080, 1920};  // 540 x 960 window pixels: 2 MB
    auto frame = [&] {
        r.beginFrame(small);
        r.drawImage(whole, Transform{0, 0, 1, 1}, 1);
        return r.endFrame();
    };
    frame();
    r.finishWork();
    int turns = 0;
    while (r.uploading() || !r.complete()) {
        frame();
        if (++turns > 10) break;
    }
    EXPECT_EQ(turns, 4) << "a quarter of the window's pixels a turn";
    EXPECT_TRUE(r.complete());
}

}  // namespace
}  // namespace jt::sdl
