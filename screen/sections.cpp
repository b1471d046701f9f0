/*
 * Holds the fixed map of the main stage: which label is home, a menu or a sub-screen, which topic
 * it belongs to, and what each topic's shell uses. Lookups return pointers, references or spans
 * into static tables, so callers may keep them for the whole run.
 */
#include "screen/sections.h"

#include <algorithm>

// The tables keep one row to a line.
// clang-format off

namespace jt::screen {
namespace {

using enum SectionKind;
using enum Topic;

// Kind and topic together decide where Back leads: "AIBMata" is a sub-screen of the sense organs,
// so its way out is that topic's menu, "AI". A row with the wrong topic would lead to the other
// menu.
constexpr Section kSections[] = {
    {.label = "home", .kind = Home, .topic = None},
    {.label = "AI", .kind = Menu, .topic = SenseOrgans},
    {.label = "PD", .kind = Menu, .topic = Circulation},
    {.label = "AIPlMata", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AIBMata", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AIPMata", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AITelingaAll", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AITelingaDalam", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AIPTelinga", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AIHidungAll", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AIPHidung", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AILidahAll", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AIPLidah", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AIKulitAll", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AIPKulit", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "AIEval", .kind = SubScreen, .topic = SenseOrgans},
    {.label = "PDJantung", .kind = SubScreen, .topic = Circulation},
    {.label = "PDPembuluh", .kind = SubScreen, .topic = Circulation},
    {.label = "PDBesar", .kind = SubScreen, .topic = Circulation},
    {.label = "PDKecil", .kind = SubScreen, .topic = Circulation},
    {.label = "PDPenyakit", .kind = SubScreen, .topic = Circulation},
    {.label = "PDEval", .kind = SubScreen, .topic = Circulation},
};

// topicDef() picks rows by position, so sense organs must stay at index 0 and circulation at index
// 1.
constexpr TopicDef kTopics[] = {
    {.topic = SenseOrgans, .menu = "AI", .menuPage = "pageAI", .firstSubScreen = "AIPlMata", .menuBack = "btnBackAI",
     .subScreensBack = "btnBackAI2", .subScreensSetting = true},
    {.topic = Circulation, .menu = "PD", .menuPage = "pagePD", .firstSubScreen = "PDJantung", .menuBack = "btnBackPD",
     .subScreensBack = "btnBackPD2", .subScreensSetting = false},
};

}  // namespace

std::span<const Section> sections() { return kSections; }

// Compares the text exactly, case included, going through the rows in order; with a duplicate
// label the first row would win.
const Section* sectionOf(const std::string& label) {
    auto it = std::find_if(std::begin(kSections), std::end(kSections), [&](const Section& s) { return label == s.label; });
    return it == std::end(kSections) ? nullptr : &*it;
}

std::span<const TopicDef> topics() { return kTopics; }

// Anything but Circulation gets the sense organs row, Topic::None included, so a caller that may
// hold None has to check for it first.
const TopicDef& topicDef(Topic topic) { return topic == Circulation ? kTopics[1] : kTopics[0]; }

}  // namespace jt::screen
// clang-format on
