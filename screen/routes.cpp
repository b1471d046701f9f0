/*
 * Holds the constant tables that tie each topic menu choice to its drawer group and sub-screen,
 * and hands them out by topic. Row order is what callers iterate over, so moving a row changes the
 * order they see. The names are plain text matched elsewhere by spelling, so a changed one has to
 * change wherever it is used.
 */
#include "screen/routes.h"

// The tables keep one row to a line.
// clang-format off

namespace jt::screen {
namespace {

using enum Topic;
using enum ActsOn;

// The five organ groups choose on release and have a first part, with the sub-screen being "AI"
// plus that part: "PlMata" gives "AIPlMata". The evaluation row has no part and chooses on press.
constexpr Route kSenseOrgans[] = {
    {.topic = SenseOrgans, .arah = "mata", .menuButton = "btnMata", .groupButton = "btnMataSide",
     .group = "mataDown", .closeLabel = "mataUp", .firstPart = "PlMata", .subScreen = "AIPlMata", .groupActsOn = Release},
    {.topic = SenseOrgans, .arah = "telinga", .menuButton = "btnTelinga", .groupButton = "btnTelingaSide",
     .group = "telingaDown", .closeLabel = "telingaUp", .firstPart = "TelingaAll", .subScreen = "AITelingaAll",
     .groupActsOn = Release},
    {.topic = SenseOrgans, .arah = "hidung", .menuButton = "btnHidung", .groupButton = "btnHidungSide",
     .group = "hidungDown", .closeLabel = "hidungUp", .firstPart = "HidungAll", .subScreen = "AIHidungAll",
     .groupActsOn = Release},
    {.topic = SenseOrgans, .arah = "lidah", .menuButton = "btnLidah", .groupButton = "btnLidahSide",
     .group = "lidahDown", .closeLabel = "lidahUp", .firstPart = "LidahAll", .subScreen = "AILidahAll",
     .groupActsOn = Release},
    {.topic = SenseOrgans, .arah = "kulit", .menuButton = "btnKulit", .groupButton = "btnKulitSide",
     .group = "kulitDown", .closeLabel = "kulitUp", .firstPart = "KulitAll", .subScreen = "AIKulitAll",
     .groupActsOn = Release},
    {.topic = SenseOrgans, .arah = "evalAI", .menuButton = "btnEvalAI", .groupButton = "btnEvalAISide",
     .group = "evalAIDown", .closeLabel = "evalAIUp", .firstPart = nullptr, .subScreen = "AIEval", .groupActsOn = Press},
};

// Names can't be built from arah here: "penyakitPD" goes with the group "penyakitDown", and
// "PDBesar" is both first part and sub-screen, while "Jantung" leads to "PDJantung".
constexpr Route kCirculation[] = {
    {.topic = Circulation, .arah = "organ", .menuButton = "btnOrgan", .groupButton = "btnOrganSide",
     .group = "organDown", .closeLabel = "organUp", .firstPart = "Jantung", .subScreen = "PDJantung", .groupActsOn = Press},
    {.topic = Circulation, .arah = "sistem", .menuButton = "btnSistem", .groupButton = "btnSistemSide",
     .group = "sistemDown", .closeLabel = "sistemUp", .firstPart = "PDBesar", .subScreen = "PDBesar", .groupActsOn = Press},
    {.topic = Circulation, .arah = "penyakitPD", .menuButton = "btnPenyakitPD", .groupButton = "btnPenyakitPDSide",
     .group = "penyakitDown", .closeLabel = "penyakitUp", .firstPart = nullptr, .subScreen = "PDPenyakit",
     .groupActsOn = Press},
    {.topic = Circulation, .arah = "evalPD", .menuButton = "btnEvalPD", .groupButton = "btnEvalPDSide",
     .group = "evalPDDown", .closeLabel = "evalPDUp", .firstPart = nullptr, .subScreen = "PDEval", .groupActsOn = Press},
};

}  // namespace

// The span refers to a static table, so it stays valid for the whole run; Topic::None gets an
// empty one, and a loop over it does nothing.
std::span<const Route> routes(Topic topic) {
    if (topic == Circulation) return kCirculation;
    if (topic == SenseOrgans) return kSenseOrgans;
    return {};
}

}  // namespace jt::screen
// clang-format on
