#pragma once
// The main stage's sections, one row each: home, the two topic menus and the nineteen sub-screens.
// The library's main stage defines a label for every row (checked by the library tests).

#include <span>
#include <string>

namespace jt::screen {

enum class Topic { None, SenseOrgans, Circulation };
enum class SectionKind { Home, Menu, SubScreen };

struct Section {
    const char* label;
    SectionKind kind;
    Topic topic;  ///< None for home
};

/// Every section, in timeline order.
std::span<const Section> sections();
/// The section of a label, or null for a label that is not a section ("" before the first).
const Section* sectionOf(const std::string& label);

/// What belongs to each topic on the main stage: its two entry labels and its shell buttons.
struct TopicDef {
    Topic topic;
    const char* menu;            ///< the menu's section label, where the menu's shell buttons are wired
    const char* menuPage;        ///< the menu's instance on the main stage
    const char* firstSubScreen;  ///< where the menu leads and the sub-screens' shell buttons are wired
    const char* menuBack;        ///< the main stage's back button over the menu (towards home)
    const char* subScreensBack;  ///< the main stage's back button over the sub-screens (towards the menu)
    bool subScreensSetting;      ///< whether the sub-screens show the settings button
};

/// Both topics, sense organs first.
std::span<const TopicDef> topics();
const TopicDef& topicDef(Topic topic);

}  // namespace jt::screen
