// The renderer never waits for art: what is not ready keeps the previous picture in its place, art
// the tree may show next is prepared ahead, unchanged frames are not drawn, textures stay in budget.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/clip.h"
#include "engine/graphics.h"
#include "engine/sdl/raster.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_screenshot.h"
#include "tests/support/lesson_fixture.h"

namespace jt::sdl {
namespace {

const std::string kHalves = "tests/sdl/fixtures/halves.svg";  // red left, blue right
const std::string kGreen = "tests/sdl/fixtures/green.svg";
const std::string kBlue = "tests/sdl/fixtures/blue.svg";

class RendererAsync : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(target.ok()) << target.error(); }
    std::unique_ptr<SdlRenderer> make(size_t budget = 0, double holdMs = 0) {
        RendererDef def{JT_SOURCE_DIR, [this](const std::string& l) { trace.push_back(l); }};
        def.textureBudgetBytes = budget;
        def.holdIncompleteMs = holdMs;
        return std::make_unique<SdlRenderer>(target.renderer(), def);
    }
    // One frame of images at (x, 100), 300 x 300; returns whether it was drawn.
    bool frame(SdlRenderer& r, std::initializer_list<const Image*> images, double x = 100,
               const Letterbox& lb = Letterbox::identity()) {
        r.beginFrame(lb);
        for (const Image* i : images) r.drawImage(*i, Transform{x, 100, 1, 1}, 1);
        bool drew = r.endFrame();
        target.flush();
        return drew;
    }
    uint32_t pixel(int x, int y) {
        SDL_Surface* s = target.surface();
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        return row[x] & 0xffffff;  // ARGB8888 without alpha
    }

    OffscreenTarget target;
    std::vector<std::string> trace;
    Image halves{kHalves, 300, 300};
    Image green{kGreen, 300, 300};
};

TEST_F(RendererAsync, AFrameDrawsWhatIsReadyAndAPlaceKeepsItsPictureUntilTheNewOneIs) {
    auto r = make();
    frame(*r, {&halves});
    EXPECT_EQ(pixel(150, 200), 0xffffffu) << "the first frame does not wait for the art";
    EXPECT_EQ(r->stats().blankDraws, 1u);
    r->finishWork();
    frame(*r, {&halves});
    EXPECT_EQ(pixel(150, 200), 0xff0000u);
    EXPECT_TRUE(r->complete());
    // A new picture in the same place (a turntable's next view, a selection): the old one stays
    // until the new one is made, then the new one shows.
    frame(*r, {&green});
    EXPECT_EQ(pixel(150, 200), 0xff0000u);
    EXPECT_EQ(r->stats().heldDraws, 1u);
    EXPECT_FALSE(r->complete());
    r->finishWork();
    frame(*r, {&green});
    EXPECT_EQ(pixel(150, 200), 0x00ff00u);
    EXPECT_TRUE(r->complete());
}

TEST_F(RendererAsync, AScreenAppearsWholeOrThePreviousOneStands) {
    auto r = make(0, 60000);
    Image blue{kBlue, 300, 300};
    // The first frame, nothing on screen yet: drawn plain, none of its art.
    EXPECT_TRUE(frame(*r, {&halves}));
    EXPECT_EQ(r->stats().plainFrames, 1u);
    EXPECT_EQ(pixel(150, 200), 0xffffffu);
    r->finishWork();
    EXPECT_TRUE(frame(*r, {&halves}));
    EXPECT_EQ(pixel(150, 200), 0xff0000u);
    // A new screen: the picture that stays is ready, the new one (elsewhere) is not. Nothing of the
    // new screen shows until all of it can.
    r->beginFrame(Letterbox::identity());
    r->drawImage(halves, Transform{100, 100, 1, 1}, 1);
    r->drawImage(blue, Transform{500, 100, 1, 1}, 1);
    EXPECT_FALSE(r->endFrame());
    EXPECT_TRUE(r->held());
    r->finishWork();
    r->beginFrame(Letterbox::identity());
    r->drawImage(halves, Transform{100, 100, 1, 1}, 1);
    r->drawImage(blue, Transform{500, 100, 1, 1}, 1);
    EXPECT_TRUE(r->endFrame());
    target.flush();
    EXPECT_FALSE(r->held());
    EXPECT_EQ(pixel(650, 200), 0x0000ffu);
    EXPECT_EQ(r->stats().heldFrames, 1u);
}

