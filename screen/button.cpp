/*
 * Turns a ButtonDef into listeners on a clip. Both ways of acting share look() for the pressed and
 * up looks and act() for the action with its clicks, so only the triggering event differs.
 */
#include "screen/button.h"

#include <memory>

namespace jt::screen {
namespace {

// Listener identities: one per event, paired with the owner that wired the button.
const char kPress = 0;
const char kLeave = 0;
const char kRelease = 0;

void look(Clip& button, const ButtonDef& def, const char* label) {
    if (!def.showsLooks || def.showsLooks()) button.playFrom(label);
}

void act(Clip& button, StageLink& link, const ButtonDef& def) {
    // A refusal here also skips "up", both click choices and afterClick.
    if (def.actsIf && !def.actsIf()) return;
    if (def.click == Click::BeforeAction) link.playClick();
    if (def.action) def.action();
    // Played directly, without asking showsLooks.
    if (def.upAfterAction) button.playFrom("up");
    if (def.click == Click::AfterAction) link.playClick();
    if (def.afterClick) def.afterClick();
}

}  // namespace

void wireButton(Clip& button, StageLink& link, const void* owner, ButtonDef def) {
    // The listeners share this one definition, which lives as long as any of them; button and link
    // are held as bare pointers.
    auto d = std::make_shared<const ButtonDef>(std::move(def));
    Clip* b = &button;
    StageLink* l = &link;
    if (d->actsOn == ActsOn::Press) {
        button.addListener(EventType::Press, {owner, &kPress}, [b, l, d](Event&) {
            look(*b, *d, "down");
            act(*b, *l, *d);
            // showsLooks is asked again after the action, so an action that turns it false keeps
            // "up" from playing.
            look(*b, *d, "up");
        });
    } else {
        button.addListener(EventType::Press, {owner, &kPress}, [b, d](Event&) { look(*b, *d, "down"); });
        button.addListener(EventType::Leave, {owner, &kLeave}, [b, d](Event&) { look(*b, *d, "up"); });
        button.addListener(EventType::Release, {owner, &kRelease}, [b, l, d](Event&) { act(*b, *l, *d); });
    }
}

}  // namespace jt::screen
