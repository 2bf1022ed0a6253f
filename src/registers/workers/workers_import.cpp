/*
 * Takes the production workers over from the payroll program's register in three stages. First the
 * payroll file is copied from the accounting folder into the data folder. Then the copy is read
 * into two lists: workers to take, and workers whose codes do not fit. Only after that is RADNICI
 * opened exclusive and each taken worker written by its code. Each failure before that last open
 * returns without touching RADNICI.
 */
#include "registers/workers/workers_import.h"

#include <string>
#include <vector>

#include "app/barcode_digits.h"
#include "app/process.h"
#include "app/table_open.h"
#include "app/uuid.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/progress.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::workers {

namespace {

// Heads every error box of this import; the reason follows on the next message line after the
// semicolon.
const char* const kNotTaken = "PODACI NISU PREUZETI (P__rad.DBF)";
// The field check below refuses the import before any row is read when the copied table lacks any
// of these fields.
const char* const kPayrollFields[] = {"RBR_", "PREZIME_", "IME_", "ZANIMANJE_", "RADMESTO_", "MESTOP_", "MOBILNIP_"};

std::string text_of(const char* field) { return rt::as_text(rt::FIELDGET(field)); }

// The payroll RBR_ may be text or a number; text goes through VAL, so "0042" gives 42.
double code_of(const rt::Value& v) { return rt::is_text(v) ? rt::VAL(rt::as_text(v)) : rt::as_number(v); }

// Surname, first name and workplace as the register keeps them: the first two with a
// blank after each, set to 32 characters, then the workplace.
std::string worker_name(const std::string& surname, const std::string& first, const std::string& workplace)
{
    // Surname "ABC" and first name "DE" give "ABC DE " filled with blanks to 32 characters,
    // followed by the trimmed workplace.
    return rt::PADR(rt::ALLTRIM(surname) + " " + rt::ALLTRIM(first) + " ", 32) + rt::ALLTRIM(workplace);
}

bool file_there(const std::string& path)
{
    // A path that MAP_PATH cannot map counts as not there.
    const auto local = osnovka::MAP_PATH(path);
    return local && rt::FILE_EXISTS(local->string());
}

// The payroll row into the worker with its code (RADNICI selected), a new row when none.
void take_row(double code, const std::string& name)
{
    rt::SELECT("RADNICI");
    // LOCATE scans from the top on each call, so the first row with the code is rewritten and
    // later rows with that code stay as they were.
    if (!rt::LOCATE([code] { return rt::as_number(rt::FIELDGET("RBR_")) == code; }))
        app::APPEND_BLANK();
    rt::FIELDPUT("RBR_", code);
    // The barcode is built from the code as five digits, so 42 gives "00042".
    rt::FIELDPUT("RBARCOD_", app::BARCOD(rt::STRZERO(code, 5)));
    // Every take gives the row a new UUID_, also when an existing worker is rewritten.
    rt::FIELDPUT("UUID_", app::UUID());
    rt::FIELDPUT("RNAZIV_", name);
}

} // namespace

void RADNICI_IZ_REGISTRA()
{
    rt::AreaKeeper keep;
    if (!osnovka::C__NEDA("Formiraće se spisak radnika preuzimanjem radnika;"
                          "iz registra radnika u programu za obračun zarada;"
                          "Preuzimaju se samo oni radnici koji kao prvi znak;"
                          "u nazivu-opisu zanimanja imaju znak '*'          ;"
                          " ;"
                          "Ako u spisku radnika ovog programa postoje radnici;"
                          "sa istim šiframa kao što ih imaju radnici iz registra;"
                          "radnika firme, na te šifre biće upisani radnici iz;"
                          "registra radnika firme.;"))
        return;
    // From here on every table is closed, including the window's own area, whatever the outcome.
    rt::DBCLOSEALL();
    const std::string folder =
        rt::as_text(osnovka::INI_READ("C", "PODACI", "server_database", app::proc().program.kupon1_ini));
    // TRIM removes the trailing blanks of the INI value before the file name is joined.
    const std::string SOURCE = rt::TRIM(folder) + "\\" + "P__rad.dbf";
    const std::string TARGET = osnovka::GDE_SAM() + "\\" + "P__rad.dbf";
    if (!file_there(SOURCE)) {
        osnovka::C__GRESKA(std::string(kNotTaken) + ";Databaza Knjigovodstva DBK nije nađena");
        return;
    }
    osnovka::EC_P();
    std::string reason;
    // reason receives the copy's failure text, which the error box below shows.
    const bool copied = kit::FILECOPY_CHECKED(SOURCE, TARGET, reason);
    osnovka::EC_K();
    // A copy that failed is not covered by an earlier copy left in the data folder.
    if (!copied || !file_there(TARGET)) {
        osnovka::C__GRESKA(std::string(kNotTaken) + ";Ponoviti operaciju preuzimanja;" + reason);
        return;
    }
    // The payroll copy is read first and closed: the register is held exclusive for its writes
    // alone, never across the copy's wait or notice.
    if (!app::USE_OR_NOTICE("P__rad", "ZAPOSLENI", true, "Registar zaposlenih"))
        return;
    for (const char* field : kPayrollFields) {
        if (rt::FIELDPOS(field) == 0) {
            // The payroll copy is closed before the box, so nothing stays open on this exit.
            rt::DBCLOSEALL();
            osnovka::C__GRESKA(std::string(kNotTaken) + ";U registru zaposlenih nema polja " + field);
            return;
        }
    }
    osnovka::EC_P();
    std::vector<std::pair<double, std::string>> taken;
    std::vector<std::string> refused;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        // Only rows whose occupation starts with '*' are taken; all others are skipped without
        // notice.
        if (rt::LEFT(text_of("ZANIMANJE_"), 1) != "*")
            continue;
        // Codes are rounded to whole numbers, so 12.6 becomes 13.
        const double code = rt::ROUND(code_of(rt::FIELDGET("RBR_")), 0);
        const std::string name = worker_name(text_of("PREZIME_"), text_of("IME_"), text_of("RADMESTO_"));
        // RBR_ holds four digits, so such a worker is only listed; 12345 appears as "12345"
        // followed by the name.
        if (code < 0 || code > 9999)
            refused.push_back(rt::ALLTRIM(rt::STR(code, 20, 0)) + " " + rt::ALLTRIM(name));
        else
            taken.emplace_back(code, name);
    }
    rt::DBCLOSEALL();
    osnovka::EC_K();

    // shared false: when another user holds RADNICI, the notice is shown and nothing from the
    // taken list is written.
    if (!app::USE_OR_NOTICE("RADNICI", "RADNICI", false, "Registar radnika na mašinama"))
        return;
    osnovka::EC_P();
    // Two payroll rows with the same code are written in turn to the same row, so the later one
    // wins.
    for (const auto& [code, name] : taken)
        take_row(code, name);
    osnovka::EC_K();
    rt::DBCLOSEALL();
    // The refused workers are reported after the table is closed, and "PREUZETO" still follows.
    if (!refused.empty()) {
        std::string text = "Šifra radnika ima najviše četiri cifre (0 do 9999);ovi radnici nisu preuzeti:;";
        for (const std::string& r : refused)
            text += r + ";";
        osnovka::C__GRESKA(text, "STOP");
    }
    osnovka::C__PORUKA("PREUZETO");
}

} // namespace registers::workers
