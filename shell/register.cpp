#include "shell/register.h"

#include "shell/exit_dialog.h"
#include "shell/home_page.h"
#include "shell/main_stage.h"
#include "shell/setting_window.h"
#include "shell/topic_menu.h"

namespace jt::shell {

void registerClasses(lib::Registry& r) {
    r.add<MainStage>("MainStage", {"windowSetting", "pageHome", "pageAI", "pagePD", "btnClose", "btnSetting", "btnBackAI",
                                   "btnBackPD", "btnBackAI2", "btnBackPD2"});
    r.add<SettingWindow>("mcSetting", {"btnCheckMusik", "btnCheckEfek", "btnCheckNarator", "bgItem"});
    r.add<HomePage>("mcPageHome", {"btnHomeAI", "btnHomePD", "btnHomeSet"});
    r.add("mcPageAI", [] { return std::make_unique<TopicMenu>(senseOrganMenu()); },
          {"btnMata", "btnTelinga", "btnHidung", "btnLidah", "btnKulit", "btnEvalAI"});
    r.add("mcPagePD", [] { return std::make_unique<TopicMenu>(circulationMenu()); },
          {"btnOrgan", "btnSistem", "btnPenyakitPD", "btnEvalPD"});
    r.add<ExitDialog>("mcExit", {"btnYa", "btnTidak", "bgItem"});
}

}  // namespace jt::shell
