/*
 * Runs the lesson on the real SDL audio, file and drawing backends, in two ways. BackendLesson
 * waits for pending reads and decodings before every turn; RealSession carries out text commands
 * and lets the workers run alongside, waiting for them only on "loads". Both build the backends
 * first, hand them to a Stage through StageServices and destroy the stage before them.
 * WatchedAudio sits between stage and mixer so that a session can tell which narrations are live.
 * lessonTour supplies the steps of a walk for a caller to carry out.
 */
#include "app/soak/soak_backend.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#if defined(__linux__)
#include <unistd.h>
#endif

#include "app/lesson.h"
#include "app/paths.h"
#include "engine/clip.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_files.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_screenshot.h"
#include "engine/sdl/sdl_window.h"

namespace jt::app {

struct BackendLesson::Backends {
    explicit Backends(const BackendLessonDef& def, std::function<void(const std::string&)> trace)
        : files(def.assets.string()), random(def.seed) {
        if (def.audio) mixer = std::make_unique<sdl::MixerAudio>(sdl::MixerDef{def.assets.string(), trace});
        if (def.render) {
            target = std::make_unique<sdl::OffscreenTarget>();
            // Without a usable target the renderer stays null, and frames() then runs its turns
            // without drawing.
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
    // A mixer that fails to open stays the stage's device; the silent one serves only when audio
    // is off. The reason kept in audioError_ is what audioOpen() tests afterwards.
    if (b_->mixer && !b_->mixer->open(&audioError_)) trace("audio: " + audioError_ + "; running without sound");
    StageServices s;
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
    // The backends end here, not with the members: trace_ is declared after b_ and would be
    // destroyed before it, while they still hold a callback that writes to it.
    b_.reset();
}

bool BackendLesson::audioOpen() const { return b_->mixer && audioError_.empty(); }

// Nothing runs for n of zero or less, and an exit request ends the loop before the next turn.
// frames(45) makes 45 turns and draws once, after the turn with i = 44; if the lesson asks to end
// on an earlier turn, nothing is drawn.
void BackendLesson::frames(int n) {
    for (int i = 0; i < n && !stage_->exitRequested(); ++i) {
        // Waiting before the turn lets it see the finished results of whatever the previous turn
        // or a tap set going.
        b_->files.waitForReads();
        if (b_->mixer) b_->mixer->waitForDecoding();
        stage_->turn(kFrameMs);
        if (b_->renderer && i == n - 1) {
            b_->renderer->beginFrame(sdl::Letterbox::identity());
            renderTree(*stage_, *b_->renderer);
            b_->renderer->endFrame();
            b_->target->flush();
        }
    }
}

// The path only picks a point, the centre of the object's bounds, and the three events go to the
// stage there. No turn runs between press and release; the caller's next frames() lets time pass.
bool BackendLesson::tap(const std::string& path) {
    std::string error;
    DisplayObject* o = resolvePath(*main_, path, error);
    auto bounds = o ? o->stageBounds() : std::nullopt;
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
        // One topic: from home to its menu, to the first sub-screen, through the drawer's moves,
        // then back twice. It must start and end at home, since the next topic's first tap is on
        // pageHome.
        auto topic = [&](const std::string& home, const std::string& menu, const std::string& first,
                         const std::string& drawer, std::vector<std::pair<const char*, const char*>> moves,
                         const std::string& menuLabel) {
            t.push_back({"pageHome." + home, 45, menuLabel});
            t.push_back({menu, kMove, first});
            t.push_back({drawer + ".btnSideNavA", 20, first});
            for (const auto& [button, section] : moves)
                t.push_back({drawer + ".navSideCont." + button, kMove, section, true});
            t.push_back({"back", 30, menuLabel});
            t.push_back({"back", 45, "home"});
        };
        topic("btnHomeAI", "pageAI.btnMata", "AIPlMata", "btnSideNavAI",
              {{"btnBMata", "AIBMata"},
               {"btnPMata", "AIPMata"},
               {"btnTelingaSide", "AITelingaAll"},
               {"btnTelingaDalam", "AITelingaDalam"},
               {"btnPTelinga", "AIPTelinga"},
               {"btnHidungSide", "AIHidungAll"},
               {"btnPHidung", "AIPHidung"},
               {"btnLidahSide", "AILidahAll"},
               {"btnPLidah", "AIPLidah"},
               {"btnKulitSide", "AIKulitAll"},
               {"btnPKulit", "AIPKulit"},
               {"btnEvalAISide", "AIEval"},
               {"btnMataSide", "AIPlMata"}},
              "AI");
        topic("btnHomePD", "pagePD.btnOrgan", "PDJantung", "@mcbtnSideNavPD",
              {{"btnPembuluh", "PDPembuluh"},
               {"btnSistemSide", "PDBesar"},
               {"btnPDKecil", "PDKecil"},
               {"btnPenyakitPDSide", "PDPenyakit"},
               {"btnEvalPDSide", "PDEval"},
               {"btnOrganSide", "PDJantung"}},
              "PD");
        return t;
    }();
    return tour;
}

// [SECTION] the soak on the real backends

namespace {

// Reads the leading number whatever the locale. Text that does not start with a number, an empty
// string included, gives 0, which is how a missing command argument comes out; "12x" gives 12.
double number(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The real device, passed every call, with a record of the narrations played through it: which are
// still sounding or waiting for their decoding.
class WatchedAudio : public AudioDevice {
public:
    explicit WatchedAudio(sdl::MixerAudio& mixer) : mixer_(mixer) {}
    SoundId load(const std::string& path) override {
        SoundId id = mixer_.load(path);
        paths_[id] = path;
        return id;
    }
    PlaybackId play(SoundId sound, double startMs, int loops, double volume) override {
        PlaybackId id = mixer_.play(sound, startMs, loops, volume);
        if (auto it = paths_.find(sound); it != paths_.end() && isNarration(it->second)) narrations_[id] = it->second;
        return id;
    }
    void stop(PlaybackId playback) override {
        mixer_.stop(playback);
        narrations_.erase(playback);
    }
    void setVolume(PlaybackId playback, double volume) override { mixer_.setVolume(playback, volume); }
    void update() override { mixer_.update(); }
    // The name stays: a playback outlives its sound.
    void unload(SoundId sound) override { mixer_.unload(sound); }
    double position(PlaybackId playback) override { return mixer_.position(playback); }
    void pauseAll() override { mixer_.pauseAll(); }
    void resumeAll() override { mixer_.resumeAll(); }

    // This class is not told when a playback ends by itself, so each call asks the mixer about
    // every recorded one and forgets those neither playing nor waiting. The result follows the
    // map's order, by playback id.
    std::vector<std::pair<PlaybackId, std::string>> narrations() {
        std::vector<std::pair<PlaybackId, std::string>> out;
        for (auto it = narrations_.begin(); it != narrations_.end();) {
            if (mixer_.playing(it->first) || mixer_.waiting(it->first)) {
                out.push_back(*it);
                ++it;
            } else {
                it = narrations_.erase(it);
            }
        }
        return out;
    }

private:
    sdl::MixerAudio& mixer_;
    std::map<SoundId, std::string> paths_;
    std::map<PlaybackId, std::string> narrations_;
};

// Made in two steps: the constructor keeps only the seed, and open() must have returned true
// before commands or accessors are used, as they follow the pointers it fills without checking
// them.
class RealSession : public SoakTarget {
public:
    RealSession(uint64_t seed) : random_(seed) {}

    // Each part is built after those it refers to: the watcher after the mixer, the renderer after
    // the window, the router after the stage. A failure returns at once and leaves what is already
    // built to the destructor.
    bool open(const Lesson& lesson, const std::filesystem::path& assets, std::string& error) {
        sdl::AppConfig config;
        config.assetsDir = assets.string();
        config.windowWidth = 540;
        config.windowHeight = 960;
        config.renderer = sdl::RendererChoice::Software;
        window_ = sdl::Window::open(config, &error);
        if (!window_) {
            error = "cannot open a window: " + error;
            return false;
        }
        auto trace = [this](const std::string& line) {
            std::lock_guard lock(traceMutex_);
            trace_.push_back(line);
        };
        mixer_ = std::make_unique<sdl::MixerAudio>(sdl::MixerDef{assets.string(), trace});
        std::string why;
        if (!mixer_->open(&why)) {
            error = "the audio device did not open: " + why;
            return false;
        }
        audio_ = std::make_unique<WatchedAudio>(*mixer_);
        files_ = std::make_unique<sdl::ThreadedFiles>(assets.string());
        renderer_ = std::make_unique<sdl::SdlRenderer>(window_->renderer(), sdl::RendererDef{assets.string(), trace});
        StageServices s;
        s.audio = audio_.get();
        s.files = files_.get();
        s.trace = trace;
        s.random = [this] { return random_.next(); };
        stage_ = std::make_unique<Stage>(std::move(s));
        main_ = startLesson(*stage_, lesson);
        input_ = std::make_unique<sdl::InputRouter>(*stage_);
        letterbox_ = window_->letterbox();
        int w = 0, h = 0;
        window_->pointSize(&w, &h);
        input_->setGeometry(letterbox_, w, h);
        // The letterbox is measured in pixels and the router takes points. A window 540 points
        // wide whose letterbox is 1080 wide gives 0.5, so a pointer at pixel 400 is sent as 200. A
        // width of 0 gives 1 instead of a division by zero.
        pointsPerPixel_ = letterbox_.windowWidth > 0 ? double(w) / letterbox_.windowWidth : 1;
        return main_ != nullptr;
    }

    // Undoes open() in reverse order. A member that open() never reached is null and its reset
    // does nothing, so a session that failed to open ends the same way.
    ~RealSession() override {
        // The stage goes first: its sounds and reads belong to the backends; SDL closes last.
        input_.reset();
        stage_.reset();
        renderer_.reset();
        files_.reset();
        audio_.reset();
        mixer_.reset();
        window_.reset();
    }

    void apply(const std::string& command) override {
        std::istringstream in(command);
        std::string cmd, a, b;
        in >> cmd >> a >> b;
        if (cmd == "pointer") {
            Point w = letterbox_.toWindow(Point{number(a), number(b)});
            pointer_ = {w.x * pointsPerPixel_, w.y * pointsPerPixel_};
            input_->mouseMove(pointer_);
        } else if (cmd == "press") {
            input_->mouseDown(pointer_);
        } else if (cmd == "release") {
            input_->mouseUp(pointer_);
        } else if (cmd == "back") {
            input_->key(Key::Back);
        } else if (cmd == "frames") {
            // Each turn lasts up to the next frame boundary, counted from the launch: after a wait
            // that stopped between two frames the first turn is only the rest, and rounding errors
            // do not add up.
            for (int i = 0, n = int(number(a)); i < n && !stage_->exitRequested(); ++i)
                turn(double(frameIndex_ + 1) * kFrameMs - now_, true);
        } else if (cmd == "wait") {
            // Runs the whole frames that fit, then the rest as a turn that advances no frame. Were
            // a frame 40 ms, "wait 100" at 0 would run turns to 40 and 80, then one of 20 ms to
            // 100; the next frame would come 20 ms later, at 120.
            double target = now_ + number(a);
            // The margin lets a frame that falls on the target still count when rounding puts its
            // time a hair past it.
            while (!stage_->exitRequested() && double(frameIndex_ + 1) * kFrameMs <= target + 1e-9)
                turn(double(frameIndex_ + 1) * kFrameMs - now_, true);
            if (target > now_ && !stage_->exitRequested()) turn(target - now_, false);
        } else if (cmd == "loads") {
            files_->waitForReads();
            mixer_->waitForDecoding();
            renderer_->finishWork();
        }
    }

    Stage& stage() override { return *stage_; }
    Clip& main() override { return *main_; }
    std::vector<std::string> takeTrace() override {
        // Swapping under the lock takes and empties the list in one step, so a line a worker adds
        // meanwhile is kept for the next call.
        std::lock_guard lock(traceMutex_);
        std::vector<std::string> out;
        out.swap(trace_);
        return out;
    }
    double now() const override { return now_; }
    std::vector<std::pair<PlaybackId, std::string>> narrations() override { return audio_->narrations(); }

private:
    // One loop turn, then the frame drawn as the window would draw it.
    void turn(double elapsedMs, bool advanceFrames) {
        if (advanceFrames) ++frameIndex_;
        now_ += elapsedMs;
        stage_->turn(elapsedMs, advanceFrames);
        if (stage_->exitRequested()) return;
        renderer_->beginFrame(letterbox_);
        renderTree(*stage_, *renderer_);
        renderer_->endFrame();
    }

    SeededRandom random_;
    std::unique_ptr<sdl::Window> window_;
    std::unique_ptr<sdl::MixerAudio> mixer_;
    std::unique_ptr<WatchedAudio> audio_;
    std::unique_ptr<sdl::ThreadedFiles> files_;
    std::unique_ptr<sdl::SdlRenderer> renderer_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<sdl::InputRouter> input_;
    Clip* main_ = nullptr;
    sdl::Letterbox letterbox_;
    double pointsPerPixel_ = 1;
    Point pointer_;
    double now_ = 0;
    uint64_t frameIndex_ = 0;
    std::mutex traceMutex_;  // the mixer and the renderer trace from their workers
    std::vector<std::string> trace_;
};

}  // namespace

namespace {

// An environment value that is set and not empty wins. An empty one counts as unset, which is why
// setenv must be told to overwrite.
void defaultEnv(const char* name, const char* value) {
    if (const char* v = std::getenv(name); v && *v) return;
#if defined(_WIN32)
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

}  // namespace

std::unique_ptr<SoakTarget> openRealSession(const Lesson& lesson, const std::filesystem::path& assets, uint64_t seed,
                                            std::string& error) {
    // SDL reads its drivers from the environment: the soak never opens a window one could see, nor
    // plays through the speakers unless asked; SIGINT and SIGTERM end it as they end any program.
    defaultEnv("SDL_VIDEODRIVER", "dummy");
    defaultEnv("SDL_AUDIODRIVER", "dummy");
    defaultEnv("SDL_NO_SIGNAL_HANDLERS", "1");
    auto session = std::make_unique<RealSession>(seed);
    if (!session->open(lesson, assets, error)) return nullptr;
    return session;
}

// statm counts in pages: its first field is the total program size, its second the resident part.
// 2560 resident pages of 4096 bytes give 10485760. An unreadable file gives 0.
size_t residentBytes() {
#if defined(__linux__)
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * size_t(sysconf(_SC_PAGESIZE));
#else
    return 0;
#endif
}

}  // namespace jt::app
