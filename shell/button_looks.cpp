#include "shell/button_looks.h"

namespace jt::shell {
namespace {

// One identity per look, shared by every button, so that wiring again never doubles a reaction.
const char kPressLook = 0;
const char kLeaveLook = 0;

void playLook(Event& e, const char* label) {
    if (auto* b = dynamic_cast<Clip*>(e.currentTarget)) b->playFrom(label);
}

}  // namespace

void wireButtonLooks(Clip& button) {
    button.addListener(EventType::Press, {&kPressLook, nullptr}, [](Event& e) { playLook(e, "down"); });
    button.addListener(EventType::Leave, {&kLeaveLook, nullptr}, [](Event& e) { playLook(e, "up"); });
}

}  // namespace jt::shell
