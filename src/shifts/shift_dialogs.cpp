/*
 * Runs the two touch dialogs of the shift panel, each built as a GetList of templates and shown by
 * DC_READGUI until a button posts the exit event or the window closes. Both share one toolbar
 * layout and buttons in the program's base style. Button actions change the dialog's local value
 * by reference and refresh the fields shown. After DC_READGUI returns, the value is written to
 * kupon1_ini.
 */
#include "shifts/shift_dialogs.h"

#include <string>

#include "app/process.h"
#include "platform/osnovka/ini.h"
#include "screens/dialog_run.h"
#include "screens/push_button.h"

namespace shifts {

namespace {

// Each dialog gets its title plus the same creation hook from screens::as_app_window.
gui::DialogOptions options(const std::string& title)
{
    gui::DialogOptions opt;
    opt.title = title;
    opt.on_created = screens::as_app_window();
    return opt;
}

// Adds a button three cells high to the toolbar with id oToolbar, colored from the base style;
// action runs on each press.
gui::Element& toolbar_button(gui::GetList& list, const std::string& caption, const std::string& font,
                             const std::string& tooltip, double width, gui::Action action)
{
    const osnovkax::StyleSet& st = app::proc().program.style.base;
    gui::Element& e = screens::toolbar_button(list, "oToolbar", caption, gui::Font(font), st.aCUR);
    screens::style_colors(e, st);
    e.width = width;
    e.height = 3;
    e.tooltip = tooltip;
    e.action = std::move(action);
    return e;
}

// Places the toolbar that toolbar_button's buttons join by the id oToolbar, 30 cells wide from
// column 2; button_width is 10 for the three date buttons and 7.5 for the four group letters.
void toolbar(gui::GetList& list, double row, double button_width)
{
    gui::Element& t = gui::DC_GETTEMPLATE(list, gui::DCTOOLBAR);
    t.id = "oToolbar";
    t.row = row;
    t.col = 2;
    t.width = 30;
    t.height = 3;
    t.button_width = button_width;
    t.button_height = 3;
}

} // namespace

bool IZMENA_DATUMA_SMENE(const gui::ObjectRef& o)
{
    bool changed = false;
    rt::Date NEW_DATUM_SMENE = rt::DATE();
    gui::GetList GetList;

    gui::Element& date = gui::DC_GETTEMPLATE(GetList, gui::DCGET);
    date.id = "NEW_DATUM_SMENE";
    date.row = 1;
    date.col = 2;
    date.width = 30;
    date.height = 2.1;   // a finger's 45 px at least (two text cells are 44)
    date.font = gui::Font("26.Consolas Bold");
    date.link = gui::link(NEW_DATUM_SMENE);

    toolbar(GetList, 4, 10);
    // Refreshing before the exit event makes the field show NEW_DATUM_SMENE as it stands when the
    // dialog ends.
    toolbar_button(GetList, "OK", "20.Archivo Narrow Bold", " POTVRDI ", 10, [&] {
        changed = true;
        gui::DC_GETREFRESH(gui::object(GetList, "NEW_DATUM_SMENE"));
        gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
    });
    // One day back per press: two presses from today leave today minus 2, and changed stays true
    // even if the date is stepped back to today.
    toolbar_button(GetList, "6", "36.Marlett", " MANJI DATUM ", 10, [&] {
        NEW_DATUM_SMENE = NEW_DATUM_SMENE - 1;
        changed = true;
        gui::DC_GETREFRESH(gui::object(GetList, "NEW_DATUM_SMENE"));
    });
    toolbar_button(GetList, "5", "36.Marlett", " VEĆI DATUM ", 10, [&] {
        NEW_DATUM_SMENE = NEW_DATUM_SMENE + 1;
        changed = true;
        gui::DC_GETREFRESH(gui::object(GetList, "NEW_DATUM_SMENE"));
    });

    gui::DC_READGUI(GetList, options("DATUM SMENE"));

    const std::string text = rt::DTOC(NEW_DATUM_SMENE);
    osnovka::INI_WRITE("C", "SMENA", "odatum_smene", text, app::proc().program.kupon1_ini);
    gui::SET_CAPTION(o, "DATUM;" + text);
    return changed;
}

bool IZMENA_GRUPE_SMENE(const gui::ObjectRef& o)
{
    bool changed = false;
    std::string NEW_GRUPA_SMENE = app::proc().ctx.grupa___smene;
    gui::GetList GetList;
    const gui::Font font("12.Archivo Narrow Bold");

    // Each say line is a template at column 2 in the shared font; its caption is a fixed text or a
    // function of NEW_GRUPA_SMENE.
    auto say = [&](double row, gui::Dyn<std::string> caption) {
        gui::Element& e = gui::DC_GETTEMPLATE(GetList, gui::DCSAYGET);
        e.caption = std::move(caption);
        e.row = row;
        e.col = 2;
        e.font = font;
    };
    say(1, "Smenu sačinjavaju zaposleni iz");
    say(2, [&] { return "           GRUPA = " + NEW_GRUPA_SMENE; });
    say(3, "Izmeni grupu klikom na A,B,C,D ");

    toolbar(GetList, 5, 7.5);
    for (const char* letter : {"A", "B", "C", "D"}) {
        const std::string g = letter;
        // g is captured by value because each loop pass's string ends before the action runs
        // during DC_READGUI.
        toolbar_button(GetList, g, "20.Archivo Narrow Bold", " GRUPA " + g + " ", 7.5, [&, g] {
            NEW_GRUPA_SMENE = g;
            gui::SET_CAPTION(o, "GRUPA;" + g);
            changed = true;
            gui::DC_GETREFRESH(GetList);
            gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
        });
    }

    gui::DC_READGUI(GetList, options("GRUPA SMENE"));

    // With no letter pressed, the group it started from is stored again.
    osnovka::INI_WRITE("C", "SMENA", "ogrupa_smene", NEW_GRUPA_SMENE, app::proc().program.kupon1_ini);
    return changed;
}

} // namespace shifts
