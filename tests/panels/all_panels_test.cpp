// Every organ explorer panel against its table, on every road to an entry.

#include "tests/panels/panel_fixture.h"

namespace jt::panels {
// Must stand in jt::panels: googletest finds it through the namespace of the type pointed to.
// Otherwise a failure would show only an address.
void PrintTo(const PanelTable* t, std::ostream* os) { *os << t->panelClass; }
}  // namespace jt::panels

namespace jt::test {
namespace {

using panels::PanelTable;
using panels::panelTables;

// Runs each test once per panel table. The helpers take entry numbers and read what they expect
// from the table, so a changed row changes the expectations with it.
class EveryPanel : public PanelTest, public testing::WithParamInterface<const PanelTable*> {
protected:
    const PanelTable& t() const { return *GetParam(); }

    /// Everything row i puts on the panel, as the table says it.
    void expectRow(int i, const std::string& breadcrumb) {
        // The breadcrumb is a parameter because the one shown on opening can differ from the one
        // entry 0 shows when the pupil comes back to it.
        SCOPED_TRACE(std::string(t().panelClass) + " entry " + std::to_string(i));
        const panels::PanelEntry& row = t().entries[i];
        EXPECT_EQ(field("subScreen", "cekClick"), std::to_string(i));
        EXPECT_EQ(text(p("txtBreadCrumb")), breadcrumb);
        // Comparing the whole list also proves that the model and character of the entry just left
        // are hidden.
        EXPECT_EQ(visibleModels(), std::vector<int>{i});
        EXPECT_EQ(visibleCharacters(), std::vector<int>{i});
        EXPECT_EQ(clip(model(i))->className(), row.modelClass);
        EXPECT_EQ(clip(character(i))->className(), row.characterClass);
        EXPECT_EQ(clip(model(i))->currentFrame(), t().restFrame);
        EXPECT_EQ(clip(model(i))->totalFrames(), t().modelFrames);
        EXPECT_EQ(field("subScreen", "recY"), std::to_string(row.recY));
        EXPECT_EQ(field("subScreen", "limitY"), std::to_string(row.limitY));
        // An entry whose text fits has zero for both recY and limitY and shows no scroll mark.
        EXPECT_EQ(label(p("statScrollInfo")), row.recY == 0 && row.limitY == 0 ? "none" : "down");
        // The card must be back at 880 after each selection, even when the entry before it was
        // left scrolled to its limit.
        EXPECT_EQ(at(p("infoPart"))->y(), 880);
        EXPECT_EQ(label(p("btnPrevPart")), row.prev);
        EXPECT_EQ(label(p("btnNextPart")), row.next);
        EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), title(i));
        EXPECT_EQ(text(p("infoPart.captInfoPart")), content(i));
        for (int j = 0; j < t().size(); ++j) {
            EXPECT_EQ(label(button(j)), j == i ? "down" : "up") << "list button " << j;
            EXPECT_EQ(text(button(j) + ".captNavPart"), title(j)) << "list caption " << j;
        }
        // Guards the comparisons above: if the document lacked the entry, an empty caption could
        // match an empty title and pass.
        EXPECT_FALSE(title(i).empty()) << "the document has this entry";
    }
    /// After a selection: the old narration stopped, the row's started, one click.
    void expectSelectionSounds(int from, int to) {
        // Order counts: the old narration stops before the new one starts, and the click comes
        // last. Nothing else may be in the log, so it must have been emptied before the selection.
        EXPECT_EQ(sounds(), (Lines{stopped(t().entries[from].narration), played(t().entries[to].narration), kClick}));
    }
    /// Drags the info card up by more than its travel; it stops at limitY, where the indicator shows "up".
    void expectCardTravel(int i) {
        const panels::PanelEntry& row = t().entries[i];
        // An entry without travel has nothing to drag.
        if (row.recY == 0) return;
        host.stage().pointerMove({540, 1000});
        host.stage().pointerDown({540, 1000});
        // Goes past the limit on purpose. With recY -140 the pointer rises in tens to 160, 20 more
        // than the card may follow, so the card has to stop by itself.
        for (int dy = 10; dy <= -row.recY + 20; dy += 10) host.stage().pointerMove({540, 1000.0 - dy});
        host.stage().pointerUp(host.stage().pointer());
        EXPECT_EQ(at(p("infoPart"))->y(), row.limitY) << "entry " << i;
        EXPECT_EQ(label(p("statScrollInfo")), "up") << "entry " << i;
    }
};

