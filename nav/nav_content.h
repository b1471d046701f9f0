#pragma once
// A drawer's content: group and part buttons that move the main stage between a topic's sub-screens.
// It remembers the current group (cekBtn) and part (cekPart), marks their buttons "actv", and on start
// routes the main stage to the sub-screen that the menu's choice (cekArah) asks for.

#include <optional>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "nav/nav_tables.h"

namespace jt::shell {
class MainStage;
}

namespace jt::nav {

class NavContent : public Clip {
public:
    explicit NavContent(const NavTable& table) : table_(table) {}
    void bind() override;
    std::optional<FieldValue> field(const std::string& name) const override;

private:
    void setUp();
    void onGroupLook(Event& e);
    void onGroupChoice(Event& e);
    void onGroupLeave(Event& e);
    void onPartLook(Event& e);
    void onPartChoice(Event& e);
    void onPartLeave(Event& e);

    const NavGroup* groupOf(const DisplayObject* button) const;
    const NavPart* partOf(const DisplayObject* button) const;
    const NavPart* partByValue(const std::string& value) const;
    Clip* buttonOf(const char* name) const { return child<Clip>(name); }
    bool isCurrentGroup(const NavGroup& g) const { return cekBtn_ == g.value; }
    bool isCurrentPart(const NavPart& p) const { return cekPart_ == p.value; }
    void releaseCurrentPart();
    void afterChoice();

    const NavTable& table_;
    shell::MainStage* sceneParent_ = nullptr;
    std::optional<std::string> cekBtn_;
    std::optional<std::string> cekPart_;
};

}  // namespace jt::nav
