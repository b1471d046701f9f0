#include "shell/topic_menu.h"

#include "screen/routes.h"

namespace jt::shell {

TopicMenu::TopicMenu(screen::Topic topic) : topic_(topic) {
    const auto rows = screen::routes(topic);
    buttons_.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) needChild(buttons_[i], rows[i].menuButton);
}

void TopicMenu::bound() {
    // The in transition ends on a stop frame of the library; frame 40 ends the out transition.
    setFrameScript(40, [this] { leave(); });
}

void TopicMenu::setUp() {
    const auto rows = screen::routes(topic_);
    for (size_t i = 0; i < rows.size(); ++i) {
        const char* arah = rows[i].arah;
        const char* subScreen = rows[i].subScreen;
        // The way out leads, through the topic's first sub-screen and its drawer, to the row's.
        wireButton(buttons_[i], {.action = [this, arah] { link().nav().cekArah = arah; },
                                 .afterClick = [this, subScreen] {
                                     link().expect(subScreen);
                                     playFrom("out");
                                 }});
    }
}

void TopicMenu::leave() {
    stop();
    screen::NavFields& nav = link().nav();
    if (nav.cekBack == "back") {
        nav.cekBack.reset();
        link().playFrom("home");
    } else {
        link().playFrom(screen::topicDef(topic_).firstSubScreen);
    }
}

}  // namespace jt::shell
