// Art textures hold only the part of a picture with something to see. Drawn through SDL's own software
// renderer, such art must show exactly the pixels the whole picture shows, wherever, however faded and
// however clipped it is drawn.

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/graphics.h"
#include "engine/sdl/raster.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_screenshot.h"

namespace jt::sdl {
namespace {

// A few shapes in the middle of wide transparent margins, one of them half transparent.
const std::string kMargins = "tests/sdl/fixtures/margins.svg";
const uint32_t kGround = 0x30a050ff;  // a fill under the art, so that blending shows

struct Draw {
    const char* what;
    int x, y, w, h;
    double alpha;
    std::optional<SDL_Rect> clip;
};

uint32_t at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch)[x];
}

// The whole picture made in one piece and copied by SDL itself into dst (shown at d's place), over the
// same ground.
void drawReference(OffscreenTarget& t, const Draw& d, const SDL_Rect& dst, SDL_Surface* whole) {
    SDL_Renderer* r = t.renderer();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    SDL_Rect ground{d.x, d.y, d.w, d.h};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0x30, 0xa0, 0x50, 0xff);
    SDL_RenderFillRect(r, &ground);
    if (d.clip) SDL_RenderSetClipRect(r, &*d.clip);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, whole);
    ASSERT_NE(tex, nullptr) << SDL_GetError();
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tex, uint8_t(std::lround(d.alpha * 255)));
    SDL_RenderCopy(r, tex, nullptr, &dst);
    t.flush();
    SDL_DestroyTexture(tex);
}

class ArtMargins : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ours.ok()) << ours.error();
        ASSERT_TRUE(theirs.ok()) << theirs.error();
        renderer = std::make_unique<SdlRenderer>(ours.renderer(), RendererDef{JT_SOURCE_DIR, {}});
    }
    // One frame of the ground and the picture drawn at w x h, as d places it.
    void frame(const Draw& d, int w, int h) {
        Fill ground(kGround, d.w, d.h);
        Image picture(kMargins, w, h);
        renderer->beginFrame(Letterbox::identity());
        renderer->drawFill(ground, Transform{double(d.x), double(d.y), 1, 1}, 1);
        if (d.clip) renderer->pushClip(Rect{double(d.clip->x), double(d.clip->y), double(d.clip->w), double(d.clip->h)});
        renderer->drawImage(picture, Transform{double(d.x), double(d.y), double(d.w) / w, double(d.h) / h}, d.alpha);
        if (d.clip) renderer->popClip();
        renderer->endFrame();
        ours.flush();
    }
    // Frames until the picture is made at its size and shown.
    void settle(const Draw& d) {
        for (int i = 0; i < 20 && (i < 2 || renderer->uploading() || !renderer->complete()); ++i) {
            frame(d, d.w, d.h);
            renderer->finishWork();
        }
        ASSERT_TRUE(renderer->complete());
        renderer->invalidate();  // drawn whole, not only where it changed
        frame(d, d.w, d.h);
    }
    SDL_Surface* whole(int w, int h) {
        std::string error;
        SDL_Surface* s = rasteriseArt(std::string(JT_SOURCE_DIR) + "/" + kMargins, w, h, &error);
        EXPECT_NE(s, nullptr) << error;
        return s;
    }

    OffscreenTarget ours, theirs;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(ArtMargins, ArtShowsExactlyThePixelsOfTheWholePicture) {
    const Draw draws[] = {
        {"in place", 103, 211, 300, 450, 1, std::nullopt},
        {"fading", 97, 1201, 300, 450, 0.4, std::nullopt},
        {"clipped through its shapes", 103, 211, 300, 450, 1, SDL_Rect{150, 250, 121, 203}},
        {"large, made in bands", 240, 300, 600, 900, 1, std::nullopt},
    };
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.what);
        SetUp();
        settle(d);
        ASSERT_LT(renderer->textureBytes(), pixelBytes(d.w, d.h) / 2) << "the margins are not held";
        SDL_Surface* picture = whole(d.w, d.h);
        ASSERT_NE(picture, nullptr);
        drawReference(theirs, d, SDL_Rect{d.x, d.y, d.w, d.h}, picture);
        SDL_FreeSurface(picture);
        int wrong = 0;
        std::string first;
        for (int y = 0; y < ours.surface()->h; ++y)
            for (int x = 0; x < ours.surface()->w; ++x)
                if (at(ours.surface(), x, y) != at(theirs.surface(), x, y) && wrong++ == 0)
                    first = std::to_string(x) + ", " + std::to_string(y);
        EXPECT_EQ(wrong, 0) << "pixels differ, the first at " << first;
    }
}

// While a new size settles, the picture is drawn stretched from the size already made: its part with
// something to see is stretched into the place it takes in the picture, within a pixel of where the
// whole picture stretched shows it.
TEST_F(ArtMargins, AStretchedDrawShowsThePictureWithinAPixelOfItsPlace) {
    const Draw made{"made", 103, 211, 300, 450, 1, std::nullopt};
    settle(made);
    const Draw bigger{"bigger", 103, 211, 363, 540, 1, std::nullopt};
    frame(bigger, bigger.w, bigger.h);
    ASSERT_GT(renderer->stats().stretchedDraws, 0u);
    SDL_Surface* picture = whole(made.w, made.h);
    ASSERT_NE(picture, nullptr);
    drawReference(theirs, bigger, SDL_Rect{bigger.x, bigger.y, bigger.w, bigger.h}, picture);
    SDL_FreeSurface(picture);
    // Every pixel of ours is one the whole shows at most a pixel away.
    int wrong = 0, differ = 0;
    for (int y = bigger.y - 2; y < bigger.y + bigger.h + 2; ++y)
        for (int x = bigger.x - 2; x < bigger.x + bigger.w + 2; ++x) {
            uint32_t p = at(ours.surface(), x, y);
            if (p == at(theirs.surface(), x, y)) continue;
            ++differ;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = at(theirs.surface(), x + dx, y + dy) == p;
            wrong += !near;
        }
    EXPECT_EQ(wrong, 0) << differ << " pixels differ, " << wrong << " of them more than a pixel off";
}

}  // namespace
}  // namespace jt::sdl
