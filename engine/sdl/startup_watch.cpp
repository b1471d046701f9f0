#include "engine/sdl/startup_watch.h"

namespace jt::sdl {

void StartupWatch::presented(double nowMs) {
    if (firstPresented_) return;
    firstPresented_ = true;
    firstPresentAt_ = nowMs;
    if (onFirstPresent_) onFirstPresent_();
}

bool StartupWatch::settle(bool artShown, double nowMs) {
    if (over_ || !firstPresented_) return false;
    // A picture that takes long (or never comes) does not hold the sound back beyond a moment.
    if (!artShown && nowMs - firstPresentAt_ <= kGiveUpMs) return false;
    over_ = true;
    if (artShown && onFirstArt_) onFirstArt_();
    return true;
}

}  // namespace jt::sdl
