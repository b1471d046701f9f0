#include "shell/home_page.h"

#include <algorithm>

#include "engine/stage.h"

namespace jt::shell {

HomePage::HomePage() {
    needChild(btnHomeAI_, "btnHomeAI");
    needChild(btnHomePD_, "btnHomePD");
    needChild(btnHomeSet_, "btnHomeSet");
}

void HomePage::bound() {
    // The in transition ends on a stop frame of the library; frame 40 ends the out transition.
    setFrameScript(40, [this] { leave(); });
}

void HomePage::setUp() {
    screen::StageLink& homeParent = link();
    wireButton(btnHomeAI_, {.action = [this] { choose("AI"); }});
    wireButton(btnHomePD_, {.action = [this] { choose("PD"); }});
    wireButton(btnHomeSet_, {.action = [this] { link().showSettings(); }, .upAfterAction = true});
    naratorHome_ = std::make_unique<Sound>(stage()->audio(), "mp3/Home.mp3");
    stage()->trace(std::to_string(homeParent.narratorSwitch()));
    homeParent.playNarration(*naratorHome_);
    stage()->trace("play");
    startCaptions();
}

void HomePage::choose(const char* menu) {
    caption(std::nullopt);
    captions_.onSentence(nullptr);  // the guide flies out: no more captions
    cekArahHome_ = menu;
    link().expect(menu);
    playFrom("out");
}

void HomePage::leave() {
    stop();
    // Only the topic buttons start the out transition, and each names its menu first.
    if (!cekArahHome_) return;
    Stage* st = stage();  // this page is gone once the main stage has moved
    link().playFrom(*cekArahHome_);
    link().stopNarrator();
    st->trace("stop");
}

// [SECTION] captions

// Beside the guide, clear of the title, the buttons and the guide's face; the tail points at its mouth.
constexpr Point kBubbleAt{24, 500};
constexpr Point kSignAt{310, 468};

void HomePage::startCaptions() {
    std::unique_ptr<Clip> bubble = stage()->make("mcCaptionBubble");
    std::unique_ptr<Clip> sign = stage()->make("mcSpeakingSign");
    if (!bubble || !sign) return;
    bubble->setPointerTarget(false);
    sign->setPointerTarget(false);
    bubble->setX(kBubbleAt.x);
    bubble->setY(kBubbleAt.y);
    bubble->setVisible(false);
    sign->setX(kSignAt.x);
    sign->setY(kSignAt.y);
    bubble_ = static_cast<Clip*>(addChild(std::move(bubble)));
    captCaption_ = bubble_ ? bubble_->child<TextField>("captCaption") : nullptr;
    captions_.setSign(static_cast<Clip*>(addChild(std::move(sign))));
    captions_.onSentence([this](std::optional<std::string_view> s) { caption(s); });
    captions_.follow("mp3/Home.mp3");
}

void HomePage::caption(std::optional<std::string_view> sentence) {
    if (captCaption_) captCaption_->setText(std::string(sentence.value_or("")));
    if (!bubble_) return;
    bubble_->setVisible(sentence.has_value());
    // frame n: the bubble for n lines; the tallest when the timing does not say
    const int frames = bubble_->totalFrames();
    const size_t lines = captions_.spokenLines();
    bubble_->stopAt(lines == 0 ? frames : std::min(int(lines), frames));
}

std::optional<FieldValue> HomePage::field(const std::string& name) const {
    if (name == "cekArahHome") return fieldText(cekArahHome_);
    if (name == "caption")
        return bubble_ && bubble_->visible() && captCaption_ ? FieldValue{captCaption_->text()}
                                                             : FieldValue{std::monostate{}};
    if (name == "speaking") return FieldValue{captions_.speaking()};
    return std::nullopt;
}

}  // namespace jt::shell
