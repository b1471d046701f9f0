/*
 * Describes the lesson's pages as rows that Page runs from, so that they differ by data alone.
 * Page branches on what a row sets: a card is wired for scrolling, and a textSource makes the
 * narration wait for the loaded text.
 */
#include "pages/page_table.h"

namespace jt::pages {
namespace {

constexpr const char* kPenyakitCard = "infoPenyakitCont";

// The three disease cards share one instance name and differ in class and travel; limitY is recY +
// 78 on each, as with -1450 and -1372.
constexpr PageCard diseaseCard(const char* cardClass, int32_t recY, int32_t limitY) {
    return {kPenyakitCard, cardClass, content::kPageCardPlacement, recY, limitY, true};
}

// Here limitY is recY + 880: -140 gives 740 and -100 gives 780.
constexpr PageCard systemCard(int32_t recY, int32_t limitY) {
    return {"infoPart", "mcInfoPart", content::kInfoPartPlacement, recY, limitY, false};
}

// The label must match the main stage's current label, or the narration does not start by itself.
// A row with a textSource needs a card too, since its text goes into that card's captInfoPart.
const PageRow kPages[] = {
    {.className = "mcPenyakitMata",
     .label = "AIPMata",
     .breadcrumb = "Alat Indra > Mata > Penyakit & Merawat",
     .narrationField = "naratorPMata",
     .narrationFile = "mp3/AI-Penyakit-Mata.mp3",
     .card = diseaseCard("mcInfoPenyakitMata", -1450, -1372)},
    {.className = "mcPenyakitTelinga",
     .label = "AIPTelinga",
     .breadcrumb = "Alat Indra > Telinga > Penyakit & Merawat",
     .narrationField = "naratorPTelinga",
     .narrationFile = "mp3/AI-Penyakit-Telinga.mp3"},
    {.className = "mcPenyakitHidung",
     .label = "AIPHidung",
     .breadcrumb = "Alat Indra > Hidung > Penyakit & Merawat",
     .narrationField = "naratorPHidung",
     .narrationFile = "mp3/AI-Penyakit-Hidung.mp3"},
    {.className = "mcPenyakitLidah",
     .label = "AIPLidah",
     .breadcrumb = "Alat Indra > Lidah > Penyakit & Merawat",
     .narrationField = "naratorPLidah",
     .narrationFile = "mp3/AI-Penyakit-Lidah.mp3"},
    {.className = "mcPenyakitKulit",
     .label = "AIPKulit",
     .breadcrumb = "Alat Indra > Kulit > Penyakit & Merawat",
     .narrationField = "naratorPKulit",
     .narrationFile = "mp3/AI-Penyakit-Kulit.mp3",
     .card = diseaseCard("mcInfoPenyakitKulit", -950, -872)},
    {.className = "mcPenyakitPD",
     .label = "PDPenyakit",
     .breadcrumb = "Sistem Peredaran Darah > Penyakit & Merawat",
     .narrationField = "naratorPPD",
     .narrationFile = "mp3/PD-Penyakit.mp3",
     .card = diseaseCard("mcInfoPenyakitPD", -1250, -1172)},
    {.className = "mcPembuluh",
     .label = "PDPembuluh",
     .breadcrumb = "Sistem Peredaran Darah > Pembuluh Darah",
     .narrationField = "naratorPDPembuluh",
     .narrationFile = "mp3/PD-Pembuluh.mp3"},
    {.className = "mcSistemPDBesar",
     .label = "PDBesar",
     .breadcrumb = "Sistem Peredaran Darah > Peredaran Darah Besar",
     .narrationField = "naratorPDBesar",
     .narrationFile = "mp3/PD-SistemBesar.mp3",
     .textSource = "PD/SISTEM(PDBesar)/KET(infoContent)",
     .card = systemCard(-140, 740)},
    {.className = "mcSistemPDKecil",
     .label = "PDKecil",
     .breadcrumb = "Sistem Peredaran Darah > Peredaran Darah Kecil",
     .narrationField = "naratorPDKecil",
     .narrationFile = "mp3/PD-SistemKecil.mp3",
     .textSource = "PD/SISTEM(PDKecil)/KET(infoContent)",
     .card = systemCard(-100, 780)},
};

}  // namespace

// Page keeps a reference to its row, which holds because the array lasts as long as the program.
std::span<const PageRow> pageTable() { return kPages; }

}  // namespace jt::pages
