/*
 * Drives an InfoCard with pointer events on a stage and checks the card's position, its text
 * window, its fade and the label of the scroll indicator. The fixture takes both clips from the
 * lesson's library, places them on a screen clip and hands them to wire(); a test then sets the
 * travel and presses, moves and releases. A dragged card follows the pointer vertically between
 * limitY and its resting y. Later fixtures reuse this set-up for the indicator rule and for a page
 * card with a longer travel.
 */
#include "content/info_card.h"

#include "app/lesson.h"
#include "tests/engine/fixture.h"

namespace jt::test {
namespace {

using content::InfoCard;

// The library's card and indicator on a plain screen clip, as a panel or page places them.
class InfoCardTest : public EngineTest {
protected:
    explicit InfoCardTest(content::CardPlacement at = content::kInfoPartPlacement, bool tracePress = false)
        : EngineTest(JT_ASSETS_DIR), info(at, tracePress) {
        std::string error;
        lesson = app::loadLesson(JT_ASSETS_DIR, error);
        if (!lesson) {
            // The fatal ASSERT macros return from a void function, so they cannot be used in a
            // constructor.
            ADD_FAILURE() << error;
            return;
        }
        screen = add(std::make_unique<Clip>());
        screen->build(TimelineBuilder(1).done());
        auto c = lesson->library->make("mcInfoPart");
        c->setName("infoPart");
        // addChild takes over the clip, so `card` and `indicator` are borrowed pointers to
        // children of the screen.
        card = static_cast<Clip*>(screen->addChild(std::move(c)));
        card->setX(at.x);
        card->setY(at.top);
        indicator = static_cast<Clip*>(screen->addChild(lesson->library->make("mcStatScroll")));
        indicator->setX(920);
        indicator->setY(1300);
        info.wire(card, indicator);
        // Drops what the set-up wrote, so that a test can compare the whole trace.
        host.takeTrace();
    }
    void pressAt(double x, double y) {
        stage().pointerMove({x, y});
        stage().pointerDown({x, y});
    }
    void moveTo(double x, double y) { stage().pointerMove({x, y}); }
    std::string state() { return indicator->currentLabel(); }

