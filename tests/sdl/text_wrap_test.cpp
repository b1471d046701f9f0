// Text wraps into the same lines at every window size as on the stage: the read-along's boxes and the
// layout checks measure lines on the stage.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/graphics.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_screenshot.h"

namespace jt::sdl {
namespace {

// The rightmost dark column in rows [top, bottom) of the target (the text is black on white), or -1.
int rightmostInk(SDL_Surface* s, int top, int bottom, int width) {
    int right = -1;
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x)
            if (((row[x] >> 16) & 0xff) + ((row[x] >> 8) & 0xff) + (row[x] & 0xff) < 3 * 0x80)
                right = std::max(right, x);
    }
    return right;
}

TEST(TextWrap, AQuestionBreaksWhereItBreaksOnTheStageInASmallerWindow) {
    OffscreenTarget target;
    ASSERT_TRUE(target.ok()) << target.error();
    SdlRenderer renderer(target.renderer(), RendererDef{JT_SOURCE_DIR, {}});
    // On the stage (40 px, 840 wide) the first line ends after "dan", 672 px in; "tulang" goes below.
    TextField text{TextStyle{"assets/fonts/Andika-Bold.ttf", 40, 0x000000ff, Align::Left, true}, 840, 200};
    text.setText("Tulang martil, tulang landasan, dan tulang sanggurdi terdapat di ....");
    const Letterbox lb = Letterbox::fit(576, 1024);  // a window at 0.533 of the stage
    for (int pass = 0; pass < 4; ++pass) {
        renderer.beginFrame(lb);
        renderer.drawText(text, Transform{0, 0, 1, 1}, 1);
        renderer.endFrame();
        renderer.finishWork();
    }
    target.flush();
    int inkAnywhere = rightmostInk(target.surface(), 0, 1920, 1080);
    ASSERT_GT(inkAnywhere, 0) << "nothing drawn";
    const double k = 576.0 / 1080.0;
    const int firstLine = int(65 * k) - 2;  // Andika-Bold 40: a line skip of 65 stage px
    const int right = rightmostInk(target.surface(), 0, firstLine, 576);
    EXPECT_NEAR(right, 672 * k, 10) << "the first line holds more or less than on the stage";
}

}  // namespace
}  // namespace jt::sdl
