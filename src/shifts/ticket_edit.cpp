#include "shifts/ticket_edit.h"

#include "app/table_open.h"
#include "app/time_texts.h"
#include "platform/osnovka/messages.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_tables.h"
#include "shifts/ticket_record.h"
#include "shifts/ticket_rules.h"

namespace shifts {

namespace {

struct Window {
    long low;
    long high;
    const char* placeholder;
};

// The time itself when it lies in the window (both ends included), else the
// placeholder after a message.
std::string fit(const std::string& hh, const Window& w, double nSmena)
{
    const long t = app::SECS(hh);
    if (t >= w.low && t <= w.high)
        return hh;
    osnovka::C__GRESKA("Vreme " + hh + " ne pripada smeni " + rt::ALLTRIM(rt::STR(nSmena)), "POPRAVI", "", "G3");
    return w.placeholder;
}

// Moves to the newest ticket, in the table's order, that is not marked deleted.
bool go_to_newest_live_ticket()
{
    rt::DBGOBOTTOM();
    while (!rt::EOF_()) {
        if (!rt::as_logical(rt::FIELDGET("FLAG_")))
            return true;
        rt::DBSKIP(-1);
        if (rt::BOF_())
            return false;
    }
    return false;
}

// A ticket's work order: its designation (PRO_NALO_) and barcode (PRO_NAL_).
struct WorkOrder {
    std::string nalog;
    std::string barcod;
};

// The no-row mark in place of the work order of a machines register that could not be read:
// a copy never carries the order of the ticket it was copied from as if it were the machine's.
const WorkOrder kUnreadOrder{"*", "*"};

// The current work order of the machine with this designation; `order` (the copied ticket's)
// when the machine is not in the table. The machines register that cannot be read (held by
// another program past the wait, or refused) gives the no-row mark, after its notice.
WorkOrder machine_work_order(const std::string& mas_id, const WorkOrder& order)
{
    rt::AreaKeeper keep;
    if (!app::USE_OR_NOTICE("MASHINE", "MASHINE", true, "SPISAK RADNIH MAŠINA"))
        return kUnreadOrder;
    const std::string wanted = rt::ALLTRIM(mas_id);
    WorkOrder found = order;
    if (rt::LOCATE([&] { return rt::ALLTRIM(rt::as_text(rt::FIELDGET("OZNAKA_"))) == wanted; }))
        found = {rt::as_text(rt::FIELDGET("NALOGO_")), rt::as_text(rt::FIELDGET("NALOGB_"))};
    rt::DBCLOSEAREA();
    return found;
}

} // namespace

bool KUPON___BRISI(gui::GetList& GetList, const gui::ObjectRef& /*oBrowse*/)
{
    if (rt::EOF_()) {
        osnovka::C__GRESKA("Nema izabranog kupona;lista kupona je prazna", "BRISANJE", "", "A");
        return false;
    }
    if (rt::as_text(rt::FIELDGET(tf::name(tf::INIT_))) == "X") {
        osnovka::C__GRESKA("Obavezni Kupon se ne može brisati", "BRISANJE", "", "A");
        return false;
    }
    if (!osnovka::C__NEDA("Izabrani Kupon će biti obrisan", "BRISANJE", "", "A"))
        return false;
    mark_ticket_deleted();
    gui::DC_GETREFRESH(GetList);
    return true;
}

bool KUPON___DUPLIRAJ(gui::GetList& GetList, const gui::ObjectRef& oBrowse)
{
    const int area = rt::SELECT();
    if (!go_to_newest_live_ticket()) {
        osnovka::C__GRESKA("U listi nema neobrisanog kupona;koji bi se mogao umnožiti", "DODAJ KUPON", "", "A");
        return false;
    }
    if (!osnovka::C__NEDA("Dodaje se Novi Kupon;za upis nove operacije", "DODAJ KUPON", "", "A"))
        return false;
    // The machine's order is read before the copy is appended: a read that fails on the way
    // leaves no copy behind with the order of the ticket it copies. The ticket copied is the
    // one found above, wherever the list stands after the register's wait.
    const std::uint32_t newest = rt::RECNO();
    const WorkOrder order =
        machine_work_order(rt::as_text(rt::FIELDGET(tf::name(tf::MAS_ID_))),
                           {rt::as_text(rt::FIELDGET(tf::name(tf::PRO_NALO_))),
                            rt::as_text(rt::FIELDGET(tf::name(tf::PRO_NAL_)))});
    rt::SELECT(area);
    rt::DBGOTO(newest);
    const TicketRecord source = duplicate_ticket("*");

    const double shift = rt::as_number(source[tf::SMENA_]);
    const ShiftTimes t = vreme_smene_provereno(shift, rt::as_date(source[tf::MAT_DATE_]),
                                               rt::as_date(source[tf::MAT_DATO_]),
                                               rt::as_text(source[tf::MAT_TIME_]),
                                               rt::as_text(source[tf::MAT_TIMO_]),
                                               rt::as_date(source[tf::SMEND_]));
    rt::FIELDPUT(tf::name(tf::MAT_DATE_), t.start_date);
    rt::FIELDPUT(tf::name(tf::MAT_DATO_), t.end_date);
    rt::FIELDPUT(tf::name(tf::MAT_TIME_), t.start_time);
    rt::FIELDPUT(tf::name(tf::MAT_TIMO_), t.end_time);

    rt::FIELDPUT(tf::name(tf::PRO_NAL_), order.barcod);
    rt::FIELDPUT(tf::name(tf::PRO_NALO_), order.nalog);

    rt::DBCOMMITALL();
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::POST_KEY(oBrowse, 589858);
    gui::DC_GETREFRESH(GetList);
    return true;
}

ShiftTimes vreme_smene_provereno(double nSmena, const rt::Date& dd1, const rt::Date& /*dd2*/,
                                 const std::string& hh1, const std::string& hh2, const rt::Date& dSmena)
{
    static constexpr Window kShift1{25201, 54000, "11:11:11"};
    static constexpr Window kShift2{54001, 82800, "22:22:22"};
    static constexpr Window kShift3Evening{82801, 86400, "23:23:23"};
    static constexpr Window kShift3Night{0, 25200, "01:01:01"};

    const long t1 = app::SECS(hh1);
    const Window* w = nullptr;
    rt::Date date = dd1;
    if (nSmena == 1) {
        w = &kShift1;
    } else if (nSmena == 2) {
        w = &kShift2;
    } else if (nSmena == 3 && t1 > 82800 && t1 < 86400) {
        w = &kShift3Evening;
    } else if (nSmena == 3 && t1 >= 0 && t1 <= 25200) {
        // The part of shift 3 after midnight lies on the day after the shift date.
        w = &kShift3Night;
        date = dSmena.empty() ? dd1 : dSmena + 1;
    }
    if (!w) {
        osnovka::C__GRESKA("Prijaviti programeru", "GREŠKA", "", "G3");
        return {rt::DATE(), rt::DATE(), rt::TIME(), rt::TIME()};
    }
    const std::string start = fit(hh1, *w, nSmena);
    const std::string end = fit(hh2, *w, nSmena);
    return {date, date, start, end};
}

} // namespace shifts
