/*
 * Builds the working context at program start and stores it in the INI file. START_PROGRAMA_KUPON
 * offers to create a database when MASHINE.DBF is missing and runs NEDOVRSENA_GODINA. It then
 * reads the machine list, forms SMENA.DBF if it is absent, reads the shift and the crew into one
 * WorkingContext, keeps it in proc().ctx and writes it to the KUPON section. The order matters:
 * read_crew matches on the machine's button number and the shift's group, which are read before
 * it. check_working_context later tests the stored context.
 */
#include "app/working_context.h"

#include <utility>

#include "app/crew_slots.h"
#include "app/new_database.h"
#include "app/process.h"
#include "app/shift_table.h"
#include "app/table_open.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "runtime/errhandler.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

namespace {

using rt::as_text;
using rt::FIELDGET;

// Lines are separated by ";" as the message boxes take them; Serbian first, then English.
const char* const kNoDatabase =
    "BAZA PODATAKA NE POSTOJI ILI JE OŠTEĆENA;"
    "OVA OPERACIJA FORMIRA NOVU BAZU PODATAKA;"
    "KOJA JE PRAZNA I SPREMNA ZA ISPRAVAN RAD;"
    " ;"
    "DATABASE DOESN'T EXIST OR IS CORRUPTED;"
    "THIS OPERATION CREATES A NEW DATABASE;"
    "WHICH IS EMPTY AND READY FOR PROPER WORK;";

// Opens a table the start-up cannot do without; a refused open ends the program
// after the table-not-available notice.
void use_or_end(const std::string& file, const std::string& alias, bool shared,
                const std::string& description)
{
    // USE_OR_NOTICE has already shown why the open failed; here that failure also ends the
    // program.
    if (!USE_OR_NOTICE(file, alias, shared, description))
        osnovka::QUIT_QUIT();
}

void read_machines(WorkingContext& c)
{
    use_or_end("MASHINE", "MASHINE", true, "LISTA MAŠINA");
    // Each record whose REBROJ_ is 1 to 4 gives that button its caption. Other numbers are
    // skipped, and a later record with the same number overwrites an earlier one.
    std::string* captions[] = {&c.mas1, &c.mas2, &c.mas3, &c.mas4};
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const int button = static_cast<int>(rt::as_number(FIELDGET("REBROJ_")));
        if (button >= 1 && button <= 4)
            *captions[button - 1] = rt::ALLTRIM(as_text(FIELDGET("OZNAKA_")));
    }
    // The active machine is the first record whose FLAG_ is true; when no record has it, the first
    // record is used.
    if (!rt::LOCATE([] { return rt::as_logical(FIELDGET("FLAG_")); }))
        rt::DBGOTOP();
    c.broj___masine = rt::as_number(FIELDGET("REBROJ_"));
    c.oznaka___masine = as_text(FIELDGET("OZNAKA_"));
    c.barcod___masine = as_text(FIELDGET("MBARCOD_"));
    c.sifra___masine = as_text(FIELDGET("MBRINV_"));
    c.naziv___masine = as_text(FIELDGET("MNAZIV_"));
    c.uuid___masine = as_text(FIELDGET("UUID_"));
    c.oznaka___naloga = as_text(FIELDGET("NALOGO_"));
    c.barcod___naloga = as_text(FIELDGET("NALOGB_"));
    rt::DBCLOSEAREA();
}

void form_missing_shift_table()
{
    // An existing SMENA.DBF is left as it stands. All areas are closed before the check, so a
    // failed table is not open when FERASE removes it, and the next start forms it anew.
    if (rt::FILE_EXISTS("SMENA.DBF"))
        return;
    const bool formed = SMENA_DBF();
    rt::DBCLOSEALL();
    if (!formed) {
        osnovka::C_GRESKA("SMENA.DBF RUKOVAOCA MAŠINAMA NIJE FORMIRANA.;"
                          "PONOVO STARTUJ PROGRAM RADI FORMIRANJA SMENE",
                          "STOP", "", "G3");
        rt::FERASE("SMENA.DBF");
        osnovka::QUIT_QUIT();
    }
    osnovka::C__PORUKA("FORMIRANA SMENA RUKOVAOCA MAŠINAMA", "OK", "", "G3");
}

void read_shift(WorkingContext& c)
{
    use_or_end("SMENA", "SMENA", true, "SMENA RUKOVAOCA MAŠINAMA");
    // Only the first record of SMENA is read.
    rt::DBGOTOP();
    c.broj___smene = rt::as_number(FIELDGET("SBR_"));
    c.grupa___smene = as_text(FIELDGET("G0_"));
    c.datum___startasmene = rt::as_date(FIELDGET("SD1START_"));
    c.datum___krajasmene = rt::as_date(FIELDGET("SD2END_"));
    c.vreme___startasmene = as_text(FIELDGET("ST1START_"));
    c.vreme___krajasmene = as_text(FIELDGET("ST2END_"));
    c.uuid___smene = as_text(FIELDGET("UUID_"));
    rt::DBCLOSEAREA();
}

