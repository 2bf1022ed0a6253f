#include "ticketcard/now_buttons.h"

#include <string>

#include "platform/gui/dialog.h"
#include "platform/osnovka/messages.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "shifts/shift_time.h"

namespace ticketcard {

namespace {

bool confirmed(const std::string& question, gui::GetList& GetList)
{
    if (!osnovka::C__NEDA(question, "POSTAVLJA SE", "", "A"))
        return false;
    return shifts::SNIMANJE_VREMENA(GetList);
}

void set_time(const std::string& field, gui::GetList& GetList)
{
    if (!confirmed("SISTEMSKO VREME", GetList))
        return;
    rt::FIELDPUT(field, rt::TIME());
    gui::DC_GETREFRESH(GetList);
    shifts::KONTROLA_VREMENA(field, rt::as_number(rt::FIELDGET("SMENA_")), GetList);
    gui::DC_GETREFRESH(GetList);
}

void set_date(const std::string& field, gui::GetList& GetList)
{
    if (!confirmed("SISTEMSKI DATUM", GetList))
        return;
    rt::FIELDPUT(field, rt::DATE());
    gui::DC_GETREFRESH(GetList);
}

} // namespace

void VREME(gui::GetList& GetList) { set_time("MAT_TIME_", GetList); }
void VREMO(gui::GetList& GetList) { set_time("MAT_TIMO_", GetList); }
void DATUM(gui::GetList& GetList) { set_date("MAT_DATE_", GetList); }
void DATUMEND(gui::GetList& GetList) { set_date("MAT_DATO_", GetList); }

} // namespace ticketcard
