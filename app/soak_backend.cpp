/*
 * Runs the lesson on SDL audio, threaded file reads and an offscreen renderer, at a pace its
 * caller sets. The constructor builds the backends, hands them to a Stage through StageServices
 * and starts the lesson there; frames() then advances time and tap() sends pointer events between
 * turns. Both work on the same stage, so a tap's effects unfold in the frames that follow.
 * lessonTour lists taps, frame counts and expected sections for a caller to walk through.
 */
#include "app/soak_backend.h"

#include <fstream>
#include <unistd.h>

#include "app/lesson.h"
#include "app/paths.h"
#include "engine/clip.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_files.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_screenshot.h"

namespace jt::app {

// Members are destroyed from the last to the first, so the renderer goes before the target it
// draws on.
struct BackendLesson::Backends {
    explicit Backends(const BackendLessonDef& def, std::function<void(const std::string&)> trace)
        : files(def.assets.string()), random(def.seed) {
        if (def.audio) mixer = std::make_unique<sdl::MixerAudio>(sdl::MixerDef{def.assets.string(), trace});
        if (def.render) {
            target = std::make_unique<sdl::OffscreenTarget>();
            if (target->ok())
                renderer = std::make_unique<sdl::SdlRenderer>(target->renderer(),
                                                              sdl::RendererDef{def.assets.string(), trace});
        }
    }
    std::unique_ptr<sdl::MixerAudio> mixer;
    sdl::SilentAudio silent;
    sdl::ThreadedFiles files;
    SeededRandom random;
    std::unique_ptr<sdl::OffscreenTarget> target;
    std::unique_ptr<sdl::SdlRenderer> renderer;
};

BackendLesson::BackendLesson(const Lesson& lesson, const BackendLessonDef& def) {
    auto trace = [this](const std::string& line) { trace_.push_back(line); };
    b_ = std::make_unique<Backends>(def, trace);
    if (b_->mixer && !b_->mixer->open(&audioError_)) trace("audio: " + audioError_ + "; running without sound");
    StageServices s;
    // The silent device serves only when audio is off: a mixer that failed to open is still the
    // one used.
    s.audio = b_->mixer ? static_cast<AudioDevice*>(b_->mixer.get()) : &b_->silent;
    s.files = &b_->files;
    s.trace = trace;
    s.random = [this] { return b_->random.next(); };
    stage_ = std::make_unique<Stage>(std::move(s));
    main_ = startLesson(*stage_, lesson);
}

BackendLesson::~BackendLesson() {
    // The stage goes first: its sounds and reads belong to the backends.
    stage_.reset();
    // Left to the members, trace_ would be destroyed before b_, being declared after it, and the
    // backends hold a callback that writes to it.
    b_.reset();
}

bool BackendLesson::audioOpen() const { return b_->mixer && audioError_.empty(); }

void BackendLesson::frames(int n) {
    for (int i = 0; i < n && !stage_->exitRequested(); ++i) {
        b_->files.waitForReads();
        if (b_->mixer) b_->mixer->waitForDecoding();
        stage_->turn(kFrameMs);
        // Only the last of the n turns is drawn: frames(20) draws at i = 19, and not at all if the
        // lesson asks to end on an earlier turn.
        if (b_->renderer && i == n - 1) {
            b_->renderer->beginFrame(sdl::Letterbox::identity());
            renderTree(*stage_, *b_->renderer);
            b_->renderer->endFrame();
            b_->target->flush();
        }
    }
}

bool BackendLesson::tap(const std::string& path) {
    std::string error;
    DisplayObject* o = resolvePath(*main_, path, error);
    auto bounds = o ? o->stageBounds() : std::nullopt;
    // A path that resolves to nothing and an object without bounds both end here, before any
    // pointer event is sent.
    if (!bounds) return false;
    Point p = bounds->centre();
    stage_->pointerMove(p);
    stage_->pointerDown(p);
    stage_->pointerUp(p);
    return true;
}

std::vector<std::string> BackendLesson::takeTrace() {
    std::vector<std::string> out;
    out.swap(trace_);
    return out;
}

const std::vector<TourStep>& lessonTour() {
    // A group change plays the drawer's closing and opening segments (40 frames) before the new
    // group's part buttons can be reached.
    constexpr int kMove = 45;
    static const std::vector<TourStep> tour = [] {
        std::vector<TourStep> t;
        // Adds 5 steps plus one for each move: 13 and 6 moves make 18 + 11 = 29. The two Back
        // steps end at home, where the next topic's first tap is.
        auto topic = [&](const std::string& home, const std::string& menu, const std::string& first,
                         const std::string& drawer, std::vector<std::pair<const char*, const char*>> moves,
                         const std::string& menuLabel) {
            t.push_back({"pageHome." + home, 45, menuLabel});
            t.push_back({menu, kMove, first});
            t.push_back({drawer + ".btnSideNavA", 20, first});
            for (const auto& [button, section] : moves) t.push_back({drawer + ".navSideCont." + button, kMove, section, true});
            t.push_back({"back", 30, menuLabel});
            t.push_back({"back", 45, "home"});
        };
        topic("btnHomeAI", "pageAI.btnMata", "AIPlMata", "btnSideNavAI",
              {{"btnBMata", "AIBMata"}, {"btnPMata", "AIPMata"}, {"btnTelingaSide", "AITelingaAll"},
               {"btnTelingaDalam", "AITelingaDalam"}, {"btnPTelinga", "AIPTelinga"}, {"btnHidungSide", "AIHidungAll"},
               {"btnPHidung", "AIPHidung"}, {"btnLidahSide", "AILidahAll"}, {"btnPLidah", "AIPLidah"},
               {"btnKulitSide", "AIKulitAll"}, {"btnPKulit", "AIPKulit"}, {"btnEvalAISide", "AIEval"},
               {"btnMataSide", "AIPlMata"}},
              "AI");
        topic("btnHomePD", "pagePD.btnOrgan", "PDJantung", "@mcbtnSideNavPD",
              {{"btnPembuluh", "PDPembuluh"}, {"btnSistemSide", "PDBesar"}, {"btnPDKecil", "PDKecil"},
               {"btnPenyakitPDSide", "PDPenyakit"}, {"btnEvalPDSide", "PDEval"}, {"btnOrganSide", "PDJantung"}},
              "PD");
        return t;
    }();
    return tour;
}

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    // The second field is the resident size in pages, hence the product: 2560 pages of 4096 bytes
    // give 10485760. A failed read gives 0.
    if (!(statm >> pages >> resident)) return 0;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

}  // namespace jt::app
