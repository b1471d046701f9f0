#pragma once
// The main stage: the outermost clip, its sections, navigation fields, sounds, shell buttons and the
// Back key. Every screen reaches it through its parent and asks it to play from a label.

#include <memory>
#include <optional>
#include <string>

#include "engine/clip.h"
#include "engine/sound.h"
#include "screen/stage_link.h"
#include "shell/setting_window.h"

namespace jt::shell {

class MainStage : public Clip, public screen::StageLink {
public:
    void bind() override;

    // StageLink: what the screens use of the main stage.
    std::string currentLabel() const override { return Clip::currentLabel(); }
    void playFrom(const std::string& label) override { Clip::playFrom(label); }
    using Clip::playFrom;
    screen::NavFields& nav() override { return nav_; }
    using screen::StageLink::nav;

    SettingWindow& windowSetting() { return *windowSetting_; }
    /// The click and correct-answer effects on the effects channel.
    void playClick() override;
    void playCorrect() override;
    /// A narration on the narrator channel, and stopping that channel.
    void playNarration(const Sound& narration) override;
    void stopNarrator() override;
    /// Shows the settings window above the current section.
    void showSettings() override;
    /// Creates a new exit dialog above everything (the close button and the Back key on "home").
    void openExitDialog() override;

    std::optional<FieldValue> field(const std::string& name) const override;

private:
    void startUp();
    void homeEntry();
    void menuEntry(const char* backButton);
    void subScreensEntry(const char* backButton, bool withSettings);
    template <auto Release>
    void wireShellButton(const char* name);

    void onCloseRelease();
    void onSettingRelease(Event& e);
    void onBackAIRelease();
    void onBackPDRelease();
    void onBackAI2Release();
    void onBackPD2Release();
    void onKey(Event& e);
    void leaveMenu(const char* page);
    void returnToMenu(const char* menu);

    screen::NavFields nav_;
    SettingWindow* windowSetting_ = nullptr;
    std::unique_ptr<Sound> sfxClick_, sfxCorrect_, bgm_;
};

}  // namespace jt::shell
