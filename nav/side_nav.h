#pragma once
// A side drawer: its handle slides it open or shut, its background shuts it. It holds the drawer
// content, which lives as long as the drawer.

#include "nav/nav_tables.h"
#include "screen/screen.h"

namespace jt::nav {

class SideNav : public screen::Screen {
public:
    explicit SideNav(screen::Topic topic);
    std::optional<FieldValue> field(const std::string& name) const override;

private:
    void setUp() override;
    void bound() override;
    void onHandlePress();
    void onBackgroundPress();

    HandleClick handleClick_;
    Clip* handle_ = nullptr;  // btnSideNavA
    Clip* bgSide_ = nullptr;
    Clip* navSideCont_ = nullptr;
    bool upAI_ = false;
};

}  // namespace jt::nav
