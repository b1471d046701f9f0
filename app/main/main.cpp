// jelajah-tubuh: the lesson in a window, or driven headless by a scenario script.
//
//   jelajah-tubuh [--assets DIR] [--fullscreen] [--software] [--exit-after-first-frame]
//   jelajah-tubuh --headless [--assets DIR] [--seed N] --script FILE|-
//   jelajah-tubuh --screenshot FILE [--assets DIR] [--frames N]
//   jelajah-tubuh --check-library [--assets DIR]

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/lesson.h"
#include "app/scenario.h"
#include "app/screenshot.h"
#include "engine/sdl/sdl_app.h"

namespace fs = std::filesystem;
using namespace jt;

namespace {

int usage(const std::string& why) {
    std::cerr << "jelajah-tubuh: " << why << "\n"
              << "usage: jelajah-tubuh [--assets DIR] [--fullscreen] [--software]\n"
              << "       jelajah-tubuh --headless [--assets DIR] [--seed N] --script FILE|-\n"
              << "       jelajah-tubuh --screenshot FILE [--assets DIR] [--frames N]\n"
              << "       jelajah-tubuh --check-library [--assets DIR]\n";
    return 2;
}

// The assets folder: as given, else ./assets, else the one of the source tree beside the build folder.
fs::path findAssets(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    if (fs::is_directory("assets/library")) return "assets";
    std::error_code ec;
    fs::path exe = fs::canonical(fs::path(argv0), ec);
    for (fs::path p = exe.parent_path(); !ec && !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::is_directory(p / "assets" / "library")) return p / "assets";
    return "assets";
}

bool parseCount(const std::string& s, uint64_t& out) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (s.empty() || *end) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string assetsArg, script, screenshot;
    bool headless = false, checkOnly = false, fullscreen = false, software = false, firstFrameOnly = false;
    uint64_t seed = 1, frames = 45;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--assets") {
            if (!value(assetsArg)) return usage("--assets needs a folder");
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            if (!value(script)) return usage("--script needs a file or -");
        } else if (a == "--seed") {
            if (!value(v) || !parseCount(v, seed)) return usage("--seed needs a whole number");
        } else if (a == "--screenshot") {
            if (!value(screenshot)) return usage("--screenshot needs a file");
        } else if (a == "--frames") {
            if (!value(v) || !parseCount(v, frames)) return usage("--frames needs a whole number");
        } else if (a == "--check-library") {
            checkOnly = true;
        } else if (a == "--fullscreen") {
            fullscreen = true;
        } else if (a == "--software") {
            software = true;
        } else if (a == "--exit-after-first-frame") {
            firstFrameOnly = true;
        } else {
            return usage("unknown option '" + a + "'");
        }
    }
    fs::path assets = findAssets(assetsArg, argv[0]);

    if (headless) {
        if (script.empty()) return usage("--headless needs --script FILE");
        app::ScenarioOptions opt;
        opt.assets = assets;
        opt.seed = seed;
        opt.screenshot = [assets](Stage& stage, const std::string& file, std::string& error) {
            return app::screenshot(stage, assets, file, error);
        };
        if (script == "-") return app::runScenario(std::cin, std::cout, std::cerr, opt);
        std::ifstream in(script);
        if (!in) {
            std::cerr << "jelajah-tubuh: cannot read script '" << script << "'\n";
            return 2;
        }
        return app::runScenario(in, std::cout, std::cerr, opt);
    }

    // A broken library stops start-up before any window opens.
    std::string error;
    auto lesson = app::loadLesson(assets, error);
    if (!lesson) {
        std::cerr << "jelajah-tubuh: broken library: " << error << "\n";
        return 1;
    }
    if (checkOnly) {
        std::cout << "library ok\n";
        return 0;
    }
    if (!screenshot.empty()) return app::screenshotAfter(*lesson, assets, int(frames), screenshot);

    sdl::AppConfig config;
    config.assetsDir = assets.string();
    config.fullscreen = fullscreen;
    if (software) config.renderer = sdl::RendererChoice::Software;
    if (firstFrameOnly) {
        // For the start-up benchmark: the first frame showing its art; JT_T0_NS is the launcher's
        // monotonic clock at the spawn.
        config.exitAfterFirstFrame = true;
        config.onFirstArt = [] {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            const char* t0 = std::getenv("JT_T0_NS");
            double now = double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
            std::printf("first-frame-ms %.3f\n", t0 ? now - double(std::strtoull(t0, nullptr, 10)) / 1e6 : -1.0);
            std::fflush(stdout);
        };
    }
    return sdl::runWindowed(config, [&](Stage& stage) { return app::startLesson(stage, *lesson) != nullptr; });
}
