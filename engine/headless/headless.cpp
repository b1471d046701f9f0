/*
 * Drives a stage on a clock that moves only in frames() and wait(). The host sets its clock first
 * and then turns the stage by the same amount, so a sound position asked for during the turn
 * already counts it. File reads queue up until poll() hands them to their callbacks. Sound events
 * and trace lines go into logs that are kept whole, with a mark for how much was already taken.
 */
#include "engine/headless/headless.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/files.h"
#include "engine/format.h"

namespace jt::headless {

// [SECTION] audio

SoundId RecordingAudio::load(const std::string& path) {
    sounds_.push_back(path);
    // The id is the index plus one, so 0 is no sound; loading a path twice gives two ids.
    return SoundId(sounds_.size());
}

PlaybackId RecordingAudio::play(SoundId sound, double startMs, int loops, double volume) {
    const std::string& path = (sound >= 1 && size_t(sound) <= sounds_.size()) ? sounds_[sound - 1] : std::string("?");
    PlaybackId id = next_++;
    // Paused at 100 and played at 150, pausedMs starts at -50, so position() adds 100 - 150 + 50 =
    // 0 to startMs. A resume at 400 adds 300, and the 250 is just the wait since the play.
    double t = now();
    // One started while paused holds at its start until the resume.
    playbacks_[id] = {path, loops, volume, true, startMs, t, paused() ? pausedAt_ - t : 0};
    log_.push_back("sound play " + path + " loops=" + std::to_string(loops) + " volume=" + formatNumber(volume));
    return id;
}

// The entry stays in the map, so playback() still finds it; a second stop logs nothing.
void RecordingAudio::stop(PlaybackId id) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end() || !it->second.playing) return;
    it->second.playing = false;
    log_.push_back("sound stop " + it->second.path);
}

void RecordingAudio::setVolume(PlaybackId id, double volume) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end() || !it->second.playing) return;
    it->second.volume = volume;
    log_.push_back("sound volume " + it->second.path + " " + formatNumber(volume));
}

double RecordingAudio::position(PlaybackId id) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end() || !it->second.playing) return -1;
    const Playback& p = it->second;
    double until = paused() ? pausedAt_ : now();
    return p.startMs + std::max(0.0, until - p.startedAt - p.pausedMs);
}

void RecordingAudio::pauseAll() {
    if (paused()) return;
    pausedAt_ = now();
    log_.push_back("sound pause all");
}

void RecordingAudio::resumeAll() {
    if (!paused()) return;
    double held = now() - pausedAt_;
    for (auto& [id, p] : playbacks_) p.pausedMs += held;
    pausedAt_ = -1;
    log_.push_back("sound resume all");
}

std::vector<std::string> RecordingAudio::takeLog() {
    std::vector<std::string> out(log_.begin() + long(taken_), log_.end());
    taken_ = log_.size();
    return out;
}

const RecordingAudio::Playback* RecordingAudio::playback(PlaybackId id) const {
    auto it = playbacks_.find(id);
    return it == playbacks_.end() ? nullptr : &it->second;
}

// In the order they were started, since ids grow and the map sorts by them.
std::vector<const RecordingAudio::Playback*> RecordingAudio::playingOf(const std::string& path) const {
    std::vector<const Playback*> out;
    for (const auto& [id, p] : playbacks_)
        if (p.path == path && p.playing) out.push_back(&p);
    return out;
}

// [SECTION] files

void ControlledFiles::read(const std::string& path, Done done) {
    std::string text, why;
    // The disk is read here, at once; only the delivery waits for poll().
    bool ok = readAsset((root_ / path).string(), AssetKind::Document, &text, &why);
    pending_.push_back(
        {ok && mode_ != Mode::Fail, ok ? std::move(text) : std::string(), std::move(done), mode_ == Mode::Hold});
}

void ControlledFiles::poll() {
    // Completions may start new reads; those wait for the next turn.
    std::deque<Pending> ready;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->held) {
            ++it;
            continue;
        }
        // Moved out before any callback runs: a read() from a callback appends to pending_, which
        // would invalidate the iterator.
        ready.push_back(std::move(*it));
        it = pending_.erase(it);
    }
    for (auto& p : ready) p.done(p.ok, std::move(p.data));
}

void ControlledFiles::hold() { mode_ = Mode::Hold; }

void ControlledFiles::release() {
    mode_ = Mode::Release;
    for (auto& p : pending_) p.held = false;
}

void ControlledFiles::fail() {
    mode_ = Mode::Fail;
    // Nothing is delivered here; the callbacks hear of the failure at the next poll().
    for (auto& p : pending_) {
        p.held = false;
        p.ok = false;
    }
}

// [SECTION] host

Host::Host(std::filesystem::path assets, uint64_t seed) : files_(std::move(assets)), random_(seed) {
    audio_.setClock([this] { return now_; });
    StageServices s;
    s.audio = &audio_;
    s.files = &files_;
    s.trace = [this](const std::string& line) {
        trace_.push_back(line);
        if (traceSink_) traceSink_(line);
    };
    s.random = [this] { return random_.next(); };
    stage_ = std::make_unique<Stage>(std::move(s));
}

Host::~Host() = default;

std::vector<std::string> Host::takeTrace() {
    std::vector<std::string> out(trace_.begin() + long(traceTaken_), trace_.end());
    traceTaken_ = trace_.size();
    return out;
}

void Host::frames(int n) {
    for (int i = 0; i < n && !stage_->exitRequested(); ++i) {
        ++frameIndex_;
        // Multiplied out rather than summed, so rounding does not build up. After a wait() that
        // ended a quarter into a frame, the first turn here lasts three quarters of one.
        double t = double(frameIndex_) * kFrameMs;
        double elapsed = t - now_;
        now_ = t;
        stage_->turn(elapsed, true);
    }
}

void Host::wait(double ms) {
    double target = now_ + ms;
    while (!stage_->exitRequested()) {
        double next = double(frameIndex_ + 1) * kFrameMs;
        // The tolerance lets a wait that ends on a boundary run that frame despite rounding.
        if (next > target + 1e-9) break;
        ++frameIndex_;
        double elapsed = next - now_;
        now_ = next;
        stage_->turn(elapsed, true);
    }
    // The rest passes without a frame: 2.5 frames from a boundary give two frame turns, then half
    // a frame here.
    if (target > now_ && !stage_->exitRequested()) {
        double elapsed = target - now_;
        now_ = target;
        stage_->turn(elapsed, false);
    }
}

bool Host::tap(DisplayObject* o) {
    if (!o) return false;
    auto b = o->stageBounds();
    if (!b) return false;
    // True means only that the pointer was sent; hit testing decides what receives it.
    tapAt(b->centre());
    return true;
}

void Host::tapAt(Point p) {
    stage_->pointerMove(p);
    stage_->pointerDown(p);
    stage_->pointerUp(p);
}

}  // namespace jt::headless