// A new screen whose picture in the old one's place is not ready: the old screen's picture there does
// not stand in beside the new screen's other pictures; the frame is held until the new one is whole.
TEST_F(RendererAsync, ANewScreenNeverShowsTheOldOnesPictureInThePlaceOfOneNotReady) {
    auto r = make(0, 60000);
    Image blue{kBlue, 300, 300};
    // Halves at (100, 100) and blue at (500, y): the old screen with blue at 100, the new with blue
    // moved to 500 and green where the halves were (green not made yet).
    auto screen = [&](const Image& first, double blueY) {
        r->beginFrame(Letterbox::identity());
        r->drawImage(first, Transform{100, 100, 1, 1}, 1);
        r->drawImage(blue, Transform{500, blueY, 1, 1}, 1);
        return r->endFrame();
    };
    screen(halves, 100);
    r->finishWork();
    ASSERT_TRUE(screen(halves, 100));
    ASSERT_TRUE(r->complete());
    auto next = [&] { return screen(green, 500); };
    EXPECT_FALSE(next()) << "held, not drawn with the halves standing in for the green";
    target.flush();
    EXPECT_TRUE(r->held());
    EXPECT_EQ(pixel(150, 200), 0xff0000u) << "the old screen stands";
    EXPECT_EQ(pixel(650, 650), 0xffffffu) << "nothing of the new screen shows";
    EXPECT_EQ(r->stats().heldDraws, 0u);
    r->finishWork();
    EXPECT_TRUE(next());
    target.flush();
    EXPECT_EQ(pixel(150, 200), 0x00ff00u);
    EXPECT_EQ(pixel(650, 650), 0x0000ffu);
}

TEST_F(RendererAsync, AHeldScreenShowsWhatItHasOnceTheMomentIsOver) {
    auto r = make(0, 1);
    frame(*r, {});
    SDL_Delay(2);
    EXPECT_FALSE(frame(*r, {&halves})) << "held";
    r->finishWork();
    SDL_Delay(2);
    Image blue{kBlue, 300, 300};
    r->beginFrame(Letterbox::identity());
    r->drawImage(halves, Transform{100, 100, 1, 1}, 1);
    r->drawImage(blue, Transform{500, 100, 1, 1}, 1);
    EXPECT_TRUE(r->endFrame()) << "held past the moment: drawn as it is";
    target.flush();
    EXPECT_FALSE(r->held());
    EXPECT_EQ(pixel(150, 200), 0xff0000u);
    EXPECT_EQ(pixel(650, 200), 0xffffffu);
}

TEST_F(RendererAsync, AChangedTextHoldsTheFrameRatherThanShowNewPicturesBesideOldWords) {
    auto r = make(0, 60000);
    TextField text{TextStyle{"assets/fonts/Andika-Regular.ttf", 40, 0x000000ff, Align::Left, true}, 500, 100};
    text.setText("Mata");
    auto draw = [&](double x) {
        r->beginFrame(Letterbox::identity());
        r->drawImage(halves, Transform{x, 100, 1, 1}, 1);
        r->drawText(text, Transform{0, 500, 1, 1}, 1);
        bool drew = r->endFrame();
        target.flush();
        return drew;
    };
    draw(100);
    r->finishWork();
    ASSERT_TRUE(draw(100));
    ASSERT_EQ(pixel(150, 200), 0xff0000u);
    // The picture moves and the text changes in the same frame: nothing of it shows until the new
    // words are made, and the frame does not wait for them.
    text.setText("Hidung");
    EXPECT_FALSE(draw(500));
    EXPECT_TRUE(r->held());
    EXPECT_EQ(pixel(150, 200), 0xff0000u) << "the frame before stands";
    r->finishWork();
    EXPECT_TRUE(draw(500));
    EXPECT_EQ(pixel(550, 200), 0xff0000u);
    EXPECT_EQ(pixel(150, 200), 0xffffffu);
}

