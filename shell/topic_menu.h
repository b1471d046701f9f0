#pragma once
// The two topic menus: a choice is written to the main stage's cekArah, then the out transition
// plays; on its last frame the menu leads home (after a back request) or to the topic's first
// sub-screen.

#include <vector>

#include "engine/clip.h"

namespace jt::shell {

class MainStage;

struct MenuChoice {
    const char* button;
    const char* arah;  ///< the value written to cekArah
};

struct MenuDef {
    std::vector<MenuChoice> choices;
    const char* firstSubScreen;  ///< where every choice leads first; the drawer routes on from there
};

/// The sense-organ and circulation menus.
const MenuDef& senseOrganMenu();
const MenuDef& circulationMenu();

class TopicMenu : public Clip {
public:
    explicit TopicMenu(const MenuDef& def) : def_(def) {}
    void bind() override;

private:
    void setUp();
    void leave();
    void onChoice(Event& e);

    const MenuDef& def_;
    std::vector<Clip*> buttons_;
    MainStage* parentLink_ = nullptr;  // AIParent / PDParent
};

}  // namespace jt::shell
