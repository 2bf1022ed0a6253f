/*
 * Describes SP_ROBE.DBF to the register frame: the field layout, one static Register record with
 * file, alias, index files, notices, demo fill, new-row texts and the two finds, and two thin
 * wrappers that hand that record to the frame's structure check and shared open. Both wrappers
 * read the same static record, so a change to it reaches creation, opening, adding, deleting and
 * finding alike.
 */
#include "registers/articles/articles_table.h"

#include "registers/articles/articles_demo.h"

namespace registers::articles {

rt::Structure ARTIKLI_STRUCTURE()
{
    return {
        {"GRUP_", 'C', 2, 0},       {"ROBS_", 'C', 5, 0},       {"ROBN_", 'C', 25, 0},
        {"ROBK_", 'C', 25, 0},      {"MERA_", 'C', 3, 0},       {"TARI_", 'C', 1, 0},
        {"PPUP_", 'N', 5, 1},       {"PPAP_", 'N', 10, 2},      {"CENA_FAK_", 'N', 13, 2},
        {"CENA_NAB_", 'N', 13, 2},  {"CENA_VPR_", 'N', 13, 2},  {"CENA_MPR_", 'N', 13, 2},
        {"CENA_DEV_", 'N', 13, 2},  {"ZALI_", 'N', 15, 3},      {"DAT0_", 'D', 8, 0},
        {"MAGS_", 'C', 2, 0},       {"ZNAK_", 'C', 1, 0},       {"FLAG_", 'C', 1, 0},
        {"STAT_", 'C', 1, 0},       {"CENA_PRO_", 'N', 13, 3},  {"OSNO_AKC_", 'N', 13, 3},
        {"ROK_", 'N', 3, 0},        {"DOBS_", 'C', 4, 0},       {"DOBK_", 'C', 25, 0},
        {"VEZA_", 'C', 15, 0},      {"NAME_", 'C', 200, 0},
    };
}

const frame::Register& SP_ROBE_REGISTER()
{
    // Built once, on the first call, as a function-local static and returned by reference. In
    // by_name and by_code the second value is the order number: 1 for name and 2 for code, the
    // positions of SP_ROBEN and SP_ROBES in the indexes list.
    static const frame::Register reg{
        .file = "SP_ROBE.DBF",
        .what = "ARTIKALA",
        .alias = "SIFARNIK1",
        .structure = ARTIKLI_STRUCTURE,
        .indexes = {{"SP_ROBEN", "ROBN_"}, {"SP_ROBES", "ROBS_"}},
        .unavailable = "LISTA ARTIKALA",
        .damaged_text = "OŠTEĆENA JE LISTA ARTIKALA;PONOVO STARTUJ PROGRAM",
        .damaged_title = "OŠTEĆENA LISTA ARTIKALA",
        .create = ARTIKLI_DBF,
        .fill = DEMO_LISTA_ARTIKALA,
        .code_field = "ROBS_",
        .name_field = "ROBN_",
        .new_code = ".....",
        .new_name = "....................",
        .by_name = {"ROBN_", 1, "Traži po nazivu", 20, "Nema naziva koji sadrži:"},
        .by_code = {"ROBS_", 2, "Šifra", 5, "Nema šifre koja sadrži:"},
    };
    return reg;
}

bool ARTIKLI_DBF(const std::string& /*DBFajl*/, bool lPoruke)
{
    // The passed file name is ignored; the frame works from the register's own file and layout,
    // and lPoruke is passed through unchanged.
    return frame::STRUCTURE_READY(SP_ROBE_REGISTER(), lPoruke);
}

bool START_DBF_NTX_SIFARNIKA()
{
    // The frame opens the register under the alias SIFARNIK1 with both index files from the record
    // above.
    return frame::START_SHARED(SP_ROBE_REGISTER());
}

} // namespace registers::articles
