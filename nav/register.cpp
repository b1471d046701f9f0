#include "nav/register.h"

#include "nav/nav_content.h"
#include "nav/side_nav.h"

namespace jt::nav {
namespace {

std::vector<std::string> buttonsOf(const NavTable& t) {
    std::vector<std::string> names;
    for (const NavGroup& g : t.groups) names.push_back(g.button);
    for (const NavPart& p : t.parts) names.push_back(p.button);
    return names;
}

}  // namespace

void registerClasses(lib::Registry& r) {
    const std::vector<std::string> drawer{"btnSideNavA", "bgSide", "navSideCont"};
    r.add("mcbtnSideNavAI", [] { return std::make_unique<SideNav>(false); }, drawer);
    r.add("mcbtnSideNavPD", [] { return std::make_unique<SideNav>(true); }, drawer);
    r.add("mcNavSideCont", [] { return std::make_unique<NavContent>(senseOrganNav()); }, buttonsOf(senseOrganNav()));
    r.add("mcNavSidePDCont", [] { return std::make_unique<NavContent>(circulationNav()); }, buttonsOf(circulationNav()));
}

}  // namespace jt::nav
