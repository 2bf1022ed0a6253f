/*
 * Runs as a program of its own that lets the user pick one of six server data roots.
 * DATABASE_CHANGE reads the stored index from the INI file and shows it as radio value 1..6 in nT.
 * When the dialog closes it writes nT - 1 back, asks for a restart, and ends the program. All six
 * radio buttons link to the same nT, and their color callback and refresh action read it, so the
 * red highlight follows the selection. HELP1 shows the two help pages.
 */
#include "dbchooser/chooser.h"

#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "screens/dialog_run.h"
#include "screens/push_button.h"

namespace dbchooser {

void APPSYS() {}

void MAIN()
{
    DATABASE_CHANGE();
}

int radio_of_stored(double stored)
{
    // Stored values 0..5 map to radio values 1..6. Any other value, for example 2.5 or 7, falls
    // back to 1, which is KORENDIR.
    for (int index = 0; index <= 5; ++index)
        if (stored == index)
            return index + 1;
    return 1;
}

void DATABASE_CHANGE()
{
    gui::GetList GetList;
    double nT = radio_of_stored(rt::as_number(osnovka::INI_READ("N", "APPSYS", "database")));
    // The value shown at the start is kept to tell, after the dialog, whether the user changed the
    // choice.
    const double shown = nT;

    gui::Element& heading = gui::DC_GETTEMPLATE(GetList, gui::DCSAYGET);
    heading.caption = "PROMENI BAZU PODATAKA";
    heading.row = 0;
    heading.col = 1;
    heading.width = 0;
    heading.font = "12.Consolas Bold";
    const char* const roots[] = {"KORENDIR", "KORENDIR1", "KORENDIR2", "KORENDIR3", "KORENDIR4", "KORENDIR5"};
    for (int k = 1; k <= 6; ++k) {
        gui::Element& radio = gui::DC_GETTEMPLATE(GetList, gui::DCRADIOBUTTON);
        radio.caption = std::string("Baza podataka ") + roots[k - 1];
        radio.row = k;
        radio.col = 1;
        radio.width = 30;   // sized for the caption: the pack's default would cut it
        radio.height = 1;
        radio.font = "10.Consolas Bold";
        // Choosing button k sets nT to k. For example, KORENDIR3 is button 4 and is stored as
        // index 3.
        radio.link = gui::link(nT);
        radio.radio_value = k;
        radio.radio_group = "RADIO1";
        radio.pointer = gui::Pointer::Hand;
        // The chosen root is shown in red.
        radio.colors = [k, &nT] { return nT == k ? gui::ColorPair{10, gui::kNoColor} : gui::ColorPair{}; };
        // Each click refreshes the whole list, so every button's color callback is evaluated again
        // and only the new choice turns red.
        radio.action = [&GetList] { gui::DC_GETREFRESH(GetList); };
    }
    const double toolbar_width = 30;
    gui::Element& toolbar = gui::DC_GETTEMPLATE(GetList, gui::DCTOOLBAR);
    toolbar.id = "oToolbar";
    toolbar.row = 7.6;
    toolbar.col = 1;
    toolbar.width = toolbar_width;
    toolbar.height = 2;
    // The three buttons split the 30-wide toolbar into 10 each.
    toolbar.button_width = toolbar_width / 3;
    toolbar.button_height = 2;
    toolbar.font = "10.Consolas Bold";
    auto add_button = [&](const std::string& caption, int key, gui::Action action) -> gui::Element& {
        gui::Element& b = screens::toolbar_button(GetList, "oToolbar", caption, gui::Font{}, gui::Pointer::Hand,
                                                  screens::ButtonKind::Plain);
        b.id = "o" + caption;
        b.width = toolbar_width / 3;
        b.height = 2;
        b.key = key;
        b.action = std::move(action);
        return b;
    };
    // OK and EXIT both close the dialog the same way, and both are bound to Esc. Neither discards
    // the selection, so nT is stored whichever one closes the dialog.
    add_button("OK", gui::K_ESC, [&GetList] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList); });
    add_button("HELP", gui::K_F1, [] { HELP1(); });
    add_button("EXIT", gui::K_ESC, [&GetList] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList); });

    gui::Window oDlg;
    gui::DialogOptions options;
    options.title = "DATABASE NA SERVERU";
    options.window = &oDlg;
    options.focus = "oOK";
    options.on_created = screens::as_app_window();
    gui::DC_READGUI(GetList, options);
    GetList.clear();

    // The restart is asked for only when the choice was stored. The root the settings give
    // already is kept as a value of its own (nobody chose anything new): where the settings are
    // root's own it stays as root wrote it, without a box.
    const bool stored = nT == shown ? osnovka::keep_setting("N", "APPSYS", "database", nT - 1)
                                    : osnovka::INI_WRITE("N", "APPSYS", "database", nT - 1);
    // Both writes store nT - 1, the index 0..5 (radio 4 stores 3). When either write fails, the
    // program ends with exit code 1 and no restart box is shown.
    if (!stored)
        throw osnovka::QuitProgram(1);
    osnovka::C__GRESKA("OBAVEZNO RESTARTUJ PROGRAM;KOJI KORISTI BAZU PODATAKA", "OBAVEZAN RESTART PROGRAMA", "",
                       "VB");
    // QUIT_QUIT ends the program, so DATABASE_CHANGE never returns to MAIN.
    osnovka::QUIT_QUIT();
}

} // namespace dbchooser
