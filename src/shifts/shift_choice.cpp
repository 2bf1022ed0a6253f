#include "shifts/shift_choice.h"

#include <string>
#include <vector>

#include "app/process.h"
#include "app/shift_table.h"
#include "app/table_open.h"
#include "app/working_context.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "registers/orders/orders_picker.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_tables.h"

namespace shifts {

namespace {

// A picker's result list: {chosen, then the row's values}; empty when the picker gave none.
using PickerResult = std::vector<rt::Value>;

bool is_group(const std::string& g) { return g == "A" || g == "B" || g == "C" || g == "D"; }

constexpr const char* kMachines = "SPISAK RADNIH MAŠINA";

// Opens MASHINE.DBF shared and moves to the first row of button mbr; false after the
// notice when the table is refused. `found` tells whether there is such a row.
bool open_machine_row(int mbr, bool& found)
{
    if (!app::USE_OR_NOTICE("MASHINE", "MASINE", true, kMachines))
        return false;
    found = rt::LOCATE([mbr] { return rt::as_number(rt::FIELDGET("REBROJ_")) == mbr; });
    return true;
}

// The active machine's mark FLAG_ on row `active` of the open machines table and off on
// every other row, each row written under its record lock; every lock is taken before the
// first write, so a row another program edits now leaves every mark as it was: false then.
bool mark_active_machine(std::uint32_t active)
{
    std::vector<std::uint32_t> changed;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        if (rt::as_logical(rt::FIELDGET("FLAG_")) != (rt::RECNO() == active))
            changed.push_back(rt::RECNO());
    bool locked = true;
    for (std::uint32_t r : changed)
        locked = locked && rt::DBRLOCK(r);
    if (locked) {
        for (std::uint32_t r : changed) {
            rt::DBGOTO(r);   // read again under the lock
            rt::FIELDPUT("FLAG_", r == active);
        }
        rt::DBCOMMIT();
    }
    rt::DBUNLOCK();
    return locked;
}

std::string text_at(const PickerResult& r, std::size_t i)
{
    return i < r.size() ? rt::ALLTRIM(rt::as_text(r[i])) : std::string();
}

} // namespace

bool IZMENA_BROJA_SMENE(int sbr)
{
    rt::AreaKeeper keep;
    const std::string& ini = app::proc().program.kupon1_ini;
    const app::WorkingContext& ctx = app::proc().ctx;
    rt::Date date = rt::CTOD(rt::as_text(osnovka::INI_READ("C", "SMENA", "odatum_smene", ini)));
    std::string group = rt::STRTRAN(rt::as_text(osnovka::INI_READ("C", "SMENA", "ogrupa_smene", ini)), " ", "");
    // Without a stored choice the shift keeps the current date and group.
    if (date.empty())
        date = ctx.datum___startasmene;
    if (!is_group(group))
        group = rt::ALLTRIM(ctx.grupa___smene);
    // The archive holds the lists of its business year only; a date outside it would
    // fail the configuration check at every later start.
    const std::string wrong_date = app::shift_date_error(date);
    if (!wrong_date.empty()) {
        osnovka::C__GRESKA(wrong_date + ";Izaberite datum smene u toj godini", "DATUM SMENE", "", "G3");
        return false;
    }
    if (!app::SMENA_DBF(sbr, group, date))
        return false;
    osnovka::INI_WRITE("N", "SMENA", "obroj_smene", static_cast<double>(sbr), ini);
    return true;
}

bool IZMENA_BROJA_MASINE(int mbr)
{
    std::string oznaka;
    {
        rt::AreaKeeper keep;
        bool found = false;
        if (!open_machine_row(mbr, found))
            return false;
        oznaka = found ? rt::as_text(rt::FIELDGET("OZNAKA_")) : std::string();
        bool marked = true;
        if (!rt::ALLTRIM(oznaka).empty())
            marked = mark_active_machine(rt::RECNO());
        rt::DBCLOSEAREA();
        if (!marked) {
            osnovka::S_NET(kMachines);
            return false;
        }
    }
    if (rt::ALLTRIM(oznaka).empty()) {
        osnovka::C__GRESKA("Ne može se aktivirati mašina koja nema upisanu oznaku", "STOP", "", "G3");
        return false;
    }
    const std::string& ini = app::proc().program.kupon1_ini;
    osnovka::INI_WRITE("N", "SMENA", "orednibroj_masine", static_cast<double>(mbr), ini);
    osnovka::INI_WRITE("C", "SMENA", "oznaka_masine", oznaka, ini);
    return true;
}

bool IZMENA_BROJA_NALOGA(int mbr)
{
    rt::AreaKeeper keep;
    std::uint32_t recno = 0;
    std::string current;
    {
        rt::AreaKeeper inner;
        bool found = false;
        if (!open_machine_row(mbr, found))
            return false;
        if (found) {
            recno = rt::RECNO();
            current = rt::as_text(rt::FIELDGET("NALOGO_"));
        }
        rt::DBCLOSEAREA();
    }
    if (recno == 0) {
        osnovka::C__GRESKA("PODACI SU OŠTEĆENI");
        return false;
    }
    const PickerResult picked = registers::orders::NALOZI_SIFARNIK(current);
    if (picked.empty() || !rt::as_logical(picked[0]))
        return false;
    std::string oznaka = text_at(picked, 2);
    std::string barcod = text_at(picked, 3);
    if (oznaka.empty() || barcod.empty()) {
        osnovka::C__GRESKA("ZA PROIZVODNI NALOG;MARAJU SE UPISATI;         i OZNAKA ;         i BARCOD ;", "STOP",
                           "", "G3");
        if (oznaka.empty())
            oznaka = "NEMA PROIZVODNOG NALOGA";
        if (barcod.empty())
            barcod = "1111111111111";
    }

    app::WorkingContext& ctx = app::proc().ctx;
    std::string masina;
    {
        rt::AreaKeeper inner;
        if (!app::USE_OR_NOTICE("MASHINE", "MASINE", true, kMachines))
            return false;
        rt::DBGOTO(recno);
        // The machine's row another program edits now is not written over.
        if (!rt::RLOCK()) {
            rt::DBCLOSEAREA();
            osnovka::S_NET(kMachines);
            return false;
        }
        rt::FIELDPUT("NALOGO_", oznaka);
        rt::FIELDPUT("NALOGB_", barcod);
        rt::DBCOMMIT();
        rt::DBUNLOCK();
        oznaka = rt::ALLTRIM(rt::as_text(rt::FIELDGET("NALOGO_")));
        barcod = rt::ALLTRIM(rt::as_text(rt::FIELDGET("NALOGB_")));
        ctx.naziv___masine = rt::ALLTRIM(rt::as_text(rt::FIELDGET("MNAZIV_")));
        ctx.oznaka___masine = rt::ALLTRIM(rt::as_text(rt::FIELDGET("OZNAKA_")));
        rt::DBCLOSEAREA();
    }

    std::string text = "MAŠINA BROJ " + std::to_string(mbr) + ";";
    for (const std::string& line : {ctx.oznaka___masine, ctx.naziv___masine, std::string("Radi sa nalogom:"),
                                    oznaka, barcod}) {
        if (!line.empty())
            text += line + ";";
    }
    osnovka::C__PORUKA(text, "OK", "", "G3");

    const std::string& ini = app::proc().program.kupon1_ini;
    osnovka::INI_WRITE("C", "SMENA", "oznakaopis_naloga", oznaka, ini);
    osnovka::INI_WRITE("C", "SMENA", "obarcod_naloga", barcod, ini);
    ctx.oznaka___naloga = oznaka;
    ctx.barcod___naloga = barcod;
    return true;
}

} // namespace shifts
