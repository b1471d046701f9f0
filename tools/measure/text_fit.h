#pragma once

// Measures the lesson texts as SDL2_ttf renders them with the reading font (unhinted, as the
// program's renderer draws them) and judges whether each fits its card: the info card of the panels
// and circulation pages, the text sheet of the disease and care pages, and the question clips. The
// numbers are those of docs/layout.md; keep both in step. Which texts sit on which card, and with
// which travel, comes from the program's own tables (panels/panel_tables.cpp, pages/page_table.cpp).
// Used by tools/measure/measure.cpp (the report) and by the asset tests.

#include "content/content_document.h"
#include "pages/page_table.h"
#include "panels/panel_tables.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace jt::measure {

// Info card of the organ panels and the circulation pages: top-left at (176.5, 880) on the
// 1080 x 1920 stage, seen through a fixed window of kInfoWidth x kInfoVisible.
inline constexpr int kInfoWidth = 728;
inline constexpr int kInfoVisible = 500;
inline constexpr int kInfoPadSide = 20;
inline constexpr int kInfoPadTop = 10;
inline constexpr int kInfoPadBottom = 10;
inline constexpr int kInfoWrap = kInfoWidth - 2 * kInfoPadSide;  // 688
inline constexpr int kReadingSize = 34;                          // Andika-Regular, line skip 55

// Text sheet of the disease and care pages and of the blood-vessel page: from stage y kPageTop
// (where the top bar ends), kPageSheetWidth wide. A page with a long card sees it through a window
// as high as its text less its travel; a page without one shows the whole sheet. Below either the
// picture band keeps at least its minimum height down to kPageBandBottom.
inline constexpr int kPageTop = 200;
inline constexpr int kPageSheetWidth = 950;
inline constexpr int kPagePadSide = 25;
inline constexpr int kPagePadTop = 30;
inline constexpr int kPagePadBottom = 30;
inline constexpr int kPageWrap = kPageSheetWidth - 2 * kPagePadSide;  // 900
inline constexpr int kPageTitleSize = 46;                             // Andika-Bold
inline constexpr int kPageHeadingSize = 38;                           // Andika-Bold
inline constexpr int kPageBodySize = 32;                              // Andika-Regular
inline constexpr int kGapAfterTitle = 24;
inline constexpr int kGapBeforeHeading = 28;
inline constexpr int kGapAfterHeading = 6;
inline constexpr int kPageBandBottom = 1900;
/// The tallest long-card window: the window's border and the 22 px gap, then a band of 120 px.
inline constexpr int kPageMaxWindow = kPageBandBottom - kPageTop - 22 - 120;  // 1558
/// The tallest text of a page without a card, leaving the band 140 px.
inline constexpr int kPageMaxText = kPageBandBottom - kPageTop - 140;  // 1560

// Question clips: the question in Andika-Bold at most three lines wide kQuestionWrap, each answer
// option in Andika-Regular on one line no wider than kOptionWidth.
inline constexpr int kQuestionSize = 40;
inline constexpr int kQuestionWrap = 840;
inline constexpr int kQuestionMaxLines = 3;
inline constexpr int kOptionSize = 36;
inline constexpr int kOptionWidth = 730;

/// A text of data.xml shown on the info card, with the card's travel (|recY|) for it.
struct InfoEntry {
    std::string screen;  ///< the class of the panel or page that shows it
    std::string text;    ///< the path of the text on the card
    std::string title;   ///< the path of the title shown above the card; empty where there is none
    int travel;
};

/// Every entry of the eight panels' tables, then the pages that show a data.xml text on their card
/// (the circulation systems, which show no title). A part shown by two panels comes once per panel.
inline std::vector<InfoEntry> info_entries() {
    std::vector<InfoEntry> out;
    for (const panels::PanelTable& panel : panels::panelTables())
        for (const panels::PanelEntry& e : panel.entries)
            out.push_back({panel.panelClass, std::string(e.source) + "/KET(infoContent)",
                           std::string(e.source) + "/KET(infoTitle)", -e.recY});
    for (const pages::PageRow& row : pages::pageTable())
        if (row.textSource && row.card) out.push_back({row.className, row.textSource, "", -row.card->recY});
    return out;
}

/// A page whose text is laid out from assets/content/pages.xml (its label is the page's id there),
/// with the travel of its long card (0: no card, the sheet does not move).
struct PageEntry {
    std::string label;
    std::string pageClass;
    std::string card;  ///< the long card's instance; empty without one
    int travel;
};

/// The pages of the page table that load no data.xml text: the disease and care pages and the
/// blood-vessel page.
inline std::vector<PageEntry> page_entries() {
    std::vector<PageEntry> out;
    for (const pages::PageRow& row : pages::pageTable())
        if (!row.textSource)
            out.push_back(
                {row.label, row.className, row.card ? row.card->instance : "", row.card ? -row.card->recY : 0});
    return out;
}

/// The whole file at `path`, or nullopt when it cannot be read.
inline std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Height in pixels of `text` rendered by TTF_RenderUTF8_Blended_Wrapped at `wrap`; 0 for "".
inline int wrapped_height(TTF_Font* font, const std::string& text, int wrap) {
    if (text.empty()) return 0;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{0, 0, 0, 255}, wrap);
    if (!s) return -1;
    const int h = s->h;
    SDL_FreeSurface(s);
    return h;
}

