#include "nav/nav_tables.h"

namespace jt::nav {

const NavTable& senseOrganNav() {
    static const NavTable t{
        {
            {"btnMataSide", "mataDown", "mataUp", "PlMata", "AIPlMata", "mata", false},
            {"btnTelingaSide", "telingaDown", "telingaUp", "TelingaAll", "AITelingaAll", "telinga", false},
            {"btnHidungSide", "hidungDown", "hidungUp", "HidungAll", "AIHidungAll", "hidung", false},
            {"btnLidahSide", "lidahDown", "lidahUp", "LidahAll", "AILidahAll", "lidah", false},
            {"btnKulitSide", "kulitDown", "kulitUp", "KulitAll", "AIKulitAll", "kulit", false},
            {"btnEvalAISide", "evalAIDown", "evalAIUp", nullptr, "AIEval", "evalAI", true},
        },
        {
            {"btnPlMata", "PlMata", "AIPlMata"},
            {"btnBMata", "BMata", "AIBMata"},
            {"btnPMata", "PMata", "AIPMata"},
            {"btnTelingaAll", "TelingaAll", "AITelingaAll"},
            {"btnTelingaDalam", "TelingaDalam", "AITelingaDalam"},
            {"btnPTelinga", "PTelinga", "AIPTelinga"},
            {"btnHidungAll", "HidungAll", "AIHidungAll"},
            {"btnPHidung", "PHidung", "AIPHidung"},
            {"btnLidahAll", "LidahAll", "AILidahAll"},
            {"btnPLidah", "PLidah", "AIPLidah"},
            {"btnKulitAll", "KulitAll", "AIKulitAll"},
            {"btnPKulit", "PKulit", "AIPKulit"},
        },
        {11, 31, 51, 71, 91, 111},
        {21, 41, 62, 81, 101, 121},
    };
    return t;
}

const NavTable& circulationNav() {
    static const NavTable t{
        {
            {"btnOrganSide", "organDown", "organUp", "Jantung", "PDJantung", "organ", true},
            {"btnSistemSide", "sistemDown", "sistemUp", "PDBesar", "PDBesar", "sistem", true},
            {"btnPenyakitPDSide", "penyakitDown", "penyakitUp", nullptr, "PDPenyakit", "penyakitPD", true},
            {"btnEvalPDSide", "evalPDDown", "evalPDUp", nullptr, "PDEval", "evalPD", true},
        },
        {
            {"btnJantung", "Jantung", "PDJantung"},
            {"btnPembuluh", "Pembuluh", "PDPembuluh"},
            {"btnPDBesar", "PDBesar", "PDBesar"},
            {"btnPDKecil", "PDKecil", "PDKecil"},
        },
        {11, 31, 51, 71},
        {21, 41, 62, 81},
    };
    return t;
}

}  // namespace jt::nav
