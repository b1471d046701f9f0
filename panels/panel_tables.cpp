/*
 * Supplies the fixed data that turns the one OrganPanel type into eight different panels, and
 * finds a panel's row by its class name. A panel keeps a reference to its row and goes on reading
 * it: to find its children, create its sounds, choose the scrub rule and bound the list drag.
 * Within a row, an entry's position is the selection number, so one index picks card text,
 * breadcrumb, model, character, narration and card travel together. Entry 0 stands for the whole
 * subject and is shown first; previous and next step through the others in the order written.
 */
#include "panels/panel_tables.h"

// The tables keep one row to a line.
// clang-format off

namespace jt::panels {

// Rows: source, breadcrumb, model class, character class, narration, recY, limitY, previous, next.
const std::vector<PanelTable>& panelTables() {
    // Entry order is behaviour. The first entry has "dis" for previous and the last has "dis" for
    // next, because pnUp ignores a button with that label; an entry appended at the end needs the
    // old last one changed to "up". Entries are positional, so two swapped strings or numbers
    // still compile. Where recY is not 0, limitY is recY + 880, as in -50 and 830. The list's far
    // bound is kListOpenY + listDrag, so -205 lets it rise 205 units, while nullopt turns off its
    // drag, wheel and keys. Swing17 goes with 17 frames resting on the middle one, 9; Turn16 with
    // 16 resting on 1.
    static const std::vector<PanelTable> tables{
        {
            .panelClass = "mcPanelPartPlMata",
            .label = "AIPlMata",
            .listClass = "mcNavPartContPlMata",
            .buttonPrefix = "btnPlMata",
            .modelPrefix = "_3DPlMata",
            .characterPrefix = "charPlMata",
            .narratorPrefix = "naratorPlMata",
            .firstSelection = "infoMata",
            .firstBreadcrumb = nullptr,
            .modelFrames = 17,
            .restFrame = 9,
            .scrub = ScrubRule::Swing17,
            .listDrag = std::nullopt,
            .entries =
                {
                    {"AI/MATA/ORGAN(PlMata)", "Alat Indra > Pelindung Mata", "mc3DPlMata", "mcChar06", "mp3/AI-PlMata_0.mp3", 0, 0, "dis", "up"},
                    {"AI/MATA/ORGAN(PlMata)/PART(1)", "Alat Indra > Pelindung Mata > Alis Mata", "mc3DPlMata1", "mcChar04", "mp3/AI-PlMata_1.mp3", 0, 0, "up", "up"},
                    {"AI/MATA/ORGAN(PlMata)/PART(2)", "Alat Indra > Pelindung Mata > Kelopak Mata", "mc3DPlMata2", "mcChar05", "mp3/AI-PlMata_2.mp3", 0, 0, "up", "up"},
                    {"AI/MATA/ORGAN(PlMata)/PART(3)", "Alat Indra > Pelindung Mata > Kelenjar Air Mata", "mc3DPlMata3", "mcChar08", "mp3/AI-PlMata_3.mp3", 0, 0, "up", "up"},
                    {"AI/MATA/ORGAN(PlMata)/PART(4)", "Alat Indra > Pelindung Mata > Bulu (rambut) Mata", "mc3DPlMata4", "mcChar05", "mp3/AI-PlMata_4.mp3", 0, 0, "up", "dis"},
                },
        },
        {
            .panelClass = "mcPanelPartBMata",
            .label = "AIBMata",
            .listClass = "mcNavPartContBMata",
            .buttonPrefix = "btnBMata",
            .modelPrefix = "_3DBMata",
            .characterPrefix = "charBMata",
            .narratorPrefix = "naratorBMata",
            .firstSelection = "infoMata",
            .firstBreadcrumb = "Alat Indra >  Bola Mata",
            .modelFrames = 16,
            .restFrame = 1,
            .scrub = ScrubRule::Turn16,
            .listDrag = -205,
            .entries =
                {
                    {"AI/MATA/ORGAN(BMata)", "Alat Indra > Bola Mata", "mc3DBMata", "mcChar11", "mp3/AI-BMata_0.mp3", 0, 0, "dis", "up"},
                    {"AI/MATA/ORGAN(BMata)/PART(1)", "Alat Indra > Bola Mata > Kornea", "mc3DBMata1", "mcChar05", "mp3/AI-BMata_1.mp3", 0, 0, "up", "up"},
                    {"AI/MATA/ORGAN(BMata)/PART(2)", "Alat Indra > Bola Mata > Sklera", "mc3DBMata2", "mcChar04", "mp3/AI-BMata_2.mp3", 0, 0, "up", "up"},
                    {"AI/MATA/ORGAN(BMata)/PART(3)", "Alat Indra > Bola Mata > Iris", "mc3DBMata3", "mcChar05", "mp3/AI-BMata_3.mp3", 0, 0, "up", "up"},
                    {"AI/MATA/ORGAN(BMata)/PART(4)", "Alat Indra > Bola Mata > Pupil", "mc3DBMata4", "mcChar05", "mp3/AI-BMata_4.mp3", -50, 830, "up", "up"},
                    {"AI/MATA/ORGAN(BMata)/PART(5)", "Alat Indra > Bola Mata > Lensa", "mc3DBMata5", "mcChar06", "mp3/AI-BMata_5.mp3", -100, 780, "up", "up"},
                    {"AI/MATA/ORGAN(BMata)/PART(6)", "Alat Indra > Bola Mata > Humor Berair & Bening", "mc3DBMata6", "mcChar06", "mp3/AI-BMata_6.mp3", -20, 860, "up", "up"},
                    {"AI/MATA/ORGAN(BMata)/PART(7)", "Alat Indra > Bola Mata > Retina", "mc3DBMata7", "mcChar04", "mp3/AI-BMata_7.mp3", 0, 0, "up", "up"},
                    {"AI/MATA/ORGAN(BMata)/PART(8)", "Alat Indra > Bola Mata > Saraf Mata", "mc3DBMata8", "mcChar02", "mp3/AI-BMata_8.mp3", 0, 0, "up", "up"},
                    {"AI/MATA/ORGAN(BMata)/PART(9)", "Alat Indra > Bola Mata > Otot Mata", "mc3DBMata9", "mcChar02", "mp3/AI-BMata_9.mp3", 0, 0, "up", "dis"},
                },
        },
        {
            .panelClass = "mcPanelPartTelingaAll",
            .label = "AITelingaAll",
            .listClass = "mcNavPartContTelingaAll",
            .buttonPrefix = "btnTelingaAll",
            .modelPrefix = "_3DTelingaAll",
            .characterPrefix = "charTelingaAll",
            .narratorPrefix = "naratorTelingaAll",
            .firstSelection = "infoMata",
            .firstBreadcrumb = nullptr,
            .modelFrames = 16,
            .restFrame = 1,
            .scrub = ScrubRule::Turn16,
            .listDrag = -210,
            .entries =
                {
                    {"AI/TELINGA", "Alat Indra > Telinga", "mc3DTelingaAll", "mcChar06", "mp3/AI-Telinga_0a.mp3", -70, 810, "dis", "up"},
                    {"AI/TELINGA/ORGAN/PART(1)", "Alat Indra > Telinga > Daun Telinga", "mc3DTelingaAll1", "mcChar03", "mp3/AI-Telinga_1.mp3", 0, 0, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(2)", "Alat Indra > Telinga > Lubang Telinga", "mc3DTelingaAll2", "mcChar03", "mp3/AI-Telinga_2.mp3", 0, 0, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(3)", "Alat Indra > Telinga > Saluran Telinga Luar", "mc3DTelingaAll3", "mcChar05", "mp3/AI-Telinga_3.mp3", 0, 0, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(4)", "Alat Indra > Telinga > Gendang Telinga", "mc3DTelingaAll4", "mcChar03", "mp3/AI-Telinga_4.mp3", -20, 860, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(5)", "Alat Indra > Telinga > Tulang-tulang Pendengaran", "mc3DTelingaAll5", "mcChar08", "mp3/AI-Telinga_5.mp3", 0, 0, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(6)", "Alat Indra > Telinga > Saluran Eustachius", "mc3DTelingaAll6", "mcChar04", "mp3/AI-Telinga_6.mp3", 0, 0, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(7)", "Alat Indra > Telinga > Saluran Setengah Lingkaran", "mc3DTelingaAll7", "mcChar03", "mp3/AI-Telinga_7.mp3", -20, 860, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(8)", "Alat Indra > Telinga > Sakulus & Utrikulus", "mc3DTelingaAll8", "mcChar06", "mp3/AI-Telinga_8.mp3", 0, 0, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(9)", "Alat Indra > Telinga > Rumah Siput", "mc3DTelingaAll9", "mcChar05", "mp3/AI-Telinga_9.mp3", 0, 0, "up", "dis"},
                },
        },
        {
            .panelClass = "mcPanelPartTelingaDalam",
            .label = "AITelingaDalam",
            .listClass = "mcNavPartContTelingaDalam",
            .buttonPrefix = "btnTelingaDalam",
            .modelPrefix = "_3DTelingaDalam",
            .characterPrefix = "charTelingaDalam",
            .narratorPrefix = "naratorTelingaDalam",
            .firstSelection = "infoMata",
            .firstBreadcrumb = nullptr,
            .modelFrames = 16,
            .restFrame = 1,
            .scrub = ScrubRule::Turn16,
            .listDrag = -70,
            .entries =
                {
                    {"AI/TELINGA/ORGAN", "Alat Indra > Telinga Tengah&Dalam", "mc3DTelingaDalam", "mcChar13", "mp3/AI-Telinga_0b.mp3", -70, 810, "dis", "up"},
                    {"AI/TELINGA/ORGAN/PART(4)", "Alat Indra > Telinga Tengah&Dalam > Gendang Telinga", "mc3DTelingaDalam1", "mcChar03", "mp3/AI-Telinga_4.mp3", -20, 860, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(5)", "Alat Indra > Telinga Tengah&Dalam > Tulang-tulang Pendengaran", "mc3DTelingaDalam2", "mcChar08", "mp3/AI-Telinga_5.mp3", 0, 0, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(6)", "Alat Indra > Telinga Tengah&Dalam > Saluran Eustachius", "mc3DTelingaDalam3", "mcChar04", "mp3/AI-Telinga_6.mp3", 0, 0, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(7)", "Alat Indra > Telinga Tengah&Dalam > Saluran Setengah Lingkaran", "mc3DTelingaDalam4", "mcChar03", "mp3/AI-Telinga_7.mp3", -20, 860, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(8)", "Alat Indra > Telinga Tengah&Dalam > Sakulus & Utrikulus", "mc3DTelingaDalam5", "mcChar06", "mp3/AI-Telinga_8.mp3", 0, 0, "up", "up"},
                    {"AI/TELINGA/ORGAN/PART(9)", "Alat Indra > Telinga Tengah&Dalam > Rumah Siput", "mc3DTelingaDalam6", "mcChar05", "mp3/AI-Telinga_9.mp3", 0, 0, "up", "dis"},
                },
        },
        {
            .panelClass = "mcPanelPartHidungAll",
            .label = "AIHidungAll",
            .listClass = "mcNavPartContHidungAll",
            .buttonPrefix = "btnHidungAll",
            .modelPrefix = "_3DHidungAll",
            .characterPrefix = "charHidungAll",
            .narratorPrefix = "naratorHidungAll",
            .firstSelection = "infoMata",
            .firstBreadcrumb = nullptr,
            .modelFrames = 16,
            .restFrame = 1,
            .scrub = ScrubRule::Turn16,
            .listDrag = std::nullopt,
            .entries =
                {
                    {"AI/HIDUNG", "Alat Indra > Hidung", "mc3DHidung", "mcChar05", "mp3/AI-Hidung_0.mp3", 0, 0, "dis", "up"},
                    {"AI/HIDUNG/ORGAN/PART(1)", "Alat Indra > Hidung > Rambut-rambut Halus", "mc3DHidung1", "mcChar06", "mp3/AI-Hidung_1.mp3", 0, 0, "up", "up"},
                    {"AI/HIDUNG/ORGAN/PART(2)", "Alat Indra > Hidung > Selaput Mukosa", "mc3DHidung2", "mcChar08", "mp3/AI-Hidung_2.mp3", 0, 0, "up", "up"},
                    {"AI/HIDUNG/ORGAN/PART(3)", "Alat Indra > Hidung > Ujung Saraf Pembau", "mc3DHidung3", "mcChar03", "mp3/AI-Hidung_3.mp3", 0, 0, "up", "dis"},
                },
        },
        {
            .panelClass = "mcPanelPartLidahAll",
            .label = "AILidahAll",
            .listClass = "mcNavPartContLidahAll",
            .buttonPrefix = "btnLidahAll",
            .modelPrefix = "_3DLidahAll",
            .characterPrefix = "charLidah",
            .narratorPrefix = "naratorLidahAll",
            .firstSelection = "infoMata",
            .firstBreadcrumb = nullptr,
            .modelFrames = 16,
            .restFrame = 1,
            .scrub = ScrubRule::Turn16,
            .listDrag = -30,
            .entries =
                {
                    {"AI/LIDAH", "Alat Indra > Lidah", "mc3DLidah", "mcChar03", "mp3/AI-lidah_0.mp3", 0, 0, "dis", "up"},
                    {"AI/LIDAH/ORGAN/PART(1)", "Alat Indra > Lidah > Papilla", "mc3DLidah1", "mcChar06", "mp3/AI-lidah_1.mp3", 0, 0, "up", "up"},
                    {"AI/LIDAH/ORGAN/PART(2)", "Alat Indra > Lidah > Pahit", "mc3DLidah2", "mcChar04", "mp3/AI-lidah_2.mp3", 0, 0, "up", "up"},
                    {"AI/LIDAH/ORGAN/PART(3)", "Alat Indra > Lidah > Asin", "mc3DLidah3", "mcChar04", "mp3/AI-lidah_3.mp3", 0, 0, "up", "up"},
                    {"AI/LIDAH/ORGAN/PART(4)", "Alat Indra > Lidah > Asam", "mc3DLidah4", "mcChar04", "mp3/AI-lidah_4.mp3", 0, 0, "up", "up"},
                    {"AI/LIDAH/ORGAN/PART(5)", "Alat Indra > Lidah > Manis", "mc3DLidah5", "mcChar04", "mp3/AI-lidah_5.mp3", 0, 0, "up", "dis"},
                },
        },
        {
            .panelClass = "mcPanelPartKulitAll",
            .label = "AIKulitAll",
            .listClass = "mcNavPartContKulitAll",
            .buttonPrefix = "btnKulitAll",
            .modelPrefix = "_3DKulitAll",
            .characterPrefix = "charKulitAll",
            .narratorPrefix = "naratorKulitAll",
            .firstSelection = "infoKULIT",
            .firstBreadcrumb = nullptr,
            .modelFrames = 16,
            .restFrame = 1,
            .scrub = ScrubRule::Turn16,
            .listDrag = -80,
            .entries =
                {
                    {"AI/KULIT", "Alat Indra > Kulit", "mc3DKulit", "mcChar02", "mp3/AI-kulit_0.mp3", 0, 0, "dis", "up"},
                    {"AI/KULIT/ORGAN/PART(1)", "Alat Indra > Kulit > Epidermis", "mc3DKulit1", "mcChar05", "mp3/AI-kulit_1.mp3", 0, 0, "up", "up"},
                    {"AI/KULIT/ORGAN/PART(2)", "Alat Indra > Kulit > Dermis", "mc3DKulit2", "mcChar08", "mp3/AI-kulit_2.mp3", 0, 0, "up", "up"},
                    {"AI/KULIT/ORGAN/PART(3)", "Alat Indra > Kulit > Kelenjar Minyak", "mc3DKulit3", "mcChar06", "mp3/AI-kulit_3.mp3", 0, 0, "up", "up"},
                    {"AI/KULIT/ORGAN/PART(4)", "Alat Indra > Kulit > Kelenjar Keringat", "mc3DKulit4", "mcChar03", "mp3/AI-kulit_4.mp3", 0, 0, "up", "up"},
                    {"AI/KULIT/ORGAN/PART(5)", "Alat Indra > Kulit > Saraf Peraba", "mc3DKulit5", "mcChar05", "mp3/AI-kulit_5.mp3", 0, 0, "up", "up"},
                    {"AI/KULIT/ORGAN/PART(6)", "Alat Indra > Kulit > Jaringan Lemak", "mc3DKulit6", "mcChar06", "mp3/AI-kulit_6.mp3", 0, 0, "up", "dis"},
                },
        },
        {
            .panelClass = "mcPanelPartJantung",
            .label = "PDJantung",
            .listClass = "mcNavPartContJantung",
            .buttonPrefix = "btnJantung",
            .modelPrefix = "_3DJantung",
            .characterPrefix = "charJantung",
            .narratorPrefix = "naratorJantung",
            .firstSelection = "infoJantung",
            .firstBreadcrumb = nullptr,
            .modelFrames = 16,
            .restFrame = 1,
            .scrub = ScrubRule::Turn16,
            .listDrag = -80,
            .entries =
                {
                    {"PD/ORGAN(Jantung)", "Sistem Peredaran Darah > Jantung", "mc3DJantung", "mcChar05", "mp3/PD-jantung_0.mp3", -80, 800, "dis", "up"},
                    {"PD/ORGAN(Jantung)/PART(1)", "Sistem Peredaran Darah > Jantung > Aorta", "mc3DJantung1", "mcChar03", "mp3/PD-jantung_1.mp3", 0, 0, "up", "up"},
                    {"PD/ORGAN(Jantung)/PART(2)", "Sistem Peredaran Darah > Jantung > Serambi Kanan", "mc3DJantung2", "mcChar06", "mp3/PD-jantung_2.mp3", 0, 0, "up", "up"},
                    {"PD/ORGAN(Jantung)/PART(3)", "Sistem Peredaran Darah > Jantung > Serambi Kiri", "mc3DJantung3", "mcChar06", "mp3/PD-jantung_3.mp3", 0, 0, "up", "up"},
                    {"PD/ORGAN(Jantung)/PART(4)", "Sistem Peredaran Darah > Jantung > Bilik Kanan", "mc3DJantung4", "mcChar05", "mp3/PD-jantung_4.mp3", 0, 0, "up", "up"},
                    {"PD/ORGAN(Jantung)/PART(5)", "Sistem Peredaran Darah > Jantung > Bilik Kiri", "mc3DJantung5", "mcChar05", "mp3/PD-jantung_5.mp3", 0, 0, "up", "up"},
                    {"PD/ORGAN(Jantung)/PART(6)", "Sistem Peredaran Darah > Jantung > Katup", "mc3DJantung6", "mcChar03", "mp3/PD-jantung_6.mp3", 0, 0, "up", "dis"},
                },
        },
    };
    // The vector is built on the first call and later calls return the same object. Being const,
    // it never grows or moves its rows, which OrganPanel relies on, since it stores a reference to
    // its row and not a copy. Bind the result by reference: a pointer into a copied vector dies
    // with the copy. In the rows above, the two ear panels share material, so entry 1 of
    // mcPanelPartTelingaDalam has the PART(4) source and narration of entry 4 of
    // mcPanelPartTelingaAll. A changed path or sound name there has to be changed in both, and a
    // PART number need not equal the entry's index.
    return tables;
}

// Finds a row by exact, case-sensitive comparison with panelClass alone. "mcPanelPartKulitAll"
// gives the seventh row, while its label "AIKulitAll" gives null, because labels are not compared.
// The pointer refers to a row inside the static table: the caller does not own it, must not delete
// it, and may keep it as long as the table lives. The first call also builds the table if nothing
// has asked for it yet. The scan is linear, which costs little with eight rows.
const PanelTable* panelTable(const std::string& panelClass) {
    // The loop variable has to stay a reference, because its address is what the function returns;
    // with a copy, the pointer would refer to a local that is gone after the return. The first
    // match ends the search, so a second row with the same panelClass could never be found. The
    // eight class names differ, which means the order of the rows does not affect the result and a
    // new row can go anywhere, provided its class name is new too.
    for (const PanelTable& t : panelTables())
        if (panelClass == t.panelClass) return &t;
    // Reached only when no row has the given class name, so null means an unknown panel and not an
    // empty one. The OrganPanel constructor takes its table by reference, so a caller has to test
    // this result before dereferencing it to build a panel. A panel class renamed in the table but
    // not where it is looked up ends here at run time, since the compiler does not check the
    // strings against each other.
    return nullptr;
}

}  // namespace jt::panels
// clang-format on
