#pragma once
// When the loop asks for the art of the screens one step away: once the screen has changed and held
// for a few turns, after what is on screen now is complete; a screen that keeps changing (an
// animation) has its art ahead looked at again only now and then.

namespace jt::sdl {

class AheadSchedule {
public:
    /// Turns a changed screen holds before the art of what it leads to is prepared.
    static constexpr int kSettleTurns = 4;
    /// A screen that keeps changing has its art ahead looked at again at most this often.
    static constexpr int kAnimatedTurns = 30;
    /// Pictures asked for at most.
    static constexpr unsigned kLimit = 4000;

    /// After every turn of the stage.
    void turned() { ++turnsSince_; }
    /// After every frame recorded: whether it was drawn, and whether the stage turned for it.
    void recorded(bool drew, bool ticked) {
        if (drew) drewSince_ = true;
        else if (ticked) stillSince_ = true;
    }
    /// Whether the art ahead is due now, given that the frame on screen is complete.
    bool due(bool complete) const {
        return complete && drewSince_ && turnsSince_ >= (stillSince_ ? kSettleTurns : kAnimatedTurns);
    }
    /// The art ahead was asked for.
    void prepared() {
        drewSince_ = stillSince_ = false;
        turnsSince_ = 0;
    }

private:
    int turnsSince_ = kSettleTurns;  // the first frame prepares what follows it at once
    bool drewSince_ = true;
    bool stillSince_ = true;  // a turn drew nothing since the last prepare: the screen settled
};

}  // namespace jt::sdl
