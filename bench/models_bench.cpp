// What the organ models cost when they are shown: decoding and scaling one turntable frame to the
// size a panel shows it (the work a first view or a scrub step adds to a frame), and the texture
// memory a tour would need if it showed every frame of every model, against the renderer's budget.
//
//   build/ci/bench/models_bench
//
// The panels place the 640-stage-px models at scale 0.68 (435 stage px); in a 540 x 960 window
// that is 218 px, in a 1080 x 1920 window 435 px.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdl/raster.h"
#include "engine/sdl/sdl_renderer.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> modelFrames() {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(std::string(JT_ASSETS_DIR) + "/art/models"))
        if (e.is_regular_file() && e.path().extension() == ".png") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

const std::vector<std::string>& frames() {
    static const std::vector<std::string> f = modelFrames();
    return f;
}

// One frame decoded and scaled to its shown size, cycling through every frame of every model.
void BM_ShowModelFrame(benchmark::State& state) {
    const int px = static_cast<int>(state.range(0));
    size_t i = 0;
    std::string error;
    for (auto _ : state) {
        SDL_Surface* s = jt::sdl::rasteriseArt(frames()[i++ % frames().size()], px, px, &error);
        if (!s) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(s->pixels);
        SDL_FreeSurface(s);
    }
    const double textureMB = static_cast<double>(px) * px * 4 / (1 << 20);
    state.counters["frames"] = static_cast<double>(frames().size());
    state.counters["texture_MB"] = textureMB;
    state.counters["all_frames_MB"] = textureMB * static_cast<double>(frames().size());
    state.counters["budget_MB"] = static_cast<double>(jt::sdl::RendererDef{}.textureBudgetBytes >> 20);
}
BENCHMARK(BM_ShowModelFrame)->Arg(218)->Arg(435)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
