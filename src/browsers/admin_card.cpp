#include "browsers/admin_card.h"

#include <string>

#include "app/ticket_tables.h"
#include "browsers/browser_help.h"
#include "browsers/ticket_ops.h"
#include "platform/osnovka/messages.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/dialog_run.h"
#include "screens/window_kit.h"
#include "shifts/ticket_rules.h"
#include "ticketlists/card_rows.h"

namespace browsers::smena {

namespace tf = app::tf;

namespace {

using ticketlists::CardRow;

// The list rows every ticket has before its order and crew rows.
const CardRow kListRows[] = {
    {"Kupon: grupa", "ZNAK_"},
    {"Smena: grupa radnika", tf::name(tf::SEF_ID_)},
    {"Smena: broj smene", tf::name(tf::SMENA_)},
    {"Smena: datum smene", tf::name(tf::SMEND_)},
    {"Mašina: oznaka", tf::name(tf::MAS_ID_)},
    {"Mašina: naziv", tf::name(tf::MAS_NAME_)},
    {"Mašina: barkod", tf::name(tf::MAS_BAR_)},
};

// An edit field as wide as its table field (a date as its "dd.mm.yyyy" text), and a
// cell more for the cursor.
double field_width(const char* field)
{
    for (const rt::FieldDef& f : rt::DBSTRUCT())
        if (f.name == field)
            return (f.type == 'D' ? 10 : f.len) * 1.35 + 2;
    return 0;
}

struct CardState {
    screens::WindowFrame w;   // GetList, HOR 90 and the toolbar's BS (HOR / 7)
    double xx = 0;
    std::string alias;

    CardState() { w.HOR = 90; }

    void row(const CardRow& r)
    {
        xx += 1;
        gui::Element& l = gui::DC_GETTEMPLATE(w.GetList, gui::DCSAYGET);
        l.caption = std::string(r.label);
        l.row = xx;
        l.col = 0;
        if (static_cast<long>(xx) % 2 == 1)
            l.colors = gui::ColorPair{1, gui::kNoColor};   // belo
        gui::Element& g = gui::DC_GETTEMPLATE(w.GetList, gui::DCGET);
        ticketlists::bind_row_field(w.GetList, g, r, alias);
        g.row = xx;
        g.col = 30;
        g.width = field_width(r.field);
    }
};

} // namespace

bool KUPON_CARD_EDIT(bool lEdit)
{
    CardState s;
    s.alias = rt::ALIAS();
    const std::string kind = rt::as_text(rt::FIELDGET("SIFARNIK1", "ZNAK_"));
    if (lEdit && (kind == "B" || kind == "E")) {
        osnovka::C__GRESKA("Ne može se editovati kupon;"
                               + rt::ALLTRIM(rt::as_text(rt::FIELDGET("SIFARNIK1", tf::name(tf::MAT_NAME_)))) + ";",
                           "STOP", "", "A");
        return false;
    }
    for (const CardRow& r : kListRows)
        s.row(r);
    for (const CardRow& r : ticketlists::kOrderAndCrewRows)
        s.row(r);
    for (const CardRow& r : ticketlists::kind_section_rows(rt::as_text(rt::FIELDGET("ZNAK_"))))
        s.row(r);
    // The toolbar and the status line stand at the card's left edge.
    s.xx += 2;
    screens::toolbar(s.w, "oToolBar", s.xx, 7);
    gui::DC_GETLISTSET(s.w.GetList).col = 0;
    screens::button(s.w, "UPUTSTVO", "Uputstvo za rad", [] { VIDI_HELP(); }).id = "UPUTSTVO";
    // The toolbar's font leaves the longest caption no room in its button.
    gui::DC_GETLISTSET(s.w.GetList).font.size -= 3;
    gui::Element& exit = screens::button(s.w, "EXIT", "Izlaz ", [&s] { screens::close_window(s.w); });
    exit.id = "EXIT";
    exit.way_out = true;   // the on-screen keyboard leaves it in view
    s.xx += 3.2;
    screens::status_line(s.w, s.xx);
    gui::DC_GETLISTSET(s.w.GetList).col = 0;

    gui::DialogOptions options;
    options.title = "KUPON (KARTICA OPERACIJE)";
    options.label_font = gui::Font("11.Archivo Narrow Bold");
    options.get_font = gui::Font("11.Consolas Bold");
    options.label_width = 200;
    options.protect = [lEdit] { return !lEdit; };
    options.focus = "EXIT";
    options.on_created = screens::as_app_window();
    gui::DC_READGUI(s.w.GetList, options);
    s.w.GetList.clear();
    ticket_numbers();
    if (lEdit)
        shifts::warn_left_above_received();
    return true;
}

} // namespace browsers::smena
