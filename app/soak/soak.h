#pragma once
// The soak: drives the real lesson on the headless backends, or on the real SDL ones, with seeded
// random input (taps and drags on random points and on visible buttons, a press on one thing released
// on another, the Back key, time passing, file reads held, failed and released) and checks the
// lesson's invariants after every event. A fault is reported with the seed and a shortened event
// sequence written as a scenario (docs/scenario-runner.md) that reproduces it. docs/soak.md lists the
// invariants.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/sound.h"

namespace jt {
class Clip;
class Stage;
namespace headless {
class Host;
}
}  // namespace jt

namespace jt::app {

struct Lesson;

struct SoakOptions {
    std::filesystem::path assets = "assets";
    uint64_t seed = 1;
    uint64_t events = 10000;
    /// A run is one launch of the lesson; it ends when the exit dialog is confirmed, after a fault,
    /// or after this many events, and the next run starts afresh.
    uint64_t runEvents = 3000;
    /// Time allowed to shorten the sequence of each fault.
    double shrinkSeconds = 20;
    /// The first this many faults are shortened and printed; later ones are only counted.
    uint64_t maxFaults = 3;
    /// Where each fault's scenario is also written as a file; empty: only printed.
    std::filesystem::path saveDir;
    /// Prints a progress line every this many events (0: none).
    uint64_t progressEvery = 0;
    /// The real SDL backends (openRealSession in soak_backend.h) instead of the headless ones.
    bool real = false;
    /// The pupil also makes quick bursts: taps on buttons and Back presses 0 to 200 ms apart. Off, a
    /// seed gives the events it always gave.
    bool quick = false;
};

struct SoakReport {
    uint64_t events = 0;
    uint64_t faults = 0;
    uint64_t runs = 0;
    std::map<std::string, uint64_t> sections;  ///< events that ended on each section
    std::vector<std::string> faultMessages;
    /// With quick bursts, per button: a press on it followed by Back within 200 ms.
    std::map<std::string, uint64_t> quickBacks;
};

/// Runs the soak; writes each fault as it is found and "N events, K faults" as the last line.
SoakReport runSoak(const Lesson& lesson, const SoakOptions& options, std::ostream& out);

/// Replays the events of a scenario (the soak's commands; comments and the runner's other commands
/// are skipped) on a launch seeded with lessonSeed, checking the invariants after every event;
/// writes each fault and "N events, K faults" last. Returns the number of faults.
uint64_t replaySoak(const Lesson& lesson, const SoakOptions& options, uint64_t lessonSeed, std::istream& script,
                    std::ostream& out);

/// The lesson seed of run r of a soak seeded with s: the runner's `--seed` that replays the run.
uint64_t runSeed(uint64_t soakSeed, uint64_t run);

/// One launch of the lesson on some backends, driven by scenario commands; what the invariants read
/// of it besides the display tree.
class SoakTarget {
public:
    virtual ~SoakTarget() = default;
    /// Carries out one command of the runner's language that the soak uses: pointer X Y, press,
    /// release, back, frames N, wait MS, loads hold|release|fail.
    virtual void apply(const std::string& command) = 0;
    virtual Stage& stage() = 0;
    virtual Clip& main() = 0;
    /// Trace lines written since the last call.
    virtual std::vector<std::string> takeTrace() = 0;
    /// The lesson's clock, in ms since the launch.
    virtual double now() const = 0;
    /// The narrations sounding or waiting to sound now, by playback (oldest first), with their files.
    virtual std::vector<std::pair<PlaybackId, std::string>> narrations() = 0;
    /// Whether the lesson asked to end (the exit dialog was confirmed).
    bool ended();
};

/// A narration: any sound of mp3/ but the music and the effects, whose names start with "_".
bool isNarration(const std::string& path);

/// One launch of the lesson on the headless host: virtual time, the recording audio device, file
/// reads held, failed and released as the commands say.
class SoakSession : public SoakTarget {
public:
    SoakSession(const Lesson& lesson, const std::filesystem::path& assets, uint64_t seed);
    ~SoakSession() override;
    void apply(const std::string& command) override;
    Stage& stage() override;
    Clip& main() override { return *main_; }
    std::vector<std::string> takeTrace() override;
    double now() const override;
    std::vector<std::pair<PlaybackId, std::string>> narrations() override;
    headless::Host& host() { return *host_; }

private:
    std::unique_ptr<headless::Host> host_;
    Clip* main_ = nullptr;
    std::set<PlaybackId> live_;
    PlaybackId scanned_ = 0;
};

/// The invariants, checked on a session after each event; keeps what it has learnt of the run.
class SoakChecker {
public:
    explicit SoakChecker(const Lesson& lesson);
    ~SoakChecker();
    /// The faults found now (empty when every invariant holds). Each starts with its invariant's
    /// name and a colon.
    std::vector<std::string> check(SoakTarget& session);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace jt::app
