/*
 * Registers the drawer and the content class once per topic, so a symbol's class name alone
 * decides which table its object runs from.
 */
#include "nav/register.h"

#include "nav/nav_content.h"
#include "nav/side_nav.h"
#include "screen/register.h"

namespace jt::nav {

void registerClasses(lib::Registry& r) {
    screen::addScreen<SideNav>(r, "mcbtnSideNavAI", screen::Topic::SenseOrgans);
    screen::addScreen<SideNav>(r, "mcbtnSideNavPD", screen::Topic::Circulation);
    screen::addScreen<NavContent>(r, "mcNavSideCont", screen::Topic::SenseOrgans);
    screen::addScreen<NavContent>(r, "mcNavSidePDCont", screen::Topic::Circulation);
}

}  // namespace jt::nav
