// A faded picture's cost on the software renderer's path: 1080 x 1100 pixels of art (a quiz's cards
// and options: a quarter with nothing to see, half opaque, a quarter soft) over an XRGB8888 window
// surface, blended at alpha 148 and at full alpha by SDL's blitter and by our own loops
// (fade_blend.h), and an opaque picture of the window's size faded (a background fading in).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>

#include "engine/sdl/fade_blend.h"

namespace {

struct Surfaces {
    SDL_Surface* art = nullptr;
    SDL_Surface* window = nullptr;
    Surfaces(int w, int h, bool opaque) {
        art = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        window = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
        std::mt19937 random(1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int part = (x / 60 + y / 80) % 4;
                uint32_t a = opaque || part == 1 || part == 2 ? 255 : part == 0 ? 0 : random() & 0xff;
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(art->pixels) + y * art->pitch)[x] =
                    a << 24 | (random() & 0xffffff);
            }
        SDL_FillRect(window, nullptr, 0x80c0e0);
        SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_BLEND);
    }
    ~Surfaces() {
        SDL_FreeSurface(art);
        SDL_FreeSurface(window);
    }
};

void bySdl(benchmark::State& state, bool opaque) {
    Surfaces s(1080, opaque ? 1920 : 1100, opaque);
    SDL_SetSurfaceAlphaMod(s.art, uint8_t(state.range(0)));
    for (auto _ : state) {
        SDL_Rect at{0, opaque ? 0 : 400, s.art->w, s.art->h};
        SDL_BlitSurface(s.art, nullptr, s.window, &at);
        benchmark::DoNotOptimize(s.window->pixels);
    }
}

void ours(benchmark::State& state, bool opaque) {
    Surfaces s(1080, opaque ? 1920 : 1100, opaque);
    const int top = opaque ? 0 : 400;
    for (auto _ : state) {
        const auto* from = static_cast<const uint8_t*>(s.art->pixels);
        auto* to = static_cast<uint8_t*>(s.window->pixels) + top * s.window->pitch;
        if (state.range(0) == 255) jt::sdl::blendOver(from, s.art->pitch, to, s.window->pitch, s.art->w, s.art->h);
        else
            jt::sdl::blendFaded(from, s.art->pitch, to, s.window->pitch, s.art->w, s.art->h, uint8_t(state.range(0)),
                                false);
        benchmark::DoNotOptimize(s.window->pixels);
    }
}

void CardsBySdl(benchmark::State& state) { bySdl(state, false); }
void CardsByOurLoop(benchmark::State& state) { ours(state, false); }
void WindowPictureBySdl(benchmark::State& state) { bySdl(state, true); }
void WindowPictureByOurLoop(benchmark::State& state) { ours(state, true); }

}  // namespace

BENCHMARK(CardsBySdl)->Arg(148)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(CardsByOurLoop)->Arg(148)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowPictureBySdl)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowPictureByOurLoop)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
