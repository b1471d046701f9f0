#pragma once
// A page of the lesson, run from its row of the page table: the breadcrumb, the narration (played
// only while the main stage still shows the page's own sub-screen), on some pages a drag-scrolled
// card, and on the circulation system pages the card's text read from the content document, after
// which the narration starts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content_load.h"
#include "content/info_card.h"
#include "content/read_along.h"
#include "engine/graphics.h"
#include "engine/sound.h"
#include "pages/page_table.h"
#include "screen/screen.h"

namespace jt::pages {

class Page : public screen::Screen {
public:
    explicit Page(const PageRow* row);

    /// recY and limitY on pages with a card, myXML on pages that read the document, and the
    /// narration's field name (its file).
    std::optional<FieldValue> field(const std::string& name) const override;

private:
    void setUp() override;
    void bound() override;
    void setUpStatic();
    void setUpReading();
    void processXML();
    /// Plays the narration on the narrator channel if the main stage still shows this page.
    void narrateIfShown();
    void wireCard();
    /// Plays the narration and lights its sentences on the card (on the page itself without one).
    void narrate();
    /// The speaker button and the speaking sign; listenAgain plays the narration again from its start.
    void placeListenAgain();
    void listenAgain();

    const PageRow& row_;
    TextField* txtBreadCrumb_ = nullptr;
    Clip* card_ = nullptr;
    Clip* statScrollInfo_ = nullptr;
    TextField* captInfoPart_ = nullptr;
    std::optional<content::InfoCard> info_;
    std::unique_ptr<Sound> narrator_;
    content::ContentLoad LoaderXML_{*this};
    content::ReadAlong readAlong_{
        *this, {[this] { return link().narratorPlayback(); }, [this] { return link().narratorSwitch() == 1; }}};
};

}  // namespace jt::pages
