#pragma once
// The organ explorer panel: a part list that slides up from behind the title button, previous and
// next buttons, a turntable model, a guide character, a narration, a breadcrumb and the
// drag-scrolled info card, for one organ. One type serves the eight panels; each is driven by its row
// of panel_tables.h.
//
// Life of a panel: bound (finds its elements); first frame (start-up: stops its timeline, takes its
// link to the main stage, loads its narrations, wires its handlers, starts reading "data.xml"); the
// read's completion (processXML: the first selection, when the document parses); then pointer
// events, the list timer and the slides, one at a time. It unwires nothing and stops no sound when
// it goes.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content_load.h"
#include "content/info_card.h"
#include "content/read_along.h"
#include "engine/clip.h"
#include "engine/graphics.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "panels/panel_tables.h"
#include "screen/screen.h"

namespace jt::panels {

/// The frame a 16-frame turntable shows for a drag of d pixels on a model W pixels wide pressed on
/// clickedFrame: the remainder of the turn stored as a 32-bit unsigned number, 0 shown as 16.
uint32_t turnFrame(uint32_t clickedFrame, int32_t d, double width);
/// The frame a 17-frame swing asks for (the whole part of the result stored as a 32-bit unsigned
/// number); only 1..17 are shown, anything else leaves the model where it is.
uint32_t swingFrame(uint32_t clickedFrame, int32_t d, double width);
/// A real number stored into a 32-bit unsigned field: truncated toward zero, -k becoming 2^32 - k.
uint32_t storeUnsigned(double v);

class OrganPanel : public screen::Screen {
public:
    explicit OrganPanel(const PanelTable& table);
    ~OrganPanel() override;

    std::optional<FieldValue> field(const std::string& name) const override;

    const PanelTable& table() const { return table_; }

private:
    // [SECTION] start-up and the document
    void setUp() override;
    void bound() override;
    void processXML();      // once the document has been parsed into myXML
    void firstSelection();  // the table's firstSelection (infoMata, infoJantung, infoKULIT)

    // [SECTION] the list drawer
    void titleDown();
    void closeList();
    void visibleTitle();
    void bgPartDown();
    void slide(bool opening);
    void finishSlides();
    void followMask();
    /// Shows the list's edge tabs where entries are out of sight of its window.
    void showHiddenEntries();

    // [SECTION] selection
    // titleDown and btnDown are the lesson's own names for what a release on those buttons does.
    void btnDown(Event& e);
    void btnUp();
    void select(int i);     // the selection steps of row i
    void showEntry(int i);  // model i on the rest frame, character i from frame 1, both visible
    void pnUp(Event& e);
    void pnDown(Event& e);
    void pnOut(Event& e);
    void giveInfo();
    void giveCaption();
    std::string title(int i) const;
    std::string text(int i) const;

    // [SECTION] turntable scrub
    void _3dDown(Event& e);
    void _3dMove(Event& e);
    void scrubBy(Clip& m, int32_t d, double w);
    void _3dUp(Event& e);

    // [SECTION] part-list drag
    void contDown(Event& e);
    void contMove(Event& e);
    void contUp();
    void contOut();
    void endListDrag();

    // [SECTION] wheel and keys
    void wireKeyboard();
    void listWheel(Event& e);
    void panelKey(Event& e);
    /// Moves the open part list by dy as its drag does: the same bounds, the mask kept on the window.
    void scrollList(double dy);
    /// Turns the shown model one frame towards the pupil's right (+1) or left (-1), as a scrub that
    /// far does: clickedFrame and wantedFrame as the scrub sets them, the same turn and swing rules.
    void turnOneFrame(int direction);
    /// Whether a tap at the centre of o's part of the stage would reach o.
    bool reachable(const DisplayObject* o) const;

    int indexOfButton(const DisplayObject* b) const;

    // [SECTION] read-along
    void narrate(int i);      // narration i on the narrator channel, its sentences lit on the card
    void placeListenAgain();  // the speaker button beside the card and the speaking sign on it
    void listenAgain();       // the current entry's narration again from its start

    const PanelTable& table_;

    // elements
    Clip* navPartCont_ = nullptr;
    Clip* bgNavPart_ = nullptr;
    Clip* maskNavPart_ = nullptr;
    Clip* bgPart_ = nullptr;
    Clip* btnTitlePart_ = nullptr;
    TextField* captTitlePart_ = nullptr;
    Clip* btnPrevPart_ = nullptr;
    Clip* btnNextPart_ = nullptr;
    TextField* txtBreadCrumb_ = nullptr;
    Clip* infoPart_ = nullptr;
    TextField* captInfoPart_ = nullptr;
    Clip* statScrollInfo_ = nullptr;
    std::vector<Clip*> buttons_;
    std::vector<TextField*> captions_;
    std::vector<Clip*> models_;
    std::vector<Clip*> characters_;

    // state
    std::vector<std::unique_ptr<Sound>> narrators_;
    content::ContentLoad LoaderXML_{*this};  // the read of the document and myXML
    content::InfoCard info_{content::kInfoPartPlacement, false};
    content::ReadAlong readAlong_{
        *this, {[this] { return link().narratorPlayback(); }, [this] { return link().narratorSwitch() == 1; }}};
    std::unique_ptr<Timer> timer_;
    std::array<std::unique_ptr<Tween>, 3> slides_;  // navPartCont, bgNavPart, maskNavPart
    std::array<double, 3> slideEnds_{};
    bool opening_ = false;
    std::unique_ptr<Stepped> maskFollower_;
    bool cekTitle_ = false;
    int32_t cekClick_ = 0;
    int32_t clickedMouseX_ = 0;
    uint32_t clickedFrame_ = 0, wantedFrame_ = 0;
    int32_t clickedMouseY_ = 0;
    bool cekMove_ = false;
    bool inputBeforeParse_ = false;  // a list, previous or next input acted before the document parsed
};

}  // namespace jt::panels
