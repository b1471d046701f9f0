#pragma once
// Start-up as the pupil sees it: the first frame presented (it may show plain fills only), then the
// first frame showing all its art. Until that frame the loop hurries the frames on; when it comes, or
// a moment after the first frame when a picture takes long or never comes, start-up is over and the
// sound device opens.

#include <functional>

namespace jt::sdl {

class StartupWatch {
public:
    /// How long after the first frame start-up is over even without all its art.
    static constexpr double kGiveUpMs = 250;

    /// onFirstPresent and onFirstArt are called once each (either may be empty).
    StartupWatch(std::function<void()> onFirstPresent, std::function<void()> onFirstArt)
        : onFirstPresent_(std::move(onFirstPresent)), onFirstArt_(std::move(onFirstArt)) {}

    /// After every frame presented.
    void presented(double nowMs);
    /// After every frame recorded, with whether it showed all its art (and some art at all). Returns
    /// true in the one frame where start-up ends.
    bool settle(bool artShown, double nowMs);

    /// A frame is on screen but start-up is not over: the frame after it is due as soon as its art is.
    bool waitingForArt() const { return firstPresented_ && !over_; }
    bool over() const { return over_; }

private:
    std::function<void()> onFirstPresent_, onFirstArt_;
    bool firstPresented_ = false;
    bool over_ = false;
    double firstPresentAt_ = 0;
};

}  // namespace jt::sdl
