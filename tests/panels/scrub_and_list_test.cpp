// The turntable scrub's whole-number rules, the part-list drag on a fixture panel, and a panel whose
// document is broken.

#include <unistd.h>

#include <fstream>

#include "panels/organ_panel.h"
#include "screen/register.h"
#include "tests/panels/panel_fixture.h"

namespace jt::test {
namespace {

using panels::swingFrame;
using panels::turnFrame;

// Checks how a horizontal drag becomes a model frame, how a long part list is dragged, and what a
// panel does when its label or document does not fit. The frame rules are tested as plain
// functions with worked numbers and then on a live panel. For the other cases a fixture hands
// LessonOptions to its base constructor, either binding the nose panel's name to an altered copy
// of its table or pointing the lesson at a prepared asset folder. The panel is then opened and
// driven by pointer as usual.
struct ScrubCase {
    const char* what;
    uint32_t clickedFrame;
    int32_t d;
    uint32_t frame;  // 0: the model keeps its frame
};

// The worked drags on a model 320 px wide (16 frames) and 340 px wide (17 frames).
TEST(TurntableScrub, SixteenFramesWrapAndHoldFrameSixteenAroundZero) {
    // One frame is 320 / 16 = 20 px, so v = clickedFrame + d / 20, cut toward zero and wrapped to
    // 1..16. From 14, d 62 gives 17.1, then 17, then frame 1. From 2, both d -21 and d -41 cut to
    // 0, which is frame 16, so that frame holds from above -1 to below 1. With d -61, -1 becomes
    // 2^32 - 1, whose remainder by 16 is 15.
    const ScrubCase cases[] = {
        {"right from 14, v 15.0", 14, 20, 15},
        {"right past 16, v 17.1", 14, 62, 1},
        {"left from 2, v 1.5", 2, -10, 1},
        {"v 0.95", 2, -21, 16},
        {"v -0.05", 2, -41, 16},
        {"v -1.05: -1 stored unsigned", 2, -61, 15},
        {"v -3.05", 2, -101, 13},
        {"a whole turn back to 2", 2, 320, 2},
    };
    for (const ScrubCase& c : cases) EXPECT_EQ(turnFrame(c.clickedFrame, c.d, 320), c.frame) << c.what;
}

TEST(TurntableScrub, SeventeenFramesSwingWithoutWrap) {
    // Here too a frame is 340 / 17 = 20 px, but nothing wraps. From 9, d 175 gives 17.75 and frame
    // 17, while d 185 gives 18.25, and 18 lies outside the model.
    const ScrubCase cases[] = {
        {"v 11.0", 9, 40, 11}, {"v 17.75", 9, 175, 17}, {"v 18.25", 9, 185, 0},
        {"v 1.5", 9, -150, 1}, {"v 0.75", 9, -165, 0},  {"v -1.0: 2^32 - 1", 9, -200, 0},
    };
    for (const ScrubCase& c : cases) {
        uint32_t wanted = swingFrame(c.clickedFrame, c.d, 340);
        // swingFrame() returns the wanted number even when no such frame exists, so the range
        // check is made here and maps such numbers to 0, the table's mark for keeping the frame.
        EXPECT_EQ(wanted >= 1 && wanted <= 17 ? wanted : 0u, c.frame) << c.what;
    }
    // Pins the raw result: -1 comes back as an unsigned number, which is far above 17 and so fails
    // the same range check as 18.
    EXPECT_EQ(swingFrame(9, -200, 340), 4294967295u);
}

TEST_F(PanelTest, EyeProtectorModelsSwingFromFrameNineAndAFastMoveKeepsTheLastFrame) {
    open(*panels::panelTable("mcPanelPartPlMata"));
    // Frame 9 is the middle of 17, leaving eight frames to swing either way.
    EXPECT_EQ(clip(model(0))->currentFrame(), 9);
    // The model is 435.2 px wide (640 at 0.68), pressed at its own x 320.
    Clip* m = clip(model(0));
    auto at = [m](double x) { return m->localToStage({x, 320}); };
    host.stage().pointerMove(at(320));
    host.stage().pointerDown(at(320));
    host.stage().pointerMove(at(152));  // d -168: v 2.44
    EXPECT_EQ(m->currentFrame(), 2);
    host.stage().pointerMove(at(102));  // d -218: v 0.48, not shown
    EXPECT_EQ(m->currentFrame(), 2);
    // The wanted frame is stored even when it is not shown: v 0.48 is cut to 0 while the model
    // stays on frame 2.
    EXPECT_EQ(field("subScreen", "wantedFrame"), "0");
    // 319 × 17 / 435.2 is 12.46, and from frame 9 that makes 21.46. The x of 639 is still inside
    // the 640 px drawing, so the scrub has not ended by leaving the model.
    host.stage().pointerMove(at(639));  // d 319: v 21.5, not shown
    EXPECT_EQ(m->currentFrame(), 2);
    host.stage().pointerUp(at(639));
    tap(p("btnNextPart"));
    EXPECT_EQ(clip(model(1))->currentFrame(), 9);
    tap(p("btnPrevPart"));
    EXPECT_EQ(clip(model(0))->currentFrame(), 9) << "every selection shows frame 9";
}

// The nose panel's art driven by a table that has a list drag, as the panels with longer lists do.
const panels::PanelTable& dragFixture() {
    // Static because the registration keeps a reference to the table through std::cref, so the
    // table has to outlive the panels built from it.
    static const panels::PanelTable t = [] {
        panels::PanelTable f = *panels::panelTable("mcPanelPartHidungAll");
        // The list may rise 100 px above its open place, giving it a range from 509 to 609.
        f.listDrag = -100;
        return f;
    }();
    return t;
}

class ListDrag : public PanelTest {
protected:
    // Binds the nose panel's name to the altered table, so the ordinary section label opens a
    // panel with a draggable list.
    ListDrag()
        : PanelTest(LessonOptions{.rebind = [](lib::Registry& r) {
              screen::addScreen<panels::OrganPanel>(r, "mcPanelPartHidungAll", std::cref(dragFixture()));
          }}) {}
    // Each test starts with the list fully open and the click of its opening removed from the log.
    void SetUp() override {
        open(dragFixture());
        openList();
        sounds();
    }
    double listY() { return at(p("navPartCont"))->y(); }
    /// The centre of list button i where the list stands now.
    Point centreOf(int i) { return at(button(i))->stageBounds()->centre(); }
    void pointer(Point q) { host.stage().pointerMove(q); }
};

TEST_F(ListDrag, AVerticalMoveSuppressesTheSelectionOfTheButtonUnderThePointer) {
    Point q = centreOf(1);
    host.stage().pointerMove(q);
    host.stage().pointerDown(q);
    // The press is stored in the list's own coordinates, hence the subtraction of its open y, 609.
    EXPECT_EQ(field("subScreen", "clickedMouseY"), std::to_string(int(q.y - 609)));
    pointer({q.x, q.y - 10});
    EXPECT_EQ(field("subScreen", "cekMove"), "true");
    EXPECT_EQ(listY(), 609) << "the move that starts the drag does not move the list";
    // The drag counts from the move that started it, at 10 px, not from the press: 20 px further
    // up gives 609 - 20 = 589.
    pointer({q.x, q.y - 30});
    EXPECT_EQ(listY(), 589);
    host.stage().pointerUp({q.x, q.y - 30});
    EXPECT_EQ(sounds(), Lines{}) << "no selection and no click";
    EXPECT_EQ(field("subScreen", "cekClick"), "0");
    EXPECT_EQ(field("subScreen", "cekTitle"), "true");
    EXPECT_EQ(field("subScreen", "cekMove"), "false");
    EXPECT_EQ(host.stage().dragged(), nullptr);

    // The list is still at 589 and the selection works there, so the suppression ended with the
    // drag's release.
    tap(button(2));  // a still press and release selects
    EXPECT_EQ(field("subScreen", "cekClick"), "2");
    EXPECT_EQ(sounds(), (Lines{stopped("mp3/AI-Hidung_0.mp3"), played("mp3/AI-Hidung_2.mp3"), kClick}));
}

TEST_F(ListDrag, TheListStaysBetweenItsBoundsAndKeepsItsPlaceThroughClosingAndOpening) {
    Point q = centreOf(3);  // the lowest button: the pointer stays on it while the list is held
    host.stage().pointerMove(q);
    host.stage().pointerDown(q);
    pointer({q.x, q.y - 1});
    // After the 1 px start the pointer rises 130 px more, which would put the list at 479; it
    // stops at 509. The growing x shows that sideways movement is ignored.
    for (int k = 1; k <= 13; ++k) pointer({q.x + k * 5, q.y - 1 - k * 10});
    EXPECT_EQ(listY(), 509) << "held at 609 + h";
    EXPECT_EQ(at(p("navPartCont"))->x(), 221) << "never sideways";
    // The pointer comes down 20 px and the list goes from 509 to 529. The 30 px pushed past the
    // bound are forgotten and need not be taken back first.
    pointer({q.x, q.y - 111});
    EXPECT_EQ(listY(), 529) << "it follows again as soon as the pointer turns back";
    host.stage().pointerUp(host.stage().pointer());
    const double dragged = listY();
    Point r = centreOf(1);
    host.stage().pointerMove(r);
    host.stage().pointerDown(r);
    // The first 10 px start the drag and the other 90 would move the list from 529 to 619, so it
    // stops at 609.
    for (int k = 1; k <= 10; ++k) pointer({r.x, r.y + k * 10});
    EXPECT_EQ(listY(), 609) << "never below 609";
    host.stage().pointerUp(host.stage().pointer());
    r = centreOf(1);
    host.stage().pointerMove(r);
    host.stage().pointerDown(r);
    // Nine moves, the first only starting the drag: 609 - 80 = 529, the place recorded in dragged.
    for (int k = 1; k <= 9; ++k) pointer({r.x, r.y - k * 10});
    ASSERT_EQ(listY(), dragged);
    host.stage().pointerUp(host.stage().pointer());

    host.stage().pointerMove({540, 1800});
    host.stage().pointerDown({540, 1800});  // the catcher
    host.wait(600);
    // The closing moves the list by 198 px from where it stands, here to 727 and not to the usual
    // 807. That is how the dragged place survives until the next opening.
    EXPECT_EQ(listY(), dragged + 198);
    openList();
    EXPECT_EQ(listY(), dragged);
    EXPECT_EQ(at(p("bgNavPart"))->y(), 596.85) << "the sheet and the window move between fixed places";
    EXPECT_EQ(at(p("maskNavPart"))->y(), 609);
}

TEST_F(ListDrag, ADragHeldAtItsBoundGoesOnOverTheOtherButtonsAndSelectsNothing) {
    // Pushed past its upper bound, the list stays and the pointer goes on over the buttons above the
    // pressed one: that is still the same drag, and its release chooses nothing.
    Point q = centreOf(3);
    host.stage().pointerMove(q);
    host.stage().pointerDown(q);
    for (int k = 1; k <= 20; ++k) pointer({q.x, q.y - 10 * k});
    EXPECT_EQ(listY(), 509) << "held at 609 + h";
    EXPECT_EQ(host.stage().hitTest(host.stage().pointer()), at(button(2))) << "the pointer is over another button";
    // Each of the two moves brings the pointer back 10 px, taking the list from 509 over 519 to
    // 529.
    pointer({q.x, q.y - 190});
    pointer({q.x, q.y - 180});
    EXPECT_EQ(listY(), 529) << "it follows again as soon as the pointer turns back";
    host.stage().pointerUp(host.stage().pointer());
    EXPECT_EQ(sounds(), Lines{}) << "no selection and no click";
    EXPECT_EQ(field("subScreen", "cekClick"), "0");
    EXPECT_EQ(field("subScreen", "cekTitle"), "true");
    EXPECT_EQ(field("subScreen", "cekMove"), "false");

    // Off the list altogether (onto the catcher), the drag ends there.
    q = centreOf(2);
    host.stage().pointerMove(q);
    host.stage().pointerDown(q);
    pointer({q.x, q.y - 10});
    // No release follows: leaving the list is enough to end the drag and clear cekMove.
    pointer({q.x, 1800});
    EXPECT_EQ(host.stage().dragged(), nullptr);
    EXPECT_EQ(field("subScreen", "cekMove"), "false");
}

TEST_F(ListDrag, AListSlidingShutCannotBeDraggedSoItClosesAndReopensInPlace) {
    tap(button(1));  // the closing starts; the list is still in view while it slides down
    // 100 ms into the 500 ms closing, so the buttons can still be pressed while they slide.
    host.wait(100);
    Point q = centreOf(2);
    host.stage().pointerMove(q);
    host.stage().pointerDown(q);
    for (int k = 1; k <= 5; ++k) pointer({q.x, q.y - 10 * k});
    host.wait(600);  // held past the end of the slide and the timer
    pointer({540, 1800});
    host.stage().pointerUp({540, 1800});
    EXPECT_EQ(field("subScreen", "cekMove"), "false");
    // Still the entry chosen before the closing; neither the press on button 2 nor the later
    // release has selected anything.
    EXPECT_EQ(field("subScreen", "cekClick"), "1");
    EXPECT_EQ(listY(), 807) << "closed where it belongs";
    openList();
    EXPECT_EQ(listY(), 609) << "and opens in the window, not a slide's height above it";
}

TEST_F(PanelTest, TheListsTabsShowWhereEntriesAreOutOfSight) {
    open(*panels::panelTable("mcPanelPartTelingaAll"));
    DisplayObject* up = at(p("bgNavPart.cueListUp"));
    DisplayObject* down = at(p("bgNavPart.cueListDown"));
    ASSERT_TRUE(up && down);
    EXPECT_FALSE(up->visible() || down->visible()) << "nothing while the list is shut";
    openList();
    EXPECT_FALSE(up->visible());
    EXPECT_TRUE(down->visible()) << "two of ten entries lie below the window";
    EXPECT_GE(down->stageBounds()->y, 609 + panels::kListWindowH) << "under the window, over no button";
    Point q = at(button(5))->stageBounds()->centre();
    host.stage().pointerMove(q);
    host.stage().pointerDown(q);
    // The pointer goes 290 px beyond the starting move, which would give 319; this longer list
    // stops at 399, 210 px above its open place.
    for (int k = 1; k <= 30; ++k) host.stage().pointerMove({q.x, q.y - 10 * k});
    host.stage().pointerUp(host.stage().pointer());
    ASSERT_EQ(at(p("navPartCont"))->y(), 399) << "dragged to its upper bound";
    // The tabs are read after a frame has run on the list's new place.
    frames(1);
    EXPECT_TRUE(up->visible()) << "the first entries are now above the window";
    EXPECT_FALSE(down->visible()) << "and the last is in sight";
    EXPECT_LE(up->stageBounds()->bottom(), at(p("bgNavPart"))->y() + 0.01) << "over the sheet's header";
    tap(p("bgPart"));
    frames(20);
    EXPECT_FALSE(up->visible() || down->visible()) << "gone with the list";
}

// The first narration plays only while the main stage shows the panel's own label.
const panels::PanelTable& elsewhere() {
    static const panels::PanelTable t = [] {
        panels::PanelTable f = *panels::panelTable("mcPanelPartHidungAll");
        // Any label other than the one the main stage plays will do: the panel then finds itself
        // outside its own section.
        f.label = "AIBMata";
        return f;
    }();
    return t;
}

class PanelOffItsLabel : public PanelTest {
protected:
    PanelOffItsLabel()
        : PanelTest(LessonOptions{.rebind = [](lib::Registry& r) {
              screen::addScreen<panels::OrganPanel>(r, "mcPanelPartHidungAll", std::cref(elsewhere()));
          }}) {}
};

TEST_F(PanelOffItsLabel, RunsTheFirstSelectionSilently) {
    // open() would play the altered table's label and go to another section, so the steps are done
    // by hand and the table is set afterwards for button().
    startHome();
    main->playFrom("AIHidungAll");
    sounds();
    table = &elsewhere();
    frames(1);
    EXPECT_EQ(field("subScreen", "myXML"), "true");
    // The button shows that the first selection did run, so the empty log below means silence and
    // not a missing selection.
    EXPECT_EQ(label(button(0)), "down");
    EXPECT_EQ(sounds(), Lines{});
}

// A data.xml that does not parse: nothing of the first selection happens.
class BrokenDocument : public PanelTest {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    static std::filesystem::path folder() {
        return std::filesystem::temp_directory_path() / ("jt-panels-broken-" + std::to_string(::getpid()));
    }
    // Links every asset except data.xml, which is replaced by one that breaks off inside open
    // elements. Static, as it runs before the base class is constructed. The links store their
    // targets as given, so JT_ASSETS_DIR has to be absolute.
    static LessonOptions assets() {
        namespace fs = std::filesystem;
        // Clears what an interrupted run may have left, because creating a link over an existing
        // name fails.
        fs::remove_all(folder());
        fs::create_directories(folder());
        for (const fs::directory_entry& e : fs::directory_iterator(JT_ASSETS_DIR))
            if (e.path().filename() != "data.xml") fs::create_symlink(e.path(), folder() / e.path().filename());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the lesson starts.
        std::ofstream(folder() / "data.xml") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ROOT><AI><HIDUNG>";
        return LessonOptions{.assets = folder(), .rebind = {}};
    }
    BrokenDocument() : PanelTest(assets()) {}
    // Removing the folder deletes the links themselves and does not follow them into the real
    // assets.
    ~BrokenDocument() override { std::filesystem::remove_all(folder()); }
};

TEST_F(BrokenDocument, LeavesTheArtworkAndPlaysNoNarration) {
    open(*panels::panelTable("mcPanelPartHidungAll"));
    frames(3);
    EXPECT_EQ(field("subScreen", "myXML"), "null");
    EXPECT_EQ(sounds(), Lines{});
    EXPECT_EQ(label(button(0)), "up");
    EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), "");
    EXPECT_EQ(text(p("txtBreadCrumb")), "Alat Indra > Hidung") << "the artwork's breadcrumb";
    EXPECT_EQ(visibleModels(), std::vector<int>{0});
    EXPECT_EQ(visibleCharacters(), std::vector<int>{0});
    // Next still selects entry 1, but the caption stays empty because its text would come from the
    // document.
    tap(p("btnNextPart"));
    EXPECT_EQ(field("subScreen", "cekClick"), "1");
    EXPECT_EQ(text(button(1) + ".captNavPart"), "");
}

}  // namespace
}  // namespace jt::test
