#pragma once
// The soak: drives the real lesson on the headless backends with seeded random input (taps and drags
// on random points and on visible buttons, a press on one thing released on another, the Back key,
// time passing, file reads held, failed and released) and checks the lesson's invariants after every
// event. A fault is reported with the seed and a shortened event sequence written as a scenario
// (docs/scenario-runner.md) that reproduces it. docs/soak.md lists the invariants.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jt {
class Clip;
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
};

struct SoakReport {
    uint64_t events = 0;
    uint64_t faults = 0;
    uint64_t runs = 0;
    std::map<std::string, uint64_t> sections;  ///< events that ended on each section
    std::vector<std::string> faultMessages;
};

/// Runs the soak; writes each fault as it is found and "N events, K faults" as the last line.
SoakReport runSoak(const Lesson& lesson, const SoakOptions& options, std::ostream& out);

/// The lesson seed of run r of a soak seeded with s: the runner's `--seed` that replays the run.
uint64_t runSeed(uint64_t soakSeed, uint64_t run);

/// One launch of the lesson on the headless host, driven by scenario commands.
class SoakSession {
public:
    SoakSession(const Lesson& lesson, const std::filesystem::path& assets, uint64_t seed);
    ~SoakSession();
    /// Carries out one command of the runner's language that the soak uses: pointer X Y, press,
    /// release, back, frames N, wait MS, loads hold|release|fail.
    void apply(const std::string& command);
    headless::Host& host() { return *host_; }
    Clip& main() { return *main_; }
    bool ended() const;

private:
    std::unique_ptr<headless::Host> host_;
    Clip* main_ = nullptr;
};

/// The invariants, checked on a session after each event; keeps what it has learnt of the run.
class SoakChecker {
public:
    explicit SoakChecker(const Lesson& lesson);
    ~SoakChecker();
    /// The faults found now (empty when every invariant holds). Each starts with its invariant's
    /// name and a colon.
    std::vector<std::string> check(SoakSession& session);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace jt::app
