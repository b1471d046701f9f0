#include "shell/main_stage.h"

#include "engine/stage.h"
#include "shell/button_looks.h"
#include "shell/sections.h"

namespace jt::shell {

void MainStage::bind() {
    windowSetting_ = need<SettingWindow>("windowSetting");
    setFrameScript(1, [this] { startUp(); });
    setFrameScript(2, [this] { homeEntry(); });
    setFrameScript(6, [this] { menuEntry("btnBackAI"); });
    setFrameScript(11, [this] { menuEntry("btnBackPD"); });
    setFrameScript(16, [this] { subScreensEntry("btnBackAI2", true); });
    setFrameScript(81, [this] { subScreensEntry("btnBackPD2", false); });
    // Every section ends on a frame that stops the timeline.
    for (int f : {5, 10, 15}) setFrameScript(f, [this] { stop(); });
    for (int f = 20; f <= 110; f += 5) setFrameScript(f, [this] { stop(); });
}

void MainStage::startUp() {
    nav_.cekBgm = 0;
    // Hidden from the first drawn frame; the home entry step hides it again on every entry.
    if (windowSetting_) windowSetting_->setVisible(false);
}

void MainStage::homeEntry() {
    nav_.cekBack.reset();
    nav_.cekExit = false;
    windowSetting_->setVisible(false);
    AudioDevice& audio = stage()->audio();
    sfxClick_ = std::make_unique<Sound>(audio, "mp3/_SFX_click.mp3");
    sfxCorrect_ = std::make_unique<Sound>(audio, "mp3/_SFX_correct.mp3");
    if (Clip* close = need<Clip>("btnClose")) {
        wireButtonLooks(*close);
        close->on<&MainStage::onCloseRelease>(EventType::Release, this);
    }
    bgm_ = std::make_unique<Sound>(audio, "mp3/_BGM.mp3");
    if (nav_.cekBgm == 0) {
        windowSetting_->play(Channel::Musik, *bgm_);
        nav_.cekBgm = 1;
    }
    stage()->on<&MainStage::onKey>(EventType::KeyDown, this);
}

template <auto Release>
void MainStage::wireShellButton(const char* name) {
    Clip* b = need<Clip>(name);
    if (!b) return;
    wireButtonLooks(*b);
    b->on<Release>(EventType::Release, this);
}

void MainStage::menuEntry(const char* backButton) {
    wireShellButton<&MainStage::onSettingRelease>("btnSetting");
    wireShellButton<&MainStage::onCloseRelease>("btnClose");
    if (std::string(backButton) == "btnBackAI")
        wireShellButton<&MainStage::onBackAIRelease>(backButton);
    else
        wireShellButton<&MainStage::onBackPDRelease>(backButton);
    stage()->on<&MainStage::onKey>(EventType::KeyDown, this);
}

void MainStage::subScreensEntry(const char* backButton, bool withSettings) {
    if (std::string(backButton) == "btnBackAI2")
        wireShellButton<&MainStage::onBackAI2Release>(backButton);
    else
        wireShellButton<&MainStage::onBackPD2Release>(backButton);
    if (withSettings) wireShellButton<&MainStage::onSettingRelease>("btnSetting");
    stage()->on<&MainStage::onKey>(EventType::KeyDown, this);
}

void MainStage::onCloseRelease() { openExitDialog(); }

void MainStage::onSettingRelease(Event& e) {
    playClick();
    showSettings();
    if (auto* b = dynamic_cast<Clip*>(e.currentTarget)) b->playFrom("up");
}

void MainStage::onBackAIRelease() {
    playClick();
    leaveMenu("pageAI");
}

void MainStage::onBackPDRelease() {
    playClick();
    leaveMenu("pagePD");
}

void MainStage::onBackAI2Release() {
    playClick();
    returnToMenu("AI");
}

void MainStage::onBackPD2Release() {
    playClick();
    returnToMenu("PD");
}

void MainStage::leaveMenu(const char* page) {
    if (Clip* p = need<Clip>(page)) p->playFrom("out");
    nav_.cekBack = "back";
}

void MainStage::returnToMenu(const char* menu) {
    playFrom(menu);
    stopNarrator();
}

void MainStage::onKey(Event& e) {
    if (e.key != Key::Back) return;
    e.preventDefault();
    const std::string section = currentLabel();
    if (windowSetting_->visible()) {
        windowSetting_->setVisible(false);
    } else if (section == "home" && !nav_.cekExit) {
        openExitDialog();
    } else if (section == "AI" || section == "PD") {
        playClick();
        leaveMenu(section == "AI" ? "pageAI" : "pagePD");
    } else if (Topic t = subScreenTopic(section); t != Topic::None) {
        playClick();
        returnToMenu(menuOf(t));
    }
}

void MainStage::openExitDialog() {
    std::unique_ptr<Clip> dialog = stage()->make("mcExit");
    playClick();
    if (dialog) addChild(std::move(dialog));
    nav_.cekExit = true;
}

void MainStage::showSettings() { windowSetting_->setVisible(true); }

void MainStage::playClick() {
    if (sfxClick_) windowSetting_->play(Channel::Efek, *sfxClick_);
}

void MainStage::playCorrect() {
    if (sfxCorrect_) windowSetting_->play(Channel::Efek, *sfxCorrect_);
}

void MainStage::playNarration(const Sound& narration) { windowSetting_->play(Channel::Narator, narration); }

void MainStage::stopNarrator() { windowSetting_->stop(Channel::Narator); }

std::optional<FieldValue> MainStage::field(const std::string& name) const {
    if (name == "cekBgm") return FieldValue{double(nav_.cekBgm)};
    if (name == "cekArah") return fieldText(nav_.cekArah);
    if (name == "cekBack") return fieldText(nav_.cekBack);
    if (name == "cekExit") return FieldValue{nav_.cekExit};
    return std::nullopt;
}

}  // namespace jt::shell
