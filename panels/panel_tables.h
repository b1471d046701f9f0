#pragma once
// The tables of the eight organ explorer panels: one row per panel, one entry per part index (0 is
// the whole organ). The panel type (organ_panel.h) is the one mechanism; every difference between the
// panels is a named field here. tools/art/panels.py draws the panels' art from these rows, as the
// build writes them to lesson-tables.json (app/lesson_tables.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jt::panels {

/// How a model follows a sideways drag.
enum class ScrubRule {
    Turn16,   ///< 16 frames, one turn that wraps (the 32-bit unsigned store of the remainder)
    Swing17,  ///< 17 frames, no wrap: only whole results 1..17 are shown
};

/// One part index of a panel.
struct PanelEntry {
    const char* source;  ///< content path of the entry (title in KET(infoTitle), text in KET(infoContent))
    const char* breadcrumb;
    const char* modelClass;      ///< class of the model clip
    const char* characterClass;  ///< class of the guide character
    const char* narration;       ///< narration file, relative to the assets folder
    int32_t recY;                ///< the info card's travel: 0 or negative
    int32_t limitY;              ///< the card's y at the upper end of its travel (0 with a travel of 0)
    const char* prev;            ///< the look of btnPrevPart while this entry is selected ("dis" or "up")
    const char* next;            ///< the look of btnNextPart
};

/// One panel. Instance names follow the family's rule from the prefixes: list button i is
/// buttonPrefix + i, model 0 is modelPrefix and model i (i >= 1) modelPrefix + i, character i is
/// characterPrefix + i, narration field i is narratorPrefix + i.
struct PanelTable {
    const char* panelClass;
    const char* label;      ///< the sub-screen at which the first narration may play
    const char* listClass;  ///< class of navPartCont
    const char* buttonPrefix;
    const char* modelPrefix;
    const char* characterPrefix;
    const char* narratorPrefix;
    const char* firstSelection;   ///< the name of the first-selection step on this panel
    const char* firstBreadcrumb;  ///< the first selection's breadcrumb where it differs from entry 0's; else null
    int modelFrames;              ///< frames of every model of the panel
    int restFrame;                ///< the frame a model shows when its entry is selected
    ScrubRule scrub;
    std::optional<int32_t> listDrag;  ///< height h of the part-list drag (negative), or none
    std::vector<PanelEntry> entries;

    int size() const { return static_cast<int>(entries.size()); }
    std::string listButton(int i) const { return buttonPrefix + std::to_string(i); }
    std::string model(int i) const { return i == 0 ? std::string(modelPrefix) : modelPrefix + std::to_string(i); }
    std::string character(int i) const { return characterPrefix + std::to_string(i); }
    std::string narrator(int i) const { return narratorPrefix + std::to_string(i); }
};

/// The eight panels, in the order of the lesson's sections.
const std::vector<PanelTable>& panelTables();
/// The panel of a class, or null.
const PanelTable* panelTable(const std::string& panelClass);

/// Where the panels' part list and its drawer stand (stage pixels).
inline constexpr double kListX = 221;
inline constexpr double kListOpenY = 609;  ///< the top of the drag rectangle
inline constexpr double kListSlide = 198;  ///< how far the list slides on opening and closing
inline constexpr double kBgNavClosedY = 794.85, kBgNavOpenY = 596.85;
inline constexpr double kMaskClosedY = 807, kMaskOpenY = 609;
inline constexpr double kSlideMs = 500;
inline constexpr double kTitleTimerMs = 500;
/// The window through which the list is seen, below the top of maskNavPart (width, height).
inline constexpr double kListWindowW = 720, kListWindowH = 800;

}  // namespace jt::panels
