/*
 * Runs the common life of a screen: bind() stores the declared children once, and start(), as the
 * script of frame 1, finds the main stage and then calls setUp(). A link looked up before start()
 * has run counts as missing and falls back to a link that does nothing.
 */
#include "screen/screen.h"

#include "engine/diagnostics.h"

namespace jt::screen {
namespace {

/// What a screen used without a main stage talks to (after reporting misuse): it does nothing.
class DetachedLink final : public StageLink {
public:
    std::string currentLabel() const override { return ""; }
    void playFrom(const std::string&) override {}
    void playClick() override {}
    void playCorrect() override {}
    void playNarration(const Sound&) override {}
    void stopNarrator() override {}
    void showSettings() override {}
    void openExitDialog() override {}
    NavFields& nav() override {
        // Cleared on each call, so a value written through the detached link is gone at the next
        // nav().
        fields_ = {};
        return fields_;
    }

private:
    NavFields fields_;
};

}  // namespace

Screen::Screen() = default;
Screen::~Screen() = default;

std::vector<std::string> Screen::needs() const {
    std::vector<std::string> names;
    for (const Needed& n : needed_) names.push_back(n.name);
    return names;
}

void Screen::bind() {
    // Children of later frames have no bind function and are skipped.
    for (const Needed& n : needed_)
        if (n.bind) n.bind();
    setFrameScript(1, [this] { start(); });
    bound();
}

void Screen::start() {
    // Cleared first because the loop stops at a non-null link_; a screen started again under
    // another parent would otherwise keep the old one.
    link_ = nullptr;
    for (DisplayObject* o = parent(); o && !link_; o = o->parent()) link_ = dynamic_cast<StageLink*>(o);
    setUp();
}

void Screen::wireButton(Clip* button, ButtonDef def) {
    if (button) screen::wireButton(*button, link(), this, std::move(def));
}

StageLink& Screen::link() const {
    if (link_) return *link_;
    // Reported on each call, while the detached link is made once and reused.
    reportMisuse(this, "screen '" + className() + "' (instance '" + name() +
                           "') has no main stage above it; place it in a section of the main stage");
    if (!detached_) detached_ = std::make_unique<DetachedLink>();
    return *detached_;
}

}  // namespace jt::screen
