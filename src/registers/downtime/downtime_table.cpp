/*
 * Describes ZASTOJI.DBF to the register frame: its eight fields, one static Register record with
 * file, index, notices, demo fill and the two finds, and the structure check that uses that
 * record.
 */
#include "registers/downtime/downtime_table.h"

#include "registers/downtime/downtime_demo.h"


namespace registers::downtime {

rt::Structure ZASTOJI_STRUCTURE()
{
    return {
        {"ZBRINV_", 'C', 5, 0},    {"ZBARCOD_", 'C', 25, 0},  {"ZNAZIV_", 'C', 50, 0},
        {"ZDATUM_", 'D', 8, 0},    {"ZUVA_", 'N', 7, 0},      {"UUID_", 'C', 36, 0},
        {"FLAG_", 'L', 1, 0},      {"ZNAK_", 'C', 1, 0},
    };
}

const frame::Register& ZASTOJI_REGISTER()
{
    // Built once by a lambda that runs at once; fields not set here, such as alias, new_code and
    // new_name, keep the Register defaults.
    static const frame::Register reg = [] {
        frame::Register r;
        r.file = "ZASTOJI.DBF";
        r.what = "ZASTOJA";
        r.structure = ZASTOJI_STRUCTURE;
        r.indexes = {{"ZASTOJI", "ZBRINV_"}};
        r.unavailable = "LISTA ZASTOJA RADNIH MAŠINA";
        r.damaged_text = "OŠTEĆENA JE LISTA ZASTOJA;PONOVO STARTUJ PROGRAM";
        r.damaged_title = "OŠTEĆENA LISTA ZASTOJA";
        r.create = ZASTOJI_DBF;
        r.fill = DEMO_LISTA_ZASTOJA;
        r.code_field = "ZBRINV_";
        r.name_field = "ZNAZIV_";
        r.by_name = {"ZNAZIV_", 1, "Traži po nazivu", 20, "Nema naziva koji sadrži:"};
        // The code find also uses order 1, because the table's one index, ZASTOJI on ZBRINV_, is
        // already the code order.
        r.by_code = {"ZBRINV_", 1, "Šifra", 5, "Nema šifre koja sadrži:"};
        return r;
    }();
    return reg;
}

bool ZASTOJI_DBF(const std::string& /*DBFajl*/, bool lPoruke)
{
    // The passed file name is ignored; the frame checks the register's own file and layout.
    return frame::STRUCTURE_READY(ZASTOJI_REGISTER(), lPoruke);
}

} // namespace registers::downtime
