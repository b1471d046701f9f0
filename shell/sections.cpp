/*
 * Maps a section label to its topic by searching one fixed table from the start, and a topic back
 * to the label of its menu.
 */
#include "shell/sections.h"

#include <algorithm>
#include <iterator>

namespace jt::shell {
namespace {

struct SubScreen {
    const char* label;
    Topic topic;
};

constexpr SubScreen kSubScreens[] = {
    {"AIPlMata", Topic::SenseOrgans},     {"AIBMata", Topic::SenseOrgans},     {"AIPMata", Topic::SenseOrgans},
    {"AITelingaAll", Topic::SenseOrgans}, {"AITelingaDalam", Topic::SenseOrgans}, {"AIPTelinga", Topic::SenseOrgans},
    {"AIHidungAll", Topic::SenseOrgans},  {"AIPHidung", Topic::SenseOrgans},   {"AILidahAll", Topic::SenseOrgans},
    {"AIPLidah", Topic::SenseOrgans},     {"AIKulitAll", Topic::SenseOrgans},  {"AIPKulit", Topic::SenseOrgans},
    {"AIEval", Topic::SenseOrgans},       {"PDJantung", Topic::Circulation},   {"PDPembuluh", Topic::Circulation},
    {"PDBesar", Topic::Circulation},      {"PDKecil", Topic::Circulation},     {"PDPenyakit", Topic::Circulation},
    {"PDEval", Topic::Circulation},
};

}  // namespace

// Labels are compared whole: "AIEval" gives SenseOrgans, while the menu label "AI" matches no row
// and gives None.
Topic subScreenTopic(const std::string& label) {
    auto it = std::find_if(std::begin(kSubScreens), std::end(kSubScreens),
                           [&](const SubScreen& s) { return label == s.label; });
    return it == std::end(kSubScreens) ? Topic::None : it->topic;
}

// Topic::None also gives "AI", so a caller that must tell it apart has to test for it before the
// call.
const char* menuOf(Topic topic) { return topic == Topic::Circulation ? "PD" : "AI"; }

}  // namespace jt::shell
