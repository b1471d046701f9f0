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

/// What belongs to each topic on the main stage.
struct TopicDef {
    Topic topic;
    const char* menu;            ///< the menu's section label
    const char* menuPage;        ///< the menu's instance on the main stage
    const char* firstSubScreen;  ///< where the menu leads; the drawer routes on from there
};

const TopicDef& topicDef(Topic topic);

}  // namespace jt::screen
