// The nose panel: the mechanics every organ explorer panel shares.

#include "tests/panels/panel_fixture.h"

namespace jt::test {
namespace {

// Drives the nose panel by pointer through the headless stage and reads back positions, labels,
// fields and the sound log. Tests that need a settled panel begin with open(nose()); those about
// the document's arrival call startHome() and playFrom() themselves, because the first selection
// runs in the frame that delivers the document. Reading sounds() also empties the log, so a check
// on it covers what happened since the previous read. The log's order matters too: a selection by
// tap gives stop, play, click.
const panels::PanelTable& nose() { return *panels::panelTable("mcPanelPartHidungAll"); }

class NosePanel : public PanelTest {
protected:
    // Sets the table without opening the panel, since button(), model() and title() dereference it
    // and some tests go through startHome() instead of open().
    void SetUp() override { table = &nose(); }
    std::string file(int i) const { return nose().entries[i].narration; }
};

TEST_F(NosePanel, FirstSelectionShowsTheWholeNoseAndNarratesIt) {
    startHome();
    main->playFrom("AIHidungAll");
    // Has to be read before a frame runs: the next frame delivers the document and the field turns
    // to "true".
    EXPECT_EQ(field("subScreen", "myXML"), "null");
    EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), "") << "the artwork's caption until the document arrives";
    frames(1);
    EXPECT_EQ(field("subScreen", "myXML"), "true");
    // Comparing the whole list also rules out a click, which a selection by tap would add.
    EXPECT_EQ(sounds(), Lines{played("mp3/AI-Hidung_0.mp3")}) << "no narration stopped by the first selection";
    EXPECT_EQ(label(button(0)), "down");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(label(button(i)), "up");
    EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), title(0));
    EXPECT_EQ(text(p("infoPart.captInfoPart")), content(0));
    EXPECT_EQ(text(p("txtBreadCrumb")), "Alat Indra > Hidung");
    EXPECT_EQ(label(p("btnPrevPart")), "dis");
    EXPECT_EQ(label(p("btnNextPart")), "up");
    EXPECT_EQ(label(p("statScrollInfo")), "none");
    // A literal instead of title(2), so this check does not rest on the same document lookup as
    // the helper.
    EXPECT_EQ(text(button(2) + ".captNavPart"), "Selaput Mukosa");
    EXPECT_EQ(visibleModels(), std::vector<int>{0});
    EXPECT_EQ(clip(model(0))->currentFrame(), 1);
    EXPECT_FALSE(clip(model(0))->isPlaying());
    EXPECT_EQ(visibleCharacters(), std::vector<int>{0});
    EXPECT_FALSE(at(p("navPartCont"))->visible());
    EXPECT_EQ(field("subScreen", "cekTitle"), "false");
}

TEST_F(NosePanel, NextThreeTimesWalksTheEntriesEachRestartedFromItsBeginning) {
    open(nose());
    clip(model(2))->stopAt(7);  // a model's earlier frame does not survive its selection
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        // Moves the card off its place first, so that 880 below proves the selection put it back.
        at(p("infoPart"))->setY(850);
        tap(p("btnNextPart"));
        EXPECT_EQ(sounds(), (Lines{stopped(file(i - 1)), played(file(i)), kClick}));
        EXPECT_EQ(clip(character(i))->currentFrame(), 1);
        EXPECT_TRUE(clip(character(i))->isPlaying());
        EXPECT_EQ(clip(model(i))->currentFrame(), 1);
        EXPECT_EQ(at(p("infoPart"))->y(), 880);
        EXPECT_EQ(field("subScreen", "cekClick"), std::to_string(i));
        EXPECT_EQ(visibleModels(), std::vector<int>{i});
        EXPECT_EQ(visibleCharacters(), std::vector<int>{i});
        EXPECT_EQ(label(button(i)), "down");
        EXPECT_EQ(label(button(i - 1)), "up");
        EXPECT_EQ(text(p("txtBreadCrumb")), nose().entries[i].breadcrumb);
        EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), title(i));
        frames(3);
    }
    // Entry 3 is the last, so next is disabled. Two steps back lead to entry 1, which still has an
    // entry before it, so previous stays up.
    EXPECT_EQ(label(p("btnNextPart")), "dis");
    tap(p("btnPrevPart"));
    tap(p("btnPrevPart"));
    EXPECT_EQ(field("subScreen", "cekClick"), "1");
    EXPECT_EQ(label(p("btnPrevPart")), "up");
}

