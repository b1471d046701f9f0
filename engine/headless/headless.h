#pragma once
// Deterministic backends: virtual time, a recording audio device, file reads that can be delivered,
// held or failed, and input injection. The core of the scenario runner and of the behaviour tests.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/sound.h"
#include "engine/stage.h"

namespace jt::headless {

/// Records every play, stop and volume change, in order, with the file names. Playbacks never end
/// by themselves; their position follows the clock it is given (the host's virtual time).
class RecordingAudio : public AudioDevice {
public:
    struct Playback {
        std::string path;
        int loops = 0;
        double volume = 1;
        bool playing = true;
        double startMs = 0;
        double startedAt = 0;  ///< clock time of the play
        double pausedMs = 0;   ///< clock time spent paused since then
    };

    /// The clock positions follow, in ms; without one they stay at their start.
    void setClock(std::function<double()> now) { clock_ = std::move(now); }

    SoundId load(const std::string& path) override;
    PlaybackId play(SoundId sound, double startMs, int loops, double volume) override;
    void stop(PlaybackId playback) override;
    void setVolume(PlaybackId playback, double volume) override;
    /// Keeps the sound's name: the log names the files of playbacks that outlive their Sound.
    void unload(SoundId) override {}
    /// startMs plus the clock time since the play, less the time paused; -1 once stopped.
    double position(PlaybackId playback) override;
    /// Logged as "sound pause all" and "sound resume all"; a second pause or resume does nothing.
    void pauseAll() override;
    void resumeAll() override;
    bool paused() const { return pausedAt_ >= 0; }

    /// The events since the last call, one line each: "sound play FILE loops=N volume=V",
    /// "sound stop FILE", "sound volume FILE V", "sound pause all", "sound resume all".
    std::vector<std::string> takeLog();
    const std::vector<std::string>& log() const { return log_; }
    const Playback* playback(PlaybackId id) const;
    /// The playbacks of a file that are still playing.
    std::vector<const Playback*> playingOf(const std::string& path) const;

private:
    std::vector<std::string> sounds_;
    std::map<PlaybackId, Playback> playbacks_;
    PlaybackId next_ = 1;
    std::vector<std::string> log_;
    size_t taken_ = 0;
    std::function<double()> clock_;
    double pausedAt_ = -1;  // clock time of pauseAll(), -1 when not paused
    double now() const { return clock_ ? clock_() : 0; }
};

/// Reads files from a folder; completions are delivered at the next turn, or held, or failed.
class ControlledFiles : public FileReader {
public:
    explicit ControlledFiles(std::filesystem::path root) : root_(std::move(root)) {}
    void read(const std::string& path, Done done) override;
    void poll() override;
    /// Reads started from now on stay pending.
    void hold();
    /// Pending and later reads complete at the next turn.
    void release();
    /// Pending and later reads fail.
    void fail();
    size_t pending() const { return pending_.size(); }

private:
    struct Pending {
        bool ok;
        std::string data;
        Done done;
        bool held;
    };
    enum class Mode { Release, Hold, Fail };
    std::filesystem::path root_;
    Mode mode_ = Mode::Release;
    std::deque<Pending> pending_;
};

/// A stage on virtual time with the recording backends.
class Host {
public:
    explicit Host(std::filesystem::path assets, uint64_t seed = 1);
    ~Host();

    Stage& stage() { return *stage_; }
    RecordingAudio& audio() { return audio_; }
    ControlledFiles& files() { return files_; }
    /// Trace lines written since the last call.
    std::vector<std::string> takeTrace();
    const std::vector<std::string>& traceLines() const { return trace_; }
    /// Called with every trace line as it is written (the scenario runner prints them at once).
    void onTrace(std::function<void(const std::string&)> f) { traceSink_ = std::move(f); }

    /// n loop turns of one frame each.
    void frames(int n);
    /// ms of virtual time; a frame runs each time the clock crosses a frame boundary.
    void wait(double ms);
    double now() const { return now_; }

    /// Moves the pointer to an object's centre, presses and releases there, with hit testing.
    bool tap(DisplayObject* o);
    void tapAt(Point p);
    void back() { stage_->keyDown(Key::Back); }

private:
    RecordingAudio audio_;
    ControlledFiles files_;
    SeededRandom random_;
    std::vector<std::string> trace_;
    size_t traceTaken_ = 0;
    std::function<void(const std::string&)> traceSink_;
    std::unique_ptr<Stage> stage_;
    double now_ = 0;
    uint64_t frameIndex_ = 0;
};

}  // namespace jt::headless
