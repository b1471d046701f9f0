#include "nav/side_nav.h"

#include "shell/main_stage.h"

namespace jt::nav {

void SideNav::bind() {
    handle_ = need<Clip>("btnSideNavA");
    bgSide_ = need<Clip>("bgSide");
    need<Clip>("navSideCont");
    setFrameScript(1, [this] { setUp(); });
    setFrameScript(6, [this] { stop(); });
    setFrameScript(7, [this] {
        if (handle_) handle_->playFrom("up");
    });
    setFrameScript(18, [this] { stop(); });
    setFrameScript(31, [this] {
        playFrom("up");
        if (handle_) handle_->playFrom("down");
    });
}

void SideNav::setUp() {
    sceneParent_ = dynamic_cast<shell::MainStage*>(parent());
    if (handle_) handle_->on<&SideNav::onHandlePress>(EventType::Press, this);
    upAI_ = false;
    if (bgSide_) bgSide_->on<&SideNav::onBackgroundPress>(EventType::Press, this);
}

void SideNav::onHandlePress() {
    if (!sceneParent_) return;
    if (upAI_) {
        playFrom("downOut");
        upAI_ = false;
        if (clickOnClose_) sceneParent_->playClick();
    } else {
        if (!clickOnClose_) sceneParent_->playClick();
        playFrom("downIn");
        upAI_ = true;
        if (clickOnClose_) sceneParent_->playClick();
    }
}

void SideNav::onBackgroundPress() {
    playFrom("downOut");
    upAI_ = false;
}

std::optional<FieldValue> SideNav::field(const std::string& name) const {
    if (name == "upAI") return FieldValue{upAI_};
    return std::nullopt;
}

}  // namespace jt::nav
