#pragma once
// The drag-scrolled info card that panels and pages share: a card clip of the screen's artwork that
// the pupil drags vertically between its resting y (the top) and top + recY, and the scroll
// indicator that tells "none" (the card cannot move), "down" (more text below) or "up" (the card
// stands at the upper end of its travel).
//
// The card's artwork carries a mask: the window through which it is seen while it rests. The window
// stays fixed in the screen while the card moves, so only the text inside it shows. A child of the
// card named fadeInfo, where the artwork has one, is kept on the window's lower edge.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/clip.h"
#include "engine/field.h"
#include "engine/geometry.h"

namespace jt::content {

/// Where a card rests: its x (fixed while dragged) and its top, the lower end of its travel.
struct CardPlacement {
    double x;
    double top;
};

/// The text card `infoPart` of the organ panels and the circulation system pages.
inline constexpr CardPlacement kInfoPartPlacement{176.5, 880};
/// The long card `infoPenyakitCont` of the disease and care pages.
inline constexpr CardPlacement kPageCardPlacement{20.4, 78};

class InfoCard {
public:
    /// tracePress: also write the card's x " ... " y when a drag starts (the disease pages).
    InfoCard(CardPlacement placement, bool tracePress) : placement_(placement), tracePress_(tracePress) {}
    InfoCard(const InfoCard&) = delete;
    InfoCard& operator=(const InfoCard&) = delete;

    /// Wires infoDown, infoMove, infoUp and infoOut on the card and takes the card's mask as its
    /// fixed window. The indicator may be null (nothing to switch). Neither is moved nor set here.
    void wire(Clip* card, Clip* indicator);

    /// The travel: recY (0 or negative) and limitY (the card's y at the upper end of its travel).
    void setTravel(int32_t recY, int32_t limitY);
    /// The indicator as a content change leaves it: "none" when recY and limitY are both 0, else "down".
    void showTravel();
    /// A panel's content change: the card back to its top, the new travel, then showTravel().
    void contentChanged(int32_t recY, int32_t limitY);

    int32_t recY() const { return recY_; }
    int32_t limitY() const { return limitY_; }
    const CardPlacement& placement() const { return placement_; }
    Clip* card() const { return card_; }

    /// "recY" and "limitY" as the scenario runner reads them; nothing for other names.
    std::optional<FieldValue> field(const std::string& name) const;

    // The handlers, wired by wire().
    void infoDown();
    void infoMove();
    void infoUp();
    void infoOut();

    // [SECTION] wheel and keys, for pupils without a precise pointer

    /// Stage pixels the card moves per wheel notch, per Up or Down press.
    static constexpr double kWheelStep = 120;
    static constexpr double kLineStep = 60;
    /// Moves the card by dy stage pixels exactly as a drag of that distance does: the same bounds, the
    /// drag's press trace on the disease pages, then the indicator and the trace lines of a move.
    void scrollBy(double dy);
    /// The wheel over the card: a notch away from the pupil brings the text above back into view.
    void infoWheel(Event& e);
    /// Up, Down, Page Up, Page Down, Home and End while the pupil could touch the card (no dialog,
    /// list or window above it) and no drag holds it.
    void infoKey(Event& e);

private:
    /// Keeps the card's mask, and its fade, on the fixed window after the card has moved.
    void keepWindow();
    bool cannotMove() const { return limitY_ == 0 && recY_ == 0; }
    /// Listens to the wheel on the card and to the stage's keys for as long as the card is there.
    void wireScrolling();
    /// Whether a tap on the card's visible window would reach the card.
    bool reachable() const;

    CardPlacement placement_;
    bool tracePress_;
    Clip* card_ = nullptr;
    Clip* indicator_ = nullptr;
    std::optional<Rect> window_;  // in the screen's coordinates
    int32_t recY_ = 0;
    int32_t limitY_ = 0;
};

}  // namespace jt::content