TEST_F(RendererAsync, ABigPictureIsCopiedABandAFrameAndShowsOnlyOnceAllOfItIsIn) {
    RendererDef def{JT_SOURCE_DIR, {}};
    def.uploadBytesPerFrame = size_t(300) * 4 * 100;  // a third of the picture
    SdlRenderer r(target.renderer(), def);
    for (int round = 0; round < 2; ++round) {
        frame(r, {&halves});
        r.finishWork();
        for (int band = 1; band <= 2; ++band) {
            frame(r, {&halves});
            EXPECT_TRUE(r.uploading()) << "band " << band;
            EXPECT_EQ(pixel(150, 200), 0xffffffu) << "band " << band << ": never part of a picture";
        }
        frame(r, {&halves});
        EXPECT_FALSE(r.uploading());
        EXPECT_EQ(pixel(150, 390), 0xff0000u) << "all of it, its last band too";
        EXPECT_EQ(r.stats().artRasterised, uint64_t(round) + 1);
        // The render device is reset halfway through a copy: the piece is dropped and made again.
        frame(r, {&green});
        r.finishWork();
        frame(r, {&green});
        ASSERT_TRUE(r.uploading());
        r.dropTextures();
        EXPECT_FALSE(r.uploading());
    }
}

// A large picture comes in bands and is copied in band after band, each freed once it is in: the
// window shows the picture made whole, every row in its place, the rows across the bands' edges too.
TEST_F(RendererAsync, APictureMadeInBandsShowsAsThePictureMadeWhole) {
    const std::string path = "assets/art/bg/home.svg";
    RendererDef def{JT_SOURCE_DIR, {}};
    def.uploadBytesPerFrame = size_t(1080) * 4 * 300;  // 300 rows a frame: some frames span two bands
    SdlRenderer r(target.renderer(), def);
    Image bg{path, 1080, 1920};
    int frames = 0;
    for (; frames < 40; ++frames) {
        r.beginFrame(Letterbox::identity());
        r.drawImage(bg, Transform{0, 0, 1, 1}, 1);
        r.endFrame();
        target.flush();
        if (r.complete() && !r.uploading() && r.pendingWork() == 0) break;
        r.finishWork();
    }
    ASSERT_TRUE(r.complete()) << "it never all came in";
    EXPECT_GE(frames, 7) << "copied in 300 rows a frame";
    std::string error;
    SDL_Surface* whole = rasteriseArt(std::string(JT_SOURCE_DIR) + "/" + path, 1080, 1920, &error);
    ASSERT_NE(whole, nullptr) << error;
    SDL_Surface* shown = target.surface();
    int wrongRows = 0, firstWrong = -1;
    for (int y = 0; y < 1920; ++y) {
        auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(whole->pixels) + y * whole->pitch);
        auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch);
        bool same = true;
        for (int x = 0; x < 1080 && same; ++x)
            if (a[x] >> 24 == 0xff) same = (a[x] & 0xffffff) == (b[x] & 0xffffff);  // opaque: copied as it is
        if (!same && !wrongRows++) firstWrong = y;
    }
    SDL_FreeSurface(whole);
    EXPECT_EQ(wrongRows, 0) << "the first at row " << firstWrong;
}

