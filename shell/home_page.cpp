#include "shell/home_page.h"

#include "engine/stage.h"
#include "shell/button_looks.h"
#include "shell/main_stage.h"

namespace jt::shell {

void HomePage::bind() {
    btnHomeAI_ = need<Clip>("btnHomeAI");
    btnHomePD_ = need<Clip>("btnHomePD");
    btnHomeSet_ = need<Clip>("btnHomeSet");
    setFrameScript(1, [this] { setUp(); });
    setFrameScript(21, [this] { stop(); });
    setFrameScript(40, [this] { leave(); });
}

void HomePage::setUp() {
    homeParent_ = dynamic_cast<MainStage*>(parent());
    for (Clip* b : {btnHomeAI_, btnHomePD_, btnHomeSet_}) {
        if (!b) continue;
        wireButtonLooks(*b);
        b->on<&HomePage::onChoice>(EventType::Release, this);
    }
    naratorHome_ = std::make_unique<Sound>(stage()->audio(), "mp3/Home.mp3");
    if (!homeParent_) return;
    stage()->trace(std::to_string(homeParent_->windowSetting().switchOf(Channel::Narator)));
    homeParent_->playNarration(*naratorHome_);
    stage()->trace("play");
}

void HomePage::onChoice(Event& e) {
    if (!homeParent_) return;
    if (e.currentTarget == btnHomeAI_ || e.currentTarget == btnHomePD_) {
        cekArahHome_ = e.currentTarget == btnHomeAI_ ? "AI" : "PD";
        playFrom("out");
    } else if (e.currentTarget == btnHomeSet_) {
        homeParent_->showSettings();
        btnHomeSet_->playFrom("up");
    }
    homeParent_->playClick();
}

void HomePage::leave() {
    stop();
    // Only the topic buttons start the out transition, and each names its menu first.
    if (!homeParent_ || !cekArahHome_) return;
    MainStage* main = homeParent_;
    main->playFrom(*cekArahHome_);
    main->stopNarrator();
    main->stage()->trace("stop");
}

std::optional<FieldValue> HomePage::field(const std::string& name) const {
    if (name == "cekArahHome") return fieldText(cekArahHome_);
    return std::nullopt;
}

}  // namespace jt::shell