    std::unique_ptr<app::Lesson> lesson;
    InfoCard info;
    Clip* screen = nullptr;
    Clip* card = nullptr;
    Clip* indicator = nullptr;
};

TEST_F(InfoCardTest, DragStaysInItsTravelWithXFixedAndTheIndicatorFollows) {
    // The first value is the distance from the resting y to the limit: 880 - 100 = 780.
    info.setTravel(-100, 780);
    pressAt(500, 1300);
    host.takeTrace();
    moveTo(400, 1250);
    EXPECT_EQ(card->y(), 830);
    EXPECT_EQ(card->x(), 176.5);
    EXPECT_EQ(state(), "down");
    EXPECT_EQ(host.takeTrace(), (std::vector<std::string>{"y 830", "x 176.5"}));
    // The pointer is 200 above the press, and 880 - 200 = 680 would lie beyond the limit.
    moveTo(500, 1100);  // past the upper end: held at limitY
    EXPECT_EQ(card->y(), 780);
    EXPECT_EQ(state(), "up");
    // This asks for 880 + 70 = 950. The pointer stays inside the window, which ends at 1380, so
    // the drag goes on.
    moveTo(500, 1370);  // past the resting y: held at the top
    EXPECT_EQ(card->y(), 880);
    EXPECT_EQ(state(), "down");
    stage().pointerUp({500, 1370});
    moveTo(500, 1200);
    EXPECT_EQ(card->y(), 880) << "the release ended the drag";
}

TEST_F(InfoCardTest, TheTextStaysInsideTheFixedWindowWhereverTheCardIs) {
    info.setTravel(-140, 740);
    // The window keeps the card's resting place, 880 to 1380, while the card itself moves up by
    // 100 to 780.
    const Rect window{176.5, 880, 728, 500};
    pressAt(500, 1300);
    moveTo(500, 1200);
    auto b = card->stageBounds();
    ASSERT_TRUE(b);
    EXPECT_EQ(card->y(), 780);
    EXPECT_DOUBLE_EQ(b->y, window.y);
    EXPECT_DOUBLE_EQ(b->bottom(), window.bottom());
    EXPECT_EQ(stage().hitTest({500, 1390}), nullptr) << "the card's hidden part cannot be pressed";
}

TEST_F(InfoCardTest, TheFadeStaysOnTheWindowsLowerEdgeAndGoesAtTheEndOfTheTravel) {
    info.setTravel(-100, 780);
    DisplayObject* fade = card->childByName("fadeInfo");
    ASSERT_TRUE(fade) << "the card's artwork has its fade";
    // Reads the bounds anew at each call, because the fade has to shift within the card to stay in
    // place on the stage.
    auto fadeBottom = [&] { return fade->stageBounds()->bottom(); };
    EXPECT_DOUBLE_EQ(fadeBottom(), 1380) << "at rest, on the window's lower edge";
    EXPECT_TRUE(fade->visible());
    pressAt(500, 1300);
    moveTo(500, 1250);
    ASSERT_EQ(card->y(), 830);
    EXPECT_DOUBLE_EQ(fadeBottom(), 1380) << "it stays on the edge while the card moves";
    EXPECT_TRUE(fade->visible());
    EXPECT_EQ(stage().hitTest({500, 1370}), card) << "a press on the fade is a press on the card";
    moveTo(500, 1100);
    ASSERT_EQ(card->y(), 780);
    EXPECT_FALSE(fade->visible()) << "the last line shows clear at the end of the travel";
    // The position counts from the press, not from the last held one: 1260 is 40 above 1300, so
    // 880 - 40 = 840, although the move before overshot the limit.
    moveTo(500, 1260);
    ASSERT_EQ(card->y(), 840);
    EXPECT_TRUE(fade->visible()) << "back as soon as the card leaves the end";
}

TEST_F(InfoCardTest, ThePointerCrossingTheWindowsEdgeEndsTheDragAtOnce) {
    info.setTravel(-140, 740);
    pressAt(500, 900);
    // This move still counts, 880 - 40 = 840, and then the drag is over; a live one would reach
    // 800 at the next move.
    moveTo(500, 860);  // above the window's top edge at 880
    EXPECT_EQ(card->y(), 840);
    EXPECT_EQ(stage().dragged(), nullptr);
    moveTo(500, 820);
    EXPECT_EQ(card->y(), 840);
}

TEST_F(InfoCardTest, ACardWithoutTravelNeverMovesAndShowsNoneAtEveryMove) {
    info.setTravel(0, 0);
    pressAt(500, 1000);
    for (double y : {900.0, 1200.0, 950.0}) {
        // Set to another label first, so that "none" can only come from the move.
        indicator->stopAt("down");
        moveTo(500, y);
        EXPECT_EQ(card->y(), 880);
        EXPECT_EQ(state(), "none");
    }
}

TEST_F(InfoCardTest, LeavingTheCardEndsTheDragAndAReleaseOutsideChangesNothing) {
    info.setTravel(-100, 780);
    pressAt(500, 1300);
    moveTo(500, 1260);
    EXPECT_EQ(card->y(), 840);
    // The window ends at x 176.5 + 728 = 904.5, so 1000 is outside it.
    moveTo(1000, 1260);  // off the card sideways: the leave ends the drag
    moveTo(1000, 1100);
    stage().pointerUp({1000, 1100});
    EXPECT_EQ(card->y(), 840);
    moveTo(500, 1100);
    EXPECT_EQ(card->y(), 840);
    EXPECT_EQ(stage().dragged(), nullptr);
}

TEST_F(InfoCardTest, AContentChangePutsTheCardBackAndSetsTheIndicatorBeforeAnyMove) {
    info.setTravel(-100, 780);
    pressAt(500, 1300);
    moveTo(500, 1100);
    stage().pointerUp({500, 1100});
    ASSERT_EQ(card->y(), 780);
    // The card stands at its limit here, so the return to 880 and the new label must both come
    // from this call.
    info.contentChanged(0, 0);
    EXPECT_EQ(card->y(), 880);
    EXPECT_EQ(state(), "none");
    EXPECT_EQ(info.recY(), 0);
    auto b = card->stageBounds();
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->y, 880);
    EXPECT_DOUBLE_EQ(b->h, 500);
    info.contentChanged(-50, 830);
    EXPECT_EQ(state(), "down");
    EXPECT_EQ(info.limitY(), 830);
}

// The indicator rule, in its order: at limitY "up" first, then "none" for no travel, else "down".
struct RuleCase {
    const char* what;
    int32_t recY, limitY;
    double cardY;
    const char* expected;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class IndicatorRule : public InfoCardTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(IndicatorRule, AtEveryMoveOverTheCard) {
    const RuleCase& c = GetParam();
    info.setTravel(c.recY, c.limitY);
    card->setY(c.cardY);
    indicator->stopAt("none");
    // No press comes first, so the rule must hold for plain hovering too.
    moveTo(500, c.cardY + 100);
    EXPECT_EQ(state(), c.expected);
    moveTo(500, c.cardY + 101);  // played again, also when it already shows the label
    EXPECT_EQ(state(), c.expected);
}

// The compare with limitY is exact, so half a pixel below it already gives "down". The last row
// meets both the "up" and the "none" condition, and the order of the rule decides for "up".
INSTANTIATE_TEST_SUITE_P(info_card, IndicatorRule,
                         testing::Values(RuleCase{"at the upper end", -100, 780, 780, "up"},
                                         RuleCase{"just below the upper end", -100, 780, 780.5, "down"},
                                         RuleCase{"at rest with travel", -100, 780, 880, "down"},
                                         RuleCase{"no travel", 0, 0, 880, "none"},
                                         RuleCase{"y equal to limitY wins over no travel", 0, 0, 0, "up"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

class PageCardTest : public InfoCardTest {
protected:
    PageCardTest() : InfoCardTest(content::kPageCardPlacement, true) {
        // The panel card's 500 px window would end the drag long before the page travel's end.
        card->setMask(std::nullopt);
        // The base constructor wired the card while it still had its mask, so it is wired again
        // without it.
        info.wire(card, indicator);
    }
};

TEST_F(PageCardTest, APressWritesTheCardsPositionAndTheDragUsesThePageTravel) {
    // The page card rests at y 78, so its limit is 78 - 1450 = -1372. The drag below asks for 78 -
    // 2700 = -2622 and is held at that limit.
    info.setTravel(-1450, -1372);
    pressAt(500, 700);
    EXPECT_EQ(host.takeTrace(), (std::vector<std::string>{"y 78", "x 20.4", "20.4 ... 78"}));
    moveTo(500, -2000);
    EXPECT_EQ(card->y(), -1372);
}

}  // namespace
}  // namespace jt::test
