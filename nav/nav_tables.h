#pragma once
// The two drawers' tables: group buttons, part buttons and the content's scripted frames.

#include <vector>

namespace jt::nav {

struct NavGroup {
    const char* button;
    const char* value;       ///< cekBtn while current, and the opening label
    const char* closeLabel;
    const char* firstPart;   ///< cekPart of the group's first part; null for a group without parts
    const char* subScreen;
    const char* arah;        ///< the cekArah value that starts with this group
    bool choosesOnPress;     ///< look, choice and leave all run on press, in this order
};

struct NavPart {
    const char* button;
    const char* value;       ///< cekPart
    const char* subScreen;
};

struct NavTable {
    std::vector<NavGroup> groups;
    std::vector<NavPart> parts;
    std::vector<int> openingEnds;  ///< frames that stop at the end of an opening segment
    std::vector<int> closingEnds;  ///< frames that stop and then play from cekBtn
};

const NavTable& senseOrganNav();
const NavTable& circulationNav();

}  // namespace jt::nav
