#include "shell/exit_dialog.h"

#include "engine/stage.h"
#include "shell/button_looks.h"
#include "shell/main_stage.h"

namespace jt::shell {

void ExitDialog::bind() {
    btnYa_ = need<Clip>("btnYa");
    btnTidak_ = need<Clip>("btnTidak");
    bgItem_ = need<Clip>("bgItem");
    setFrameScript(1, [this] { setUp(); });
}

void ExitDialog::setUp() {
    sceneParent_ = dynamic_cast<MainStage*>(parent());
    for (Clip* b : {btnYa_, btnTidak_}) {
        if (!b) continue;
        wireButtonLooks(*b);
        b->on<&ExitDialog::onAnswer>(EventType::Release, this);
    }
    if (bgItem_) bgItem_->on<&ExitDialog::onAnswer>(EventType::Release, this);
    exitParent_ = dynamic_cast<MainStage*>(parent());
}

void ExitDialog::onAnswer(Event& e) {
    if (!exitParent_) return;
    MainStage* scene = sceneParent_;
    if (e.currentTarget == btnYa_) {
        scene->stage()->requestExit();
    } else if (parent() == exitParent_) {
        exitParent_->removeChild(this);
        exitParent_->nav().cekExit = false;
    }
    scene->playClick();
}

}  // namespace jt::shell
