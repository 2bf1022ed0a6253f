#include "transfer/config_dialog.h"

#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/mode.h"
#include "screens/dialog_run.h"
#include "screens/push_button.h"
#include "transfer/button_rows.h"
#include "transfer/config_help.h"
#include "transfer/folder_edits.h"
#include "transfer/folder_notes.h"
#include "transfer/process.h"

namespace transfer {

namespace {

// The dialog's own values, alive while it runs.
struct ConfigDialog {
    gui::GetList GetList;
    // Two columns near the window's corner, the office computer's folders left and the
    // production computers' right: 22 finger-sized rows stacked in one column would not
    // fit a 768-pixel-high screen.
    const double Bduz = 40, Bsir = kRowHeight, z = kRowPitch;
    double x = 0.4, y = 1;
    const double zz = Bduz / 5;
    const gui::Font ofo = "11.Archivo Narrow";
    const gui::Font ofb = "11.Archivo Narrow Bold";
    const gui::Font heading = "9.Archivo Narrow Bold";   // the headings' captions fit their 40 cells
    const gui::Font off = "14.Verdana Bold";
    const gui::Pointer aCUR = gui::Pointer::Hand;   // the dialog's own pointer

    gui::Element& button(double row, double col, double width, double height, const gui::Font& font)
    {
        return screens::push_button(GetList, {}, {row, col, width, height}, font, aCUR, screens::ButtonKind::Plain);
    }

    // A computer row: its folder button, then the presence mark to the left of it.
    void row(const std::string& caption, gui::Action action, const std::string& R, const bool& flag,
             gui::Action explain)
    {
        gui::Element& b = button(x, y + zz, Bduz - zz, Bsir, ofo);
        b.caption = caption;
        b.action = std::move(action);
        gui::Element& mark = button(x, y, zz, Bsir, off);
        mark.pointer = gui::Pointer::Default;
        mark.caption = [R, &flag] { return flag ? R : std::string(); };
        mark.action = std::move(explain);
    }
};

} // namespace

void KUPON_PRENOS_CFG()
{
    ConfigDialog d;
    gui::GetList& GetList = d.GetList;
    osnovkax::HELP_EXIT();
    FolderSet& f = proc().folders;

    gui::Element& office = d.button(d.x, d.y, d.Bduz, d.Bsir, d.heading);
    office.caption = "CENTRALNI RAČUNAR " + osnovka::NET_NAME();
    office.action = [&GetList] {
        OFFICE_FOLDER(GetList);
        gui::DC_GETREFRESH(GetList);
    };
    for (int n = 1; n <= kComputers; ++n) {
        d.x += d.z;
        const std::string R = designator(n);
        d.row("Podaci za Kupon računar " + R, [R] { OFFICE_KONEKCIJA(R); }, R, f.loffice_folder[n - 1],
              [R] { OPIS(R); });
    }
    const double bottom = d.x + d.z + 0.5;
    d.x = 0.4;
    d.y += d.Bduz + 1;
    gui::Element& production = d.button(d.x, d.y, d.Bduz, d.Bsir, d.heading);
    production.caption = "POGONSKI RAČUNARI PRODUCTION-KUPON";
    production.action = [] {
        osnovka::C__PROCITAJ("Za svaki pogonski KUPON računar;od broja R1 do broja R10;mora se zadati folder programa");
    };
    for (int n = 1; n <= kComputers; ++n) {
        d.x += d.z;
        const std::string R = designator(n);
        d.row("Podaci u Kupon računaru  " + R,
              [&GetList, R] {
                  R_FOLDER(GetList, R);
                  gui::DC_GETREFRESH(GetList);
              },
              R, f.lR_folder[n - 1], [R] { OPISR(R); });
    }
    d.x = bottom;
    d.y = 1;
    const Process& p = proc();
    gui::Element& help = d.button(d.x, d.y, d.Bduz / 3, d.Bsir, p.style.of3);
    help.caption = p.b_hlp;
    help.key = gui::K_F1;
    help.action = [] { TXT_uputstvo_za_rad(); };
    // Its two words do not fit a third of the row in the style set's third font.
    gui::Element& defaults = d.button(d.x, d.y + d.Bduz / 3, d.Bduz / 3, d.Bsir, d.ofb);
    defaults.caption = "DEFAULT;FOLDERI";
    defaults.action = [&GetList] {
        R_DEFAULT(nullptr);
        gui::DC_GETREFRESH(GetList);
    };
    gui::Element& end = d.button(d.x, d.y + d.Bduz / 3 + d.Bduz / 3, d.Bduz / 3, d.Bsir, p.style.of3);
    end.caption = p.b_end;
    end.key = gui::K_ESC;
    end.action = [&GetList] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList); };

    gui::DialogOptions options;
    options.title = "Folderi za LAN-WIFI razmenu podataka";
    options.font = "11.Archivo Narrow";
    screens::run_dialog(GetList, options);
}

} // namespace transfer
