#pragma once
// Every menu choice and where it ends: the section the drawer routes to, the current group and the
// current part it marks. Read by the shell's and the drawers' tests.

#include <string>

namespace jt::test {

struct RouteCase {
    const char* arah;        // written to cekArah by the menu button
    const char* homeButton;  // on the home page, leading to the menu
    const char* menuButton;  // path of the menu button
    const char* drawer;
    const char* section;  // where the main stage ends
    const char* cekBtn;
    const char* cekPart;      // as printed: a JSON string or null
    const char* groupButton;  // marked "actv"
    const char* partButton;   // marked "actv"; "" when no part is marked
};

// clang-format off
inline const RouteCase kRouteCases[] = {
    {.arah = "mata", .homeButton = "btnHomeAI", .menuButton = "pageAI.btnMata", .drawer = "btnSideNavAI",
     .section = "AIPlMata", .cekBtn = "mataDown", .cekPart = "\"PlMata\"", .groupButton = "btnMataSide",
     .partButton = "btnPlMata"},
    {.arah = "telinga", .homeButton = "btnHomeAI", .menuButton = "pageAI.btnTelinga", .drawer = "btnSideNavAI",
     .section = "AITelingaAll", .cekBtn = "telingaDown", .cekPart = "\"TelingaAll\"", .groupButton = "btnTelingaSide",
     .partButton = "btnTelingaAll"},
    {.arah = "hidung", .homeButton = "btnHomeAI", .menuButton = "pageAI.btnHidung", .drawer = "btnSideNavAI",
     .section = "AIHidungAll", .cekBtn = "hidungDown", .cekPart = "\"HidungAll\"", .groupButton = "btnHidungSide",
     .partButton = "btnHidungAll"},
    {.arah = "lidah", .homeButton = "btnHomeAI", .menuButton = "pageAI.btnLidah", .drawer = "btnSideNavAI",
     .section = "AILidahAll", .cekBtn = "lidahDown", .cekPart = "\"LidahAll\"", .groupButton = "btnLidahSide",
     .partButton = "btnLidahAll"},
    {.arah = "kulit", .homeButton = "btnHomeAI", .menuButton = "pageAI.btnKulit", .drawer = "btnSideNavAI",
     .section = "AIKulitAll", .cekBtn = "kulitDown", .cekPart = "\"KulitAll\"", .groupButton = "btnKulitSide",
     .partButton = "btnKulitAll"},
    {.arah = "evalAI", .homeButton = "btnHomeAI", .menuButton = "pageAI.btnEvalAI", .drawer = "btnSideNavAI",
     .section = "AIEval", .cekBtn = "evalAIDown", .cekPart = "null", .groupButton = "btnEvalAISide", .partButton = ""},
    {.arah = "organ", .homeButton = "btnHomePD", .menuButton = "pagePD.btnOrgan", .drawer = "btnSideNavPD",
     .section = "PDJantung", .cekBtn = "organDown", .cekPart = "\"Jantung\"", .groupButton = "btnOrganSide",
     .partButton = "btnJantung"},
    {.arah = "sistem", .homeButton = "btnHomePD", .menuButton = "pagePD.btnSistem", .drawer = "btnSideNavPD",
     .section = "PDBesar", .cekBtn = "sistemDown", .cekPart = "\"PDBesar\"", .groupButton = "btnSistemSide",
     .partButton = "btnPDBesar"},
    {.arah = "penyakitPD", .homeButton = "btnHomePD", .menuButton = "pagePD.btnPenyakitPD", .drawer = "btnSideNavPD",
     .section = "PDPenyakit", .cekBtn = "penyakitDown", .cekPart = "null", .groupButton = "btnPenyakitPDSide",
     .partButton = ""},
    {.arah = "evalPD", .homeButton = "btnHomePD", .menuButton = "pagePD.btnEvalPD", .drawer = "btnSideNavPD",
     .section = "PDEval", .cekBtn = "evalPDDown", .cekPart = "null", .groupButton = "btnEvalPDSide", .partButton = ""},
};
// clang-format on

}  // namespace jt::test
