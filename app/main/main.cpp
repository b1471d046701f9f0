// jelajah-tubuh: the lesson in a window, or driven headless by a scenario script. `--help` lists the
// options; app/options.cpp holds them.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/entry.h"
#include "app/lesson.h"
#include "app/options.h"
#include "app/scenario.h"
#include "app/screenshot.h"
#include "engine/sdl/asset_read.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/startup_watch.h"

#ifndef JT_VERSION
#define JT_VERSION "unknown"
#endif
#ifndef JT_BUILD_DIR
#define JT_BUILD_DIR ""
#endif
#ifndef JT_SOURCE_ASSETS
#define JT_SOURCE_ASSETS ""
#endif

namespace fs = std::filesystem;
using namespace jt;

/// The library --check-library read, left to the end of the process.
const app::Lesson* checkedLesson = nullptr;

namespace {

int refuse(const std::string& why) {
    std::cerr << "jelajah-tubuh: " << why << "\n";
    return 2;
}

// The assets folder, or an empty path after saying on stderr where it looked.
fs::path assetsFolder(const app::Options& o, const char* argv0) {
    app::AssetPlaces places{app::runningExecutable(argv0), JT_BUILD_DIR, JT_SOURCE_ASSETS};
    app::AssetSearch found = app::findAssets(o.assets, places);
    if (found.folder.empty()) {
        std::string looked;
        for (const fs::path& p : found.looked) looked += (looked.empty() ? "'" : ", '") + p.string() + "'";
        std::cerr << "jelajah-tubuh: no assets folder found (looked in " << (looked.empty() ? "no place" : looked)
                  << "); give one with --assets DIR\n";
        return {};
    }
    if (std::string why = app::checkAssetsFolder(found.folder); !why.empty()) {
        std::cerr << "jelajah-tubuh: " << why << "\n";
        return {};
    }
    return found.folder;
}

int runHeadless(const app::Options& o, const fs::path& assets) {
    app::ScenarioOptions opt;
    opt.assets = assets;
    opt.seed = o.seed.value_or(1);
    opt.screenshot = [assets](Stage& stage, const std::string& file, std::string& error) {
        return app::screenshot(stage, assets, file, error);
    };
    if (o.script == "-") return app::runScenario(std::cin, std::cout, std::cerr, opt);
    std::error_code ec;
    if (fs::is_directory(o.script, ec)) return refuse("script '" + o.script + "' is a folder, not a file");
    std::ifstream in(o.script);
    if (!in) return refuse("cannot read script '" + o.script + "'");
    return app::runScenario(in, std::cout, std::cerr, opt);
}

}  // namespace

JT_ENTRY(int argc, char** argv) {
    sdl::startupMark("main");
    std::string error;
    auto parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) return refuse(error);
    const app::Options& o = *parsed;
    if (o.mode == app::Mode::Help) {
        std::cout << app::helpText();
        return 0;
    }
    if (o.mode == app::Mode::Version) {
        std::cout << "jelajah-tubuh " << JT_VERSION << "\n";
        return 0;
    }
    fs::path assets = assetsFolder(o, argv[0]);
    if (assets.empty()) return 1;

    if (o.mode == app::Mode::Headless) return runHeadless(o, assets);

    installAssetReader(&sdl::readAssetRW);  // every asset through SDL (an Android package's too)
    // A broken library stops start-up before any window opens.
    std::unique_ptr<app::Lesson> lesson;
    auto load = [&] {
        sdl::startupMark("library load");
        lesson = app::loadLesson(assets, error);
        sdl::startupMark("library loaded");
        if (!lesson) std::cerr << "jelajah-tubuh: broken assets in '" << assets.string() << "': " << error << "\n";
        return lesson != nullptr;
    };
    if (o.mode != app::Mode::Window && !load()) return 1;
    if (o.mode == app::Mode::CheckLibrary) {
        std::cout << "library ok\n";
        // Nothing follows the check: the library's thousands of small pieces go with the process rather
        // than being freed one by one. Held by a global, so a leak checker counts them as kept, not lost.
        checkedLesson = lesson.release();
        return 0;
    }
    if (o.mode == app::Mode::Screenshot) return app::screenshotAfter(*lesson, assets, o.frames, o.screenshot);

    sdl::AppConfig config;
    config.prepare = load;  // beside SDL's start
    config.assetsDir = assets.string();
    config.fullscreen = o.fullscreen;
    if (o.seed) config.seed = *o.seed;
    if (o.software) config.renderer = sdl::RendererChoice::Software;
    if (o.exitAfterFirstFrame) {
        // For the start-up benchmark: the first frame showing its art; JT_T0_NS is the launcher's
        // monotonic clock at the spawn.
        config.exitAfterFirstFrame = true;
        config.onFirstArt = [] {
            // steady_clock is CLOCK_MONOTONIC on Linux, the launcher's clock.
            auto since = std::chrono::steady_clock::now().time_since_epoch();
            const char* t0 = std::getenv("JT_T0_NS");
            double now = std::chrono::duration<double, std::milli>(since).count();
            std::printf("first-frame-ms %.3f\n", t0 ? now - double(std::strtoull(t0, nullptr, 10)) / 1e6 : -1.0);
            std::fflush(stdout);
        };
    }
    return sdl::runWindowed(config, [&](Stage& stage) { return app::startLesson(stage, *lesson) != nullptr; });
}
