#pragma once
// The main stage: the outermost clip, its sections, navigation fields, sounds, shell buttons and the
// Back key. Every screen reaches it through its parent and asks it to play from a label.

#include <memory>
#include <optional>
#include <string>

#include "engine/clip.h"
#include "engine/sound.h"
#include "shell/setting_window.h"

namespace jt::shell {

class MainStage : public Clip {
public:
    void bind() override;

    // Navigation fields, read and written by the screens.
    int32_t cekBgm = 0;
    std::optional<std::string> cekArah;
    std::optional<std::string> cekBack;
    bool cekExit = false;

    SettingWindow& windowSetting() { return *windowSetting_; }
    /// The click and correct-answer effects on the effects channel.
    void playClick();
    void playCorrect();
    /// A narration on the narrator channel, and stopping that channel.
    void playNarration(const Sound& narration);
    void stopNarrator();
    /// Shows the settings window above the current section.
    void showSettings();
    /// Creates a new exit dialog above everything (the close button and the Back key on "home").
    void openExitDialog();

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

    SettingWindow* windowSetting_ = nullptr;
    std::unique_ptr<Sound> sfxClick_, sfxCorrect_, bgm_;
};

}  // namespace jt::shell
