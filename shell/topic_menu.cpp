#include "shell/topic_menu.h"

#include "shell/button_looks.h"
#include "shell/main_stage.h"

namespace jt::shell {

const MenuDef& senseOrganMenu() {
    static const MenuDef def{{{"btnMata", "mata"},
                              {"btnTelinga", "telinga"},
                              {"btnHidung", "hidung"},
                              {"btnLidah", "lidah"},
                              {"btnKulit", "kulit"},
                              {"btnEvalAI", "evalAI"}},
                             "AIPlMata"};
    return def;
}

const MenuDef& circulationMenu() {
    static const MenuDef def{
        {{"btnOrgan", "organ"}, {"btnSistem", "sistem"}, {"btnPenyakitPD", "penyakitPD"}, {"btnEvalPD", "evalPD"}},
        "PDJantung"};
    return def;
}

void TopicMenu::bind() {
    for (const MenuChoice& c : def_.choices) buttons_.push_back(need<Clip>(c.button));
    setFrameScript(1, [this] { setUp(); });
    setFrameScript(20, [this] { stop(); });
    setFrameScript(40, [this] { leave(); });
}

void TopicMenu::setUp() {
    parentLink_ = dynamic_cast<MainStage*>(parent());
    for (Clip* b : buttons_) {
        if (!b) continue;
        wireButtonLooks(*b);
        b->on<&TopicMenu::onChoice>(EventType::Release, this);
    }
}

void TopicMenu::onChoice(Event& e) {
    if (!parentLink_) return;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i] != e.currentTarget) continue;
        parentLink_->nav().cekArah = def_.choices[i].arah;
        parentLink_->playClick();
        playFrom("out");
        return;
    }
}

void TopicMenu::leave() {
    stop();
    if (!parentLink_) return;
    if (parentLink_->nav().cekBack == "back") {
        parentLink_->nav().cekBack.reset();
        parentLink_->playFrom("home");
    } else {
        parentLink_->playFrom(def_.firstSubScreen);
    }
}

}  // namespace jt::shell
