#pragma once
// The two topic menus: a choice is written to the main stage's cekArah, then the out transition
// plays; on its last frame the menu leads home (after a back request) or to the topic's first
// sub-screen. The choices are the topic's routes.

#include <vector>

#include "screen/screen.h"
#include "screen/sections.h"

namespace jt::shell {

class TopicMenu : public screen::Screen {
public:
    explicit TopicMenu(screen::Topic topic);

private:
    void setUp() override;
    void bound() override;
    void leave();

    screen::Topic topic_;
    std::vector<Clip*> buttons_;  // one per route, in the routes' order
};

}  // namespace jt::shell
