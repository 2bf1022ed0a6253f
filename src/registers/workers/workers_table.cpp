#include "registers/workers/workers_table.h"

#include "registers/workers/workers_demo.h"

namespace registers::workers {

rt::Structure RADNICI_STRUCTURE()
{
    return {
        {"RBR_", 'N', 4, 0},       {"RBARCOD_", 'C', 13, 0},  {"RNAZIV_", 'C', 50, 0},
        {"RDATUM_", 'D', 8, 0},    {"ZUVA_", 'N', 7, 0},      {"UUID_", 'C', 36, 0},
        {"FLAG_", 'L', 1, 0},      {"ZNAK_", 'C', 1, 0},      {"O0_", 'C', 1, 0},
        {"G0_", 'C', 1, 0},        {"MASINA1_", 'C', 10, 0},  {"MASINA2_", 'C', 10, 0},
        {"MASINA3_", 'C', 10, 0},  {"MASINA4_", 'C', 10, 0},
    };
}

const frame::Register& RADNICI_REGISTER()
{
    static const frame::Register reg = [] {
        frame::Register r;
        r.file = "RADNICI.DBF";
        r.what = "RADNIKA";
        r.structure = RADNICI_STRUCTURE;
        // Built with the table wherever it is made or replaced: the opens rebuild it when
        // they get the table exclusive, and attach it as it is when they do not.
        r.indexes = {{"RADNICI", "G0_+RNAZIV_"}};
        r.unavailable = "LISTA RADNIKA NA MAŠINAMA";
        r.damaged_text = "OŠTEĆENA JE LISTA RADNIKA;PONOVO STARTUJ PROGRAM";
        r.damaged_title = "OŠTEĆENA LISTA RADNIKA";
        r.create = RADNICI_DBF;
        r.fill = DEMO_LISTA_RADNIKA;
        r.code_field = "RBR_";
        r.name_field = "RNAZIV_";
        return r;
    }();
    return reg;
}

bool RADNICI_DBF(const std::string& /*DBFajl*/, bool lPoruke)
{
    return frame::STRUCTURE_READY(RADNICI_REGISTER(), lPoruke);
}

} // namespace registers::workers
