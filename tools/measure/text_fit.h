#pragma once

// Measures the lesson texts as SDL2_ttf renders them with the reading font and judges whether
// each fits its card: the info card of the panels and circulation pages, the long card of the
// disease pages, and the question clips. The numbers are those of docs/layout.md; keep both in step.
// Used by tools/measure/measure.cpp (the report) and by the asset tests.

#include "content/content_document.h"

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
inline constexpr int kReadingSize = 34;                            // Andika-Regular, line skip 55

// Text card of the disease pages (and the text area of the pages without a card): top-left at
// (20.4, 78), seen through a window of kPageWidth x kPageVisible.
inline constexpr int kPageWidth = 1039;
inline constexpr int kPageVisible = 1600;
inline constexpr int kPagePadSide = 40;
inline constexpr int kPagePadTop = 30;
inline constexpr int kPagePadBottom = 30;
inline constexpr int kPageWrap = kPageWidth - 2 * kPagePadSide;  // 959
inline constexpr int kPageTitleSize = 48;                          // Andika-Bold
inline constexpr int kPageHeadingSize = 40;                        // Andika-Bold
inline constexpr int kGapAfterTitle = 24;
inline constexpr int kGapBeforeHeading = 28;
inline constexpr int kGapAfterHeading = 6;

// Question clips: the question in Andika-Bold at most three lines wide kQuestionWrap, each answer
// option in Andika-Regular on one line no wider than kOptionWidth.
inline constexpr int kQuestionSize = 40;
inline constexpr int kQuestionWrap = 840;
inline constexpr int kQuestionMaxLines = 3;
inline constexpr int kOptionSize = 36;
inline constexpr int kOptionWidth = 730;

/// An entry of data.xml shown on the info card, with the card's travel (|recY|) for it.
struct InfoEntry {
    std::string path;
    int travel;
};

/// Every data.xml entry the panels and circulation pages show, with the travels of the panel tables.
inline std::vector<InfoEntry> info_entries() {
    std::vector<InfoEntry> e;
    auto add_parts = [&](const std::string& base, int first, int last, std::vector<std::pair<int, int>> travels) {
        for (int n = first; n <= last; ++n) {
            int travel = 0;
            for (const auto& [id, t] : travels)
                if (id == n) travel = t;
            e.push_back({base + "/PART(" + std::to_string(n) + ")", travel});
        }
    };
    e.push_back({"AI/MATA/ORGAN(PlMata)", 0});
    add_parts("AI/MATA/ORGAN(PlMata)", 1, 4, {});
    e.push_back({"AI/MATA/ORGAN(BMata)", 0});
    add_parts("AI/MATA/ORGAN(BMata)", 1, 9, {{4, 50}, {5, 100}, {6, 20}});
    e.push_back({"AI/TELINGA", 70});
    e.push_back({"AI/TELINGA/ORGAN", 70});
    add_parts("AI/TELINGA/ORGAN", 1, 9, {{4, 20}, {7, 20}});
    e.push_back({"AI/HIDUNG", 0});
    add_parts("AI/HIDUNG/ORGAN", 1, 3, {});
    e.push_back({"AI/LIDAH", 0});
    add_parts("AI/LIDAH/ORGAN", 1, 5, {});
    e.push_back({"AI/KULIT", 0});
    add_parts("AI/KULIT/ORGAN", 1, 6, {});
    e.push_back({"PD/ORGAN(Jantung)", 80});
    add_parts("PD/ORGAN(Jantung)", 1, 6, {});
    e.push_back({"PD/SISTEM(PDBesar)", 140});
    e.push_back({"PD/SISTEM(PDKecil)", 100});
    return e;
}

/// True for the entries that have a content text but no title (the circulation systems).
inline bool content_only(const InfoEntry& entry) { return entry.path.starts_with("PD/SISTEM"); }

/// A page of assets/content/pages.xml and the travel of its card (0: no card, fits one screen).
struct PageEntry {
    std::string id;
    int travel;
};

/// The six disease and care pages and the blood-vessel page.
inline std::vector<PageEntry> page_entries() {
    return {{"AIPMata", 1450}, {"AIPTelinga", 0}, {"AIPHidung", 0}, {"AIPLidah", 0},
            {"AIPKulit", 950}, {"PDPenyakit", 1250}, {"PDPembuluh", 0}};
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

/// Fonts used for the page cards and question clips.
struct Fonts {
    TTF_Font* reading = nullptr;       // Andika-Regular kReadingSize
    TTF_Font* title = nullptr;         // Andika-Bold kPageTitleSize
    TTF_Font* heading = nullptr;       // Andika-Bold kPageHeadingSize
    TTF_Font* question = nullptr;      // Andika-Bold kQuestionSize
    TTF_Font* option = nullptr;        // Andika-Regular kOptionSize

    /// Opens every font from the fonts folder; false when one is missing.
    bool open(const std::string& fonts_dir) {
        const std::string regular = fonts_dir + "/Andika-Regular.ttf";
        const std::string bold = fonts_dir + "/Andika-Bold.ttf";
        reading = TTF_OpenFont(regular.c_str(), kReadingSize);
        title = TTF_OpenFont(bold.c_str(), kPageTitleSize);
        heading = TTF_OpenFont(bold.c_str(), kPageHeadingSize);
        question = TTF_OpenFont(bold.c_str(), kQuestionSize);
        option = TTF_OpenFont(regular.c_str(), kOptionSize);
        return reading && title && heading && question && option;
    }
    ~Fonts() {
        for (TTF_Font* f : {reading, title, heading, question, option})
            if (f) TTF_CloseFont(f);
    }
};

/// Content height of a page card: title, opening paragraph, then each section's heading and
/// body, stacked with the gaps of docs/layout.md, plus padding. Sections are BAGIAN(1), (2), ...
inline int page_height(const Fonts& fonts, const content::ContentDocument& doc, const std::string& id) {
    const std::string base = "PAGE(" + id + ")";
    int h = kPagePadTop + wrapped_height(fonts.title, doc.text(base + "/JUDUL"), kPageWrap) + kGapAfterTitle;
    h += wrapped_height(fonts.reading, doc.text(base + "/PEMBUKA"), kPageWrap);
    for (int n = 1; doc.contains(base + "/BAGIAN(" + std::to_string(n) + ")"); ++n) {
        const std::string section = base + "/BAGIAN(" + std::to_string(n) + ")";
        h += kGapBeforeHeading + wrapped_height(fonts.heading, doc.text(section + "/SUBJUDUL"), kPageWrap);
        h += kGapAfterHeading + wrapped_height(fonts.reading, doc.text(section + "/ISI"), kPageWrap);
    }
    return h + kPagePadBottom;
}

}  // namespace jt::measure
