#pragma once
// Start-up as the pupil sees it: the first frame presented (it may show plain fills only), then the
// first frame showing all its art (drawn as soon as its art arrives, not at a tick). The sound device
// opens with that frame, or a moment after the first frame when a picture takes long or never comes;
// the first art is reported whenever it comes.

#include <functional>
#include <string>

namespace jt::sdl {

/// Whether start-up timing lines are wanted: JT_STARTUP_TIMES is set (and not "0").
bool startupTimesOn();
/// With start-up timing on, one line on stderr: "startup <ms> <what>", in milliseconds since the
/// launcher's spawn (JT_T0_NS, the monotonic clock in nanoseconds) or else since the first mark.
/// Any thread.
void startupMark(const std::string& what);

class StartupWatch {
public:
    /// How long after the first frame the sound device opens even without all the art shown.
    static constexpr double kSoundWaitMs = 250;
    /// How long after the first frame a run that ends with the first art ends without it.
    static constexpr double kArtWaitMs = 5000;

    /// onFirstPresent and onFirstArt are called once each (either may be empty).
    StartupWatch(std::function<void()> onFirstPresent, std::function<void()> onFirstArt)
        : onFirstPresent_(std::move(onFirstPresent)), onFirstArt_(std::move(onFirstArt)) {}

    /// What changed with a frame.
    struct Moments {
        bool soundDue = false;    ///< the sound device is to open now
        bool artShown = false;    ///< the first frame with all its art is on screen now
        bool artGivenUp = false;  ///< no frame showed all its art within kArtWaitMs
    };

    /// After every frame presented.
    void presented(double nowMs);
    /// After every frame recorded, with whether it showed all its art (and some art at all).
    Moments settle(bool artShown, double nowMs);

    /// Start-up is over: the sound device has been opened.
    bool over() const { return soundOpened_; }

private:
    std::function<void()> onFirstPresent_, onFirstArt_;
    bool firstPresented_ = false;
    bool artShown_ = false;
    bool artGivenUp_ = false;
    bool soundOpened_ = false;
    double firstPresentAt_ = 0;
};

}  // namespace jt::sdl
