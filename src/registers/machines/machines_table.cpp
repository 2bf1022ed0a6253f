/*
 * Describes MASHINE.DBF: ten fixed fields, then eight crew slots of four fields each whose names
 * come from crew_slot_fields, then two work-order fields. It also builds the register description
 * that the frame's row operations, finds and structure check use. That description is built once,
 * on the first call, and shared by every caller afterwards.
 */
#include "registers/machines/machines_table.h"

#include "app/crew_slots.h"
#include "registers/machines/machines_demo.h"

namespace registers::machines {

rt::Structure MASHINE_STRUCTURE()
{
    rt::Structure s = {
        {"MBRINV_", 'C', 5, 0},  {"MBARCOD_", 'C', 13, 0}, {"MNAZIV_", 'C', 50, 0},
        {"MDATUM_", 'D', 8, 0},  {"ZUVA_", 'N', 7, 0},     {"UUID_", 'C', 36, 0},
        {"FLAG_", 'L', 1, 0},    {"ZNAK_", 'C', 1, 0},     {"OZNAKA_", 'C', 10, 0},
        {"REBROJ_", 'N', 1, 0},
    };
    // Slot fields are appended as name, barcode, status, group for slots 1 to 8. Changing this
    // order changes the layout MASHINE_STRUCTURE reports.
    for (int n = 1; n <= 8; ++n) {
        const app::CrewSlotFields f = app::crew_slot_fields(n);
        s.push_back({f.name, 'C', kCrewNameLetters, 0});
        s.push_back({f.barcode, 'C', 13, 0});
        s.push_back({f.status, 'C', 1, 0});
        s.push_back({f.group, 'C', 1, 0});
    }
    s.push_back({"NALOGO_", 'C', 30, 0});
    s.push_back({"NALOGB_", 'C', 13, 0});
    return s;
}

const frame::Register& MASHINE_REGISTER()
{
    // A function-local static is initialised only once, even when the first calls come in at the
    // same time.
    static const frame::Register reg = [] {
        frame::Register r;
        r.file = "MASHINE.DBF";
        r.what = "MAŠINA";
        r.structure = MASHINE_STRUCTURE;
        r.unavailable = "LISTA RADNIH MAŠINA";
        r.damaged_text = "OŠTEĆENA JE LISTA MAŠINA;PONOVO STARTUJ PROGRAM";
        r.damaged_title = "OŠTEĆENA LISTA MAŠINA";
        r.create = MASHINE_DBF;
        r.fill = DEMO_LISTA_MASINA;
        r.code_field = "MBRINV_";
        r.name_field = "MNAZIV_";
        // Five blanks, the width of MBRINV_.
        r.new_code = "     ";
        r.new_name = ".......NEW.......";
        // No index: the finds walk the table in record order.
        r.by_name = {"MNAZIV_", 0, "Traži po nazivu", 20, "Nema naziva koji sadrži:"};
        r.by_code = {"MBRINV_", 0, "Šifra", 5, "Nema šifre koja sadrži:"};
        return r;
    }();
    return reg;
}

// The passed file name is ignored; the register's own file MASHINE.DBF is used.
bool MASHINE_DBF(const std::string& /*DBFajl*/, bool lPoruke)
{
    return frame::STRUCTURE_READY(MASHINE_REGISTER(), lPoruke);
}

} // namespace registers::machines