// The crew of the active machine's button number in the shift's group; a later slot
// or record that matches wins.
void read_crew(WorkingContext& c)
{
    // These defaults stay when no slot of the active machine belongs to the shift's group.
    c.sef___smene = "0000000000001";
    c.sef___ime = "ŠEF SMENE";
    c.radnik___smene = "0000000000002";
    c.radnik___ime = "RUKOVAOC MAŠINOM";
    use_or_end("MASHINE", "MASHINE", true, "LISTA MAŠINA");
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        if (rt::as_number(FIELDGET("REBROJ_")) != c.broj___masine)
            continue;
        // There are eight slots per record. Status "S" marks the chief; any other status is taken
        // as the machine operator.
        for (int n = 1; n <= 8; ++n) {
            const CrewSlotFields f = crew_slot_fields(n);
            if (as_text(FIELDGET(f.group)) != c.grupa___smene)
                continue;
            if (as_text(FIELDGET(f.status)) == "S") {
                c.sef___smene = as_text(FIELDGET(f.barcode));
                c.sef___ime = as_text(FIELDGET(f.name));
            } else {
                c.radnik___smene = as_text(FIELDGET(f.barcode));
                c.radnik___ime = as_text(FIELDGET(f.name));
            }
        }
    }
    rt::DBCLOSEAREA();
}

} // namespace

bool START_PROGRAMA_KUPON(const std::string& kupon1_ini)
{
    rt::AreaKeeper keep;
    if (!rt::FILE_EXISTS("MASHINE.DBF")) {
        // A false answer from C__NEDA ends the program; otherwise GENERISANJE_NOVE_BAZE makes the
        // new database.
        if (!osnovka::C__NEDA(kNoDatabase, "STOP | CRATE NEW DATABASE", "3333", "G3"))
            osnovka::QUIT_QUIT();
        GENERISANJE_NOVE_BAZE();
    }
    NEDOVRSENA_GODINA();
    WorkingContext c;
    read_machines(c);
    form_missing_shift_table();
    read_shift(c);
    read_crew(c);
    // The context is stored only after every reader has finished, and WRITE_KUPON_INI_SECTION
    // reads it from proc().ctx, so the write must come after this.
    proc().ctx = c;
    WRITE_KUPON_INI_SECTION(kupon1_ini);
    return true;
}

void WRITE_KUPON_INI_SECTION(const std::string& kupon1_ini)
{
    const WorkingContext& c = proc().ctx;
    const std::pair<const char*, rt::Value> keys[] = {
        {"cDatum___startasmene", rt::DTOC(c.datum___startasmene)},
        {"nBroj___smene", c.broj___smene},
        {"cGrupa___smene", c.grupa___smene},
        {"cVreme___startasmene", c.vreme___startasmene},
        {"cDatum___krajasmene", rt::DTOC(c.datum___krajasmene)},
        {"cVreme___krajasmene", c.vreme___krajasmene},
        {"cUuid___smene", c.uuid___smene},
        {"nBroj___masine", c.broj___masine},
        {"cOznaka___masine", c.oznaka___masine},
        {"cNaziv___masine", c.naziv___masine},
        {"cSifra___masine", c.sifra___masine},
        {"cBarcod___masine", c.barcod___masine},
        {"cUuid___masine", c.uuid___masine},
        {"cSef___ime", c.sef___ime},
        {"cSef___smene", c.sef___smene},
        {"cRadnik___ime", c.radnik___ime},
        {"cRadnik___smene", c.radnik___smene},
        {"cOznaka___naloga", c.oznaka___naloga},
        {"cBarcod___naloga", c.barcod___naloga},
    };
    // The first key that cannot be written has said why; the others would only repeat it.
    for (const auto& [key, value] : keys) {
        // A key starting with 'n' is written as type "N" ("nBroj___smene"), every other key as
        // "C". Dates go in as DTOC text.
        if (!osnovka::INI_WRITE(key[0] == 'n' ? "N" : "C", "KUPON", key, value, kupon1_ini))
            return;
    }
}

std::string shift_date_error(const rt::Date& day)
{
    // Only the year is compared with today's: a shift dated in the previous year gives the message
    // naming the current year.
    const int year = rt::YEAR(rt::DATE());
    if (rt::YEAR(day) == year)
        return "";
    return "Datum smene neispravan - dozvoljena godina je " + std::to_string(year);
}

ContextCheck check_working_context()
{
    const WorkingContext& c = proc().ctx;
    ContextCheck check;
    const std::string date = shift_date_error(c.datum___startasmene);
    if (!date.empty())
        check.errors += date + ";";
    // Errors build up as ";"-separated lines; a shift number outside 1 to 3 also marks the
    // database as damaged.
    if (c.broj___smene != 1 && c.broj___smene != 2 && c.broj___smene != 3) {
        check.errors += "Broj smene neispravan - oštećenje baze podataka;";
        check.damaged = true;
    }
    if (rt::ALLTRIM(c.oznaka___naloga).empty())
        check.errors += "Opis ili Oznaka naloga neispravan - opis nije upisan;";
    if (rt::ALLTRIM(c.barcod___naloga).empty())
        check.errors += "Barcod proizvodnog naloga neispravan - nije upisan;";
    return check;
}

bool KONTROLA_KONFIGURACIONIH_PUBLIC_VARIJABLI(int nn)
{
    const ContextCheck check = check_working_context();
    // The box is shown only when nn is 1, but the result reports errors whatever nn is.
    if (nn == 1 && !check.errors.empty())
        osnovka::C__GRESKA("G R E Š K E;" + check.errors, "ISPRAVITI GREŠKE", "", "G1");
    return check.errors.empty();
}

void KUPON1_DOCUMENTATION()
{
    rt::RUNTIME_MSGBOX("Ova procedura se ne koristi iz aplikacije. "
                    "Ovde je smeštena i sačuvana txt dokumentacija programa", "");
}

} // namespace app
