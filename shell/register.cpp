/*
 * Ties class names of the library to the shell's C++ classes. The main stage also hands over the
 * instance names its symbol must place, and TopicMenu serves two names, told apart by the Topic
 * passed along.
 */
#include "shell/register.h"

#include "screen/register.h"
#include "shell/exit_dialog.h"
#include "shell/home_page.h"
#include "shell/main_stage.h"
#include "shell/setting_window.h"
#include "shell/topic_menu.h"

namespace jt::shell {

void registerClasses(lib::Registry& r) {
    r.add<MainStage>("MainStage", MainStage::instanceNames());
    screen::addScreen<SettingWindow>(r, "mcSetting");
    screen::addScreen<HomePage>(r, "mcPageHome");
    screen::addScreen<TopicMenu>(r, "mcPageAI", screen::Topic::SenseOrgans);
    screen::addScreen<TopicMenu>(r, "mcPagePD", screen::Topic::Circulation);
    screen::addScreen<ExitDialog>(r, "mcExit");
}

}  // namespace jt::shell
