#pragma once
// What a screen may use of the main stage: its sections, the effects, the narrator channel and the
// navigation fields. Screens hold this link and nothing else of the main stage.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/sound.h"

namespace jt::screen {

/// The navigation fields that screens read and write through the main stage.
struct NavFields {
    int32_t cekBgm = 0;                  ///< 1 once the music has been started in this run
    std::optional<std::string> cekArah;  ///< the menu's choice, read by a drawer when it starts
    std::optional<std::string> cekBack;  ///< set while a menu is being left towards home
    bool cekExit = false;                ///< an exit dialog is open
};

class StageLink {
public:
    virtual ~StageLink() = default;

    /// The label of the section the main stage shows ("" before the first label).
    virtual std::string currentLabel() const = 0;
    /// Moves the main stage to a section; the move makes its own frame entry at once.
    virtual void playFrom(const std::string& label) = 0;
    /// Says which section the screen's way out leads to, before it gets there: its art is made ahead
    /// meanwhile. Changes nothing of what the main stage does.
    virtual void expect(const std::string& /*label*/) {}

    /// The click and the correct-answer effects, on the effects channel.
    virtual void playClick() = 0;
    virtual void playCorrect() = 0;
    /// Plays a narration on the narrator channel (from 0, once, with the narrator's volume); its
    /// handle becomes the channel's handle.
    virtual void playNarration(const Sound& narration) = 0;
    /// Stops the playback whose handle the narrator channel holds; safe before anything played.
    virtual void stopNarrator() = 0;

    /// Shows the settings window above the current section.
    virtual void showSettings() = 0;
    /// Opens a new exit dialog above everything.
    virtual void openExitDialog() = 0;

    /// The narrator switch of the settings window: 1 on, 0 off.
    virtual int32_t narratorSwitch() const { return 1; }
    /// The playback the narrator channel holds now (0: none yet).
    virtual PlaybackId narratorPlayback() const { return 0; }

    virtual NavFields& nav() = 0;
    const NavFields& nav() const { return const_cast<StageLink*>(this)->nav(); }
};

}  // namespace jt::screen
