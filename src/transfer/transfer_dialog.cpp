#include "transfer/transfer_dialog.h"

#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/mode.h"
#include "screens/dialog_run.h"
#include "screens/push_button.h"
#include "transfer/button_rows.h"
#include "transfer/check_list.h"
#include "transfer/process.h"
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

// What a transfer with the computer lacks before it can run: the folder of the office
// computer or of the computer itself not set, said with where it is set; "" when both are.
std::string missing_folder(const std::string& R)
{
    const FolderSet& f = proc().folders;
    const std::string where = "Zadaje se na glavnom ekranu: \"Podesi slanje i prijem podataka\",;";
    if (!root_configured(f.office_root))
        return "Nije zadat folder centralnog office računara.;" + where + "dugme \"CENTRALNI RAČUNAR\".";
    const int n = computer_number(R);
    if (n > 0 && !root_configured(f.R_root[n - 1]))
        return "Za Kupon računar " + R + " nije zadat folder.;" + where + "dugme \"Podaci u Kupon računaru  " + R
               + "\".";
    return "";
}

void run_dialog(const DirectionTexts& t)
{
    gui::GetList GetList;
    osnovkax::HELP_EXIT();
    const Process& p = proc();
    const gui::Font ofo = "11.Archivo Narrow";
    const gui::Font ofb = "11.Archivo Narrow Bold";
    const gui::Font off = "14.Verdana Bold";
    // The column starts near the window's corner (column 1, row 0.4) rather than at
    // column 41, row 5.4, which only left an empty band above and left of it; its rows
    // are finger-sized.
    const double Bduz = 40, Bsir = kRowHeight, y = 1, z = kRowPitch;
    const double zz = Bduz / 5;
    double x = 0.4;
    const auto button = [&](gui::Dyn<std::string> caption, const screens::Place& place,
                            const gui::Font& font) -> gui::Element& {
        return screens::push_button(GetList, std::move(caption), place, font, p.style.aCUR, screens::ButtonKind::Plain);
    };

    gui::Element& title = button(t.heading, {x, y, Bduz, Bsir}, ofb);
    title.action = [explanation = std::string(t.explanation)] { osnovka::C__PROCITAJ(explanation); };

    for (int k = 1; k <= kComputers; ++k) {
        x += z;
        const std::string R = designator(k);
        gui::Element& run = button(std::string(t.button) + "  " + R, {x, y + zz, Bduz - zz, Bsir}, ofo);
        run.action = [R, direction = t.direction] {
            const std::string missing = missing_folder(R);
            if (missing.empty())
                slanje(R, direction);
            else
                osnovka::C__GRESKA(missing, "NIJE ZADAT FOLDER", "", "V");
        };

        gui::Element& list =
            button([R, k] { return proc().folders.lR_folder[k - 1] ? R : std::string(); }, {x, y, zz, Bsir}, off);
        list.id = "oLista" + R;
        list.action = [R, k, direction = t.direction] {
            if (proc().folders.lR_folder[k - 1])
                sta_se_salje1(R, direction);
        };
    }
    x += z + 0.5;
    gui::Element& help = button(p.b_hlp, {x, y, Bduz / 3, Bsir}, p.style.of3);
    help.key = gui::K_F1;
    help.action = [direction = t.direction] { TXT_uputstvo_za_rad(direction); };

    gui::Element& end = button(p.b_end, {x, y + Bduz / 3 + Bduz / 3, Bduz / 3, Bsir}, p.style.of3);
    end.key = gui::K_ESC;
    end.action = [&GetList] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList); };

    gui::DialogOptions options;
    options.title = t.title;
    options.background = t.background;
    options.font = "11.Archivo Narrow";
    screens::run_dialog(GetList, options);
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
