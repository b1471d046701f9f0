#include "nav/side_nav.h"

namespace jt::nav {

SideNav::SideNav(screen::Topic topic) : handleClick_(navTable(topic).handleClick) {
    needChild(handle_, "btnSideNavA");
    needChild(bgSide_, "bgSide");
    needChild(navSideCont_, "navSideCont");
}

void SideNav::bound() {
    // Shut and open end on stops of the library (frames 6 and 18); the opening starts on frame 7
    // ("downIn") and the closing ends on frame 31.
    setFrameScript(7, [this] {
        if (handle_) handle_->playFrom("up");
    });
    setFrameScript(31, [this] {
        playFrom("up");
        if (handle_) handle_->playFrom("down");
    });
}

void SideNav::setUp() {
    // The handle and the background act on press and have no looks of their own.
    if (handle_) handle_->on<&SideNav::onHandlePress>(EventType::Press, this);
    upAI_ = false;
    if (bgSide_) bgSide_->on<&SideNav::onBackgroundPress>(EventType::Press, this);
}

void SideNav::onHandlePress() {
    screen::StageLink& sceneParent = link();
    const bool clickOnClose = handleClick_ == HandleClick::OnOpeningAndClosing;
    if (upAI_) {
        playFrom("downOut");
        upAI_ = false;
        if (clickOnClose) sceneParent.playClick();
    } else {
        // The sense-organ handle clicks before the drawer opens, the circulation one after.
        if (!clickOnClose) sceneParent.playClick();
        playFrom("downIn");
        upAI_ = true;
        if (clickOnClose) sceneParent.playClick();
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
