#pragma once
// The main stage: the outermost clip, its sections, navigation fields, sounds, shell buttons and the
// Back key. Screens reach it through screen::StageLink only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/sound.h"
#include "screen/sections.h"
#include "screen/stage_link.h"
#include "shell/setting_window.h"

namespace jt::shell {

class MainStage : public Clip, public screen::StageLink {
public:
    /// The instances the main stage's symbol must place (for the registry).
    static std::vector<std::string> instanceNames();

    void bind() override;

    // StageLink: what the screens use of the main stage.
    std::string currentLabel() const override { return Clip::currentLabel(); }
    void playFrom(const std::string& label) override { Clip::playFrom(label); }
    using Clip::playFrom;
    void expect(const std::string& label) override { Clip::expect(label); }
    screen::NavFields& nav() override { return nav_; }
    using screen::StageLink::nav;
    void playClick() override;
    void playCorrect() override;
    void playNarration(const Sound& narration) override;
    void stopNarrator() override;
    void showSettings() override;
    /// Creates a new exit dialog above everything (the close button and the Back key on "home").
    void openExitDialog() override;
    int32_t narratorSwitch() const override;
    PlaybackId narratorPlayback() const override;

    SettingWindow& windowSetting() { return *windowSetting_; }

    /// A topic menu plays its out transition towards home (its back button, the Back key).
    void leaveMenu(screen::Topic topic);
    /// Back from a topic's sub-screens to its menu, the narrator stopped (the sub-screens' back
    /// button, the Back key).
    void returnToMenu(screen::Topic topic);

    std::optional<FieldValue> field(const std::string& name) const override;

private:
    void startUp();
    void homeEntry();
    void menuEntry(const screen::TopicDef& topic);
    void subScreensEntry(const screen::TopicDef& topic);
    void wireShellButton(const char* name);
    /// A topic's back button: a click, then the action.
    void wireBackButton(const char* name, std::function<void()> action);
    void onKey(Event& e);
    /// The window's close request (its button, Alt+F4, the desktop's quit): opens the exit dialog
    /// as btnClose does, unless one is shown already.
    void onCloseRequest(Event& e);

    screen::NavFields nav_;
    SettingWindow* windowSetting_ = nullptr;
    std::unique_ptr<Sound> sfxClick_, sfxCorrect_, bgm_;
};

}  // namespace jt::shell
