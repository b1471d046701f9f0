// jelajah-soak: the lesson on the headless or the real backends under seeded random input, its
// invariants checked after every event. `jelajah-soak --help` lists the options; docs/soak.md tells
// what is checked and how a fault is reported.

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/lesson.h"
#include "app/soak/soak.h"

#ifndef JT_SOURCE_ASSETS
// Used when the build defines no folder: a path relative to the working directory. The --assets
// option replaces it in both cases.
#define JT_SOURCE_ASSETS "assets"
#endif

namespace {

// The defaults quoted here are those of SoakOptions, and the formula for run seeds is that of
// runSeed(); a change there has to be repeated in this text.
const char* kHelp =
    "usage: jelajah-soak [--real] [--quick] [--events N] [--seed S] [--assets DIR] [--run-events N]\n"
    "                    [--max-faults N] [--shrink-seconds S] [--save DIR] [--progress N]\n"
    "       jelajah-soak [--real] --replay FILE --lesson-seed N\n"
    "Drives the lesson headless with seeded random input and checks its invariants after every event.\n"
    "Prints each fault with the seed and a shortened scenario that reproduces it, then\n"
    "\"N events, K faults\" last; exits 1 when there was a fault.\n"
    "  --events N          events in all (default 10000)\n"
    "  --seed S            seed of the random pupil; run r replays with jelajah-tubuh --seed S*1000003+r\n"
    "  --run-events N      a run (one launch) ends after N events at most (default 3000)\n"
    "  --max-faults N      the first N faults are shortened and printed (default 3), later ones counted\n"
    "  --shrink-seconds S  time to shorten each printed fault (default 20)\n"
    "  --save DIR          also write each printed fault's scenario into DIR\n"
    "  --progress N        a progress line every N events\n"
    "  --real              the real SDL backends: SDL's dummy video driver and software renderer, SDL_mixer\n"
    "                      (SDL_AUDIODRIVER, dummy when unset), threaded reads; implies --quick\n"
    "  --quick             the pupil also taps buttons and presses Back 0 to 200 ms apart in bursts\n"
    "  --replay FILE       replay a fault's or a crash's events (- for standard input) and check them\n"
    "  --lesson-seed N     the launch's seed for --replay (the \"lesson seed\" of the run)\n";

// The type is unsigned, so from_chars refuses a minus sign, as it does a plus, a leading blank and
// empty text. The end pointer check refuses "12x", and a number beyond 64 bits fails through the
// error code.
bool whole(const std::string& s, uint64_t& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// Options are taken from left to right, so the later of two equal ones wins. The status is 0
// without faults, 1 with faults and 2 when the options, the library or the replay file cannot be
// used.
JT_ENTRY(int argc, char** argv) {
    jt::app::SoakOptions opt;
    opt.assets = JT_SOURCE_ASSETS;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string replay;
    std::optional<uint64_t> lessonSeed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (a == "--real") {
            opt.real = opt.quick = true;
            continue;
        }
        if (a == "--quick") {
            opt.quick = true;
            continue;
        }
        // Every option from here on takes a value, so an unknown word in last place also ends up
        // with this message.
        if (i + 1 >= args.size()) {
            std::cerr << "jelajah-soak: '" << a << "' needs a value (or is unknown); see --help\n";
            return 2;
        }
        const std::string& v = args[++i];
        uint64_t n = 0;
        bool ok = true;
        // The order of this chain matters. Options with a text value are matched first; then
        // whole() runs as a condition, and its empty branch takes any value that is not a number,
        // leaving ok false. The options after it can rely on n. A zero for --run-events or
        // --max-faults matches no branch and is refused by the last else.
        if (a == "--assets") opt.assets = v;
        else if (a == "--save") opt.saveDir = v;
        else if (a == "--replay") replay = v;
        else if (!(ok = whole(v, n))) {
        } else if (a == "--events") opt.events = n;
        else if (a == "--seed") opt.seed = n;
        else if (a == "--run-events" && n > 0) opt.runEvents = n;
        else if (a == "--max-faults" && n > 0) opt.maxFaults = n;
        else if (a == "--shrink-seconds") opt.shrinkSeconds = double(n);
        else if (a == "--progress") opt.progressEvery = n;
        else if (a == "--lesson-seed") lessonSeed = n;
        else ok = false;
        if (!ok) {
            std::cerr << "jelajah-soak: bad option '" << a << " " << v << "'; see --help\n";
            return 2;
        }
    }
    std::string error;
    auto lesson = jt::app::loadLesson(opt.assets, error);
    if (!lesson) {
        std::cerr << "jelajah-soak: broken library in '" << opt.assets.string() << "': " << error << "\n";
        return 2;
    }
    if (!replay.empty()) {
        // The replay needs the seed of the one launch, not the soak's --seed. An optional tells a
        // missing seed from a given 0.
        if (!lessonSeed) {
            std::cerr << "jelajah-soak: --replay needs --lesson-seed N\n";
            return 2;
        }
        std::ifstream file;
        if (replay != "-") {
            file.open(replay);
            if (!file) {
                std::cerr << "jelajah-soak: cannot read '" << replay << "'\n";
                return 2;
            }
        }
        // The number of faults is reduced to 1, since POSIX systems keep only the low eight bits
        // of a status and 256 faults would look like none.
        return jt::app::replaySoak(*lesson, opt, *lessonSeed, replay == "-" ? std::cin : file, std::cout) ? 1 : 0;
    }
    auto report = jt::app::runSoak(*lesson, opt, std::cout);
    return report.faults ? 1 : 0;
}