TEST_F(RendererAsync, AHeldScreenWhoseLastArtIsCopiedInIsDrawnInTheNextFrameNotTheSame) {
    RendererDef def{JT_SOURCE_DIR, {}};
    def.holdIncompleteMs = 60000;
    def.uploadBytesPerFrame = size_t(300) * 300 * 4;  // the picture is more than half of it
    SdlRenderer r(target.renderer(), def);
    Image blue{kBlue, 300, 300};
    frame(r, {});
    EXPECT_FALSE(frame(r, {&blue})) << "held: its art is not made yet";
    r.finishWork();
    EXPECT_FALSE(frame(r, {&blue})) << "the frame that copies it in does not also draw it";
    EXPECT_TRUE(r.uploading()) << "the next frame is due at once";
    EXPECT_EQ(pixel(150, 200), 0xffffffu);
    EXPECT_TRUE(frame(r, {&blue}));
    EXPECT_EQ(pixel(150, 200), 0x0000ffu);
    EXPECT_FALSE(r.uploading());
}

TEST_F(RendererAsync, OnlyAChangedFrameIsDrawn) {
    auto r = make();
    TextField text{TextStyle{"assets/fonts/Andika-Regular.ttf", 40, 0x000000ff, Align::Left, true}, 500, 100};
    text.setText("Mata");
    auto textFrame = [&](double x) {
        r->beginFrame(Letterbox::identity());
        r->drawImage(halves, Transform{x, 100, 1, 1}, 1);
        r->drawText(text, Transform{0, 500, 1, 1}, 1);
        bool drew = r->endFrame();
        r->finishWork();
        return drew;
    };
    EXPECT_TRUE(textFrame(100));
    EXPECT_TRUE(textFrame(100)) << "the art arrived";
    EXPECT_FALSE(textFrame(100));
    EXPECT_FALSE(textFrame(100));
    EXPECT_TRUE(textFrame(101)) << "moved";
    text.setText("Hidung");
    // The new text shows in the frame that asks for it, or, on a busy machine, in the next.
    bool asked = textFrame(101);
    bool next = textFrame(101);
    EXPECT_NE(asked, next) << "new text: drawn once";
    EXPECT_FALSE(textFrame(101));
    r->invalidate();
    EXPECT_TRUE(textFrame(101)) << "the window lost its pixels";
    EXPECT_EQ(r->stats().framesSkipped, 4u);
}

TEST_F(RendererAsync, AFrameWhereOnePictureChangesIsRedrawnOnlyThereAndRight) {
    auto r = make();
    Image left{kHalves, 300, 300}, moving{kGreen, 100, 100};
    auto draw = [&](double movingX) {
        r->beginFrame(Letterbox::identity());
        r->drawImage(left, Transform{100, 100, 1, 1}, 1);
        r->drawImage(moving, Transform{movingX, 600, 1, 1}, 1);
        r->endFrame();
        target.flush();
        r->finishWork();
    };
    draw(100);
    draw(100);  // the art is in
    uint64_t partial = r->stats().partialFrames;
    draw(500);  // only the small picture moved
    EXPECT_EQ(r->stats().partialFrames - partial, 1u);
    EXPECT_EQ(pixel(150, 200), 0xff0000u) << "the unchanged picture is still there";
    EXPECT_EQ(pixel(550, 650), 0x00ff00u) << "the moved one in its new place";
    EXPECT_EQ(pixel(150, 650), 0xffffffu) << "and not in its old one";
}

TEST_F(RendererAsync, PicturesOverTheSizeLimitsAreRefusedWithAMessage) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("jt-art-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream svg(dir / "huge.svg");
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
        for (int i = 0; i < 40000; ++i) svg << "<rect x=\"1\" y=\"1\" width=\"1\" height=\"1\"/>";
        svg << "</svg>";
        // A PNG header declaring 100000 x 100000 pixels, and nothing more.
        std::ofstream png(dir / "huge.png", std::ios::binary);
        const unsigned char head[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0,    13,
                                        'I',  'H', 'D', 'R', 0,    1,    0x86, 0xa0, 0, 1, 0x86, 0xa0};
        png.write(reinterpret_cast<const char*>(head), sizeof head);
    }
    RendererDef def{dir.string(), [this](const std::string& l) { trace.push_back(l); }};
    SdlRenderer r(target.renderer(), def);
    Image svg{"huge.svg", 300, 300}, png{"huge.png", 300, 300};
    for (int i = 0; i < 2; ++i) {
        frame(r, {&svg, &png});
        r.finishWork();
    }
    std::sort(trace.begin(), trace.end());
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0],
              "art: refused 'huge.png': 100000 x 100000 pixels is more than the 4096 x 4096 a picture may have");
    EXPECT_EQ(trace[1].rfind("art: refused 'huge.svg': 1.", 0), 0u) << trace[1];
    EXPECT_NE(trace[1].find("MB of SVG is more than the 1.0 MB a picture may have"), std::string::npos) << trace[1];
    EXPECT_EQ(r.stats().artRasterised, 0u);
    std::filesystem::remove_all(dir);
}

