#include "screen/screen.h"

#include "engine/diagnostics.h"

namespace jt::screen {
namespace {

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
        fields_ = {};
        return fields_;
    }

private:
    NavFields fields_;
};

}  // namespace

StageLink& detachedLink() {
    static DetachedLink link;
    return link;
}

std::vector<std::string> Screen::needs() const {
    std::vector<std::string> names;
    for (const Needed& n : needed_) names.push_back(n.name);
    return names;
}

void Screen::bind() {
    for (const Needed& n : needed_) n.bind();
}

void Screen::wireButton(Clip* button, ButtonDef def) {
    if (button) screen::wireButton(*button, link(), this, std::move(def));
}

StageLink& Screen::takeLink(int levelsUp) {
    DisplayObject* o = this;
    for (int i = 0; i < levelsUp && o; ++i) o = o->parent();
    link_ = dynamic_cast<StageLink*>(o);
    if (!link_) {
        reportMisuse("screen '" + className() + "' (instance '" + name() + "') has no main stage " +
                     std::to_string(levelsUp) + " level(s) above it; place it in a section of the main stage");
        return detachedLink();
    }
    return *link_;
}

StageLink& Screen::link() const {
    if (!link_) {
        reportMisuse("screen '" + className() + "' used its main-stage link before takeLink() in its set-up");
        return detachedLink();
    }
    return *link_;
}

}  // namespace jt::screen
