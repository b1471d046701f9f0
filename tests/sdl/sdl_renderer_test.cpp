// The renderer's caches: art is rasterised once per shown size, text once per change.

#include "engine/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/graphics.h"
#include "engine/sdl/sdl_screenshot.h"

namespace jt::sdl {
namespace {

class RendererCache : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target.ok()) << target.error();
        renderer = std::make_unique<SdlRenderer>(target.renderer(), RendererDef{JT_SOURCE_DIR, {}});
    }
    // One frame drawing the image at a scale.
    void frame(double scale, const Letterbox& lb = Letterbox::identity()) {
        renderer->beginFrame(lb);
        renderer->drawImage(image, Transform{10.3 * scale, 20, scale, scale}, 1);
        renderer->drawText(text, Transform{0, 500, scale, scale}, 1);
        renderer->endFrame();
        renderer->finishWork();
    }

    OffscreenTarget target;
    std::unique_ptr<SdlRenderer> renderer;
    Image image{"tests/sdl/fixtures/halves.svg", 300, 300};
    TextField text{TextStyle{"assets/fonts/Andika-Regular.ttf", 40, 0x000000ff, Align::Left, true}, 500, 100};
};

TEST_F(RendererCache, SteadyFramesReuseTextures) {
    text.setText("Mata");
    for (int i = 0; i < 5; ++i) frame(1);
    EXPECT_EQ(renderer->stats().artRasterised, 1u);
    EXPECT_EQ(renderer->stats().textRendered, 1u);
    text.setText("Hidung");
    frame(1);
    frame(1);  // the new text, made meanwhile, is taken in
    EXPECT_EQ(renderer->stats().artRasterised, 1u);
    EXPECT_EQ(renderer->stats().textRendered, 2u);
}

TEST_F(RendererCache, ANewFieldAtAFreedFieldsAddressShowsItsOwnWords) {
    TextStyle style{"assets/fonts/Andika-Regular.ttf", 40, 0x000000ff, Align::Left, true};
    std::optional<TextField> field;  // the same storage, so the same address, for both fields
    auto draw = [&] {
        for (int i = 0; i < 2; ++i) {
            renderer->beginFrame(Letterbox::identity());
            renderer->drawText(*field, Transform{0, 500, 1, 1}, 1);
            renderer->endFrame();
            renderer->finishWork();
        }
    };
    field.emplace(style, 500, 100);
    field->setText("Mata");
    draw();
    field.emplace(style, 500, 100);  // the first is freed; the new one has changed its text as often
    field->setText("Hidung");
    draw();
    EXPECT_EQ(renderer->stats().textRendered, 2u);
}

// The text of a field removed from its tree (the screen it was on was left) is freed at the next
// frame; the text of a field only hidden stays, and shows again without being made again.
TEST_F(RendererCache, ARemovedFieldsTextGoesAtOnceAHiddenOnesStays) {
    DisplayObject root;
    const TextStyle style = text.style();
    auto* hidden = static_cast<TextField*>(root.addChild(std::make_unique<TextField>(style, 500, 100)));
    auto* removed = static_cast<TextField*>(root.addChild(std::make_unique<TextField>(style, 500, 100)));
    hidden->setText("Mata");
    removed->setText("Mata");
    auto frameOf = [&](std::initializer_list<const TextField*> fields) {
        renderer->beginFrame(Letterbox::identity());
        for (const TextField* f : fields) renderer->drawText(*f, Transform{0, 500, 1, 1}, 1);
        renderer->endFrame();
        renderer->finishWork();
    };
    frameOf({hidden, removed});
    frameOf({hidden, removed});
    const size_t both = renderer->textureBytes();
    ASSERT_GT(both, 0u);
    root.removeChild(removed);
    frameOf({});
    EXPECT_EQ(renderer->textureBytes(), both / 2) << "the removed field's text is gone, the hidden one's kept";
    frameOf({hidden});
    EXPECT_TRUE(renderer->complete());
    EXPECT_EQ(renderer->stats().textRendered, 2u) << "the hidden field's text shows again as it was";
}

TEST_F(RendererCache, ArtMovingByFractionsOfAPixelKeepsOneTexture) {
    Image odd{"tests/sdl/fixtures/halves.svg", 301, 301};  // 150.5 window pixels at half scale
    for (int i = 0; i < 8; ++i) {
        renderer->beginFrame(Letterbox::fit(540, 960));
        renderer->drawImage(odd, Transform{i * 0.5, 0, 1, 1}, 1);
        renderer->endFrame();
        renderer->finishWork();
    }
    EXPECT_EQ(renderer->stats().artRasterised, 1u);
    EXPECT_EQ(renderer->stats().stretchedDraws, 0u);
}

TEST_F(RendererCache, AChangingSizeIsStretchedUntilItHolds) {
    text.setText("Mata");
    frame(1);
    for (int i = 1; i <= 10; ++i) frame(1 + i * 0.05);  // a scale animation
    EXPECT_EQ(renderer->stats().artRasterised, 1u);
    EXPECT_EQ(renderer->stats().textRendered, 1u);
    EXPECT_EQ(renderer->stats().stretchedDraws, 20u);
    for (int i = 0; i < 5; ++i) frame(1.5);  // it ends and holds: made once more at the new size
    EXPECT_EQ(renderer->stats().artRasterised, 2u);
    EXPECT_EQ(renderer->stats().textRendered, 2u);
}

TEST_F(RendererCache, AWindowResizeRasterisesAgainOnceTheSizeHolds) {
    text.setText("Mata");
    frame(1, Letterbox::fit(540, 960));
    for (int i = 0; i < 5; ++i) frame(1, Letterbox::fit(720, 1280));
    EXPECT_EQ(renderer->stats().artRasterised, 2u);
    EXPECT_EQ(renderer->stats().textRendered, 2u);
}

TEST_F(RendererCache, ArtOutsideTheClipIsNeverRasterised) {
    renderer->beginFrame(Letterbox::identity());
    renderer->pushClip(Rect{600, 600, 100, 100});
    renderer->drawImage(image, Transform{0, 0, 1, 1}, 1);
    renderer->popClip();
    renderer->drawImage(image, Transform{2000, 0, 1, 1}, 1);  // off the stage
    renderer->endFrame();
    EXPECT_EQ(renderer->stats().artRasterised, 0u);
}

}  // namespace
}  // namespace jt::sdl
