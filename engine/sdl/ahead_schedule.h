#pragma once
// When the loop asks for the art of the screens one step away: once the screen has changed and held
// for a few turns, after what is on screen now is complete; a screen that keeps changing (an
// animation) has its art ahead looked at again only now and then, less and less often while nothing
// comes from the pupil (what it leads to stays the same), and at the usual pace again after input;
// and at once when a clip says where it is to jump (a screen playing its way out), so the next
// screen's art is made and uploaded during the frames of the way out.

#include <algorithm>
#include <cstdint>

namespace jt::sdl {

class AheadSchedule {
public:
    /// Turns a changed screen holds before the art of what it leads to is prepared.
    static constexpr int kSettleTurns = 4;
    /// A screen that keeps changing has its art ahead looked at again at most this often, and at
    /// twice the turns before each time after that, up to kAnimatedTurnsMost, until input comes.
    static constexpr int kAnimatedTurns = 30;
    static constexpr int kAnimatedTurnsMost = 300;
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
        int wait = stillSince_ ? kSettleTurns : inputSince_ ? kAnimatedTurns : animatedTurns_;
        return complete && drewSince_ && turnsSince_ >= wait;
    }
    /// The art ahead was asked for.
    void prepared(uint64_t expectations = 0) {
        bool alone = !stillSince_ && !inputSince_;
        animatedTurns_ = alone ? std::min(2 * animatedTurns_, kAnimatedTurnsMost) : kAnimatedTurns;
        drewSince_ = stillSince_ = inputSince_ = false;
        turnsSince_ = 0;
        expectations_ = expectations;
    }

private:
    int turnsSince_ = kSettleTurns;  // the first frame prepares what follows it at once
    bool drewSince_ = true;
    bool stillSince_ = true;  // a turn drew nothing since the last prepare: the screen settled
    bool inputSince_ = false;
    int animatedTurns_ = kAnimatedTurns;  // the wait of an animation left alone
    uint64_t expectations_ = 0;
};

}  // namespace jt::sdl