// Walks the whole table forward, back, and then by the list, checking the full panel after each
// step. Each stage starts from the entry where the one before it ended.
TEST_P(EveryPanel, EachRowHoldsByNextByPreviousAndByItsListButton) {
    open(t(), false);
    frames(1);
    EXPECT_EQ(sounds(), Lines{played(t().entries[0].narration)});
    // Only the opening uses firstBreadcrumb, where the table has one; returning to entry 0 further
    // down expects the entry's own text.
    expectRow(0, t().firstBreadcrumb ? t().firstBreadcrumb : t().entries[0].breadcrumb);
    expectCardTravel(0);
    for (int i = 1; i < t().size(); ++i) {
        tap(p("btnNextPart"));
        expectSelectionSounds(i - 1, i);
        expectRow(i, t().entries[i].breadcrumb);
        // Leaves the card at its upper end, so the next pass also tests that a selection brings it
        // back down.
        expectCardTravel(i);
    }
    // The forward walk ended on the last entry, so the first step back lands on size - 2 and the
    // loop finishes on entry 0.
    for (int i = t().size() - 2; i >= 0; --i) {
        tap(p("btnPrevPart"));
        expectSelectionSounds(i + 1, i);
        expectRow(i, t().entries[i].breadcrumb);
    }
    // Jumps that the arrows can't make: with ten entries, from 0 to 5 and then from 5 to 1. The
    // entry left behind is 0 for the first jump and the middle one for the second.
    for (int i : {t().size() / 2, 1}) {
        openList();
        // Throws away whatever opening the list has logged, so that only the selection's three
        // lines remain to be compared.
        sounds();
        tap(button(i));
        expectSelectionSounds(t().size() / 2 == i ? 0 : t().size() / 2, i);
        expectRow(i, t().entries[i].breadcrumb);
        host.wait(510);
    }
}

TEST_P(EveryPanel, TheListDragsWithinItsBoundsOrNotAtAll) {
    open(t());
    openList();
    const int b = std::min(4, t().size() - 1);  // low enough to stay in the list's window while it rises
    // A panel whose list doesn't drag has no listDrag; 0 then makes the same checks demand that
    // the list stays at 609.
    const int32_t h = t().listDrag.value_or(0);
    Point q = at(button(b))->stageBounds()->centre();
    host.stage().pointerMove(q);
    host.stage().pointerDown(q);
    // Pulls up to 30 beyond the limit while drifting sideways. For a listDrag of -200 the last dy
    // is 221, yet the list must stop at 409 with its x still 221.
    for (int dy = 1; dy <= -h + 30; dy += 10) host.stage().pointerMove({q.x + dy / 10.0, q.y - dy});
    EXPECT_EQ(at(p("navPartCont"))->y(), 609 + h);
    EXPECT_EQ(at(p("navPartCont"))->x(), 221);
    EXPECT_EQ(field("subScreen", "cekMove"), t().listDrag ? "true" : "no field");
    // Brings the pointer back down to more than 20 below where it was pressed. In the same example
    // it ends at q.y - 200 + 221, or q.y + 21, which would pull the list below 609 if nothing held
    // it.
    for (int dy = 1; dy <= -h + 30; dy += 10) host.stage().pointerMove({q.x, q.y - (-h + 30) + dy + 30});
    EXPECT_EQ(at(p("navPartCont"))->y(), 609) << "back down, never below 609";
    host.stage().pointerUp(host.stage().pointer());
    // cekClick is still the opening entry 0 after a drag. Where the list can't drag, the pointer
    // is released over the same button and selects entry b.
    EXPECT_EQ(field("subScreen", "cekClick"), t().listDrag ? "0" : std::to_string(b))
        << "a dragged release selects nothing; without a drag the release selects";
}

