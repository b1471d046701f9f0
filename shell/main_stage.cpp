/*
 * Drives the main stage: scripts on frame 1, "home", each menu and each topic's first sub-screen
 * wire the shell buttons and keys as those frames are reached. Buttons and the Back key end in the
 * same methods, so both ways out of a section do the same. Music, effects and narration all go
 * through windowSetting_, which bind() stores before the entry steps use it. nav_ carries the
 * flags these steps share with the screens.
 */
#include "shell/main_stage.h"

#include <algorithm>
#include <iterator>

#include "engine/stage.h"
#include "screen/button.h"

namespace jt::shell {
namespace {

using screen::Click;
using screen::Topic;

// The shell buttons: all show "down" on press and "up" on leave, and act on release. Besides these,
// each topic has a back button over its menu (towards home) and one over its sub-screens (towards
// the menu), named in its topic row.
struct ShellButton {
    // Also the key by which wireShellButton() finds the row, so it must equal the instance name.
    const char* name;
    Click click;
    bool upAfterAction;
    void (*action)(MainStage&);
};

constexpr ShellButton kShellButtons[] = {
    // Opening the dialog plays the click itself: the Back key on "home" opens it the same way.
    {.name = "btnClose",
     .click = Click::None,
     .upAfterAction = false,
     .action = [](MainStage& m) { m.openExitDialog(); }},
    {.name = "btnSetting",
     .click = Click::BeforeAction,
     .upAfterAction = true,
     .action = [](MainStage& m) { m.showSettings(); }},
};

constexpr const char* kPages[] = {"windowSetting", "pageHome"};

}  // namespace

// Built from the same tables that the wiring uses, so a new topic or shell button is included by
// its row alone. Now it gives ten names: two pages, two menu pages, two shell buttons and four
// back buttons.
std::vector<std::string> MainStage::instanceNames() {
    std::vector<std::string> names(std::begin(kPages), std::end(kPages));
    for (const screen::TopicDef& t : screen::topics()) names.push_back(t.menuPage);
    for (const ShellButton& b : kShellButtons) names.push_back(b.name);
    for (const screen::TopicDef& t : screen::topics()) names.push_back(t.menuBack);
    for (const screen::TopicDef& t : screen::topics()) names.push_back(t.subScreensBack);
    return names;
}

void MainStage::bind() {
    windowSetting_ = need<SettingWindow>("windowSetting");
    // The sections end on stop frames of the library; the steps stand on the sections' labels.
    setFrameScript(1, [this] { startUp(); });
    setFrameScript("home", [this] { homeEntry(); });
    for (const screen::TopicDef& t : screen::topics()) {
        // Capturing t by reference is sound because topics() refers to a static table; the loop
        // variable is itself a reference to the row.
        setFrameScript(t.menu, [this, &t] { menuEntry(t); });
        setFrameScript(t.firstSubScreen, [this, &t] { subScreensEntry(t); });
    }
}

void MainStage::startUp() {
    // Zero lets the next home entry start the music.
    nav_.cekBgm = 0;
    // Hidden from the first drawn frame; the home entry step hides it again on every entry.
    if (windowSetting_) windowSetting_->setVisible(false);
}

void MainStage::homeEntry() {
    // Arriving home completes the way out of a menu, so the mark set by leaveMenu() is cleared
    // here.
    nav_.cekBack.reset();
    nav_.cekExit = false;
    windowSetting_->setVisible(false);
    AudioDevice& audio = stage()->audio();
    sfxClick_ = std::make_unique<Sound>(audio, "mp3/_SFX_click.mp3");
    sfxCorrect_ = std::make_unique<Sound>(audio, "mp3/_SFX_correct.mp3");
    wireShellButton("btnClose");
    bgm_ = std::make_unique<Sound>(audio, "mp3/_BGM.mp3");
    // Home is entered many times, but the music starts only on the first entry after startUp().
    if (nav_.cekBgm == 0) {
        windowSetting_->play(Channel::Musik, *bgm_);
        nav_.cekBgm = 1;
    }
    stage()->on<&MainStage::onKey>(EventType::KeyDown, this);
}

void MainStage::menuEntry(const screen::TopicDef& topic) {
    wireShellButton("btnSetting");
    wireShellButton("btnClose");
    // The topic is copied into the action, which runs long after this call has returned.
    wireBackButton(topic.menuBack, [this, t = topic.topic] { leaveMenu(t); });
    stage()->on<&MainStage::onKey>(EventType::KeyDown, this);
}

// Stands on the topic's first sub-screen only, so a route into the sub-screens has to pass through
// that label for these buttons to be wired.
void MainStage::subScreensEntry(const screen::TopicDef& topic) {
    wireBackButton(topic.subScreensBack, [this, t = topic.topic] { returnToMenu(t); });
    if (topic.subScreensSetting) wireShellButton("btnSetting");
    stage()->on<&MainStage::onKey>(EventType::KeyDown, this);
}

// Runs on each section entry that shows the button; the owner is always this main stage, so the
// first wiring stays.
void MainStage::wireShellButton(const char* name) {
    auto row = std::find_if(std::begin(kShellButtons), std::end(kShellButtons),
                            [&](const ShellButton& b) { return std::string(name) == b.name; });
    Clip* button = need<Clip>(name);
    if (!button || row == std::end(kShellButtons)) return;
    auto action = row->action;
    screen::wireButton(
        *button, *this, this,
        {.click = row->click, .action = [this, action] { action(*this); }, .upAfterAction = row->upAfterAction});
}

void MainStage::wireBackButton(const char* name, std::function<void()> action) {
    Clip* button = need<Clip>(name);
    if (!button) return;
    screen::wireButton(*button, *this, this, {.click = Click::BeforeAction, .action = std::move(action)});
}

// Only starts the menu page's out transition and marks the direction; the main stage itself
// doesn't move here.
void MainStage::leaveMenu(Topic topic) {
    if (Clip* p = need<Clip>(screen::topicDef(topic).menuPage)) p->playFrom("out");
    nav_.cekBack = "back";
}

void MainStage::returnToMenu(Topic topic) {
    // The move makes its frame entry at once, so the menu's entry step has run before the narrator
    // is stopped.
    playFrom(screen::topicDef(topic).menu);
    stopNarrator();
}

void MainStage::onKey(Event& e) {
    // Handled before the settings window is looked at, so a close request can open the dialog
    // while the settings are showing.
    if (e.key == Key::CloseRequest) {
        onCloseRequest(e);
        return;
    }
    if (e.key != Key::Back) return;
    // Comes before the early returns, so Back never gets its default effect, even where nothing
    // below reacts.
    e.preventDefault();
    const screen::Section* section = screen::sectionOf(currentLabel());
    // An open settings window takes the key for itself: the first Back hides it without a click,
    // and the next one acts on the section.
    if (windowSetting_->visible()) {
        windowSetting_->setVisible(false);
        return;
    }
    if (!section) return;
    switch (section->kind) {
        case screen::SectionKind::Home:
            // While a dialog is open on home, a further Back does nothing.
            if (!nav_.cekExit) openExitDialog();
            break;
        case screen::SectionKind::Menu:
            playClick();
            leaveMenu(section->topic);
            break;
        case screen::SectionKind::SubScreen:
            // On "AIBMata", for example, this plays the click, moves to "AI" and stops the
            // narrator, as the back button does.
            playClick();
            returnToMenu(section->topic);
            break;
    }
}

void MainStage::onCloseRequest(Event& e) {
    // The window's close request asks as the close button does, but never stacks a second dialog.
    e.preventDefault();
    // Looks for a dialog among the children instead of trusting cekExit, and does so in whatever
    // section is showing.
    for (size_t i = 0; i < childCount(); ++i)
        if (childAt(i)->className() == "mcExit") return;
    openExitDialog();
}

void MainStage::openExitDialog() {
    std::unique_ptr<Clip> dialog = stage()->make("mcExit");
    playClick();
    if (dialog) addChild(std::move(dialog));
    nav_.cekExit = true;
}

void MainStage::showSettings() { windowSetting_->setVisible(true); }

void MainStage::playClick() {
    // Silent until the first home entry has made the effects.
    if (sfxClick_) windowSetting_->play(Channel::Efek, *sfxClick_);
}

void MainStage::playCorrect() {
    if (sfxCorrect_) windowSetting_->play(Channel::Efek, *sfxCorrect_);
}

void MainStage::playNarration(const Sound& narration) { windowSetting_->play(Channel::Narator, narration); }

void MainStage::stopNarrator() { windowSetting_->stop(Channel::Narator); }

int32_t MainStage::narratorSwitch() const { return windowSetting_->switchOf(Channel::Narator); }

PlaybackId MainStage::narratorPlayback() const { return windowSetting_->handleOf(Channel::Narator).id(); }

std::optional<FieldValue> MainStage::field(const std::string& name) const {
    if (name == "cekBgm") return FieldValue{double(nav_.cekBgm)};
    if (name == "cekArah") return fieldText(nav_.cekArah);
    if (name == "cekBack") return fieldText(nav_.cekBack);
    if (name == "cekExit") return FieldValue{nav_.cekExit};
    return std::nullopt;
}

}  // namespace jt::shell