TEST_F(RendererAsync, ArtMadeForAnEarlierWindowSizeIsReleasedWhileAnimationSizesStay) {
    auto r = make();
    auto frames = [&](const Image& img, const Letterbox& lb, int n) {
        for (int i = 0; i < n; ++i) {
            frame(*r, {&img}, 100, lb);
            r->finishWork();
        }
    };
    Image big{kHalves, 600, 600};
    // An animation that scales the picture to and fro, in one window: both sizes stay.
    frames(halves, Letterbox::identity(), 5);
    frames(big, Letterbox::identity(), 40);
    frames(halves, Letterbox::identity(), 40);
    frames(big, Letterbox::identity(), 40);
    EXPECT_EQ(r->stats().artRasterised, 2u);
    EXPECT_EQ(r->textureBytes(), size_t(300) * 300 * 4 + size_t(600) * 600 * 4);
    // The window shrinks to half: what was made for the big window goes.
    frames(big, Letterbox::fit(540, 960), 70);
    EXPECT_EQ(r->textureBytes(), size_t(300) * 300 * 4);
}

TEST_F(RendererAsync, TexturesStayInTheBudgetBeyondWhatIsOnScreen) {
    const size_t one = size_t(300) * 300 * 4;
    auto r = make(2 * one);
    Image a{kHalves, 300, 300}, b{kGreen, 300, 300}, c{kHalves, 300, 299};
    for (const Image* i : {&a, &b, &c}) {
        frame(*r, {i});
        r->finishWork();
        frame(*r, {i});
    }
    EXPECT_LE(r->textureBytes(), 2 * one);
    frame(*r, {&a, &b, &c});  // all three on screen: none is dropped while shown
    r->finishWork();
    frame(*r, {&a, &b, &c});
    EXPECT_TRUE(r->complete());
}

// The memory a pupil's machine needs is the most held at any moment: a new texture is made only
// once the old art it puts over the budget is gone, not beside it until the frame is over.
TEST_F(RendererAsync, ANewTextureIsMadeOnlyOnceTheArtItPutsOverTheBudgetIsReleased) {
    const size_t one = size_t(300) * 300 * 4;
    auto r = make(2 * one);
    Image a{kHalves, 300, 300}, b{kGreen, 300, 300}, c{kBlue, 300, 300};
    for (const Image* i : {&a, &b}) {
        frame(*r, {i});
        r->finishWork();
        frame(*r, {i});
    }
    for (int i = 0; i < 100; ++i) frame(*r, {&b});  // a not shown for a while: the first to go
    frame(*r, {&c});                                 // b stands in c's place while c is made
    r->finishWork();
    ASSERT_EQ(r->textureBytes(), 2 * one);
    r->beginFrame(Letterbox::identity());  // c is copied in
    EXPECT_EQ(r->textureBytes(), 2 * one) << "a was released before c's texture was made";
    r->drawImage(c, Transform{100, 100, 1, 1}, 1);
    EXPECT_TRUE(r->endFrame());
    target.flush();
    EXPECT_EQ(pixel(150, 200), 0x0000ffu);
    EXPECT_EQ(r->stats().blankDraws, 1u) << "only a's first frame had nothing to show";
}

