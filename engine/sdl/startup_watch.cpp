/*
 * Turns frame reports into one-time start-up events. presented fixes the zero point; settle
 * reports nothing before that, then measures from it and raises each flag once. startupMark works
 * apart from them and prints times when the environment asks.
 */
#include "engine/sdl/startup_watch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace jt::sdl {
namespace {

double monotonicMs() {
    // steady_clock is CLOCK_MONOTONIC on Linux, the launcher's clock.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool startupTimesOn() {
    static const bool on = [] {
        const char* v = std::getenv("JT_STARTUP_TIMES");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return on;
}

void startupMark(const std::string& what) {
    if (!startupTimesOn()) return;
    static const double t0 = [] {
        // JT_T0_NS is divided down to milliseconds, 2,500,000 becoming 2.5; without it the first
        // mark reads about 0.
        const char* ns = std::getenv("JT_T0_NS");
        return ns ? double(std::strtoull(ns, nullptr, 10)) / 1e6 : monotonicMs();
    }();
    std::fprintf(stderr, "startup %8.2f %s\n", monotonicMs() - t0, what.c_str());
}

void StartupWatch::presented(double nowMs) {
    if (firstPresented_) return;
    firstPresented_ = true;
    firstPresentAt_ = nowMs;
    if (onFirstPresent_) onFirstPresent_();
}

StartupWatch::Moments StartupWatch::settle(bool artShown, double nowMs) {
    Moments m;
    if (!firstPresented_) return m;
    double since = nowMs - firstPresentAt_;
    if (!artShown_ && artShown) {
        artShown_ = m.artShown = true;
        if (onFirstArt_) onFirstArt_();
    }
    // Giving up does not block the test above, so art that comes later is still reported.
    if (!artShown_ && !artGivenUp_ && since > kArtWaitMs) artGivenUp_ = m.artGivenUp = true;
    // A picture that takes long (or never comes) does not hold the sound back beyond a moment.
    if (!soundOpened_ && (artShown_ || since > kSoundWaitMs)) soundOpened_ = m.soundDue = true;
    return m;
}

}  // namespace jt::sdl
