/*
 * Spells out, per topic, which part button leads to which sub-screen and which frames end a
 * closing segment, and hands NavContent and SideNav one shared table for each topic. A table is
 * built on first use and then lives on, so references to it can be kept.
 */
#include "nav/nav_tables.h"

namespace jt::nav {
namespace {

// The order fixes the index shared with NavContent's partButtons_. The group must equal a route's
// group exactly, or the part never takes pointer events.
constexpr NavPart kSenseOrganParts[] = {
    {.button = "btnPlMata", .value = "PlMata", .subScreen = "AIPlMata", .group = "mataDown"},
    {.button = "btnBMata", .value = "BMata", .subScreen = "AIBMata", .group = "mataDown"},
    {.button = "btnPMata", .value = "PMata", .subScreen = "AIPMata", .group = "mataDown"},
    {.button = "btnTelingaAll", .value = "TelingaAll", .subScreen = "AITelingaAll", .group = "telingaDown"},
    {.button = "btnTelingaDalam", .value = "TelingaDalam", .subScreen = "AITelingaDalam", .group = "telingaDown"},
    {.button = "btnPTelinga", .value = "PTelinga", .subScreen = "AIPTelinga", .group = "telingaDown"},
    {.button = "btnHidungAll", .value = "HidungAll", .subScreen = "AIHidungAll", .group = "hidungDown"},
    {.button = "btnPHidung", .value = "PHidung", .subScreen = "AIPHidung", .group = "hidungDown"},
    {.button = "btnLidahAll", .value = "LidahAll", .subScreen = "AILidahAll", .group = "lidahDown"},
    {.button = "btnPLidah", .value = "PLidah", .subScreen = "AIPLidah", .group = "lidahDown"},
    {.button = "btnKulitAll", .value = "KulitAll", .subScreen = "AIKulitAll", .group = "kulitDown"},
    {.button = "btnPKulit", .value = "PKulit", .subScreen = "AIPKulit", .group = "kulitDown"},
};

// The sub-screen is written out because one prefix rule does not fit all: Jantung gives
// "PDJantung", but PDBesar is its own sub-screen.
constexpr NavPart kCirculationParts[] = {
    {.button = "btnJantung", .value = "Jantung", .subScreen = "PDJantung", .group = "organDown"},
    {.button = "btnPembuluh", .value = "Pembuluh", .subScreen = "PDPembuluh", .group = "organDown"},
    {.button = "btnPDBesar", .value = "PDBesar", .subScreen = "PDBesar", .group = "sistemDown"},
    {.button = "btnPDKecil", .value = "PDKecil", .subScreen = "PDKecil", .group = "sistemDown"},
};

// Each frame gets a script that plays from cekBtn; a closing segment ending on an unlisted frame
// would not open the next group.
constexpr int kSenseOrganClosingEnds[] = {21, 41, 62, 81, 101, 121};
constexpr int kCirculationClosingEnds[] = {21, 41, 62, 81};

}  // namespace

const NavTable& senseOrganNav() {
    static const NavTable t{.topic = screen::Topic::SenseOrgans,
                            .handleClick = HandleClick::OnOpening,
                            .parts = kSenseOrganParts,
                            .closingEnds = kSenseOrganClosingEnds};
    return t;
}

const NavTable& circulationNav() {
    static const NavTable t{.topic = screen::Topic::Circulation,
                            .handleClick = HandleClick::OnOpeningAndClosing,
                            .parts = kCirculationParts,
                            .closingEnds = kCirculationClosingEnds};
    return t;
}

// A topic other than Circulation gets the sense-organ table.
const NavTable& navTable(screen::Topic topic) {
    return topic == screen::Topic::Circulation ? circulationNav() : senseOrganNav();
}

}  // namespace jt::nav