/// Width in pixels of `text` on one line.
inline int line_width(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

/// How a card's content compares with its window: overflow = content height - visible height.
struct Verdict {
    int overflow;
    bool ok;
    std::string why;
};

/// A text with travel 0 must fit the window; with travel N it must need scrolling, be readable to
/// its last line at the end of the travel (the bottom padding may stay hidden) and overflow by
/// about N (within a quarter of N, or 60 px for short travels).
inline Verdict judge(int overflow, int travel, int pad_bottom) {
    if (travel == 0) {
        if (overflow > 0) return {overflow, false, "does not fit the window"};
        return {overflow, true, ""};
    }
    if (overflow <= 0) return {overflow, false, "fits without scrolling"};
    if (overflow > travel + pad_bottom) return {overflow, false, "last line stays hidden"};
    if (std::abs(overflow - travel) > std::max(travel / 4, 60)) return {overflow, false, "far from the travel"};
    return {overflow, true, ""};
}

/// Content height of the info card for `text`: padding plus the wrapped text.
inline int info_card_height(TTF_Font* reading, const std::string& text) {
    return kInfoPadTop + wrapped_height(reading, text, kInfoWrap) + kInfoPadBottom;
}

/// Fonts of the cards, the pages and the question clips.
struct Fonts {
    TTF_Font* reading = nullptr;   // Andika-Regular kReadingSize
    TTF_Font* title = nullptr;     // Andika-Bold kPageTitleSize
    TTF_Font* heading = nullptr;   // Andika-Bold kPageHeadingSize
    TTF_Font* body = nullptr;      // Andika-Regular kPageBodySize
    TTF_Font* question = nullptr;  // Andika-Bold kQuestionSize
    TTF_Font* option = nullptr;    // Andika-Regular kOptionSize

    /// Opens every font from the fonts folder, unhinted; false when one is missing.
    bool open(const std::string& fonts_dir) {
        const std::string regular = fonts_dir + "/Andika-Regular.ttf";
        const std::string bold = fonts_dir + "/Andika-Bold.ttf";
        reading = TTF_OpenFont(regular.c_str(), kReadingSize);
        title = TTF_OpenFont(bold.c_str(), kPageTitleSize);
        heading = TTF_OpenFont(bold.c_str(), kPageHeadingSize);
        body = TTF_OpenFont(regular.c_str(), kPageBodySize);
        question = TTF_OpenFont(bold.c_str(), kQuestionSize);
        option = TTF_OpenFont(regular.c_str(), kOptionSize);
        for (TTF_Font* f : all())
            if (f) TTF_SetFontHinting(f, TTF_HINTING_NONE);
        return std::ranges::all_of(all(), [](TTF_Font* f) { return f != nullptr; });
    }
    ~Fonts() {
        for (TTF_Font* f : all())
            if (f) TTF_CloseFont(f);
    }

private:
    std::vector<TTF_Font*> all() const { return {reading, title, heading, body, question, option}; }
};

/// A block of a page's text (the title, the opening, a section's heading or body) and where it
/// stands, from the sheet's top.
struct PageBlock {
    std::string text;
    int top;
    int height;
};

struct PageLayout {
    std::vector<PageBlock> blocks;
    int height;  ///< the sheet's content height: the blocks and the padding
};

/// A page of pages.xml laid out on its sheet: title, opening paragraph, then each section's heading
/// and body (BAGIAN(1), (2), ...), stacked with the gaps of docs/layout.md.
inline PageLayout page_layout(const Fonts& fonts, const content::ContentDocument& doc, const std::string& label) {
    const std::string base = "PAGE(" + label + ")";
    PageLayout out;
    int y = kPagePadTop;
    auto add = [&](TTF_Font* font, const std::string& path, int gap_before) {
        y += gap_before;
        const std::string text = doc.text(path);
        const int h = wrapped_height(font, text, kPageWrap);
        out.blocks.push_back({text, y, h});
        y += h;
    };
    add(fonts.title, base + "/JUDUL", 0);
    add(fonts.body, base + "/PEMBUKA", kGapAfterTitle);
    for (int n = 1; doc.contains(base + "/BAGIAN(" + std::to_string(n) + ")"); ++n) {
        const std::string section = base + "/BAGIAN(" + std::to_string(n) + ")";
        add(fonts.heading, section + "/SUBJUDUL", kGapBeforeHeading);
        add(fonts.body, section + "/ISI", kGapAfterHeading);
    }
    out.height = y + kPagePadBottom;
    return out;
}

/// A page's text against the room its page gives it. With a long card of travel N the window is the
/// text's height less N: the travel must be shorter than the text and the window leave the picture
/// its room; without a card the whole sheet must. overflow: how far past that room (negative: to spare).
inline Verdict judge_page(int height, int travel) {
    if (travel == 0) {
        const int overflow = height - kPageMaxText;
        return {overflow, overflow <= 0, overflow <= 0 ? "" : "leaves no room for the picture"};
    }
    const int window = height - travel;
    if (window <= 0) return {window - kPageMaxWindow, false, "the travel runs past the text"};
    const int overflow = window - kPageMaxWindow;
    return {overflow, overflow <= 0, overflow <= 0 ? "" : "the window leaves no room for the picture"};
}

}  // namespace jt::measure