// Text textures count in the budget: the art beside a text keeps that much less.
TEST_F(RendererAsync, TextOnScreenLeavesThatMuchLessRoomForArt) {
    const size_t one = size_t(300) * 300 * 4;
    auto r = make(2 * one);
    TextField label{TextStyle{"assets/fonts/Andika-Regular.ttf", 48, 0x202020ff, Align::Left, true}, 700, 100};
    label.setText("Pilih jawaban");
    Image a{kHalves, 300, 300}, b{kGreen, 300, 300};
    // Each shown longer than art counts as shown lately.
    for (const Image* i : {&a, &b})
        for (int f = 0; f < 100; ++f) {
            r->beginFrame(Letterbox::identity());
            r->drawImage(*i, Transform{100, 100, 1, 1}, 1);
            r->drawText(label, Transform{100, 500, 1, 1}, 1);
            r->endFrame();
            r->finishWork();
        }
    ASSERT_GT(r->textBytes(), 0u);
    EXPECT_LE(r->textureBytes(), 2 * one) << "a went: a, b and the text were over the budget";
    EXPECT_EQ(r->textureBytes(), one + r->textBytes());
}

TEST_F(RendererAsync, ArtShownLatelyStaysOverTheBudgetOnlyWhileItFitsInHalfOfIt) {
    const size_t one = size_t(300) * 300 * 4;
    auto r = make(5 * one / 2);
    // Each picture held long enough for its own size to be made (not only stretched from another).
    auto show = [&](std::initializer_list<const Image*> images) {
        for (int i = 0; i < 5; ++i) {
            frame(*r, images);
            r->finishWork();
        }
    };
    // A model turned through eight views, one after the other: the oldest views go.
    std::vector<std::unique_ptr<Image>> views;
    for (int i = 0; i < 8; ++i) views.push_back(std::make_unique<Image>(i % 2 ? kGreen : kHalves, 300, 300 - i));
    for (const auto& v : views) show({v.get()});
    EXPECT_EQ(r->stats().artRasterised, 8u);
    EXPECT_LE(r->textureBytes(), 5 * one / 2);
    // Two pictures on screen and a character looping through two more: over the budget, but the
    // loop's other picture fits in half of it and is not made again every loop.
    Image a{kHalves, 300, 300}, b{kGreen, 300, 300}, loop1{kBlue, 300, 300}, loop2{"tests/sdl/fixtures/bands.svg", 300, 300};
    show({&a, &b, &loop1});
    show({&a, &b, &loop2});
    uint64_t made = r->stats().artRasterised;
    for (int i = 0; i < 10; ++i) {
        frame(*r, {&a, &b, &loop1});
        r->finishWork();
        frame(*r, {&a, &b, &loop2});
        r->finishWork();
    }
    EXPECT_EQ(r->stats().artRasterised, made);
    EXPECT_GT(r->textureBytes(), 5 * one / 2);
}

// A clip whose three frames show the three pictures: a turntable of sorts.
std::unique_ptr<Clip> turntable(const std::string& hiddenArt) {
    auto tl = std::make_shared<Timeline>();
    tl->frames = 3;
    Layer layer;
    const std::string art[3] = {kHalves, kGreen, kBlue};
    for (int f = 1; f <= 3; ++f) {
        Placement pl;
        pl.from = pl.to = f;
        pl.keys.push_back(Keyframe{f, 100, 100, f == 3 ? 0.5 : 1, f == 3 ? 0.5 : 1, 1});
        pl.art = art[f - 1];
        pl.artWidth = pl.artHeight = 300;
        pl.create = [path = art[f - 1]] { return std::make_unique<Image>(path, 300, 300); };
        layer.placements.push_back(std::move(pl));
    }
    tl->layers.push_back(std::move(layer));
    auto clip = std::make_unique<Clip>();
    clip->build(tl);
    auto hidden = std::make_unique<Image>(hiddenArt, 100, 100);
    hidden->setVisible(false);
    clip->addChild(std::move(hidden));
    return clip;
}