TEST_F(NosePanel, NextOnDisStillPutsTheCardBackAndRewritesTheTexts) {
    open(nose());
    for (int i = 0; i < 3; ++i) tap(p("btnNextPart"));
    // Drops the sounds of the three taps; the check below then sees just the fourth, made on the
    // disabled button.
    sounds();
    at(p("infoPart"))->setY(840);
    // The question marks stand in for the real texts: they vanish only if the tap writes the
    // captions again, even though the entry stays the same.
    dynamic_cast<TextField*>(at(p("btnTitlePart.captTitlePart")))->setText("?");
    dynamic_cast<TextField*>(at(button(0) + ".captNavPart"))->setText("?");
    tap(p("btnNextPart"));
    EXPECT_EQ(sounds(), Lines{}) << "no click, no narration change";
    EXPECT_EQ(field("subScreen", "cekClick"), "3");
    EXPECT_EQ(label(p("btnNextPart")), "dis");
    EXPECT_EQ(at(p("infoPart"))->y(), 880);
    EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), title(3));
    EXPECT_EQ(text(button(0) + ".captNavPart"), title(0));
}

TEST_F(NosePanel, PreviousAndNextKeepTheirPressedLookOffWhileDisabled) {
    open(nose());
    press(p("btnPrevPart"));
    EXPECT_EQ(label(p("btnPrevPart")), "dis");
    press(p("btnNextPart"));
    EXPECT_EQ(label(p("btnNextPart")), "down");
    // The pointer leaves before the button is released, so the label change comes from the leaving
    // and not from the release.
    host.stage().pointerMove({5, 1900});
    EXPECT_EQ(label(p("btnNextPart")), "up") << "leaving shows up again";
    host.stage().pointerUp({5, 1900});
    EXPECT_EQ(field("subScreen", "cekClick"), "0") << "a release elsewhere selects nothing";
}

TEST_F(NosePanel, TheListOpensOnReleaseSlidesAndSelectsInItsOrder) {
    open(nose());
    press(p("btnTitlePart"));
    EXPECT_TRUE(at(p("btnTitlePart"))->visible()) << "nothing happens on the press";
    host.stage().pointerUp(host.stage().pointer());
    EXPECT_EQ(sounds(), Lines{kClick});
    EXPECT_FALSE(at(p("btnTitlePart"))->visible());
    EXPECT_TRUE(at(p("navPartCont"))->visible());
    EXPECT_TRUE(at(p("bgPart"))->visible());
    EXPECT_EQ(field("subScreen", "cekTitle"), "true");
    // The slide takes 500 ms and covers 807 - 609 = 198 px, so after 250 ms the list should be
    // near 708. The tolerance allows for movement in whole frames.
    host.wait(250);
    EXPECT_NEAR(at(p("navPartCont"))->y(), 807 - 99, 20) << "half way, linearly";
    host.wait(300);
    EXPECT_EQ(at(p("navPartCont"))->y(), 609);
    // The sheet travels the same 198 px as the list, from 794.85 to 596.85, and so stays 12.15 px
    // above it.
    EXPECT_EQ(at(p("bgNavPart"))->y(), 596.85);
    EXPECT_EQ(at(p("maskNavPart"))->y(), 609);

    // A selection from the list does two things: it changes the entry at once and starts the
    // closing, which is checked after the wait.
    tap(button(2));
    EXPECT_EQ(sounds(), (Lines{stopped(file(0)), played(file(2)), kClick}));
    EXPECT_EQ(label(button(2)), "down");
    EXPECT_EQ(label(button(0)), "up");
    EXPECT_EQ(field("subScreen", "cekTitle"), "false");
    EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), title(2));
    EXPECT_EQ(text(p("infoPart.captInfoPart")), content(2));
    EXPECT_EQ(text(p("txtBreadCrumb")), "Alat Indra > Hidung > Selaput Mukosa");
    EXPECT_EQ(label(p("btnPrevPart")), "up");
    EXPECT_EQ(label(p("btnNextPart")), "up");
    host.wait(510);
    EXPECT_EQ(at(p("navPartCont"))->y(), 807);
    EXPECT_EQ(at(p("bgNavPart"))->y(), 794.85);
    EXPECT_TRUE(at(p("btnTitlePart"))->visible());
    EXPECT_FALSE(at(p("navPartCont"))->visible());
}

TEST_F(NosePanel, ATapOnTheLowerPartOfAListButtonChoosesThatButton) {
    open(nose());
    // Each button owns the strip from its own top down to where the next one starts: its face and
    // its shadow, however wide the margin of its drawing.
    const struct {
        // The button expected to be chosen. The test also looks up the one after it, so this can
        // be at most 2 in a list of four.
        int button;
        double above;  // how far above the next button's top
    } cases[] = {{1, 12}, {1, 3}, {2, 12}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + ", " + std::to_string(c.above) + " px above the next");
        openList();
        // Measured after openList(), because the buttons move with the list and their stage
        // positions are final only when the slide has ended.
        const double nextTop = at(button(c.button + 1))->localToStage({0, 0}).y;
        const Point q{at(button(c.button))->localToStage({300, 0}).x, nextTop - c.above};
        host.stage().pointerMove(q);
        host.stage().pointerDown(q);
        host.stage().pointerUp(q);
        EXPECT_EQ(field("subScreen", "cekClick"), std::to_string(c.button));
        // Lets the 500 ms closing finish, since the title button that opens the list for the next
        // case is hidden until then.
        host.wait(510);
        while (field("subScreen", "cekClick") != "0") tap(p("btnPrevPart"));  // the whole nose again
    }
}

