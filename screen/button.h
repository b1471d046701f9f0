#pragma once
// One behaviour for the lesson's buttons with pressed and up looks, configured per button.
//
// A button that acts on release: a press plays it from "down", the pointer leaving plays it from
// "up", a release acts. A button that acts on press: a press plays "down", acts, then runs the leave
// reaction ("up"), in this order; the pointer leaving does nothing. Acting is, in this order:
//   1. the click effect, for Click::BeforeAction;
//   2. the action;
//   3. "up", when upAfterAction is set;
//   4. the click effect, for Click::AfterAction;
//   5. afterClick.
// Buttons whose looks follow other rules (check boxes, list buttons, drawer handles, quiz options)
// are wired by their screens themselves and never through this.

#include <functional>

#include "engine/clip.h"
#include "screen/stage_link.h"

namespace jt::screen {

enum class ActsOn { Release, Press };
enum class Click { None, BeforeAction, AfterAction };

struct ButtonDef {
    ActsOn actsOn = ActsOn::Release;
    Click click = Click::AfterAction;
    std::function<void()> action{};
    /// The button returns to "up" after its action (one that stays on its screen after acting).
    bool upAfterAction = false;
    std::function<void()> afterClick{};
    /// While this returns false the button keeps the look it has ("actv" of the current drawer
    /// entry): neither "down" nor "up" is played. Unset: the looks always play.
    std::function<bool()> showsLooks{};
    /// While this returns false acting does nothing at all (no action, no click). Unset: always acts.
    std::function<bool()> actsIf{};
};

/// Wires def on button; the click goes through link. Wiring the same button again for the same owner
/// changes nothing: the first wiring stays, so entering a section again never doubles a reaction.
void wireButton(Clip& button, StageLink& link, const void* owner, ButtonDef def);

}  // namespace jt::screen
