/*
 * Shows the current ticket as a column of label and field pairs in one fixed-size dialog, editable
 * or read-only. KUPON___CARD_EDIT checks the record, places the window, stacks the rows with
 * rows() and adds a two-button toolbar. It then runs the dialog and puts the caller's work area
 * and record back. The CompactCard holds the list being built, the running row and the alias the
 * fields bind to.
 */
#include "ticketlists/compact_card.h"

#include <array>
#include <span>
#include <string>

#include "app/keyboard.h"
#include "app/process.h"
#include "app/ticket_tables.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/geometry.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/dialog_run.h"
#include "ticketlists/card_rows.h"
#include "ticketlists/kind_captions.h"
#include "ticketlists/toolbar_button.h"

namespace ticketlists {

namespace tf = app::tf;

namespace {

constexpr int kWidth = 836;    // xhor, pixels
constexpr int kHeight = 769;   // xver

// Built fresh by each call to KUPON___CARD_EDIT and cleared once the dialog has closed.
struct CompactCard {
    gui::GetList GetList;
    // The row of the next element; it grows with each row added and ends up as the toolbar's row.
    double xx = 0;
    // Counts rows across both calls to rows(), so the spacing and the alternating colour carry on
    // from the crew rows into the kind section.
    int rows = 0;
    std::string alias;   // the work area current at the call
};

void rows(CompactCard& c, std::span<const CardRow> list)
{
    for (const CardRow& r : list) {
        // The first row sits at 2.5 and each later one 2 below. The six order and crew rows land
        // at 2.5 through 12.5, and a material section then runs from 14.5 to 30.5.
        c.xx += c.rows == 0 ? 2.5 : 2;
        gui::Element& label = gui::DC_GETTEMPLATE(c.GetList, gui::DCSAYGET);
        label.row = c.xx;
        label.col = 3;
        label.caption = r.label;
        // Every second row, counted over the whole card, gets the other label colours.
        if (c.rows % 2 == 1)
            label.colors = [] { return gui::ColorPair{1, 0}; };   // belo
        gui::Element& field = gui::DC_GETTEMPLATE(c.GetList, gui::DCGET);
        field.row = c.xx;
        field.col = 36;
        field.width = 80;
        field.height = 1;
        bind_row_field(c.GetList, field, r, c.alias);
        ++c.rows;
    }
}

} // namespace

bool KUPON___CARD_EDIT(bool lEdit)
{
    if (rt::EOF_()) {
        osnovka::C__GRESKA("Nema izabranog kupona;lista kupona je prazna", "STOP", "", "A");
        return false;
    }
    CompactCard c;
    // Taken before the window is created, so every field binds to the table of the list that
    // opened the card.
    c.alias = rt::ALIAS();
    // The card is always 836 x 769 pixels; the main window's area stands for the desktop
    // it is centred on (never left of or above it).
    const std::array<int, 4> desk = osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", 1350, 720);
    const std::array<int, 2> pos = osnovka::GORELEVOPOS({kWidth, kHeight}, {desk[0], desk[1]}, {desk[2], desk[3]});
    const std::string kind = rt::as_text(rt::FIELDGET("ZNAK_"));
    // For a letter with no caption, ZNAKOPIS shows its error box here and the heading reads just
    // "KUPON ".
    const std::string caption = ZNAKOPIS(kind);
    if (lEdit && rt::as_logical(rt::FIELDGET("FLAG_"))) {
        osnovka::C__GRESKA("Ne može se editovati obrisani kupon;"
                               + rt::ALLTRIM(rt::as_text(rt::FIELDGET(tf::name(tf::MAT_NAME_)))) + ";",
                           "STOP", "", "A");
        return false;
    }
    const app::ProgramStyle& style = app::proc().program.style;

    gui::Element& heading = gui::DC_GETTEMPLATE(c.GetList, gui::DCSAYGET);
    heading.col = 3;
    heading.font = gui::Font("14.Verdana Bold");
    heading.colors = gui::ColorPair{10, gui::kNoColor};
    heading.caption = "KUPON " + caption;

    rows(c, kOrderAndCrewRows);
    rows(c, kind_section_rows(kind));

    // After a material section the toolbar sits at 30.5 + 2.5 = 33.
    c.xx += 2.5;
    gui::Element& bar = gui::DC_GETTEMPLATE(c.GetList, gui::DCTOOLBAR);
    bar.id = "oToolBar";
    bar.row = c.xx;
    bar.col = 3;
    bar.width = 90;
    bar.height = 3;
    bar.font = osnovka::FONT_CODEPAGE(14, "Verdana", 238, true);
    // Four button widths fit the bar, but only two buttons are added.
    bar.button_width = 90.0 / 4;
    bar.button_height = 3;
    const auto button = [&](const char* text, gui::Action action) {
        toolbar_button(c.GetList, style.base, text, std::move(action)).id = text;
    };
    button("TASTATURA", [] { app::TASTATURA(); });
    button("EXIT", [&c] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, c.GetList); });
    gui::DC_GETLISTSET(c.GetList).way_out = true;   // the on-screen keyboard leaves it in view

    gui::Window oDlg;
    gui::DialogOptions options;
    options.title = "KUPON (KARTICA OPERACIJE)";
    options.geometry = gui::Geometry{pos[0], pos[1], kWidth, kHeight};
    options.font = gui::Font("8.Helv");
    options.label_font = gui::Font("14.Archivo Narrow Bold");
    options.get_font = gui::Font("16.Consolas Bold");
    // lEdit false protects every field, so the card only shows values.
    options.protect = [lEdit] { return !lEdit; };
    options.focus = "EXIT";
    options.window = &oDlg;
    options.on_created = screens::as_app_window();
    {
        // The dialog and its field links may change the current area and record. Both are restored
        // here for the caller.
        rt::AreaKeeper keep;
        const std::uint32_t record = rt::RECNO();
        gui::DC_READGUI(c.GetList, options);
        rt::SELECT(c.alias);
        rt::DBGOTO(record);
    }
    c.GetList.clear();
    return true;
}

} // namespace ticketlists
