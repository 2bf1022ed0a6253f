// The ticket card: its frame (header, message line, toolbar, window) and the order in
// which the sections are built.
#include "ticketcard/card.h"

#include <array>

#include "app/keyboard.h"
#include "app/process.h"
#include "app/ticket_tables.h"
#include "keypads/keypads.h"
#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/geometry.h"
#include "platform/osnovkax/style.h"
#include "registers/articles/articles_picker.h"
#include "registers/downtime/downtime_picker.h"
#include "registers/workers/workers_picker.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/dialog_run.h"
#include "screens/push_button.h"
#include "shifts/ticket_kinds.h"
#include "shifts/ticket_numbers.h"
#include "shifts/ticket_order.h"
#include "shifts/ticket_rules.h"
#include "ticketcard/field_rows.h"
#include "ticketcard/sections.h"

namespace ticketcard {

namespace tf = app::tf;

Entries default_entries()
{
    return {registers::articles::ARTIKLI_SIFARNIK, registers::workers::RADNICI_SIFARNIK,
            registers::downtime::ZASTOJ_BROWSER, shifts::PROMENA_NALOGA_U_KUPONU, app::TASTATURA};
}

Process& proc()
{
    static Process p;
    return p;
}

namespace {

constexpr double kHOR = 1350;   // nominal width of the main window and the card
constexpr int kVER = 720;

std::string field_text(const char* field) { return rt::as_text(rt::FIELDGET(field)); }

// The machine header: heading, designation, name, work order and the shift button.
void machine_header(CardState& s)
{
    const auto label = [&s](double row, const gui::Font& font, gui::Dyn<std::string> caption) -> gui::Element& {
        gui::Element& e = gui::DC_GETTEMPLATE(s.GetList, gui::DCSAYGET);
        e.row = s.x + row;
        e.col = s.y + 2;
        e.font = font;
        e.caption = std::move(caption);
        return e;
    };
    label(1, s.of1, "R A D N A  M A Š I N A ");
    label(2, s.of3, [] { return "Oznaka : " + field_text(tf::name(tf::MAS_ID_)); });
    label(3, s.of3, [] { return "Naziv  : " + rt::PADR(field_text(tf::name(tf::MAS_NAME_)), 48); });
    label(4, s.of3, [] { return "Nalog  : " + field_text(tf::name(tf::PRO_NALO_)); }).colors =
        gui::ColorPair{kOrderMagenta, gui::kNoColor};

    // The shift button is as high as a finger (2.2 rows, 45 px and more): it starts above
    // the heading's row and ends above the name's, which runs under it.
    const auto shift_caption = [] {
        return "SMENA(" + rt::ALLTRIM(rt::STR(rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_))))) + ") " +
               rt::DTOC(rt::as_date(rt::FIELDGET(tf::name(tf::MAT_DATE_))));
    };
    gui::Element& shift =
        screens::push_button(s.GetList, shift_caption, {s.x + 0.75, s.y + 52, 42, 2.2}, s.of2, s.aCUR);
    shift.id = "SMENA";
    shift.flat = false;
    shift.action = [&s] { gui::DC_GETREFRESH(s.GetList); };
}

// The message line, the toolbar with its eight places and the Tab hot key.
void bottom_rows(CardState& s)
{
    s.co0 = gui::rgb(100, 30, 50);
    const double HOR = kHOR;
    const double dh = HOR / 7 / 8 - 0.3;
    const double dv = 6;
    const bool www = true;
    s.of4 = osnovka::FONT_CODEPAGE(11, "Consolas", 238, false);

    gui::Element& msg = gui::DC_GETTEMPLATE(s.GetList, gui::DCMESSAGEBOX);
    msg.id = "oMsgBox";
    msg.row = s.x + s.z - 0.2;
    msg.col = 0;
    msg.width = HOR / 7;
    msg.height = 2.2;
    msg.colors = gui::ColorPair{12, gui::kNoColor};
    msg.font = s.of4;

    s.x = s.x + s.z + 2;
    gui::Element& bar = gui::DC_GETTEMPLATE(s.GetList, gui::DCTOOLBAR);
    bar.id = "oToolBar";
    bar.row = s.x;
    bar.col = 0;
    bar.width = HOR;
    bar.height = dv;
    bar.font = s.of1;
    bar.button_width = dh;
    bar.button_height = dv;

    const auto button = [&s, www](const std::string& caption, gui::Action action) {
        if (caption.empty()) {
            screens::toolbar_button(s.GetList, "oToolBar", caption, {}, gui::Pointer::Default).hide = true;
            return;
        }
        gui::Element& b = screens::toolbar_button(s.GetList, "oToolBar", caption, s.of1, s.aCUR);
        b.colors = gui::ColorPair{s.co1, s.co0};
        b.highlight = gui::ColorPair{s.co3, s.co4};
        b.when = www;
        b.action = std::move(action);
    };
    button("TASTATURA", [&s] {
        proc().entries.TASTATURA();
        gui::DC_GETREFRESH(s.GetList);
    });
    button("PROMENI;NALOG;KUPONA", [&s] {
        proc().entries.PROMENA_NALOGA_U_KUPONU(1);
        gui::DC_GETREFRESH(s.GetList);
    });
    for (int k = 0; k < 5; ++k)
        button("", {});
    button("EXIT", [&s] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, s.GetList); });
    gui::DC_GETLISTSET(s.GetList).way_out = true;   // the on-screen keyboard leaves it in view

    gui::Element& tab = gui::DC_GETTEMPLATE(s.GetList, gui::DCHOTKEY);
    tab.key = gui::K_TAB;
    tab.action = [] { proc().entries.TASTATURA(); };
}

