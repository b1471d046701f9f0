/*
 * Checks how the stage picks the object under a pointer and carries the event from it through its
 * parents to the stage's own listeners. The fixture builds one small tree, and the tests feed
 * stage coordinates or keys into it. Handlers append to the inherited log, whose order is then the
 * order of delivery. The same tree also serves for hit tests, dragging and removal in the middle
 * of a dispatch.
 */
#include "tests/engine/fixture.h"

namespace jt::test {
namespace {

// In stage coordinates the list covers 100..400 on both axes and the button 110..190 by 110..150.
// So (130, 130) is over the button, (300, 300) over the list alone, and (500, 500) over neither.
class EventsTest : public EngineTest {
protected:
    // A list at (100, 100) holding a button at (10, 10) of 80 x 40, over a 300 x 300 background.
    void SetUp() override {
        auto l = boxClip(300, 300);
        l->setName("list");
        list = add(std::move(l));
        list->setX(100);
        list->setY(100);
        auto b = boxClip(80, 40);
        b->setName("button");
        button = static_cast<Clip*>(list->addChild(std::move(b)));
        button->setX(10);
        button->setY(10);
    }
    // The text is copied into the handler, so a temporary may be passed; the log is reached
    // through the fixture.
    Handler note(const std::string& s) {
        return [this, s](Event&) { log.push_back(s); };
    }
    Clip* list = nullptr;
    Clip* button = nullptr;
};

TEST_F(EventsTest, ListenersRunOnceInAttachingOrderAndCanBeRemovedMidDispatch) {
    // The values are unused: the addresses of these variables serve as distinct listener
    // identities.
    int a = 0, b = 0, c = 0;
    button->addListener(EventType::Press, {&a}, note("a"));
    button->addListener(EventType::Press, {&b}, [&](Event&) {
        log.push_back("b");
        button->removeListener(EventType::Press, {&c});  // c was to run next
    });
    button->addListener(EventType::Press, {&c}, note("c"));
    button->addListener(EventType::Press, {&a}, note("a-again"));  // same identity: no effect
    stage().pointerDown({130, 130});
    // Neither "c" nor "a-again" appears: a removal takes effect within the running dispatch, and a
    // second listener with a known identity is ignored.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventsTest, ReleaseReachesTheButtonBeforeTheListThenTheStage) {
    button->addListener(EventType::Release, {this, "button"}, [&](Event& e) {
        EXPECT_EQ(e.target, button);
        log.push_back("button");
    });
    list->addListener(EventType::Release, {this, "list"}, [&](Event& e) {
        EXPECT_EQ(e.target, button);
        // The target stays the button while the event bubbles; currentTarget is the object whose
        // listener is running.
        EXPECT_EQ(e.currentTarget, list);
        log.push_back("list");
    });
    stage().addListener(EventType::Release, {this, "stage"}, note("stage"));
    stage().pointerDown({500, 500});  // pressed elsewhere: a release goes where it happens
    stage().pointerUp({130, 130});
    EXPECT_EQ(log, (std::vector<std::string>{"button", "list", "stage"}));
}

TEST_F(EventsTest, LeavingAChildNotifiesTheChildAndBubblesToItsParent) {
    button->addListener(EventType::Leave, {this, "b"}, note("button-leave"));
    // Both kinds of leave reach this listener, so it tells them apart by the target.
    list->addListener(EventType::Leave, {this, "l"},
                      [&](Event& e) { log.push_back(e.target == button ? "list-saw-button-leave" : "list-leave"); });
    stage().pointerMove({130, 130});
    stage().pointerMove({300, 300});  // onto the list's own background
    EXPECT_EQ(log, (std::vector<std::string>{"button-leave", "list-saw-button-leave"}));
    log.clear();
    stage().pointerMove({900, 900});  // onto nothing
    // The button was left earlier, so this move yields the list's own leave alone.
    EXPECT_EQ(log, (std::vector<std::string>{"list-leave"}));
}

TEST_F(EventsTest, TextAndGraphicsAreNotTargetsSoHitsGoToTheirClip) {
    auto t = std::make_unique<TextField>(TextStyle{}, 60, 20);
    list->addChild(std::move(t))->setY(200);
    // The text sits at y 200 in the list, so it covers 300..320 on the stage; the hit still
    // reports the list.
    EXPECT_EQ(stage().hitTest({120, 310}), list);
    EXPECT_EQ(stage().hitTest({130, 130}), button);
    button->setVisible(false);
    EXPECT_EQ(stage().hitTest({130, 130}), list);
    list->setAlpha(0);
    // An alpha of 0 takes the list out of hit testing, and nothing else lies under this point.
    EXPECT_EQ(stage().hitTest({130, 130}), nullptr);
}

TEST_F(EventsTest, MasksClipHits) {
    // The mask is in the list's own coordinates: on the stage it spans 100..150, which takes in
    // (130, 130) but not (300, 300), although the background reaches there.
    list->setMask(Rect{0, 0, 50, 50});
    EXPECT_EQ(stage().hitTest({130, 130}), button);
    EXPECT_EQ(stage().hitTest({300, 300}), nullptr);
}

TEST_F(EventsTest, DragKeepsThePressOffsetAndAMoveSeesTheClampedPosition) {
    // A card dragged inside width 0 from its top y = 880 up by 100 (negative height).
    auto card = boxClip(200, 600);
    Clip* c = add(std::move(card));
    c->setX(176.5);
    c->setY(880);
    std::vector<double> seen;
    // The height of -100 makes the allowed y range 780..880, and the zero width pins x at 176.5.
    c->addListener(EventType::Press, {this, "down"}, [&](Event&) { stage().startDrag(c, Rect{176.5, 880, 0, -100}); });
    c->addListener(EventType::Move, {this, "move"}, [&](Event&) { seen.push_back(c->y()); });
    stage().pointerMove({300, 1000});
    // The pointer grabs the card 120 below its top (1000 - 880). A move to y 960 thus gives 840, y
    // 860 would give 740 and is clamped to 780, and y 1200 would give 1080 and is clamped to 880.
    stage().pointerDown({300, 1000});
    stage().pointerMove({350, 960});   // up 40: y 840, x stays
    stage().pointerMove({350, 860});   // up 140: clamped at 780, still over the card
    stage().pointerMove({350, 1200});  // far down: clamped at 880
    // The first 880 comes from the move before the press. The later values show that the card is
    // repositioned before its Move listeners run.
    EXPECT_EQ(seen, (std::vector<double>{880, 840, 780, 880}));
    EXPECT_DOUBLE_EQ(c->x(), 176.5);
    stage().stopDrag();
    stage().pointerMove({350, 960});
    // Were the drag still active, this move would have put the card at 840.
    EXPECT_DOUBLE_EQ(c->y(), 880);
}

TEST_F(EventsTest, ARemovedObjectGetsNoFurtherEvents) {
    // The button's handler removes the whole list: the list no longer receives the bubbling release.
    button->addListener(EventType::Release, {this, "b"}, [&](Event&) {
        log.push_back("button");
        stage().removeChild(list);
    });
    button->addListener(EventType::Release, {this, "b2"}, note("button-second"));
    list->addListener(EventType::Release, {this, "l"}, note("list"));
    stage().pointerUp({130, 130});
    // Removing the list also silences the button's own second listener, not just the bubbling to
    // the list.
    EXPECT_EQ(log, (std::vector<std::string>{"button"}));
    // The button can still be read here because no turn has ended since its removal.
    EXPECT_TRUE(button->destroyed());
    stage().pointerUp({130, 130});
    host.frames(1);  // freed at the end of the turn
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventsTest, BackKeyGoesToStageListenersWhichCanSuppressTheSystem) {
    // With no listener to prevent the default, keyDown returns false; after preventDefault() it
    // returns true.
    EXPECT_FALSE(stage().keyDown(Key::Back));
    stage().addListener(EventType::KeyDown, {this, "k"}, [&](Event& e) {
        log.push_back(e.key == Key::Back ? "back" : "other");
        e.preventDefault();
    });
    EXPECT_TRUE(stage().keyDown(Key::Back));
    EXPECT_EQ(log, (std::vector<std::string>{"back"}));
}

}  // namespace
}  // namespace jt::test
