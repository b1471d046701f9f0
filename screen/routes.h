#pragma once
// The routes from a topic menu's choice to a sub-screen, one row per choice. The menu writes the
// row's arah to cekArah and leads to the topic's first sub-screen; the drawer content, starting
// there, makes the row's group current, marks it and its first part, and moves the main stage on to
// the row's sub-screen. The same rows are the drawer's group buttons.

#include <span>

#include "screen/button.h"
#include "screen/sections.h"

namespace jt::screen {

struct Route {
    Topic topic;
    const char* arah;         ///< the value written to cekArah
    const char* menuButton;   ///< on the topic menu
    const char* groupButton;  ///< in the drawer content
    const char* group;        ///< cekBtn while the group is current, and its opening label
    const char* closeLabel;
    const char* firstPart;  ///< cekPart of the group's first part; null for a group without parts
    const char* subScreen;
    ActsOn groupActsOn;  ///< when the drawer's group button makes its choice
};

/// The routes of a topic, in the menu's and the drawer's order.
std::span<const Route> routes(Topic topic);

}  // namespace jt::screen