TEST_F(NosePanel, SelectedEntryAndClosingListIgnoreReleasesAndTheCatcherClosesQuietly) {
    open(nose());
    openList();
    sounds();
    tap(button(0));
    EXPECT_EQ(sounds(), Lines{}) << "the selected entry's button does nothing";
    EXPECT_EQ(field("subScreen", "cekTitle"), "true");
    EXPECT_TRUE(at(p("navPartCont"))->visible());

    host.stage().pointerMove({540, 1700});
    // The catcher acts on the press: cekTitle is already false here, with no release sent.
    host.stage().pointerDown({540, 1700});  // the catcher, below the list
    EXPECT_EQ(sounds(), Lines{}) << "closing by the catcher plays no click";
    EXPECT_EQ(field("subScreen", "cekTitle"), "false");
    tap(button(1));
    EXPECT_EQ(sounds(), Lines{}) << "a release during the closing does nothing";
    EXPECT_EQ(field("subScreen", "cekClick"), "0");
    // 490 ms and then 20 ms more bracket the 500 ms at which the title button returns.
    host.wait(490);
    EXPECT_FALSE(at(p("btnTitlePart"))->visible());
    host.wait(20);
    EXPECT_TRUE(at(p("btnTitlePart"))->visible()) << "the title is back 500 ms after the press";
    EXPECT_FALSE(at(p("bgPart"))->visible());
}

TEST_F(NosePanel, AClosingDuringTheOpeningFinishesTheOpeningFirst) {
    open(nose());
    tap(p("btnTitlePart"));
    // Stops part of the way through the opening. The closing moves the list down by 198 px from
    // where it stands, so starting it from, say, 700 would end at 898 instead of 807 unless the
    // opening is completed first.
    frames(3);
    host.stage().pointerMove({540, 1700});
    host.stage().pointerDown({540, 1700});
    host.wait(600);
    EXPECT_EQ(at(p("navPartCont"))->y(), 807) << "the list ends where it started, not lower";
    EXPECT_EQ(at(p("bgNavPart"))->y(), 794.85);
    EXPECT_EQ(at(p("maskNavPart"))->y(), 807);
    // Opening once more shows that the interrupted slide left no offset behind.
    openList();
    EXPECT_EQ(at(p("navPartCont"))->y(), 609);
    // A selection right after the release on the title button: the same.
    tap(button(1));
    host.wait(510);
    tap(p("btnTitlePart"));
    // The same interruption, now by a selection: the tap on entry 3 has to count although the list
    // is still opening.
    frames(2);
    tap(button(3));
    host.wait(600);
    EXPECT_EQ(at(p("navPartCont"))->y(), 807);
    EXPECT_EQ(field("subScreen", "cekClick"), "3");
}

TEST_F(NosePanel, AScrubTurnsTheModelUntilThePointerLeavesIt) {
    open(nose());
    // The model is 435.2 px wide (640 at 0.68); x is in its own coordinates.
    Clip* m = clip(model(0));
    // Hides the fixture's at() inside this test: it turns an x in the model's coordinates into a
    // stage point at the model's y 320.
    auto at = [m](double x) { return m->localToStage({x, 320}); };
    ASSERT_EQ(m->width(), 640 * 0.68);
    host.stage().pointerMove(at(320.6));
    host.stage().pointerDown(at(320.6));
    // The press at 320.6 is stored without its fraction. The move to 381.5 therefore gives 61.5,
    // cut to 61; measured from 320.6 it would give 60.
    EXPECT_EQ(field("subScreen", "clickedMouseX"), "320");
    EXPECT_EQ(field("subScreen", "clickedFrame"), "1");
    host.stage().pointerMove(at(381.5));  // d 61: v = 1 + 61 × 16 / 435.2 = 3.24
    EXPECT_EQ(m->currentFrame(), 3);
    EXPECT_EQ(field("subScreen", "wantedFrame"), "3");
    host.stage().pointerMove(at(290.5));  // d -29: v = -0.07, frame 16
    EXPECT_EQ(m->currentFrame(), 16);
    host.stage().pointerMove({540, 1000});  // off the model: the scrub ends
    // Back over the model with the button still held. A live scrub would have d 80 and v = 1 + 80
    // × 16 / 435.2 = 3.94, hence frame 3, so frame 16 shows that leaving ended it for good.
    host.stage().pointerMove(at(400));
    EXPECT_EQ(m->currentFrame(), 16) << "moves after leaving do not turn it";
    host.stage().pointerUp(at(400));
    // Selecting another entry and coming back shows the model on frame 1.
    tap(p("btnNextPart"));
    tap(p("btnPrevPart"));
    EXPECT_EQ(clip(model(0))->currentFrame(), 1);
}

