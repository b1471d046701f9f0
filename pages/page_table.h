#pragma once
// The nine pages of the lesson as rows: the six disease and care pages, the blood-vessel page and the
// two circulation system pages. One page type (page.h) runs every row; what differs is here.

#include <cstdint>
#include <optional>
#include <span>

#include "content/info_card.h"

namespace jt::pages {

/// A page's drag-scrolled card: its instance and class in the page's artwork, where it rests, its travel.
struct PageCard {
    const char* instance;  ///< "infoPenyakitCont" or "infoPart"
    const char* cardClass;
    content::CardPlacement at;
    int32_t recY;
    int32_t limitY;
    bool tracePress;  ///< the disease pages also trace the card's x " ... " y on press
};

struct PageRow {
    const char* className;
    const char* label;           ///< the main stage's sub-screen that shows the page
    const char* breadcrumb;      ///< written to txtBreadCrumb at set-up
    const char* narrationField;  ///< the name of the page's narration
    const char* narrationFile;
    /// The content text shown on the card (a path of data.xml); null for pages that load nothing.
    /// Such a page plays its narration once the text is in place instead of at set-up.
    const char* textSource = nullptr;
    std::optional<PageCard> card = std::nullopt;
};

std::span<const PageRow> pageTable();

}  // namespace jt::pages
