// The window of the list of one ticket kind.
#include "ticketlists/kind_list.h"

#include <algorithm>

#include "app/ticket_tables.h"
#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovkax/style.h"
#include "registers/machines/machines_lookup.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/dialog_run.h"
#include "shifts/ticket_edit.h"
#include "ticketcard/card.h"
#include "ticketlists/compact_card.h"
#include "ticketlists/kind_captions.h"
#include "ticketlists/scratch_list.h"
#include "ticketlists/toolbar_button.h"

namespace ticketlists {

namespace tf = app::tf;

namespace {

struct ListState {
    gui::GetList GetList;
    osnovkax::StyleSet style;
    std::string heading;        // first line
    std::string details;        // second line: group, shift, date, machine
};

// The number of records of the scratch table, whichever area is current.
long scratch_count()
{
    rt::AreaKeeper keep;
    return rt::SELECT("RAD1") ? static_cast<long>(rt::RECCOUNT()) : 0;
}

std::string text_of(const char* field) { return rt::as_text(rt::FIELDGET(field)); }
std::string number_text(double n) { return rt::ALLTRIM(rt::STR(n)); }

// The two heading lines from the first scratch ticket (the kind letter itself when
// the list is empty or its letter has no caption).
void headings(ListState& s, const std::string& kind)
{
    const bool empty = rt::EOF_();
    const std::string letter = empty ? kind : text_of("ZNAK_");
    const std::string caption = kind_caption(letter);
    s.heading = "RADNI KUPONI ZA " + (caption.empty() ? letter : caption);
    const std::string mas_id = empty ? "" : text_of(tf::name(tf::MAS_ID_));
    s.details = "Grupa:  " + (empty ? "" : text_of(tf::name(tf::SEF_ID_))) + "  Smena:  " +
                (empty ? "" : number_text(rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_))))) + "  Datum:  " +
                (empty ? "" : rt::DTOC(rt::as_date(rt::FIELDGET(tf::name(tf::SMEND_))))) + "  Mašina:  " +
                registers::machines::machine_button(mas_id) + "  oznaka:  " + rt::ALLTRIM(mas_id);
}

void label(ListState& s, double row, const char* font, const std::string& caption)
{
    gui::Element& e = gui::DC_GETTEMPLATE(s.GetList, gui::DCSAYGET);
    e.row = row;
    e.col = 2;
    e.font = gui::Font(font);
    e.colors = gui::ColorPair{10, gui::kNoColor};
    e.caption = caption;
}

gui::Element& column(ListState& s, const char* heading, double width, const char* message,
                     std::function<std::string()> get)
{
    gui::Element& c = gui::DC_GETTEMPLATE(s.GetList, gui::DCBROWSECOL);
    c.parent = "oBrowse";
    c.caption = heading;
    c.width = width;
    c.message = message;
    c.link.get = [get = std::move(get)] { return rt::Value{get()}; };
    return c;
}

std::string field_shown(const char* field) { return text_of(field); }

// The name column's width in text cells of the list's face: as wide as the longest name
// of the list (at least its heading, at most the field). The mark, the code, the unit
// and the three quantities stand whole in view whatever the names, each as wide as its
// heading and its widest value need (at most the width given here); the name column
// takes what they leave of the list's width (on the production computers' 1366-px screen
// a name's first 25 letters and more). A longer name ends in "…", or is cut in the middle
// where two names would look the same, and stands whole in the card. The columns after
// the quantities are reached by scrolling sideways.
constexpr std::size_t kNameHeadingCells = 11;   // "K U P O N I"
constexpr std::size_t kNameFieldCells = 50;     // the ticket's name field

double name_cells()
{
    rt::AreaKeeper keep;
    std::size_t longest = 0;
    if (rt::SELECT("RAD1")) {
        const long at = rt::RECNO();
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            longest = std::max(longest, rt::LEN(rt::ALLTRIM(text_of(tf::name(tf::MAT_NAME_)))));
        rt::DBGOTO(at);
    }
    return static_cast<double>(std::clamp(longest, kNameHeadingCells, kNameFieldCells));
}

std::string amount(const char* field) { return rt::ALLTRIM(rt::STR(rt::as_number(rt::FIELDGET(field)), 18, 2)); }