void run_dialog(CardState& s)
{
    const std::array<int, 4> area = osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", static_cast<int>(kHOR), kVER);
    gui::Window oDlg;
    gui::DialogOptions options;
    options.title = app::proc().startup.APLIKACIJA + " | " + kind_title(s.VRSTA_KUPONA);
    options.geometry = gui::Geometry{area[2], area[3], area[0], area[1]};
    // Text cells of a small font, so the card's 193 columns and 34 rows fill the
    // window of the main window's size.
    options.font = gui::Font("8.Helv");
    options.window = &oDlg;
    options.on_created = screens::as_app_window(
        [&oDlg, area] { gui::set_window_geometry(oDlg, gui::Geometry{area[2], area[3], area[0], area[1]}); });
    gui::DC_READGUI(s.GetList, options);
}

} // namespace

std::string kind_title(const std::string& VRSTA_KUPONA)
{
    static const shifts::PerKind<const char*> titles = std::to_array<const char*>({
        "R E P R O M A T E R I J A L -  U L A Z  N A  M A Š I N U",
        "P O T R O Š N I  M A T E R I J A L  -  U T R O Š A K  N A  M A Š I N I",
        "Z A S T O J  M A Š I N E  -  V R E M E  S T A J A N J A  M A Š I N E",
        "P O L U P R O I Z V O D  -  I Z L A Z  SA  M A Š I N E",
        "G O T O V  P R O I Z V O D  -  I Z L A Z  SA  M A Š I N E",
    });
    const char* const* title = shifts::of_kind(titles, VRSTA_KUPONA);
    return title ? *title : "";
}

bool KUPON1_(const std::string& VRSTA_KUPONA)
{
    const int radno = rt::SELECT();
    if (!rt::USED() || rt::EOF_()) {
        osnovka::C__GRESKA("Nema izabranog kupona;lista kupona je prazna", "STOP", "", "A");
        return false;
    }
    if (rt::as_logical(rt::FIELDGET("FLAG_"))) {
        osnovka::C__GRESKA(
            "Ne može se editovati obrisani kupon;" + rt::ALLTRIM(field_text(tf::name(tf::MAT_NAME_))) + ";",
            "STOP", "", "A");
        return false;
    }

    CardState s;
    s.VRSTA_KUPONA = VRSTA_KUPONA;
    osnovkax::StyleSet style;
    osnovkax::I2018(style);
    s.co1 = style.co1;
    s.co3 = style.co3;
    s.co4 = style.co4;
    s.aCUR = style.aCUR;
    s.co0 = gui::rgb(10, 100, 70);
    s.co10 = gui::rgb(223, 78, 31);
    s.of1 = osnovka::FONT_CODEPAGE(16, "Archivo Narrow", 238, true);
    s.of2 = osnovka::FONT_CODEPAGE(20, "Consolas", 238, true);
    s.of3 = osnovka::FONT_CODEPAGE(16, "Consolas", 238, true);

    s.times = {rt::DATE(), rt::TIME(), rt::DATE(), rt::TIME()};
    if (field_text(tf::name(tf::INIT_)) == "*")
        rt::FIELDPUT(tf::name(tf::INIT_), std::string(" "));
    s.keypads = {true, true};
    s.lSifarnik = rt::FILE_EXISTS(osnovka::GDE_EXE() + "\\sifarnik");
    s.MAG_SIFRA = "";

    machine_header(s);
    const shifts::TicketKind* kind = shifts::ticket_kind(VRSTA_KUPONA);
    if (kind && kind->group != shifts::KindGroup::Downtime)
        material_section(s);
    if (kind && kind->group == shifts::KindGroup::Downtime)
        downtime_section(s);
    crew_rows(s);
    bottom_rows(s);

    // Whatever way the dialog ends, the ticket's changes are committed and the
    // caller's work area is current again.
    try {
        run_dialog(s);
    } catch (...) {
        rt::DBCOMMITALL();
        rt::SELECT(radno);
        throw;
    }
    s.GetList.clear();
    // The card has no control for the numbers that follow from the others (the spent
    // quantity, the downtime minutes): they are worked out as the ticket is saved.
    rt::SELECT(radno);
    shifts::derive_current_ticket_numbers();
    rt::DBCOMMITALL();
    // More left than received is kept as typed (stock carried over may explain it), but
    // not without a word: the operator sees both figures once the ticket is saved.
    shifts::warn_left_above_received();
    return true;
}

} // namespace ticketcard
