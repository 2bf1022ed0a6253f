/*
 * Builds and runs the main window of the transfer program: a titled frame, then buttons for
 * configuration, sending, receiving, help, the scheme picture and the end. Before the dialog opens
 * it points proc().ini at the settings file beside the executable and builds and tests the folder
 * set from it, so each screen reached from the buttons starts from current flags. Every button
 * switches its font between bold and plain as it gains and loses focus. The buttons that open a
 * screen refresh the get list and put the focus back afterwards.
 */
#include "transfer/main_window.h"

#include "app/process.h"
#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/menu_services.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/temp.h"
#include "platform/osnovkax/mode.h"
#include "platform/osnovkax/style.h"
#include "runtime/text.h"
#include "screens/dialog_run.h"
#include "screens/push_button.h"
#include "transfer/config_dialog.h"
#include "transfer/config_help.h"
#include "transfer/folder_set.h"
#include "transfer/process.h"
#include "transfer/transfer_dialog.h"

namespace transfer {

void Got(gui::GetList& GetList, const std::string& o)
{
    // Got and Los switch the same 11-point face between bold and plain so the focused button
    // stands out; the refresh redraws it.
    gui::SET_FONT(gui::object(GetList, o), "11.Archivo Narrow Bold");
    gui::DC_GETREFRESH(GetList);
}

void Los(gui::GetList& GetList, const std::string& o)
{
    gui::SET_FONT(gui::object(GetList, o), "11.Archivo Narrow");
    gui::DC_GETREFRESH(GetList);
}

void proveristart(bool XRADI)
{
    // A true XRADI passes silently; otherwise a tone and a stop alert follow.
    if (XRADI)
        return;
    gui::TONE(4000);
    osnovka::ALERTBOX("NIJE OTVOREN RADNI OBJEKAT REFERATA;KUPON1", {" Prekid rada "}, 7,
                      "STOP | OTVORI RADNI OBJEKAT");
}

void REKONSTRUKCIJA_PODATAKA() {}
void ODRZAVANJE_PODATAKA() {}
void ARHIVIRANJE_PODATAKA() {}
void WEB_HELP() {}

bool GLAVNI_MENI(const std::optional<std::string>& OBJEKTI__IZMENA, const std::optional<std::string>& OBJEKTI__TIP)
{
    Process& p = proc();
    gui::GetList GetList;
    osnovkax::I2018(p.style);
    // This must be set before OSVEZI_PUBLIC_VARIJABLE, because folder_key reads the settings file
    // named by proc().ini.
    p.ini = osnovka::GDE_EXE() + "\\KUPON1_prenos.INI";
    OSVEZI_PUBLIC_VARIJABLE();
    // Cleared before the dialog, so the value returned reflects only what happens during this run.
    p.RESTART = false;
    gui::DC_ICONDEFAULT(1);
    gui::DC_DOTHOTKEY(180);
    osnovkax::HELP_EXIT();
    osnovka::CFG_PROCITAJ_PARAMETRE();
    osnovka::TMP_ISPRAZNI();
    // Absent arguments default to "T" and two blanks. OBJEKTI_IZMENA is then true when the change
    // argument begins with "T", as rt::EQ_PREFIX judges it.
    const std::string izmena = OBJEKTI__IZMENA.value_or("T");
    const std::string tip = OBJEKTI__TIP.value_or("  ");
    p.PAR_IZMENA = izmena;
    p.PAR_TIP = tip;
    p.OBJEKTI_IZMENA = rt::EQ_PREFIX(izmena, "T");
    const bool XRADI = true;
    p.XTIP = "00";
    const bool lButton = XRADI;
    const std::string cTitls = "Praćenje proizvodnje na radnim mašinama";
    const std::string cText = "KUPON PRENOS PODATAKA";

    gui::Element& frame = gui::DC_GETTEMPLATE(GetList, gui::DCSTATIC);
    frame.static_type = gui::StaticType::GroupBox;
    frame.id = "oGroup2";
    frame.caption = [cTitls] { return cTitls; };
    frame.pixels = true;
    // The group box is 280 by 62 pixels. The recessed box inside it sits 20 pixels down and 5 in,
    // is 270 by 36, and holds the program's caption text.
    frame.row = 0;
    frame.col = 0;
    frame.width = 280;
    frame.height = 62;

    gui::Element& box = gui::DC_GETTEMPLATE(GetList, gui::DCSTATIC);
    box.static_type = gui::StaticType::RecessedBox;
    box.id = "oGroup21";
    box.pixels = true;
    box.row = 20;
    box.col = 5;
    box.width = 270;
    box.height = 36;
    box.colors = gui::ColorPair{p.style.co1, p.style.co0};

    gui::Element& text = gui::DC_GETTEMPLATE(GetList, gui::DCSTATIC);
    text.static_type = gui::StaticType::Text;
    text.parent = "oGroup21";
    text.caption = cText;
    text.pixels = true;
    text.row = 7;
    text.col = 2;
    text.width = 266;
    text.height = 36;
    text.font = "12.Verdana Bold";
    text.colors = gui::ColorPair{p.style.co1, gui::kNoColor};

    // Wide enough for the two-line captions at a readable size on the touch screen.
    const double Dduzina = 60, Dsirina = 3;
    // The large buttons start in the plain one of the two fonts that the focus switches
    // between: the style set's third font (16-point Consolas) does not fit their captions.
    const gui::Font large = "11.Archivo Narrow";
    // A button of the window: focus handlers, pointer, object variable.
    auto button = [&](const std::string& id, double row, double col, double width) -> gui::Element& {
        gui::Element& e = screens::push_button(GetList, {}, {row, col, width, Dsirina}, {}, p.style.aCUR,
                                               screens::ButtonKind::Plain);
        e.id = id;
        // The handlers capture the id by value and the get list by reference, so each one looks up
        // its own button when the event fires.
        e.got_focus = [&GetList, id] { Got(GetList, id); };
        e.lost_focus = [&GetList, id] { Los(GetList, id); };
        return e;
    };
    // After a screen of its own: refresh and the focus back on the pressed button.
    auto then_back = [&GetList](const std::string& id, void (*screen)()) {
        // The screen runs first, the refresh then shows any change it made, and the focus returns
        // to the button that opened it.
        return [&GetList, id, screen] {
            screen();
            gui::DC_GETREFRESH(GetList);
            gui::SET_FOCUS(gui::object(GetList, id));
        };
    };

    gui::Element& cfg = button("oFokus", 4, 0, Dduzina);
    cfg.caption = "Podesi slanje i prijem podataka;Office računar -- Kupon računari";
    cfg.font = large;
    cfg.when = [lButton] { return lButton; };
    cfg.action = then_back("oFokus", KUPON_PRENOS_CFG);

    gui::Element& send = button("oSlanje", 8, 0, Dduzina);
    send.caption = "Slanje fajlova iz centralnog office računara;u kupon računare u proizvodnom pogonu";
    send.font = large;
    send.when = [lButton] { return lButton; };
    send.action = then_back("oSlanje", KUPON_PRENOS_SLANJE);

    gui::Element& receive = button("oPrijem", 11, 0, Dduzina);
    receive.caption = "Prijem fajlova u centralni office računar;iz kupon računara u proizvodnom pogonu";
    receive.font = large;
    receive.when = [lButton] { return lButton; };
    receive.action = then_back("oPrijem", KUPON_PRENOS_PRIJEM);

    // The bottom row splits the width of 60 into three: help at column 0, the scheme at 20 and the
    // end at 40, each 20 wide.
    gui::Element& help = button("oHelp", 15, 0, Dduzina / 3);
    help.caption = p.b_hlp;
    help.key = gui::K_F1;
    help.action = then_back("oHelp", help_programa);

    gui::Element& scheme = button("oSema", 15, Dduzina / 3, Dduzina / 3);
    scheme.caption = "KUPON;ŠEMA";
    scheme.font = "11.Archivo Narrow";
    scheme.key = gui::K_F1;
    scheme.action = [&GetList] {
        // The scheme picture is opened from the executable's folder. Focus returns to its button
        // without a refresh, since the window's data is unchanged.
        osnovka::open_document(osnovka::GDE_EXE() + "\\shema.png");
        gui::SET_FOCUS(gui::object(GetList, "oSema"));
    };

    gui::Element& end = button("oKraj", 15, 2 * Dduzina / 3, Dduzina / 3);
    end.caption = p.b_end;
    end.key = gui::K_ESC;
    // Ending posts the exit event to the get list, which closes the dialog; Esc does the same
    // through the button's key.
    end.action = [&GetList] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList); };

    gui::Element& dot = gui::DC_GETTEMPLATE(GetList, gui::DCHOTKEY);
    dot.key = '.';
    // The dot hotkey moves the focus back to the configuration button, with a tone as feedback.
    dot.action = [&GetList] {
        gui::SET_FOCUS(gui::object(GetList, "oFokus"));
        gui::TONE(2000);
    };

    gui::DialogOptions options;
    options.title = app::proc().startup.APLIKACIJA + " | " + p.cTitle;
    options.font = "11.Archivo Narrow";
    options.focus = "oFokus";
    screens::run_dialog(GetList, options, [XRADI] { proveristart(XRADI); });
    return p.RESTART;
}

} // namespace transfer