void browse(ListState& s)
{
    gui::Element& frame = gui::DC_GETTEMPLATE(s.GetList, gui::DCSTATIC);
    frame.id = "oFrame";
    frame.static_type = gui::StaticType::RecessedBox;
    frame.row = 2;
    frame.col = 2;
    frame.width = 85;
    frame.height = 17;

    gui::Element& view = gui::DC_GETTEMPLATE(s.GetList, gui::DCBROWSE);
    view.id = "oBrowse";
    view.parent = "oFrame";
    view.workarea = "RAD1";
    view.row = 0.1;
    view.col = 0.5;
    view.width = 84;
    view.height = 16;
    view.colors = osnovkax::BROWSER_COLOR();
    view.font = gui::Font("Consolas", 30, false, 238);
    view.row_change = [&s] { gui::DC_GETREFRESH(s.GetList); };
    view.action = [&s] { gui::DC_GETREFRESH(s.GetList); };

    column(s, "*", 1, " ", [] { return text_of(tf::name(tf::INIT_)) == "*" ? std::string("*") : std::string(); });
    column(s, "K U P O N I", name_cells(), " Naziv artikla odnosno operacije ",
           [] { return field_shown(tf::name(tf::MAT_NAME_)); });
    column(s, "Šifra", 5, " Šifra artikla  ", [] { return field_shown(tf::name(tf::MAT_ID_)); });
    column(s, "Jmr", 3, " Jedinica mere ", [] { return field_shown(tf::name(tf::MAT_MER_)); });
    column(s, "Primljeno", 10, " Primljena količina ", [] { return amount(tf::name(tf::MAT_QTU_)); }).in_view = true;
    column(s, "Neutrošeno", 10, " Neutrošena ", [] { return amount(tf::name(tf::MAT_QTO_)); }).in_view = true;
    column(s, "Utrošeno", 10, " Utrošena količina ", [] { return amount(tf::name(tf::MAT_QTI_)); }).in_view = true;
    column(s, "Primljeno", 10, " Datum prijema ",
           [] { return rt::DTOC(rt::as_date(rt::FIELDGET(tf::name(tf::MAT_DATE_)))); });
    column(s, "Primljeno", 10, " Vreme prijema ", [] { return field_shown(tf::name(tf::MAT_TIME_)); });
    column(s, "Pogonska oznaka naloga", 30, " Pogonska oznaka proizvodnog naloga (opis)  ",
           [] { return field_shown(tf::name(tf::PRO_NALO_)); });
    column(s, "KUPONI", 10, " Redni Broj Kupona ", [] { return number_text(rt::as_number(rt::FIELDGET("ZUVA_"))); });
    column(s, "UUID smene-mašine", 36, " UUID broj smena-datum-mašina ",
           [] { return field_shown(tf::name(tf::UUIDSMENE_)); });
}

void toolbar(ListState& s)
{
    gui::Element& bar = gui::DC_GETTEMPLATE(s.GetList, gui::DCTOOLBAR);
    bar.id = "oToolBar";
    bar.row = 19;
    bar.col = 2;
    bar.width = 85;
    bar.height = 4;
    bar.font = gui::Font("Verdana", 14, true, 238);
    bar.button_width = 85.0 / 5;
    bar.button_height = 4;

    const gui::ObjectRef oBrowse = gui::object(s.GetList, "oBrowse");
    const auto button = [&s](const char* caption, const char* message, bool registar, gui::Action action) {
        gui::Element& b = toolbar_button(s.GetList, s.style, caption, std::move(action));
        b.message = message;
        if (registar)
            b.when = true;
        return &b;
    };
    button("DODAJ", " DODAJ NOVI KUPON ", true, [&s, oBrowse] {
        shifts::KUPON___DUPLIRAJ(s.GetList, oBrowse);
        gui::BROWSE_REFRESHALL(oBrowse);
        gui::SET_FOCUS(oBrowse);
    });
    button("IZMENI", "IZMENI PODATKE U IZABRANOM KUPONU ", true, [&s, oBrowse] {
        ticketcard::KUPON1_(rt::as_text(rt::FIELDGET("ZNAK_")));
        gui::DC_GETREFRESH(s.GetList);
        gui::BROWSE_REFRESHALL(oBrowse);
        gui::SET_FOCUS(oBrowse);
    });
    button("OBRIŠI", " OBRIŠI IZABRANI KUPON ", true, [&s, oBrowse] {
        shifts::KUPON___BRISI(s.GetList, oBrowse);
        gui::BROWSE_REFRESHALL(oBrowse);
        gui::SET_FOCUS(oBrowse);
    });
    button("VIDI", " UPUTSTVO ZA RAD ", false, [&s, oBrowse] {
        KUPON___CARD_EDIT(false);
        gui::DC_GETREFRESH(s.GetList);
        gui::SET_FOCUS(oBrowse);
    })->key = gui::K_F1;
    button("EXIT", "IZLAZ ", false, [&s] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, s.GetList); });

    gui::Element& f1 = gui::DC_GETTEMPLATE(s.GetList, gui::DCHOTKEY);
    f1.key = gui::K_F1;
    f1.action = [] {};

    gui::Element& status = gui::DC_GETTEMPLATE(s.GetList, gui::DCMESSAGEBOX);
    status.id = "oStatus";
    status.row = 23;
    status.col = 2;
    status.width = 85;
    status.height = 2;
    status.colors = gui::ColorPair{12, gui::kNoColor};
    status.font = s.style.of4;
}

} // namespace

bool KUPON1(const std::string& VRSTA_KUPONA)
{
    const int caller = rt::SELECT();
    ListState s;
    osnovkax::I2018(s.style);
    if (!copy_out(VRSTA_KUPONA))
        return false;
    headings(s, VRSTA_KUPONA);

    label(s, 0, "14.Verdana Bold", s.heading);
    label(s, 1, "10.Verdana Bold", s.details);
    browse(s);
    toolbar(s);

    gui::Window oDlg;
    gui::DialogOptions options;
    options.title = [] { return "RADNI KUPONI (" + std::to_string(scratch_count()) + ")"; };
    options.font = gui::Font("8.Helv");
    options.label_font = gui::Font("8.Helv Bold");
    options.focus = "oBrowse";
    options.window = &oDlg;
    options.on_created = screens::as_app_window();
    options.grow_lists = true;
    try {
        gui::DC_READGUI(s.GetList, options);
    } catch (...) {
        // The tickets changed so far are not lost, and RAD1 is free for the next list.
        write_back_after_error(caller);
        throw;
    }
    s.GetList.clear();
    return write_back(caller);
}

} // namespace ticketlists
