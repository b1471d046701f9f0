#include "panels/register.h"

#include <functional>

#include "panels/organ_panel.h"
#include "screen/register.h"

namespace jt::panels {

void registerClasses(lib::Registry& r) {
    for (const PanelTable& t : panelTables()) {
        screen::addScreen<OrganPanel>(r, t.panelClass, std::cref(t));
        // The part list is art with no code of its own; the panel finds its buttons in it.
        std::vector<std::string> buttons;
        for (int i = 0; i < t.size(); ++i) buttons.push_back(t.listButton(i));
        r.add(
            t.listClass, [] { return std::make_unique<Clip>(); }, buttons);
    }
    r.add("mcbtnNavPart", [] { return std::make_unique<Clip>(); }, {"captNavPart"});
    r.add("mcbtnTitlePart", [] { return std::make_unique<Clip>(); }, {"captTitlePart"});
}

}  // namespace jt::panels
