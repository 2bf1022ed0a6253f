/*
 * Checks the machine description in proc().machine_ini in a fixed order and stops at the first
 * missing value with an error box. The last check looks up the shift's list UUID in KUPON1, which
 * UUIDSMENE_LOCATE opens and closes around a single search.
 */
#include "app/machine_ini.h"

#include "app/process.h"
#include "app/table_open.h"
#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

namespace {

// Shows the error box and returns false, so that each check in KUPON_INI_MASINA ends in a single
// return.
bool refuse(const std::string& text)
{
    osnovka::C__GRESKA(text, "STOP", "", "A");
    return false;
}

} // namespace

bool KUPON_INI_MASINA()
{
    const MachineIni& m = proc().machine_ini;
    if (rt::ALLTRIM(m.MASINA_BRINV).empty())
        return refuse("Radna Mašina nema šifru;PROMENI RADNU MAŠINU");
    if (rt::ALLTRIM(m.MASINA_NAZIV).empty())
        return refuse("Radna Mašina nema naziv;PROMENI RADNU MAŠINU");
    if (rt::ALLTRIM(m.MASINA_BARCOD).empty())
        return refuse("Radna Mašina nema barkod;PROMENI RADNU MAŠINU");
    if (rt::ALLTRIM(m.MASINA_NALOG).empty())
        return refuse("NIJE OTVOREN PROIZVODNI NALOG");
    if (m.MASINA_SMENA_BROJ == 0)
        return refuse("NIJE OTVORENA SMENA");
    // This check runs last because the lookup uses the shift number and date, which the earlier
    // checks have already required.
    if (rt::ALLTRIM(UUIDSMENE_LOCATE()).empty())
        return refuse("NE POSTOJI;SMENA ( " + osnovka::VAR2CHAR(m.MASINA_SMENA_BROJ) + " ) " + m.MASINA_SMENA_DATE
                      + ";");
    return true;
}

std::string UUIDSMENE_LOCATE()
{
    rt::AreaKeeper keep;
    if (!USE_OR_NOTICE("KUPON1", "KUP", true, "KUPON1: BROJ SMENE NEDOSTUPAN"))
        return "";
    const MachineIni& m = proc().machine_ini;
    const rt::Date day = rt::CTOD(m.MASINA_SMENA_DATE);
    bool found = false;
    if (m.MASINA_SMENA_BROJ == 1 || m.MASINA_SMENA_BROJ == 2) {
        found = rt::LOCATE([&] {
            return rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_))) == m.MASINA_SMENA_BROJ
                   && rt::as_date(rt::FIELDGET(tf::name(tf::MAT_DATE_))) == day;
        });
    } else if (m.MASINA_SMENA_BROJ == 3) {
        // Shift 3 is found by a ticket of the next day at 07:00. For example, a shift 3 whose
        // start date is 10.03 matches a row with SMENA_ 3, MAT_DATE_ 11.03 and MAT_TIME_ "07:00".
        found = rt::LOCATE([&] {
            return rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_))) == 3
                   && rt::as_date(rt::FIELDGET(tf::name(tf::MAT_DATE_))) == day + 1
                   && rt::ALLTRIM(rt::as_text(rt::FIELDGET(tf::name(tf::MAT_TIME_)))) == "07:00";
        });
    }
    // The field is read before the area is closed. A shift number other than 1, 2 or 3 finds
    // nothing and gives "".
    const std::string uuid = found ? rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_))) : std::string();
    rt::DBCLOSEAREA();
    return uuid;
}

} // namespace app
