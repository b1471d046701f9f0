// The nine pages on the real library and main stage: breadcrumbs, narrations, cards and their travels,
// and the two circulation system pages' text from the content document.

#include <algorithm>
#include <optional>

#include "engine/graphics.h"
#include "engine/stage.h"
#include "tests/support/lesson_fixture.h"

namespace jt::test {
namespace {

using Lines = std::vector<std::string>;

// The card a page scrolls, and how far. x and top are its place at rest. recY is how far it may
// rise and limitY is the y where it stops there, so limitY equals top + recY: 78 - 1450 = -1372
// for the eye page, 880 - 140 = 740 for PDBesar. Change the three together.
struct Travel {
    const char* card;  // instance name of the card
    double x, top;
    int recY, limitY;
};

// One page and what the parameterized tests expect of it. A row without a travel stands for a page
// where nothing scrolls, and readsDocument decides whether the page must have a myXML field at
// all.
struct PageCase {
    const char* cls;
    const char* label;
    const char* breadcrumb;
    const char* narration;
    std::optional<Travel> travel = std::nullopt;
    bool readsDocument = false;
};

// googletest calls this to name the parameter in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.cls; }

const PageCase kPages[] = {
    {"mcPenyakitMata", "AIPMata", "Alat Indra > Mata > Penyakit & Merawat", "mp3/AI-Penyakit-Mata.mp3",
     Travel{"infoPenyakitCont", 20.4, 78, -1450, -1372}},
    {"mcPenyakitTelinga", "AIPTelinga", "Alat Indra > Telinga > Penyakit & Merawat", "mp3/AI-Penyakit-Telinga.mp3"},
    {"mcPenyakitHidung", "AIPHidung", "Alat Indra > Hidung > Penyakit & Merawat", "mp3/AI-Penyakit-Hidung.mp3"},
    {"mcPenyakitLidah", "AIPLidah", "Alat Indra > Lidah > Penyakit & Merawat", "mp3/AI-Penyakit-Lidah.mp3"},
    {"mcPenyakitKulit", "AIPKulit", "Alat Indra > Kulit > Penyakit & Merawat", "mp3/AI-Penyakit-Kulit.mp3",
     Travel{"infoPenyakitCont", 20.4, 78, -950, -872}},
    {"mcPenyakitPD", "PDPenyakit", "Sistem Peredaran Darah > Penyakit & Merawat", "mp3/PD-Penyakit.mp3",
     Travel{"infoPenyakitCont", 20.4, 78, -1250, -1172}},
    {"mcPembuluh", "PDPembuluh", "Sistem Peredaran Darah > Pembuluh Darah", "mp3/PD-Pembuluh.mp3"},
    {"mcSistemPDBesar", "PDBesar", "Sistem Peredaran Darah > Peredaran Darah Besar", "mp3/PD-SistemBesar.mp3",
     Travel{"infoPart", 176.5, 880, -140, 740}, true},
    {"mcSistemPDKecil", "PDKecil", "Sistem Peredaran Darah > Peredaran Darah Kecil", "mp3/PD-SistemKecil.mp3",
     Travel{"infoPart", 176.5, 880, -100, 780}, true},
};

// The exact log line of a narration started once at full volume. The tests compare whole lines, so
// a change in the log's wording has to be made here too.
std::string played(const char* file) { return std::string("sound play ") + file + " loops=0 volume=1"; }

long count(const Lines& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }

class PageTest : public LessonTest {
protected:
    /// From the home page straight to a page's section, its document (if any) delivered.
    void open(const char* label) {
        startHome();
        main->playFrom(label);
        frames(2);
    }
    // A path that leads to no text field gives "?" and not an empty string, so a check that a text
    // is still empty can't pass just because the field is missing.
    std::string text(const std::string& path) {
        auto* t = dynamic_cast<TextField*>(at(path));
        return t ? t->text() : "?";
    }
    /// One stroke of the finger on the card: from one end of its window to the other.
    void stroke(Clip* card, bool up) {
        // The window is measured once, before the card moves, and the stroke keeps 10 inside each
        // edge so that both the press and the release fall within it.
        auto window = card->stageBounds();
        ASSERT_TRUE(window);
        const double x = window->centre().x, low = window->bottom() - 10, high = window->y + 10;
        Stage& s = host.stage();
        s.pointerMove({x, up ? low : high});
        s.pointerDown({x, up ? low : high});
        const int steps = 12;
        // Twelve small moves instead of one jump: t runs from 1/12 to 1, so each step goes 2.5
        // sideways and a twelfth of the way along the window.
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            // a little sideways too: the card's x must not follow
            s.pointerMove({x + 30 * t, up ? low + (high - low) * t : high + (low - high) * t});
        }
        s.pointerUp(s.pointer());
    }
    // One stroke moves the card by no more than its window's height less 20, so a long card needs
    // several. The strokes left over once it has arrived push against the limit and show that it
    // holds.
    void dragToTheEnd(Clip* card, bool up) {
        for (int i = 0; i < 8; ++i) stroke(card, up);
    }
};

class EveryPage : public PageTest, public testing::WithParamInterface<PageCase> {};

// Follows one page through its life: opening, narration, set-up fields, then the full travel up
// and back. The order matters, because the first drag ends the state in which the card and the
// indicator are still untouched.
TEST_P(EveryPage, ShowsItsBreadcrumbNarratesOnceAndScrollsWithinItsTravel) {
    const PageCase& c = GetParam();
    open(c.label);
    ASSERT_EQ(section(), c.label);
    ASSERT_EQ(at("subScreen")->className(), c.cls);
    EXPECT_EQ(text("subScreen.txtBreadCrumb"), c.breadcrumb);
    frames(30);
    // Kept in a variable because reading sounds() also empties the log. Thirty frames give a
    // repeated narration time to show up, and the size check rules out every other sound.
    const Lines s = sounds();
    EXPECT_EQ(count(s, played(c.narration)), 1) << testing::PrintToString(s);
    EXPECT_EQ(s.size(), 1u) << testing::PrintToString(s);
    // "no field" means the page doesn't define the name, which differs from "null", a field that
    // is defined but still without its document.
    EXPECT_EQ(field("subScreen", "myXML"), c.readsDocument ? "true" : "no field");

    // A page without a card must not have travel fields either, and a drag of 500 up its middle
    // must pick up nothing. The return is needed because everything below reads the travel.
    if (!c.travel) {
        EXPECT_EQ(field("subScreen", "recY"), "no field");
        host.stage().pointerMove({540, 900});
        host.stage().pointerDown({540, 900});
        host.stage().pointerMove({540, 400});
        EXPECT_EQ(host.stage().dragged(), nullptr) << "nothing on this page scrolls";
        return;
    }
    const Travel& t = *c.travel;
    EXPECT_EQ(field("subScreen", "recY"), std::to_string(t.recY));
    EXPECT_EQ(field("subScreen", "limitY"), std::to_string(t.limitY));
    Clip* card = clip("subScreen." + std::string(t.card));
    Clip* indicator = clip("subScreen.statScrollInfo");
    ASSERT_TRUE(card && indicator);
    EXPECT_EQ(card->y(), t.top) << "set-up never moves the card";
    EXPECT_EQ(indicator->currentFrame(), 1) << "the indicator keeps its first state until a move over the card";

    // At the upper end y must equal limitY exactly although the strokes go further, and x must be
    // unchanged although each stroke drifts 30 sideways.
    dragToTheEnd(card, true);
    EXPECT_EQ(card->y(), t.limitY);
    EXPECT_EQ(card->x(), t.x);
    EXPECT_EQ(indicator->currentLabel(), "up");
    // A single stroke back is enough to turn the indicator from "up" to "down"; it doesn't wait
    // for the card to reach its top.
    stroke(card, false);
    EXPECT_GT(card->y(), t.limitY);
    EXPECT_EQ(indicator->currentLabel(), "down");
    dragToTheEnd(card, false);
    EXPECT_EQ(card->y(), t.top);
    EXPECT_EQ(card->x(), t.x);
    EXPECT_EQ(indicator->currentLabel(), "down");
}

// A page narrates only when the stage is at its own section. One that is merely created and added
// while home is showing still fills in its breadcrumb, but plays nothing.
TEST_P(EveryPage, StaysSilentWhenCreatedWhileTheStageShowsAnotherSection) {
    const PageCase& c = GetParam();
    startHome();
    auto page = lesson->library->make(c.cls);
    // The name must be set before the page is handed over to main, as the pointer is empty
    // afterwards and the path "strayPage" is the way back to it.
    page->setName("strayPage");
    main->addChild(std::move(page));
    frames(30);
    EXPECT_EQ(section(), "home");
    EXPECT_EQ(count(sounds(), played(c.narration)), 0);
    EXPECT_EQ(text("strayPage.txtBreadCrumb"), c.breadcrumb);
}

// The class name becomes the test's suffix, so it has to be unique within kPages and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(pages, EveryPage, testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.cls); });

TEST_F(PageTest, ACirculationSystemPageNarratesOnlyOnceItsTextHasArrived) {
    startHome();
    // Holding the files before the jump keeps the document on its way for 20 frames, so the
    // waiting state can be seen: myXML is null, the caption empty and the narration not yet
    // started.
    host.files().hold();
    main->playFrom("PDKecil");
    frames(20);
    EXPECT_EQ(field("subScreen", "myXML"), "null");
    EXPECT_EQ(text("subScreen.infoPart.captInfoPart"), "");
    EXPECT_EQ(count(sounds(), played("mp3/PD-SistemKecil.mp3")), 0);
    host.files().release();
    frames(1);
    EXPECT_EQ(field("subScreen", "myXML"), "true");
    // rfind with position 0 finds a match only at the very start, so this checks how the text
    // begins without copying all of it.
    EXPECT_EQ(text("subScreen.infoPart.captInfoPart").rfind("Peredaran darah kecil", 0), 0u)
        << text("subScreen.infoPart.captInfoPart");
    EXPECT_EQ(sounds(), Lines{played("mp3/PD-SistemKecil.mp3")});
}

TEST_F(PageTest, ADocumentThatArrivesAfterThePageWasLeftPlaysNothing) {
    startHome();
    // The page asks for its document, is left after five frames, and the document arrives only
    // then. PDPembuluh needs no document, so its narration is due even while files are held back.
    host.files().hold();
    main->playFrom("PDBesar");
    frames(5);
    main->playFrom("PDPembuluh");
    frames(2);
    host.files().release();
    frames(10);
    const Lines s = sounds();
    EXPECT_EQ(count(s, played("mp3/PD-SistemBesar.mp3")), 0) << testing::PrintToString(s);
    EXPECT_EQ(count(s, played("mp3/PD-Pembuluh.mp3")), 1);
}

TEST_F(PageTest, AMissingDocumentLeavesTheCardAsPlacedAndThePageSilent) {
    startHome();
    host.files().fail();
    main->playFrom("PDBesar");
    frames(30);
    EXPECT_EQ(field("subScreen", "myXML"), "null");
    EXPECT_EQ(text("subScreen.infoPart.captInfoPart"), "");
    // With no document the narration never starts, as it waits for the text; the travel comes from
    // the page's own set-up and is there regardless.
    EXPECT_EQ(sounds(), Lines{});
    EXPECT_EQ(field("subScreen", "recY"), "-140") << "the card keeps its travel without its text";
}

TEST_F(PageTest, APressOnADiseaseCardTracesItsPositionAndEveryMoveItsYAndX) {
    open("AIPKulit");
    trace();
    press("subScreen.infoPenyakitCont");
    host.stage().pointerMove({host.stage().pointer().x, host.stage().pointer().y - 40});
    // The lines are compared in order. The move of 40 up takes y from 78 to 38 while x stays at
    // 20.4.
    EXPECT_EQ(trace(), (Lines{"y 78", "x 20.4", "20.4 ... 78", "y 38", "x 20.4"}));
}

}  // namespace
}  // namespace jt::test
