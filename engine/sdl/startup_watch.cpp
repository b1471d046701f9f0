#include "engine/sdl/startup_watch.h"

namespace jt::sdl {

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
    if (!artShown_ && !artGivenUp_ && since > kArtWaitMs) artGivenUp_ = m.artGivenUp = true;
    // A picture that takes long (or never comes) does not hold the sound back beyond a moment.
    if (!soundOpened_ && (artShown_ || since > kSoundWaitMs)) soundOpened_ = m.soundDue = true;
    return m;
}

}  // namespace jt::sdl
