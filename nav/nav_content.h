#pragma once
// A drawer's content: group and part buttons that move the main stage between a topic's sub-screens.
// It remembers the current group (cekBtn) and part (cekPart), marks their buttons "actv", and on start
// routes the main stage to the sub-screen that the menu's choice (cekArah) asks for.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nav/nav_tables.h"
#include "screen/screen.h"

namespace jt::nav {

class NavContent : public screen::Screen {
public:
    explicit NavContent(screen::Topic topic);
    std::optional<FieldValue> field(const std::string& name) const override;

private:
    void setUp() override;
    void bound() override;
    void chooseGroup(const screen::Route& g, Clip* button);
    void choosePart(const NavPart& p, Clip* button);
    void traceCurrentPart();

    Clip* partButton(const std::string& value) const;
    bool isCurrentGroup(const screen::Route& g) const { return cekBtn_ == g.group; }
    bool isCurrentPart(const NavPart& p) const { return cekPart_ == p.value; }
    void releaseCurrentPart();

    /// Only the parts of the current group take pointer events, also while the old group's fade out.
    void updatePartReach();
    /// Follows every gesture on the stage: whether its press began on this content.
    void watchGestures();
    /// For a button acting on release: acts only when the gesture's press began on this content.
    std::function<bool()> releaseGate(screen::ActsOn actsOn);
    void onDestroyed() override;

    const NavTable& table_;
    std::vector<Clip*> groupButtons_;  // in the order of table_.groups()
    std::vector<Clip*> partButtons_;   // in the order of table_.parts
    std::optional<std::string> cekBtn_;
    std::optional<std::string> cekPart_;
    Stage* watched_ = nullptr;
    bool pressBeganInside_ = false;
};

}  // namespace jt::nav
