// Our SDL application, measured the way bare_sdl is.
//   sdl_app_bench first-frame ART_DIR   runs the windowed application with a stage of six images and a
//                                       text field and exits after the first presented frame; prints
//                                       the time since JT_T0_NS (set by spawn_timer)
//   sdl_app_bench frames ART_DIR        a stage of 40 images (300 x 300 SVGs) moving a pixel a frame and 5
//                                       text fields, turned and rendered into a 1080 x 1920 software target
//                                       600 times;
//                                       prints median and p99 per frame

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_art.h"
#include "engine/graphics.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_files.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_screenshot.h"

namespace {

using bench::monotonicMs;

// Art in ART_DIR, fonts beside it through a link to the project's fonts.
void prepare(const std::string& artDir, int count) {
    bench::makeArt(artDir, count);
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::string(JT_ASSETS_DIR) + "/fonts", artDir + "/fonts", ec);
}

jt::TextField* addText(jt::Stage& s, double x, double y) {
    auto t = std::make_unique<jt::TextField>(
        jt::TextStyle{"fonts/Andika-Regular.ttf", 48, 0x282828ff, jt::Align::Left, true}, 900, 150);
    t->setText(bench::kBenchText);
    t->setX(x);
    t->setY(y);
    return static_cast<jt::TextField*>(s.addChild(std::move(t)));
}

void addImage(jt::Stage& s, int i, double x, double y) {
    auto img = std::make_unique<jt::Image>(bench::artName(i), 300, 300);
    img->setX(x);
    img->setY(y);
    s.addChild(std::move(img));
}

int firstFrame(const std::string& artDir) {
    prepare(artDir, 40);
    jt::sdl::AppConfig config;
    config.assetsDir = artDir;
    config.exitAfterFirstFrame = true;
    config.onFirstPresent = [] {
        const char* t0 = std::getenv("JT_T0_NS");
        std::printf("first-frame-ms %.3f\n", t0 ? monotonicMs() - double(std::strtoull(t0, nullptr, 10)) / 1e6 : -1.0);
        std::fflush(stdout);
    };
    return jt::sdl::runWindowed(config, [](jt::Stage& s) {
        for (int i = 0; i < 6; ++i) addImage(s, i, 60 + (i % 3) * 330, 200 + (i / 3) * 400);
        addText(s, 90, 1100);
        return true;
    });
}

int frames(const std::string& artDir) {
    prepare(artDir, 40);
    jt::sdl::OffscreenTarget target;
    if (!target.ok()) return std::fprintf(stderr, "sdl_app_bench: %s\n", target.error().c_str()), 1;
    jt::sdl::SilentAudio audio;
    jt::sdl::ThreadedFiles files(artDir);
    jt::StageServices services;
    services.audio = &audio;
    services.files = &files;
    services.trace = [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); };
    jt::Stage stage(std::move(services));
    for (int i = 0; i < 40; ++i) addImage(stage, i, (i % 5) * 195, (i / 5) * 230);
    for (int k = 0; k < 5; ++k) addText(stage, 90, 100 + k * 350);
    jt::sdl::SdlRenderer renderer(target.renderer(), {artDir, services.trace});

    std::vector<double> times;
    for (int frame = 0; frame < 610; ++frame) {
        double t = monotonicMs();
        // Every image moves a pixel each frame, so every frame is drawn (an unchanged one would not be).
        for (size_t i = 0; i < stage.childCount(); ++i)
            if (auto* img = dynamic_cast<jt::Image*>(stage.childAt(i))) img->setX(img->x() + (frame % 2 ? -1 : 1));
        stage.turn(jt::kFrameMs);
        renderer.beginFrame(jt::sdl::Letterbox::identity());
        jt::renderTree(stage, renderer);
        renderer.endFrame();
        target.flush();
        if (frame < 10) renderer.finishWork();
        if (frame >= 10) times.push_back(monotonicMs() - t);  // the first frames rasterise the art
    }
    bench::printFrameStats(std::move(times));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "first-frame" && argc == 3) return firstFrame(argv[2]);
    if (mode == "frames" && argc == 3) return frames(argv[2]);
    std::fprintf(stderr, "usage: sdl_app_bench first-frame ART_DIR | frames ART_DIR\n");
    return 2;
}
