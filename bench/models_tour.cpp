// A scrub through every frame of every organ model, drawn by the SDL renderer the way a panel shows
// it (640-stage-px models at scale 0.68), one frame after the other into an offscreen window of the
// given size. Prints the slowest frame, the renderer's texture memory at its peak and the process's
// peak resident memory: the worst a tour of the panels can cost, since it shows no more than this.
//
//   build/ci/bench/models_tour [WIDTH HEIGHT]      default 540 960

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/sdl_renderer.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int w = argc > 2 ? std::atoi(argv[1]) : 540;
    const int h = argc > 2 ? std::atoi(argv[2]) : 960;
    const std::string assets = JT_ASSETS_DIR;
    std::vector<std::string> frames;
    for (const auto& e : fs::recursive_directory_iterator(assets + "/art/models"))
        if (e.is_regular_file() && e.path().extension() == ".png")
            frames.push_back(fs::relative(e.path(), assets).string());
    std::sort(frames.begin(), frames.end());

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* target = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!target) {
        std::fprintf(stderr, "cannot make a %d x %d software renderer: %s\n", w, h, SDL_GetError());
        return 1;
    }
    size_t peakTextures = 0;
    double slowest = 0;
    {
        jt::sdl::SdlRenderer renderer(target,
                                      {assets, [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); }});
        const auto box = jt::sdl::Letterbox::fit(w, h);
        const jt::Transform place{322.4, 332, 0.68, 0.68};  // where the panels put their models
        for (const std::string& f : frames) {
            jt::Image model(f, 640, 640);
            // A frame never waits for its art: draw it, let the workers finish, and draw it again until
            // the frame shows the picture. Each draw is timed; the waiting is not part of a frame.
            for (int tries = 0; tries < 10; ++tries) {
                const auto start = std::chrono::steady_clock::now();
                renderer.beginFrame(box);
                renderer.drawImage(model, place, 1);
                renderer.endFrame();
                SDL_RenderFlush(target);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                slowest = std::max(slowest, ms);
                peakTextures = std::max(peakTextures, renderer.textureBytes());
                if (renderer.complete()) break;
                renderer.finishWork();
            }
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("window %d x %d, %zu model frames drawn one after the other\n", w, h, frames.size());
    std::printf("slowest frame %.1f ms, texture memory at its peak %.1f MB, process peak %.1f MB\n", slowest,
                static_cast<double>(peakTextures) / (1 << 20), static_cast<double>(usage.ru_maxrss) / 1024);
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
    return 0;
}
