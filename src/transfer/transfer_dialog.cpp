#include "transfer/transfer_dialog.h"

#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/mode.h"
#include "transfer/check_list.h"
#include "transfer/state.h"
#include "transfer/table_transfer.h"
#include "transfer/transfer_help.h"

namespace transfer {

namespace {

// What tells the two dialogs apart.
struct DirectionTexts {
    Direction direction;
    const char* title;          // window title
    const char* heading;        // caption of the title button
    const char* explanation;    // shown by the title button
    const char* button;         // transfer button: this, two blanks, the designator
    gui::Color background;
};

const DirectionTexts kSend{Direction::Send,
                           "Slanje podataka u KUPON računare",
                           "SLANJE U KUPON RAČUNARE",
                           "Slanje podataka iz OFFICE-KUPON računara u PRODUCTION-KUPON računare",
                           "Slanje u Kupon računar",
                           gui::rgb(208, 82, 92)};
const DirectionTexts kReceive{Direction::Receive,
                              "Prijem podataka iz KUPON računara",
                              "PRIJEM IZ KUPON RAČUNARA",
                              "Prijem podataka u OFFICE-KUPON računar iz PRODUCTION-KUPON računara",
                              "Prijem iz Kupon računara",
                              gui::rgb(155, 177, 128)};

void run_dialog(const DirectionTexts& t)
{
    gui::GetList GetList;
    osnovkax::HELP_EXIT();
    const Process& p = proc();
    const gui::Font ofo = "11.Archivo Narrow";
    const gui::Font ofb = "11.Archivo Narrow Bold";
    const gui::Font off = "14.Verdana Bold";
    // The column starts near the window's corner (column 1, row 0.4) rather than at
    // column 41, row 5.4, which only left an empty band above and left of it.
    const double Bduz = 40, Bsir = 1.2, y = 1, z = 1.2;
    const double zz = Bduz / 5;
    double x = 0.4;

    gui::Element& title = gui::DC_GETTEMPLATE(GetList, gui::DCPUSHBUTTON);
    title.caption = t.heading;
    title.row = x;
    title.col = y;
    title.width = Bduz;
    title.height = Bsir;
    title.font = ofb;
    title.pointer = p.style.aCUR;
    title.action = [explanation = std::string(t.explanation)] { osnovka::C__PROCITAJ(explanation); };

    for (int k = 1; k <= kComputers; ++k) {
        x += z;
        const std::string R = designator(k);
        gui::Element& run = gui::DC_GETTEMPLATE(GetList, gui::DCPUSHBUTTON);
        run.caption = std::string(t.button) + "  " + R;
        run.row = x;
        run.col = y + zz;
        run.width = Bduz - zz;
        run.height = Bsir;
        run.font = ofo;
        run.pointer = p.style.aCUR;
        run.action = [R, direction = t.direction] { slanje(R, direction); };

        gui::Element& list = gui::DC_GETTEMPLATE(GetList, gui::DCPUSHBUTTON);
        list.caption = [R, k] { return proc().folders.lR_folder[k - 1] ? R : std::string(); };
        list.row = x;
        list.col = y;
        list.width = zz;
        list.height = Bsir;
        list.font = off;
        list.pointer = p.style.aCUR;
        list.action = [R, k, direction = t.direction] {
            if (proc().folders.lR_folder[k - 1])
                sta_se_salje1(R, direction);
        };
    }
    x += z + 0.5;
    gui::Element& help = gui::DC_GETTEMPLATE(GetList, gui::DCPUSHBUTTON);
    help.caption = p.b_hlp;
    help.row = x;
    help.col = y;
    help.width = Bduz / 3;
    help.height = Bsir + 1;
    help.font = p.style.of3;
    help.pointer = p.style.aCUR;
    help.key = gui::K_F1;
    help.action = [direction = t.direction] { TXT_uputstvo_za_rad(direction); };

    gui::Element& end = gui::DC_GETTEMPLATE(GetList, gui::DCPUSHBUTTON);
    end.caption = p.b_end;
    end.row = x;
    end.col = y + Bduz / 3 + Bduz / 3;
    end.width = Bduz / 3;
    end.height = Bsir + 1;
    end.font = p.style.of3;
    end.pointer = p.style.aCUR;
    end.key = gui::K_ESC;
    end.action = [&GetList] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList); };

    gui::Window oDlg;
    gui::DialogOptions options;
    options.title = t.title;
    options.background = t.background;
    options.font = "11.Archivo Narrow";
    options.window = &oDlg;
    options.on_created = [&oDlg] { osnovka::SETAPPWINDOW(oDlg); };
    gui::DC_READGUI(GetList, options);
    GetList.clear();
}

} // namespace

void KUPON_PRENOS_SLANJE()
{
    run_dialog(kSend);
}

void KUPON_PRENOS_PRIJEM()
{
    run_dialog(kReceive);
}

} // namespace transfer
