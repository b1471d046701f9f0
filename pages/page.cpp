#include "pages/page.h"

#include "engine/stage.h"

namespace jt::pages {

Page::Page(const PageRow* row) : row_(*row) {
    if (row_.card) info_.emplace(row_.card->at, row_.card->tracePress);
    needChild(txtBreadCrumb_, "txtBreadCrumb");
    if (row_.card) {
        needChild(card_, row_.card->instance);
        needChild(statScrollInfo_, "statScrollInfo");
    }
}

void Page::bound() {
    if (row_.textSource && card_) captInfoPart_ = card_->child<TextField>("captInfoPart");
}

void Page::setUp() {
    placeListenAgain();
    if (row_.textSource) setUpReading();
    else setUpStatic();
}

// The disease and care pages and the blood-vessel page.
void Page::setUpStatic() {
    stop();
    if (txtBreadCrumb_) txtBreadCrumb_->setText(row_.breadcrumb);
    narrator_ = std::make_unique<Sound>(stage()->audio(), row_.narrationFile);
    narrateIfShown();
    if (row_.card) {
        info_->setTravel(row_.card->recY, row_.card->limitY);
        wireCard();
    }
}

// The circulation system pages: the narration waits for the card's text.
void Page::setUpReading() {
    stop();
    narrator_ = std::make_unique<Sound>(stage()->audio(), row_.narrationFile);
    LoaderXML_.start([this] { processXML(); });
    if (txtBreadCrumb_) txtBreadCrumb_->setText(row_.breadcrumb);
    wireCard();
    if (row_.card) info_->setTravel(row_.card->recY, row_.card->limitY);
}

void Page::processXML() {
    if (captInfoPart_) captInfoPart_->setText(LoaderXML_.myXML()->text(row_.textSource));
    narrateIfShown();
}

void Page::narrateIfShown() {
    if (narrator_ && link().currentLabel() == row_.label) narrate();
}

namespace {
// Beside the card's top on the circulation system pages (as on the panels); on the other pages, in the
// bottom corner over the picture band, clear of the scroll gauge above it.
constexpr Point kSpeakerBesideCard{930, 930};
constexpr Point kSignBesideCard{1000, 904};
constexpr Point kSpeakerInCorner{964, 1806};
constexpr Point kSignInCorner{900, 1790};
}  // namespace

void Page::placeListenAgain() {
    Clip* speaker = readAlong_.placeSpeaker(row_.textSource ? kSpeakerBesideCard : kSpeakerInCorner);
    wireButton(speaker, {.action = [this] { listenAgain(); }, .upAfterAction = true});
    readAlong_.placeSign(row_.textSource ? kSignBesideCard : kSignInCorner);
}

void Page::listenAgain() {
    // only the click: with the narrator off, and while a page's narration still waits for its text
    if (link().narratorSwitch() != 1 || !narrator_ || (row_.textSource && !LoaderXML_.myXML())) return;
    link().stopNarrator();
    narrate();
}

void Page::narrate() {
    link().playNarration(*narrator_);
    readAlong_.setCard(card_ ? card_ : this);
    readAlong_.placeSign(row_.textSource ? kSignBesideCard : kSignInCorner);
    readAlong_.follow(row_.narrationFile);
}

void Page::wireCard() {
    if (info_ && card_) info_->wire(card_, statScrollInfo_);
}

std::optional<FieldValue> Page::field(const std::string& name) const {
    if (info_)
        if (auto v = info_->field(name)) return v;
    if (row_.textSource && name == "myXML") return LoaderXML_.myXML() ? FieldValue{true} : FieldValue{std::monostate{}};
    if (name == "litSentence") return fieldText(readAlong_.lit());
    if (name == "speaking") return FieldValue{readAlong_.speaking()};
    if (name == row_.narrationField) return FieldValue{std::string(row_.narrationFile)};
    return std::nullopt;
}

}  // namespace jt::pages
