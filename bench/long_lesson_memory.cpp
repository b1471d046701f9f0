// A long lesson on the real SDL backends (SDL_mixer on SDL's dummy audio driver unless SDL_AUDIODRIVER
// says otherwise, threaded file reads, the software renderer drawing offscreen): MOVES moves between
// the sub-screens of both topics through the side drawers (app::lessonTour), each given the time for
// its screen to load and start its narration. Resident memory is sampled after every round of both
// topics; the growth after the first round is what must stay under 2 MB.
//
//   build/ci/bench/long_lesson_memory [MOVES] [--no-render] [--no-audio]     (MOVES: default 10000)

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/lesson.h"
#include "app/soak/soak_backend.h"
#include "engine/clip.h"

using namespace jt;

// A leak this large would take the machine down long before the last move.
constexpr size_t kGiveUpBytes = size_t(1) << 30;

int main(int argc, char** argv) {
    long moves = 10000;
    app::BackendLessonDef def;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--no-render") def.render = false;
        else if (a == "--no-audio") def.audio = false;
        else moves = std::atol(argv[i]);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    auto lesson = app::loadLesson(JT_ASSETS_DIR, error);
    if (!lesson) {
        std::fprintf(stderr, "long_lesson_memory: %s\n", error.c_str());
        return 1;
    }
    def.assets = JT_ASSETS_DIR;
    app::BackendLesson run(*lesson, def);
    std::printf("audio device: %s\n", !def.audio ? "none" : run.audioOpen() ? "open" : run.audioError().c_str());
    run.frames(30);

    long done = 0, missed = 0, rounds = 0;
    size_t afterFirst = 0, afterFirstRaw = 0, peak = 0;
    while (done < moves) {
        for (const app::TourStep& step : app::lessonTour()) {
            if (done >= moves) break;
            if (step.tap == "back") run.stage().keyDown(Key::Back);
            else run.tap(step.tap);
            run.frames(step.frames);
            if (!step.section.empty() && run.main().currentLabel() != step.section) ++missed;
            if (step.move) ++done;
        }
        ++rounds;
        // Resident as it stands, and after the allocator has given its free pages back: the second
        // tells live memory from pages the allocator keeps for reuse.
        size_t raw = app::residentBytes();
        malloc_trim(0);
        size_t rss = app::residentBytes();
        if (rounds == 1) afterFirst = rss, afterFirstRaw = raw;
        peak = std::max(peak, raw);
        if (rounds <= 2 || rounds == 5 || rounds == 10 || rounds == 20 || rounds % 50 == 0)
            std::printf("round %ld: %ld moves, resident %.2f MB (%.2f MB before trimming)\n", rounds, done,
                        double(rss) / (1 << 20), double(raw) / (1 << 20));
        std::fflush(stdout);
        run.takeTrace();
        if (rss > kGiveUpBytes) {
            std::printf("stopped after %ld rounds: resident memory passed %.0f MB\n", rounds,
                        double(kGiveUpBytes) / (1 << 20));
            break;
        }
    }
    size_t endRaw = app::residentBytes();
    malloc_trim(0);
    size_t end = app::residentBytes();
    std::printf("%ld moves in %ld rounds (%ld steps did not reach their section)\n", done, rounds, missed);
    std::printf("resident after the first round %.2f MB, at the end %.2f MB: growth %.2f MB\n",
                double(afterFirst) / (1 << 20), double(end) / (1 << 20),
                (double(end) - double(afterFirst)) / (1 << 20));
    std::printf("before trimming: after the first round %.2f MB, at the end %.2f MB, peak %.2f MB: growth %.2f MB\n",
                double(afterFirstRaw) / (1 << 20), double(endRaw) / (1 << 20), double(peak) / (1 << 20),
                (double(endRaw) - double(afterFirstRaw)) / (1 << 20));
    std::printf("target: growth under 2 MB: %s\n",
                double(end) - double(afterFirst) < 2.0 * (1 << 20) ? "met" : "NOT met");
    return missed ? 1 : 0;
}
