#pragma once
// The two drawers' tables: the group buttons are the topic's routes; the part buttons below, each
// with the group it belongs to; the content's frames that end a closing segment; the handle's click.

#include <span>

#include "screen/routes.h"

namespace jt::nav {

struct NavPart {
    const char* button;
    const char* value;  ///< cekPart
    const char* subScreen;
    const char* group;  ///< cekBtn of the group whose segment shows this part
};

/// When the drawer handle plays the click.
enum class HandleClick { OnOpening, OnOpeningAndClosing };

struct NavTable {
    screen::Topic topic;
    HandleClick handleClick;
    std::span<const NavPart> parts;
    /// Frames that stop and then play from cekBtn; the opening segments end on stops of the library.
    std::span<const int> closingEnds;

    std::span<const screen::Route> groups() const { return screen::routes(topic); }
};

const NavTable& senseOrganNav();
const NavTable& circulationNav();
const NavTable& navTable(screen::Topic topic);

}  // namespace jt::nav