TEST_P(EveryPanel, WithoutTheDocumentTheWholeOrgansModelRestsFacingThePupil) {
    // Has to come before open(), since the panel asks for its document as it is set up.
    host.files().fail();
    open(t(), false);
    frames(40);
    EXPECT_EQ(field("subScreen", "myXML"), "null");
    auto* m = dynamic_cast<Clip*>(at(model(0)));
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->isPlaying()) << "a model never spins on its own";
    EXPECT_EQ(m->currentFrame(), t().restFrame);
}

// Cuts the common prefix, so mcPanelPartBMata runs as BMata. A class name shorter than the prefix
// would make substr throw.
std::string panelName(const testing::TestParamInfo<const PanelTable*>& info) {
    return std::string(info.param->panelClass).substr(std::string("mcPanelPart").size());
}

// Hands out pointers to the tables themselves, so the tables must live as long as the tests do. A
// panel added to them gets every EveryPanel test without a change here.
std::vector<const PanelTable*> allPanels() {
    std::vector<const PanelTable*> v;
    for (const PanelTable& t : panelTables()) v.push_back(&t);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Panels, EveryPanel, testing::ValuesIn(allPanels()), panelName);

TEST(PanelTables, TheEyeballsFirstBreadcrumbAloneHasTwoBlanks) {
    for (const PanelTable& t : panelTables()) {
        SCOPED_TRACE(t.panelClass);
        if (std::string(t.panelClass) == "mcPanelPartBMata") {
            EXPECT_STREQ(t.firstBreadcrumb, "Alat Indra >  Bola Mata");
            EXPECT_STREQ(t.entries[0].breadcrumb, "Alat Indra > Bola Mata");
        } else {
            // Null is what makes the opening check fall back to the breadcrumb of entry 0.
            EXPECT_EQ(t.firstBreadcrumb, nullptr);
        }
        for (const panels::PanelEntry& e : t.entries)
            EXPECT_EQ(std::string(e.breadcrumb).find("  "), std::string::npos);
    }
}

// Entry i here matches entry i + 3 of the whole ear: 1 goes with 4, and 6 with 9. Source,
// narration, character and travel must agree, while model and breadcrumb must differ. Entry 0 has
// no such partner and is checked on its own, so inserting a row in either table breaks the
// pairing.
TEST(PanelTables, MiddleAndInnerEarEntriesAreTheWholeEarsPartsFourToNine) {
    const PanelTable& all = *panels::panelTable("mcPanelPartTelingaAll");
    const PanelTable& dalam = *panels::panelTable("mcPanelPartTelingaDalam");
    EXPECT_STREQ(dalam.entries[0].source, "AI/TELINGA/ORGAN");
    EXPECT_STREQ(dalam.entries[0].narration, "mp3/AI-Telinga_0b.mp3");
    EXPECT_STREQ(all.entries[0].narration, "mp3/AI-Telinga_0a.mp3");
    for (int i = 1; i < dalam.size(); ++i) {
        SCOPED_TRACE(i);
        const panels::PanelEntry &d = dalam.entries[i], &w = all.entries[i + 3];
        EXPECT_STREQ(d.source, w.source);
        EXPECT_STREQ(d.narration, w.narration);
        EXPECT_STREQ(d.characterClass, w.characterClass);
        EXPECT_EQ(d.recY, w.recY);
        EXPECT_EQ(d.limitY, w.limitY);
        EXPECT_STRNE(d.modelClass, w.modelClass);
        EXPECT_STRNE(d.breadcrumb, w.breadcrumb);
    }
}

