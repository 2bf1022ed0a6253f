/*
 * Runs the administrator's archive window on the group table TOTALI that OPEN_GROUP_TABLE builds
 * from the archive, starting on its first row. The window has an IZVEŠTAJI menu, a browse of
 * TOTALI with ten columns, and a toolbar whose buttons open the current row's list, print lists,
 * find a shift date, show help or close. Buttons that change data or move the row repaint the
 * browse and give it focus again afterwards. After DC_READGUI returns, TOTALI is closed and the
 * work area saved in w.radno is selected again, which is also what happens when the table cannot
 * be opened.
 */
#include "browsers/archive_browser.h"

#include "app/process.h"
#include "app/ticket_tables.h"
#include "browsers/archive_groups.h"
#include "browsers/archive_ops.h"
#include "browsers/browser_help.h"
#include "browsers/group_list.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/dialog_run.h"
#include "screens/window_kit.h"

namespace browsers::arhiva {

namespace tf = app::tf;

namespace {

using rt::as_text;
using rt::FIELDGET;

// Captions of the IZVEŠTAJI submenu; each of the 16 entries, the empty ones included, becomes one
// item in this order.
const char* const kReports[16] = {
    "", "PREGLEDI ZA ZADATI PERIOD", "", "Lista kupona: Datum-Smena-Mašina", "Lista kupona: Datum",
    "Lista kupona: Smena", "Lista kupona: Mašina", "Lista kupona: Nalog", "Lista kupona: Šef smene",
    "Lista kupona: Rukovaoc mašinom", "Lista kupona: Repromaterijal", "Lista kupona: Potošni materijal",
    "Lista kupona: Zastoji", "Lista kupona: Poluproizvodi", "Lista kupona: proizvodi", "",
};

// Items are linked to the menu by matching strings: the submenu's parent must equal the bar's id
// "oMenuBar", and each item's parent must equal the submenu's id "oMenu_1".
void report_menu(gui::GetList& GetList)
{
    gui::Element& bar = gui::DC_GETTEMPLATE(GetList, gui::DCMENUBAR);
    bar.id = "oMenuBar";
    gui::Element& menu = gui::DC_GETTEMPLATE(GetList, gui::DCSUBMENU);
    menu.id = "oMenu_1";
    menu.caption = "IZVEŠTAJI";
    menu.parent = "oMenuBar";
    for (const char* caption : kReports) {
        gui::Element& item = gui::DC_GETTEMPLATE(GetList, gui::DCMENUITEM);
        item.caption = std::string(caption);
        item.parent = "oMenu_1";
        item.action = [] {};
    }
}

// Reads the field from TOTALI by alias, whatever work area is current when a column block runs.
rt::Value text_of(const char* field) { return FIELDGET("TOTALI", field); }

// Each column is given as header, width, field name, an empty entry and tooltip; the Rbr and UUID
// columns compute their cell in a block instead of naming a field.
void columns(screens::WindowFrame& w)
{
    // TOTALI's rows are written in key order, one per date-shift-machine group, so the record
    // number is the group's place in date order. AreaKeeper surrounds the switch to TOTALI.
    screens::column(w, {"Rbr", 4, "", "", " Redni broj ", [] {
                            rt::AreaKeeper keep;
                            rt::SELECT("TOTALI");
                            return rt::Value(std::to_string(rt::RECNO()));
                        }});
    screens::column(w, {"DATUM", 10, tf::name(tf::SMEND_), "", " Datum smene "});
    screens::column(w, {"SMENA", 1, tf::name(tf::SMENA_), "", " Broj smene "});
    screens::column(w, {"G", 1, tf::name(tf::SEF_ID_), "", " Grupa radnika u smeni "});
    screens::column(w, {"RUKOVAOC MAŠINOM", 22, tf::name(tf::RAD_NAME_), "", " Ime rukovaoca mašinom "});
    screens::column(w, {"MAŠINA", 10, tf::name(tf::MAS_ID_), "", " Pogonska oznaka mašine "});
    screens::column(w, {"Pun Naziv Mašine", 50, tf::name(tf::MAS_NAME_), "", " Pun naziv mašine "});
    screens::column(w, {"Pogonska oznaka naloga", 30, tf::name(tf::PRO_NALO_), "",
                        " Pogonska oznaka proizvodnog naloga (opis)  "});
    screens::column(w, {"ŠEF SMENE", 25, tf::name(tf::SEF_NAME_), "", " Ime šefa smene "});
    // Only the id's last four characters are shown; an id ending in "a3f9" shows "a3f9".
    screens::column(w, {"UUID", 4, "", "", " UUID broj smena-datum-mašina ",
                        [] { return rt::Value(rt::RIGHT(as_text(text_of(tf::name(tf::UUIDSMENE_))), 4)); }});
}

} // namespace

bool BROWSER_KUPONA_ARHIVA()
{
    screens::WindowFrame w;
    w.VER = 17;
    screens::begin(w);
    std::string kupon2_total;
    // OPEN_GROUP_TABLE has already shown its notice or error box, so only the caller's area is
    // restored here.
    if (!OPEN_GROUP_TABLE(kupon2_total)) {
        rt::SELECT(w.radno);
        return false;
    }
    rt::DBGOTOP();
    const std::string bbTitle = "ARHIVA KUPONA ZA SMENU-MAŠINU";
    // This is a lambda, so the row count in the title is read again at each call: once for the
    // window title and again whenever help opens.
    const auto bbbTitle = [bbTitle] { return bbTitle + " ( " + screens::count_text("TOTALI") + " ) "; };
    // Constant true, so the enable conditions of the three work buttons always allow them.
    const bool registar = true;

    report_menu(w.GetList);
    screens::heading(w, bbTitle);
    screens::browse_box(w, 2);
    screens::browse(w, "TOTALI").action = [&w] { gui::DC_GETREFRESH(w.GetList); };
    columns(w);
    // Repaints the browse and gives it focus. refresh_focus does the same but first re-reads the
    // dialog's fields, and it is used after printing and help.
    const auto repaint_focus = [&w] {
        gui::BROWSE_REFRESHALL(w.oBrowse());
        gui::SET_FOCUS(w.oBrowse());
    };
    const auto refresh_focus = [&w] {
        gui::DC_GETREFRESH(w.GetList);
        gui::BROWSE_REFRESHALL(w.oBrowse());
        gui::SET_FOCUS(w.oBrowse());
    };
    screens::toolbar(w, "oToolBar", 19, 4);
    screens::button(w, "OBRADA;GRUPE KUPONA", "GRUPA KUPONA KOJA PRIPADA JEDNOJ MAŠINI I JEDNOJ SMENI I DATUMU",
                    [repaint_focus] {
                        // The list is worked on and merged back, and the row may receive its
                        // UUIDSMENE_, so the browse is repainted.
                        BROWSER_KUPONA_SMENA_MASINA_IZ_ARHIVE();
                        repaint_focus();
                    }, [registar] { return registar; });
    screens::button(w, "ŠTAMPA LISTE;GRUPA KUPONA", "ŠTAMPA GRUPE KUPONA ILI ŠTAMPA SVIH KUPONA", [refresh_focus] {
          STAMPA_LISTE_GRUPA_KUPONA(1);
          refresh_focus();
    }, [registar] { return registar; });
    // The search moves the current row, and the repaint shows the row that was found.
    screens::button(w, "DATUM SMENE;PRONAĐI", "", [repaint_focus] {
          DATUM_SMENE_PRONADJI();
          repaint_focus();
    }, [registar] { return registar; });
    // This one action serves both the HELP button and the help key. The title passed to help
    // carries the current row count.
    const gui::Action help = [bbbTitle, refresh_focus] {
        VIDI_HELP(bbbTitle());
        refresh_focus();
    };
    gui::Element& help_button = screens::button(w, "HELP", " Uputstvo za rad ", help);
    // HELP and EXIT each take half of the toolbar's button size.
    help_button.width = w.BS / 2;
    help_button.key = gui::K_F1;
    screens::button(w, "EXIT", "Izlaz ", [&w] { screens::close_window(w); }).width = w.BS / 2;
    screens::help_key(w, help);
    screens::status_line(w, 23);

    gui::DialogOptions options;
    options.title = bbbTitle;
    options.font = gui::Font("8.Helv");
    options.label_font = gui::Font("8.Helv Bold");
    options.background = gui::rgb(239, 228, 175);
    options.focus = "oBrowse";
    options.on_created = screens::as_app_window();
    options.grow_lists = true;
    gui::DC_READGUI(w.GetList, options);
    w.GetList.clear();
    // TOTALI is closed only if it can still be selected; then the caller's area becomes current.
    if (rt::SELECT("TOTALI"))
        rt::DBCLOSEAREA();
    rt::SELECT(w.radno);
    return true;
}

} // namespace browsers::arhiva
