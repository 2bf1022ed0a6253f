#pragma once
// The register frame: what a register says about itself, and the operations its window
// and card are built with; the window, card, picker and help pieces are the screens' kit
// (src/screens/), which the browsers use too.
//
// A register describes itself once, as a frame::Register in registers/<reg>/<reg>_table.cpp
// (see articles::SP_ROBE_REGISTER()): the table file, the alias of its window, the structure list,
// the index files with their keys (order 1 first), the opening's notice, the damaged-list
// texts, the structure function and the demo fill, and the fields the row operations use
// (code, name, new-row placeholders, the two searches). The year generator takes the five
// registers from registers::REGISTERS() (registers/register_list.h, one floor above the
// frame). What only needs those values, or what several registers do alike, comes from
// the frame:
//
//   STRUCTURE_READY(reg)                  the structure function (<REG>_DBF)
//   START_SHARED(reg)                     the shared open with the folder's indexes, rebuilt
//                                         when nobody else uses the table (a register opened
//                                         otherwise keeps its own opening)
//   DODAJ_SLOG(reg, oBrowse), APPEND_ROW(fields, notice), BRISI_SLOG(reg, oBrowse, reopen,
//   after), DELETE_CHECKED(...), DELETE_ALL(question, table, reopen, oBrowse),
//   NADJI(reg.by_name, oBrowse)           row_ops.h
//   PROMENI_BARCOD(code, field, oBrowse), barcode_key(w, code, field)
//                                         barcode_key.h: F6, the field is a parameter
//                                         (ROBK_, RBARCOD_, MBARCOD_ ...)
//   FR_LISTA(PrintedList{...}), SHOW_TABLE_LIST, SHOW_ENGINE_LIST, TEXT_LIST
//                                         printed_list.h: engine previews and text lists
//   COUNT_TICKETS(key, ticket_fields)     ticket_count.h: the F5 counter
//
// and from the screens' kit:
//
//   SHOW_HELP(lines, title, heading)      screens/help_text.h
//   CardFrame, card_begin, card_field(_at), card_label, card_button, card_exit, RUN_CARD,
//   card_locked / card_run (a shared register's card under its record lock)
//                                         screens/card_kit.h
//   PickerWindow (take, leave)            screens/picker_window.h: a window that returns a row
//
// The window stays the register's own file (<reg>_window.cpp): a short sequence of kit
// calls (screens/window_kit.h) in the order its screen is told, so what differs between
// registers (buttons and toolbars, shared or exclusive open, what closes, what a pick
// returns) is plain to see. The articles window (articles_window.cpp) reads:
//
//   screens::WindowFrame w;  screens::begin(w);         GetList, HOR, VER, BS, radno
//   if (!START_DBF_NTX_SIFARNIKA()) { rt::SELECT(w.radno); osnovka::S_NET("..."); return ...; }
//   screens::heading(w, "LISTA ARTIKALA");  screens::push_button(w, "PREUZMI", ...);
//   screens::browse_box(w, 2);  screens::browse(w, "SIFARNIK1", 30).action = choose;
//   screens::column(w, {"OB", 2, "MAGS_", " OB: ... "});  ...
//   screens::toolbar(w, "oToolBar", 17, 7);             BS = HOR / 7
//   screens::button(w, "DODAJ", msg, screens::then_refresh(w, op), admin);
//   screens::button(w, "OBRIŠI", msg, screens::then_refresh_or_close(w, delete_op), admin);
//   screens::help_key(w, VIDI_HELP);  screens::print_key(w, ...);
//   frame::barcode_key(w, code, "ROBK_");
//   screens::hot_key(w, gui::K_F2, screens::then_repaint(w, op));   the register's own keys
//   screens::status_line(w, 21);
//   screens::run_window(w, title);                      runs the dialog (Esc closes), empties GetList;
//                                                       a third argument names other dialog fonts
//
// The operations take the view as gui::ObjectRef (w.oBrowse()) and work on the current
// work area; a second toolbar is another toolbar() call before its buttons.
#include <functional>
#include <string>
#include <vector>

#include "runtime/structure.h"

namespace registers::frame {

// One index file of a register and its key expression.
struct IndexFile {
    std::string ntx;   // "SP_ROBEN" (data folder, ".NTX")
    std::string key;   // "ROBN_"
};

// One search of the register window (NAZIV, ŠIFRA).
struct Search {
    std::string field;     // the field searched ("contains", upper case)
    int order = 1;         // the order made controlling for the search
    std::string prompt;    // ENTER_KEY prompt
    int width = 0;         // input width
    std::string miss;      // error text when nothing contains the text
};

struct Register {
    std::string file;                       // "SP_ROBE.DBF" in the data folder
    std::string what;                       // "ARTIKALA": the year generator's notices
    std::string alias = "SIFARNIK1";        // the window's work area
    std::function<rt::Structure()> structure;
    std::vector<IndexFile> indexes;         // order 1 first
    std::string unavailable;                // S_NET text of the opening ("LISTA ARTIKALA")
    std::string damaged_text;               // "OŠTEĆENA JE LISTA ARTIKALA;PONOVO STARTUJ PROGRAM"
    std::string damaged_title;              // "OŠTEĆENA LISTA ARTIKALA"
    // The structure function (<REG>_DBF: file name ignored, messages flag) and the demo
    // fill of the year generator.
    std::function<bool(const std::string&, bool)> create;
    std::function<bool(const std::string& table)> fill;   // fills `table` (the register's structure)

    // Row operations.
    std::string code_field;                 // "ROBS_"
    std::string name_field;                 // "ROBN_"
    std::string new_code;                   // "....."
    std::string new_name;                   // "...................."
    Search by_name;
    Search by_code;
};

// The table's name without the extension ("SP_ROBE"), as the opens name it.
std::string table_name(const Register& reg);

// The structure function of a register: the table created from the structure list or
// brought to it (DBF_CREATE_UPDATE, the caller's area kept); true. When that fails: the
// damaged-list error box and the end of the program.
bool STRUCTURE_READY(const Register& reg, bool lPoruke = false);

// Opens the register shared in a new work area under reg.alias (a moment's hold by another
// program waited for), creating a missing table first (reg.create). Its index files are
// built anew first when nobody else has the table open (under the folder's work lock, the
// table exclusive for that moment only, never waited for), then opened as orders 1, 2 ...
// (order 1 controlling), kept current by the window's writes. Index files that do not fit
// the table while another program uses it are left as they are: the area is ordered by
// index files of this program's own (its temporary folder) instead. false after
// S_NET(reg.unavailable) when the open is refused; an index that cannot be built is shown
// as an error box and false (no area is left open then). On success the register's area is
// current.
bool START_SHARED(const Register& reg);

} // namespace registers::frame
