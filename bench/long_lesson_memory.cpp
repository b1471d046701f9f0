// A long lesson on the real SDL backends (SDL_mixer on SDL's dummy audio driver unless SDL_AUDIODRIVER
// says otherwise, threaded file reads, the software renderer drawing offscreen): MOVES moves between
// the sub-screens of both topics through the side drawers, each given the time for its screen to load
// and start its narration. Resident memory is sampled after every round of both topics; the growth
// after the first round is what must stay under 2 MB.
//
//   build/ci/bench/long_lesson_memory [MOVES] [--no-render] [--no-audio]     (MOVES: default 10000)

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/lesson.h"
#include "app/soak_backend.h"
#include "engine/clip.h"

using namespace jt;

namespace {

struct Move {
    const char* button;   // in the drawer content
    const char* section;  // where it leads
};

// Every sub-screen of a topic once, by group and part buttons, ending where the topic starts.
const std::vector<Move> kSenseOrgans{
    {"btnBMata", "AIBMata"},           {"btnPMata", "AIPMata"},         {"btnTelingaSide", "AITelingaAll"},
    {"btnTelingaDalam", "AITelingaDalam"}, {"btnPTelinga", "AIPTelinga"}, {"btnHidungSide", "AIHidungAll"},
    {"btnPHidung", "AIPHidung"},       {"btnLidahSide", "AILidahAll"},  {"btnPLidah", "AIPLidah"},
    {"btnKulitSide", "AIKulitAll"},    {"btnPKulit", "AIPKulit"},       {"btnEvalAISide", "AIEval"},
    {"btnMataSide", "AIPlMata"},
};
const std::vector<Move> kCirculation{
    {"btnPembuluh", "PDPembuluh"},     {"btnSistemSide", "PDBesar"}, {"btnPDKecil", "PDKecil"},
    {"btnPenyakitPDSide", "PDPenyakit"}, {"btnEvalPDSide", "PDEval"}, {"btnOrganSide", "PDJantung"},
};

// Frames after a move: a group change plays the drawer's closing and opening segments (40 frames)
// before the new group's part buttons can be reached; a screen's narration starts within them.
constexpr int kFramesPerMove = 45;

}  // namespace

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
    size_t afterFirst = 0, peak = 0;
    auto topic = [&](const char* home, const char* menu, const char* drawer, const std::vector<Move>& walk) {
        run.tap(std::string("pageHome.") + home);
        run.frames(45);
        run.tap(menu);
        run.frames(kFramesPerMove);
        run.tap(std::string(drawer) + ".btnSideNavA");
        run.frames(20);
        for (const Move& m : walk) {
            if (done >= moves) break;
            run.tap(std::string(drawer) + ".navSideCont." + m.button);
            run.frames(kFramesPerMove);
            ++done;
            if (run.main().currentLabel() != m.section) ++missed;
        }
        run.stage().keyDown(Key::Back);  // to the menu
        run.frames(30);
        run.stage().keyDown(Key::Back);  // home
        run.frames(45);
    };
    while (done < moves) {
        topic("btnHomeAI", "pageAI.btnMata", "btnSideNavAI", kSenseOrgans);
        topic("btnHomePD", "pagePD.btnOrgan", "@mcbtnSideNavPD", kCirculation);
        ++rounds;
        size_t rss = app::residentBytes();
        if (rounds == 1) afterFirst = rss;
        peak = std::max(peak, rss);
        if (rounds == 1 || rounds % 50 == 0)
            std::printf("round %ld: %ld moves, resident %.2f MB\n", rounds, done, double(rss) / (1 << 20));
        std::fflush(stdout);
        run.takeTrace();
    }
    size_t end = app::residentBytes();
    std::printf("%ld moves in %ld rounds (%ld did not reach their sub-screen)\n", done, rounds, missed);
    std::printf("resident after the first round %.2f MB, at the end %.2f MB, peak %.2f MB: growth %.2f MB\n",
                double(afterFirst) / (1 << 20), double(end) / (1 << 20), double(peak) / (1 << 20),
                (double(end) - double(afterFirst)) / (1 << 20));
    std::printf("target: growth under 2 MB: %s\n", double(end) - double(afterFirst) < 2.0 * (1 << 20) ? "met" : "NOT met");
    return missed ? 1 : 0;
}
