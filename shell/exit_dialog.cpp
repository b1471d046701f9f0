#include "shell/exit_dialog.h"

#include "engine/stage.h"

namespace jt::shell {

ExitDialog::ExitDialog() {
    needChild(btnYa_, "btnYa");
    needChild(btnTidak_, "btnTidak");
    needChild(bgItem_, "bgItem");
}

void ExitDialog::setUp() {
    // The main stage, this dialog's parent, is both its sceneParent and its exitParent: link().
    wireButton(btnYa_, {.action = [this] { stage()->requestExit(); }});
    wireButton(btnTidak_, {.action = [this] { dismiss(); }});
    // The background reacts to release only: no looks.
    if (bgItem_) bgItem_->on<&ExitDialog::onBackground>(EventType::Release, this);
}

void ExitDialog::dismiss() {
    DisplayObject* p = parent();
    if (!p) return;
    p->removeChild(this);
    link().nav().cekExit = false;
}

void ExitDialog::onBackground() {
    dismiss();
    link().playClick();
}

}  // namespace jt::shell