TEST_F(PanelTest, MiddleAndInnerEarEntryOneShowsWhatTheWholeEarsEntryFourShows) {
    open(*panels::panelTable("mcPanelPartTelingaAll"));
    for (int i = 0; i < 4; ++i) tap(p("btnNextPart"));
    // Copied now, because the jump below replaces the panel these texts are read from.
    const std::string wholeTitle = text(p("btnTitlePart.captTitlePart")), wholeText = text(p("infoPart.captInfoPart"));
    EXPECT_EQ(text(p("txtBreadCrumb")), "Alat Indra > Telinga > Gendang Telinga");
    EXPECT_EQ(sounds().back(), kClick);
    EXPECT_EQ(clip(model(4))->className(), "mc3DTelingaAll4");
    main->playFrom("AITelingaDalam");
    frames(1);
    // The section was changed with playFrom and not with open(), so the fixture's table is set
    // here to match the panel now showing.
    table = panels::panelTable("mcPanelPartTelingaDalam");
    // Drops the sounds of the jump itself, leaving only those of the tap for the exact comparison
    // below.
    sounds();
    tap(p("btnNextPart"));
    EXPECT_EQ(text(p("btnTitlePart.captTitlePart")), wholeTitle);
    EXPECT_EQ(text(p("infoPart.captInfoPart")), wholeText);
    EXPECT_EQ(text(p("txtBreadCrumb")), "Alat Indra > Telinga Tengah&Dalam > Gendang Telinga");
    EXPECT_EQ(sounds(), (Lines{stopped("mp3/AI-Telinga_0b.mp3"), played("mp3/AI-Telinga_4.mp3"), kClick}));
    EXPECT_EQ(clip(model(1))->className(), "mc3DTelingaDalam1");
}

// The sense-organ menu always passes "AIPlMata" on its way to the chosen organ.
class TopicEntry : public PanelTest {
protected:
    /// The narrations of every panel that are playing now.
    Lines playingNarrations() {
        Lines v;
        for (const PanelTable& t : panelTables())
            for (const panels::PanelEntry& e : t.entries)
                if (!host.audio().playingOf(e.narration).empty()) v.push_back(e.narration);
        return v;
    }
};

TEST_F(TopicEntry, OnlyTheChosenOrgansNarrationIsHeard) {
    struct Choice {
        const char* menuButton;
        const char* section;
        const char* narration;
    };
    const Choice choices[] = {
        {"pageAI.btnHidung", "AIHidungAll", "mp3/AI-Hidung_0.mp3"},
        {"pageAI.btnMata", "AIPlMata", "mp3/AI-PlMata_0.mp3"},
        {"pageAI.btnTelinga", "AITelingaAll", "mp3/AI-Telinga_0a.mp3"},
        {"pageAI.btnLidah", "AILidahAll", "mp3/AI-lidah_0.mp3"},
        {"pageAI.btnKulit", "AIKulitAll", "mp3/AI-kulit_0.mp3"},
    };
    startHome();
    tap("pageHome.btnHomeAI");
    frames(25);
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.menuButton);
        sounds();
        tap(c.menuButton);
        frames(30);
        EXPECT_EQ(section(), c.section);
        Lines log = sounds();
        EXPECT_EQ(std::count(log.begin(), log.end(), played(c.narration)), 1);
        // For the other organs the passing section must leave no trace in the log, neither a start
        // nor a stop. The eye itself is left out because AIPlMata is where it is meant to end.
        if (std::string(c.section) != "AIPlMata") {
            for (const std::string& line : log) EXPECT_EQ(line.find("PlMata"), std::string::npos) << line;
        }
        EXPECT_EQ(playingNarrations(), Lines{c.narration});
        // Going back must silence the organ, so each choice starts with nothing playing.
        back();
        frames(30);
        EXPECT_EQ(playingNarrations(), Lines{});
    }
}

TEST_F(TopicEntry, QuickDrawerChoicesDuringLoadingLeaveOneNarration) {
    startHome();
    enterTopic("btnHomeAI", "pageAI.btnHidung");
    tap("btnSideNavAI.btnSideNavA");
    frames(15);
    // Keeps the first choice's files from arriving before the second tap. Once released, both can
    // be delivered, and only the organ chosen last may speak.
    host.files().hold();
    tap("btnSideNavAI.navSideCont.btnLidahSide");
    tap("btnSideNavAI.navSideCont.btnKulitSide");
    host.files().release();
    frames(3);
    EXPECT_EQ(section(), "AIKulitAll");
    EXPECT_EQ(playingNarrations(), Lines{"mp3/AI-kulit_0.mp3"});
}

}  // namespace
}  // namespace jt::test
