#pragma once
// When the loop asks for the art of the screens one step away: once the screen has changed and held
// for a few turns, after what is on screen now is complete; a screen that keeps changing (an
// animation) has its art ahead looked at again only now and then. While nothing comes from the pupil
// (what the screen leads to stays the same: a looping character, a speaking sign that steps four
// times a second) both waits double after each asking; input brings the usual pace back. The art is
// looked at at once when a clip says where it is to jump (a screen playing its way out), so the next
// screen's art is made and uploaded during the frames of the way out.

#include <algorithm>
#include <cstdint>

namespace jt::sdl {

class AheadSchedule {
public:
    /// Turns a changed screen holds before the art of what it leads to is prepared.
    static constexpr int kSettleTurns = 4;
    /// A screen that keeps changing has its art ahead looked at again at most this often.
    static constexpr int kAnimatedTurns = 30;
    /// While no input comes, each of these waits doubles after each asking, up to this.
    static constexpr int kAloneTurnsMost = 300;
    /// Pictures asked for at most.
    static constexpr unsigned kLimit = 4000;

    /// After every turn of the stage.
    void turned() { ++turnsSince_; }
    /// After every frame recorded: whether it was drawn, whether the stage turned for it, and whether
    /// input came before it.
    void recorded(bool drew, bool ticked, bool input = false) {
        if (drew) drewSince_ = true;
        else if (ticked) stillSince_ = true;
        if (input) inputSince_ = true;
    }
    /// Whether the art ahead is due now, given whether the frame on screen is complete and the stage's
    /// count of jumps said to be coming (Stage::expectations).
    bool due(bool complete, uint64_t expectations = 0) const {
        if (expectations != expectations_) return true;
        int wait =
            stillSince_ ? (inputSince_ ? kSettleTurns : settleTurns_) : (inputSince_ ? kAnimatedTurns : animatedTurns_);
        return complete && drewSince_ && turnsSince_ >= wait;
    }
    /// The art ahead was asked for.
    void prepared(uint64_t expectations = 0) {
        auto next = [this](int wait, int base) { return inputSince_ ? base : std::min(2 * wait, kAloneTurnsMost); };
        if (stillSince_) {
            settleTurns_ = next(settleTurns_, kSettleTurns);
            animatedTurns_ = kAnimatedTurns;
        } else {
            animatedTurns_ = next(animatedTurns_, kAnimatedTurns);
        }
        drewSince_ = stillSince_ = inputSince_ = false;
        turnsSince_ = 0;
        expectations_ = expectations;
    }

private:
    int turnsSince_ = kSettleTurns;  // the first frame prepares what follows it at once
    bool drewSince_ = true;
    bool stillSince_ = true;  // a turn drew nothing since the last prepare: the screen settled
    bool inputSince_ = false;
    int settleTurns_ = kSettleTurns;  // the waits while no input comes
    int animatedTurns_ = kAnimatedTurns;
    uint64_t expectations_ = 0;
};

}  // namespace jt::sdl