TEST_F(RendererAsync, TheFramesAClipMayShowNextArePreparedAheadAndShowWithoutABlank) {
    DisplayObject root;
    Clip* clip = static_cast<Clip*>(root.addChild(turntable(kGreen)));
    std::vector<ArtUse> ahead = collectArtAhead(root, 100);
    // The playing clip's next two frames, which it reaches by itself, then the hidden image, which
    // needs someone to show it; not frame 1's, shown now.
    ASSERT_EQ(ahead.size(), 3u);
    EXPECT_EQ(ahead[0].path, kGreen);
    EXPECT_EQ(ahead[0].distance, 1);
    EXPECT_EQ(ahead[1].path, kBlue);
    EXPECT_EQ(ahead[1].toStage.sx, 0.5);
    EXPECT_EQ(ahead[2].path, kGreen);
    EXPECT_EQ(ahead[2].distance, 4);
    clip->stop();
    std::vector<ArtUse> stopped = collectArtAhead(root, 100);
    ASSERT_EQ(stopped.size(), 3u);
    EXPECT_EQ(stopped[0].distance, 4) << "the hidden image";
    EXPECT_EQ(stopped[1].distance, 5) << "frame 2 needs a jump now";

    auto r = make();
    r->beginFrame(Letterbox::identity());
    renderTree(root, *r);
    r->endFrame();
    r->prepare(ahead);
    r->finishWork();
    r->beginFrame(Letterbox::identity());
    renderTree(root, *r);
    r->endFrame();
    uint64_t made = r->stats().artRasterised;
    EXPECT_EQ(made, 3u);  // frame 1's, and frames 2 and 3 (the hidden image's file is frame 2's too)
    for (int f : {2, 3, 1}) {
        clip->stopAt(f);
        r->beginFrame(Letterbox::identity());
        renderTree(root, *r);
        r->endFrame();
        EXPECT_TRUE(r->complete()) << "frame " << f;
    }
    EXPECT_EQ(r->stats().artRasterised, made);
    EXPECT_EQ(r->stats().blankDraws, 1u);  // only the very first frame
}

TEST_F(RendererAsync, PicturesWantedAreMadeAtOnceWithNoRoomAheadAndShowWhole) {
    DisplayObject root;
    Clip* clip = static_cast<Clip*>(root.addChild(turntable(kGreen)));
    clip->stop();
    // Room for the picture on screen only: nothing is made ahead.
    auto r = make(size_t(300) * 300 * 4);
    auto draw = [&] {
        r->beginFrame(Letterbox::identity());
        renderTree(root, *r);
        r->endFrame();
    };
    draw();
    r->finishWork();
    draw();
    ASSERT_TRUE(r->complete());
    r->prepare(collectArtAhead(root, 100));
    EXPECT_EQ(r->stats().aheadQueued, 0u);
    r->want(collectArtAheadOf(*clip, 100));
    EXPECT_EQ(r->stats().wantedQueued, 3u);  // frames 2 and 3, and the hidden picture the clip holds
    r->want(collectArtAheadOf(*clip, 100));
    EXPECT_EQ(r->stats().wantedQueued, 3u) << "what is on its way is not asked for again";
    r->finishWork();
    for (int f : {2, 3}) {
        clip->stopAt(f);
        draw();
        EXPECT_TRUE(r->complete()) << "frame " << f;
    }
    EXPECT_EQ(r->stats().blankDraws, 1u);  // only the very first frame
}

TEST_F(RendererAsync, ArtMadeAheadIsKeptWhenTheDistancesTurnWithAnAnimation) {
    // Room for two of the three pictures. An animation turns the distances every loop: what is made
    // stays, and the third waits, rather than one being dropped and made again each loop.
    auto r = make(2 * 100 * 100 * 4 + 1000);
    auto use = [](const std::string& path, int distance) {
        ArtUse u;
        u.path = path;
        u.w = u.h = 100;
        u.distance = distance;
        return u;
    };
    const std::vector<std::vector<ArtUse>> loop = {
        {use(kHalves, 1), use(kGreen, 2), use(kBlue, 3)},
        {use(kBlue, 1), use(kHalves, 2), use(kGreen, 3)},
        {use(kGreen, 1), use(kBlue, 2), use(kHalves, 3)},
    };
    // A prepare a second, for long enough that art the budget dropped would be made ahead again.
    for (int round = 0; round < 5; ++round)
        for (const auto& ahead : loop) {
            r->prepare(ahead);
            r->finishWork();
            for (int f = 0; f < 30; ++f) frame(*r, {});
        }
    EXPECT_EQ(r->stats().artRasterised, 2u);
    EXPECT_EQ(r->stats().aheadQueued, 2u);
}

