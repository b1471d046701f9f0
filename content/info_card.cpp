/*
 * Scrolls a masked text card vertically while the area of the screen it shows through stays put.
 * wire() records that area once as window_, in the parent's coordinates, and connects the
 * handlers; setTravel or contentChanged then gives the range. A drag is moved by the stage, wheel
 * and keys go through scrollBy, and both paths reach infoMove, which renews the mask with
 * keepWindow and switches the indicator.
 */
#include "content/info_card.h"

#include <algorithm>

#include "engine/diagnostics.h"
#include "engine/format.h"
#include "engine/stage.h"

namespace jt::content {

void InfoCard::wire(Clip* card, Clip* indicator) {
    card_ = card;
    indicator_ = indicator;
    if (!card_) {
        reportMisuse("info card: the screen has no card to wire");
        return;
    }
    // The mask is in the card's own coordinates, so the card must still be at rest here: its
    // present transform fixes the window for good. Without a mask window_ stays empty and
    // keepWindow does nothing.
    window_.reset();
    if (const std::optional<Rect>& m = card_->mask()) window_ = card_->transform().apply(*m);
    card_->on<&InfoCard::infoDown>(EventType::Press, this);
    card_->on<&InfoCard::infoUp>(EventType::Release, this);
    card_->on<&InfoCard::infoOut>(EventType::Leave, this);
    card_->on<&InfoCard::infoMove>(EventType::Move, this);
    wireScrolling();
}

void InfoCard::setTravel(int32_t recY, int32_t limitY) {
    recY_ = recY;
    limitY_ = limitY;
}

void InfoCard::showTravel() {
    if (indicator_) indicator_->playFrom(cannotMove() ? "none" : "down");
}

void InfoCard::contentChanged(int32_t recY, int32_t limitY) {
    if (card_) {
        // Position first: keepWindow works from the card's current transform.
        card_->setY(placement_.top);
        keepWindow();
    }
    setTravel(recY, limitY);
    showTravel();
}

void InfoCard::infoDown() {
    Stage* stage = card_ ? card_->stage() : nullptr;
    if (!stage) return;
    // Width 0 pins x. recY is 0 or negative, so the range runs upwards: top 880 with recY -300
    // allows y from 580 to 880.
    stage->startDrag(card_, Rect{placement_.x, placement_.top, 0, double(recY_)});
    if (tracePress_) stage->trace(formatNumber(card_->x()) + " ... " + formatNumber(card_->y()));
}

void InfoCard::infoMove() {
    if (!card_) return;
    keepWindow();
    // The stage found the card under the pointer with the window of the card's last position; a
    // pointer that has just crossed the window's edge has left what the pupil sees of the card.
    if (Stage* stage = card_->stage(); stage && window_ && card_->parent() && stage->dragged() == card_ &&
                                       !window_->contains(card_->parent()->stageToLocal(stage->pointer())))
        infoOut();
    if (indicator_) {
        if (card_->y() == double(limitY_)) indicator_->playFrom("up");
        else if (cannotMove()) indicator_->playFrom("none");
        else indicator_->playFrom("down");
    }
    if (Stage* stage = card_->stage()) {
        stage->trace("y " + formatNumber(card_->y()));
        stage->trace("x " + formatNumber(card_->x()));
    }
}

void InfoCard::infoUp() {
    if (!card_) return;
    // Leave and Release may arrive while something else is dragged; that drag must go on.
    if (Stage* stage = card_->stage(); stage && stage->dragged() == card_) stage->stopDrag();
    keepWindow();
}

void InfoCard::infoOut() { infoUp(); }

void InfoCard::keepWindow() {
    if (!window_ || !card_) return;
    const Transform t = card_->transform();
    // The inverse transform cancels the card's movement: an unscaled card moved up by 100 gets a
    // mask 100 further down in its own coordinates.
    const Point a = t.invert(Point{window_->x, window_->y});
    const Point b = t.invert(Point{window_->right(), window_->bottom()});
    card_->setMask(Rect{a.x, a.y, b.x - a.x, b.y - a.y});
    // The card's fade tells that the text goes on below the window: it stays on the window's lower
    // edge and goes once the card stands at the end of its travel, where the last line shows.
    if (DisplayObject* fade = card_->childByName("fadeInfo")) {
        fade->setY(b.y - fade->height());
        fade->setVisible(cannotMove() || card_->y() != double(limitY_));
    }
}

// [SECTION] wheel and keys

namespace {
// Used for its address only, which with this identifies the key listener.
const char kScrollKeys = 0;
}  // namespace

void InfoCard::wireScrolling() {
    Stage* stage = card_->stage();
    card_->on<&InfoCard::infoWheel>(EventType::Wheel, this);
    if (stage)
        stage->addListener(
            EventType::KeyDown, {this, &kScrollKeys}, [this](Event& e) { infoKey(e); }, *card_);
}

bool InfoCard::reachable() const {
    Stage* stage = card_ ? card_->stage() : nullptr;
    if (!stage || !card_->parent()) return false;
    std::optional<Rect> shown =
        window_ ? std::optional<Rect>(card_->parent()->stageTransform().apply(*window_)) : card_->stageBounds();
    if (shown) shown = shown->intersected(Rect{0, 0, kStageWidth, kStageHeight});
    if (!shown) return false;
    // Only the centre of the visible window is tested; a hit on a descendant of the card counts,
    // hence the climb through the parents.
    for (const DisplayObject* o = stage->hitTest(shown->centre()); o; o = o->parent())
        if (o == card_) return true;
    return false;
}

void InfoCard::scrollBy(double dy) {
    Stage* stage = card_ ? card_->stage() : nullptr;
    if (!stage) return;
    if (tracePress_) stage->trace(formatNumber(card_->x()) + " ... " + formatNumber(card_->y()));
    const double top = placement_.top, end = placement_.top + recY_;
    // std::clamp needs its bounds in rising order, and a negative recY puts end below top. With
    // top 880 and recY -300, a card at 600 moved by -60 stops at 580, not 540.
    card_->setY(std::clamp(card_->y() + dy, std::min(top, end), std::max(top, end)));
    card_->setX(placement_.x);
    infoMove();
}

void InfoCard::infoWheel(Event& e) {
    if (!card_ || (card_->stage() && card_->stage()->dragged() == card_)) return;
    scrollBy(e.wheelSteps * kWheelStep);
}

// reachable() also proves that there is a stage, so it must be tested before the stage is used. A
// window 500 high gives a page of 440; below 120 high, or without a window, a page is one line
// step.
void InfoCard::infoKey(Event& e) {
    if (!card_ || !reachable() || card_->stage()->dragged() == card_) return;
    // A page is what the card's window shows, less a line kept in view from the page before.
    const double page = std::max((window_ ? window_->h : 0) - kLineStep, kLineStep);
    switch (e.key) {
        case Key::Up: scrollBy(kLineStep); break;
        case Key::Down: scrollBy(-kLineStep); break;
        case Key::PageUp: scrollBy(page); break;
        case Key::PageDown: scrollBy(-page); break;
        case Key::Home: scrollBy(placement_.top - card_->y()); break;
        case Key::End: scrollBy(placement_.top + recY_ - card_->y()); break;
        // Other keys keep their default action; a scroll key is consumed even when the card is
        // already at its bound.
        default: return;
    }
    e.preventDefault();
}

std::optional<FieldValue> InfoCard::field(const std::string& name) const {
    if (name == "recY") return FieldValue{double(recY_)};
    if (name == "limitY") return FieldValue{double(limitY_)};
    return std::nullopt;
}

}  // namespace jt::content
