// A bare SDL2 program, without the engine, to compare ours with.
//   bare_sdl first-frame           opens a 540 x 960 window with SDL's software renderer, presents one
//                                  frame and exits; prints the time since JT_T0_NS (set by spawn_timer)
//   bare_sdl frames ART_DIR FONT   draws 40 textures of 300 x 300 and 5 text textures into a 1080 x 1920
//                                  software target, 600 times; prints median and p99 per frame
//   bare_sdl first-svg SVG         opens a 540 x 960 window, rasterises the SVG at that size, shows it and
//                                  exits; prints the time since JT_T0_NS
//   bare_sdl idle SECONDS          an event-driven window left still; prints its CPU in percent of a core
//   bare_sdl present-frames W H SVG  a W x H window showing the SVG full size and 30 quads of it,
//                                  redrawn and presented 300 times; prints worst and p99 per frame

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_art.h"

namespace {

using bench::monotonicMs;

double sinceT0Ms() {
    const char* t0 = std::getenv("JT_T0_NS");
    return t0 ? monotonicMs() - double(std::strtoull(t0, nullptr, 10)) / 1e6 : -1;
}

int firstFrame() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("first-frame-ms %.3f\n", sinceT0Ms());
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

int frames(const std::string& artDir, const std::string& font) {
    bench::makeArt(artDir, 40);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    TTF_Init();
    std::vector<SDL_Texture*> art;
    for (int i = 0; i < 40; ++i) {
        SDL_RWops* rw = SDL_RWFromFile((artDir + "/" + bench::artName(i)).c_str(), "rb");
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 300, 300);
        SDL_RWclose(rw);
        if (!s) return std::fprintf(stderr, "bare_sdl: %s\n", IMG_GetError()), 1;
        art.push_back(SDL_CreateTextureFromSurface(r, s));
        SDL_SetTextureBlendMode(art.back(), SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    TTF_Font* f = TTF_OpenFont(font.c_str(), 48);
    if (!f) return std::fprintf(stderr, "bare_sdl: %s\n", TTF_GetError()), 1;
    std::vector<SDL_Texture*> text;
    std::vector<SDL_Rect> textAt;
    for (int k = 0; k < 5; ++k) {
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, bench::kBenchText, SDL_Color{40, 40, 40, 255}, 900);
        text.push_back(SDL_CreateTextureFromSurface(r, s));
        SDL_SetTextureBlendMode(text.back(), SDL_BLENDMODE_BLEND);
        textAt.push_back({90, 100 + k * 350, s->w, s->h});
        SDL_FreeSurface(s);
    }
    std::vector<double> times;
    for (int frame = 0; frame < 610; ++frame) {
        double t = monotonicMs();
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderClear(r);
        SDL_Rect clip{0, 0, 1080, 1920};
        SDL_RenderSetClipRect(r, &clip);
        for (int i = 0; i < 40; ++i) {
            SDL_Rect dst{(i % 5) * 195, (i / 5) * 230, 300, 300};
            SDL_SetTextureAlphaMod(art[size_t(i)], 255);
            SDL_RenderCopy(r, art[size_t(i)], nullptr, &dst);
        }
        for (size_t k = 0; k < text.size(); ++k) {
            SDL_SetTextureAlphaMod(text[k], 255);
            SDL_RenderCopy(r, text[k], nullptr, &textAt[k]);
        }
        SDL_RenderFlush(r);
        if (frame >= 10) times.push_back(monotonicMs() - t);
    }
    bench::printFrameStats(std::move(times));
    return 0;
}

SDL_Renderer* openWindow(int w, int h, SDL_Window** win) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    *win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    return *win ? SDL_CreateRenderer(*win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
}

SDL_Texture* svgTexture(SDL_Renderer* r, const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

int firstSvg(const std::string& svg) {
    SDL_Window* w = nullptr;
    SDL_Renderer* r = openWindow(540, 960, &w);
    SDL_Texture* t = r ? svgTexture(r, svg, 540, 960) : nullptr;
    if (!t) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    std::printf("first-frame-ms %.3f\n", sinceT0Ms());
    std::fflush(stdout);
    SDL_Quit();
    return 0;
}

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

int idle(double seconds) {
    SDL_Window* w = nullptr;
    SDL_Renderer* r = openWindow(540, 960, &w);
    if (!r) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    double t0 = monotonicMs(), c0 = cpuSeconds();
    while (monotonicMs() - t0 < seconds * 1000) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100) && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
        }
    }
    double wall = (monotonicMs() - t0) / 1000;
    std::printf("idle seconds %.1f cpu_percent %.2f\n", wall, 100 * (cpuSeconds() - c0) / wall);
    SDL_Quit();
    return 0;
}

int presentFrames(int w, int h, const std::string& svg) {
    SDL_Window* win = nullptr;
    SDL_Renderer* r = openWindow(w, h, &win);
    SDL_Texture* full = r ? svgTexture(r, svg, w, h) : nullptr;
    SDL_Texture* quad = r ? svgTexture(r, svg, w * 3 / 10, h * 3 / 20) : nullptr;
    if (!full || !quad) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
    SDL_SetTextureBlendMode(quad, SDL_BLENDMODE_BLEND);
    std::vector<double> times;
    for (int frame = 0; frame < 310; ++frame) {
        double t = monotonicMs();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_RenderCopy(r, full, nullptr, nullptr);
        for (int i = 0; i < 30; ++i) {
            SDL_Rect dst{(i % 5) * w / 5, (i / 5) * h / 6, w * 3 / 10, h * 3 / 20};
            SDL_RenderCopy(r, quad, nullptr, &dst);
        }
        SDL_RenderPresent(r);
        if (frame >= 10) times.push_back(monotonicMs() - t);
    }
    std::sort(times.begin(), times.end());
    std::printf("present-frames worst_ms %.2f p99_ms %.2f median_ms %.2f\n", times.back(),
                times[times.size() * 99 / 100], times[times.size() / 2]);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "first-frame" && argc == 2) return firstFrame();
    if (mode == "frames" && argc == 4) return frames(argv[2], argv[3]);
    if (mode == "first-svg" && argc == 3) return firstSvg(argv[2]);
    if (mode == "idle" && argc == 3) return idle(std::atof(argv[2]));
    if (mode == "present-frames" && argc == 5) return presentFrames(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    std::fprintf(stderr,
                 "usage: bare_sdl first-frame | frames ART_DIR FONT | first-svg SVG | idle SECONDS |"
                 " present-frames W H SVG\n");
    return 2;
}