class LessonAhead : public test::LessonTest {};

TEST_F(LessonAhead, HomePreparesTheMenusItLeadsTo) {
    host.frames(3);
    std::vector<ArtUse> ahead = collectArtAhead(host.stage(), 4000);
    auto has = [&](const std::string& p) {
        return std::any_of(ahead.begin(), ahead.end(), [&](const ArtUse& u) { return u.path == p; });
    };
    EXPECT_TRUE(has("art/bg/ai.svg"));
    EXPECT_TRUE(has("art/bg/pd.svg"));
    EXPECT_FALSE(has("art/bg/home.svg")) << "shown now, not ahead";
}

// A limit keeps the nearest pictures, those as near in the order the tree is walked: what a walk of
// everything sorted by distance begins with, whatever the limit, on the home and on an organ panel.
TEST_F(LessonAhead, ALimitKeepsWhatTheWholeListBeginsWith) {
    startHome();
    for (const char* screen : {"home", "panel"}) {
        SCOPED_TRACE(screen);
        if (std::string(screen) == "panel") {
            tap("pageHome.btnHomeAI");
            frames(25);
            tap("pageAI.btnMata");
            frames(30);
            ASSERT_EQ(section(), "AIPlMata");
        }
        const std::vector<ArtUse> all = collectArtAhead(host.stage(), SIZE_MAX);
        ASSERT_GT(all.size(), 100u);
        ASSERT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.distance < b.distance; }));
        for (size_t limit : {size_t(1), size_t(7), size_t(100), all.size() / 2, all.size() - 1, all.size()}) {
            std::vector<ArtUse> kept = collectArtAhead(host.stage(), limit);
            ASSERT_EQ(kept.size(), limit);
            for (size_t i = 0; i < limit; ++i) {
                const ArtUse &a = kept[i], &b = all[i];
                ASSERT_TRUE(a.path == b.path && a.distance == b.distance && a.toStage.tx == b.toStage.tx &&
                            a.toStage.ty == b.toStage.ty && a.toStage.sx == b.toStage.sx && a.w == b.w)
                    << "limit " << limit << ", picture " << i << ": " << a.path << " at " << a.distance << " against "
                    << b.path << " at " << b.distance;
            }
        }
    }
}

TEST_F(LessonAhead, AMenuChoicePutsTheScreenItLeadsToFirstWhileTheMenuPlaysOut) {
    startHome();
    tap("pageHome.btnHomeAI");
    frames(25);
    auto distanceOf = [&](const std::string& path) {
        for (const ArtUse& u : collectArtAhead(host.stage(), 4000))
            if (u.path == path) return u.distance;
        return -1;
    };
    const std::string noseModel = "art/models/hidung/01.png";
    int before = distanceOf(noseModel);
    EXPECT_GT(before, 4) << "a section of its own, some frames away";
    uint64_t expectations = host.stage().expectations();
    tap("pageAI.btnHidung");
    frames(2);
    ASSERT_EQ(section(), "AI") << "still playing its way out";
    EXPECT_EQ(host.stage().expectations(), expectations + 1);
    EXPECT_EQ(distanceOf(noseModel), 1) << "the nose panel, where the way out leads";
    frames(40);
    ASSERT_EQ(section(), "AIHidungAll");
    EXPECT_EQ(main->expectedFrame(), 0) << "the jump made, the expectation is gone";
}

}  // namespace
}  // namespace jt::sdl