TEST_F(NosePanel, ADocumentArrivingAfterThePanelWasLeftPlaysNothing) {
    startHome();
    // Held before the panel starts, so that its document is still outstanding when the main stage
    // moves on to another section.
    host.files().hold();
    main->playFrom("AIHidungAll");
    main->playFrom("AIPHidung");
    host.files().release();
    frames(3);
    // Looks for the nose narration by name, as the section now shown may make sounds of its own.
    for (const std::string& line : sounds()) EXPECT_EQ(line.find("AI-Hidung"), std::string::npos) << line;
}

// Input before the document arrives: the first selection then undoes it and shows entry 0 whole.
TEST_F(NosePanel, InputBeforeTheDocumentIsUndoneByTheFirstSelection) {
    startHome();
    host.files().hold();
    main->playFrom("AIHidungAll");
    sounds();
    // The frames that openList() runs do not deliver the document, because the files are still
    // held.
    openList();
    tap(button(2));
    EXPECT_EQ(sounds(), (Lines{kClick, stopped("mp3/Home.mp3"), played(file(2)), kClick}))
        << "a selection works before the document: narration, model and buttons";
    EXPECT_EQ(visibleModels(), std::vector<int>{2});
    EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), "") << "the texts wait for the document";
    host.files().release();
    frames(1);
    // The first selection replaces the narration the user had started and plays no click, as no
    // button was pressed.
    EXPECT_EQ(sounds(), (Lines{stopped(file(2)), played(file(0))}));
    EXPECT_EQ(label(button(0)), "down");
    EXPECT_EQ(label(button(2)), "up");
    EXPECT_EQ(visibleModels(), std::vector<int>{0});
    EXPECT_EQ(visibleCharacters(), std::vector<int>{0});
    EXPECT_EQ(clip(character(0))->currentFrame(), 1);
    EXPECT_EQ(text(p("txtBreadCrumb")), "Alat Indra > Hidung");
}

TEST_F(NosePanel, PreviousAtTheArtworksFirstEntryDoesNothingBeforeTheDocument) {
    startHome();
    host.files().hold();
    main->playFrom("AIHidungAll");
    sounds();
    tap(p("btnPrevPart"));
    // An empty log also means that the home sound was not stopped, so the first selection later
    // plays entry 0 as though nothing had been tapped.
    EXPECT_EQ(sounds(), Lines{}) << "the artwork shows previous disabled, as on the whole organ";
    EXPECT_EQ(visibleModels(), std::vector<int>{0});
    host.files().release();
    frames(1);
    EXPECT_EQ(sounds(), Lines{played(file(0))});
}

TEST_F(NosePanel, WithoutTheDocumentTheListPreviousAndNextStillWork) {
    startHome();
    host.files().fail();
    main->playFrom("AIHidungAll");
    frames(5);
    EXPECT_EQ(field("subScreen", "myXML"), "null");
    EXPECT_EQ(sounds(), Lines{}) << "no first narration";
    // Without a first selection the panel still counts entry 0 as current, so next leads to entry
    // 1.
    tap(p("btnNextPart"));
    EXPECT_EQ(sounds(), (Lines{stopped("mp3/Home.mp3"), played(file(1)), kClick}));
    EXPECT_EQ(visibleModels(), std::vector<int>{1});
    // The breadcrumb comes from the panel table and appears without the document; the title and
    // the button captions come from the document and stay empty.
    EXPECT_EQ(text(p("txtBreadCrumb")), nose().entries[1].breadcrumb);
    EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), "");
    EXPECT_EQ(text(button(1) + ".captNavPart"), "");
    openList();
    tap(button(3));
    EXPECT_EQ(field("subScreen", "cekClick"), "3");
    EXPECT_EQ(label(p("btnNextPart")), "dis");
}

TEST_F(NosePanel, FieldsOfAPanelWithoutAListDrag) {
    open(nose());
    EXPECT_EQ(field("subScreen", "recY"), "0");
    EXPECT_EQ(field("subScreen", "limitY"), "0");
    // These two fields exist on a panel whose table sets a list drag; here even their names must
    // be unknown, while recY and limitY are present at 0.
    EXPECT_EQ(field("subScreen", "cekMove"), "no field");
    EXPECT_EQ(field("subScreen", "clickedMouseY"), "no field");
}

}  // namespace
}  // namespace jt::test
