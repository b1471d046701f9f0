#include "shell/home_page.h"

#include "engine/stage.h"

namespace jt::shell {

HomePage::HomePage() {
    needChild(btnHomeAI_, "btnHomeAI");
    needChild(btnHomePD_, "btnHomePD");
    needChild(btnHomeSet_, "btnHomeSet");
}

void HomePage::bound() {
    // The in transition ends on a stop frame of the library; frame 40 ends the out transition.
    setFrameScript(40, [this] { leave(); });
}

void HomePage::setUp() {
    screen::StageLink& homeParent = link();
    wireButton(btnHomeAI_, {.action = [this] { choose("AI"); }});
    wireButton(btnHomePD_, {.action = [this] { choose("PD"); }});
    wireButton(btnHomeSet_, {.action = [this] { link().showSettings(); }, .upAfterAction = true});
    naratorHome_ = std::make_unique<Sound>(stage()->audio(), "mp3/Home.mp3");
    stage()->trace(std::to_string(homeParent.narratorSwitch()));
    homeParent.playNarration(*naratorHome_);
    stage()->trace("play");
}

void HomePage::choose(const char* menu) {
    cekArahHome_ = menu;
    playFrom("out");
}

void HomePage::leave() {
    stop();
    // Only the topic buttons start the out transition, and each names its menu first.
    if (!cekArahHome_) return;
    Stage* st = stage();  // this page is gone once the main stage has moved
    link().playFrom(*cekArahHome_);
    link().stopNarrator();
    st->trace("stop");
}

std::optional<FieldValue> HomePage::field(const std::string& name) const {
    if (name == "cekArahHome") return fieldText(cekArahHome_);
    return std::nullopt;
}

}  // namespace jt::shell
