#include "shifts/shift_time.h"

#include "platform/gui/dialog.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/input.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/ticket_record.h"

namespace shifts {

namespace {

bool strictly_inside(long t, long low, long high) { return t > low && t < high; }

void refuse(const std::string& cTime, const std::string& reason, const std::string& title)
{
    osnovka::C__GRESKA(cTime + ";" + reason, title, "", "A");
}

} // namespace

int SMENSKO_VREME(double nSmena, const std::string& cTime)
{
    if (nSmena != 1 && nSmena != 2 && nSmena != 3) {
        osnovka::C__GRESKA("Smena mora biti;1, 2 ili 3", "STOP", "", "A");
        return 0;
    }
    if (!kit::TIMEVALID(cTime)) {
        osnovka::C__GRESKA("Vreme se mora upisati kao;sat:min:sec 18:59:59;sat:min 18:59;sat 18", "STOP", "", "A");
        return 0;
    }
    const long t = kit::TIMETOSEC(cTime);
    if (nSmena == 1) {
        if (strictly_inside(t, 25260, 54000))
            return 1;
        refuse(cTime, "NEISPRAVNO VREME ZA I SMENU", "UPISATI ISPRAVNO VREME");
        return 0;
    }
    if (nSmena == 2) {
        if (strictly_inside(t, 54060, 82800))
            return 1;
        refuse(cTime, "NEISPRAVNO VREME ZA II SMENU", "UPISATI ISPRAVNO VREME");
        return 0;
    }
    if (strictly_inside(t, 82860, 86340))
        return 1;
    if (strictly_inside(t, 0, 25200))
        return 2;
    refuse(cTime, "NEISPRAVNO VREME ZA III SMENU", "2. UPISATI ISPRAVNO VREME");
    return 0;
}

void KONTROLA_VREMENA(const std::string& cPolje, double /*nSmena*/, gui::GetList& GetList,
                      const RememberedTimes& times)
{
    std::string date_field;
    const std::string* remembered = nullptr;
    if (cPolje == tf::name(tf::MAT_TIME_)) {
        date_field = tf::name(tf::MAT_DATE_);
        remembered = &times.cVremeStaro;
    } else if (cPolje == tf::name(tf::MAT_TIMO_)) {
        date_field = tf::name(tf::MAT_DATO_);
        remembered = &times.cVremeStaro1;
    } else {
        return;
    }
    const double shift = rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_)));
    const std::string time = rt::ALLTRIM(rt::as_text(rt::FIELDGET(cPolje)));
    const int verdict = SMENSKO_VREME(shift, time);
    if (verdict == 0) {
        rt::FIELDPUT(cPolje, *remembered);
        gui::DC_GETREFRESH(GetList);
        return;
    }
    // The date follows from the shift date, so that a repeated check of the same time gives
    // the same date and a time moved back before midnight takes the shift date again (a
    // ticket never starts after it ends): the after-midnight part of shift 3 lies on the
    // day after it, every other accepted time on it. Without a shift date the date moves
    // on by a day after midnight and is kept otherwise.
    const rt::Date shift_date = rt::as_date(rt::FIELDGET(tf::name(tf::SMEND_)));
    if (verdict == 2)
        rt::FIELDPUT(date_field, shift_date.empty() ? rt::as_date(rt::FIELDGET(date_field)) + 1 : shift_date + 1);
    else if (!shift_date.empty())
        rt::FIELDPUT(date_field, shift_date);
}

bool SNIMANJE_VREMENA(gui::GetList& /*GetList*/, RememberedTimes& t)
{
    t.dDatumStari = rt::as_date(rt::FIELDGET(tf::name(tf::MAT_DATE_)));
    t.cVremeStaro = rt::as_text(rt::FIELDGET(tf::name(tf::MAT_TIME_)));
    t.dDatumStari1 = rt::as_date(rt::FIELDGET(tf::name(tf::MAT_DATO_)));
    t.cVremeStaro1 = rt::as_text(rt::FIELDGET(tf::name(tf::MAT_TIMO_)));
    return true;
}

void TEST_SMENSKO_VREME()
{
    const std::string shift = osnovkax::EUPIS0(" ", "smena");
    const std::string time = rt::ALLTRIM(osnovkax::EUPIS0("        ", "time"));
    osnovka::STOP(static_cast<double>(SMENSKO_VREME(rt::VAL(shift), time)));
}

} // namespace shifts
