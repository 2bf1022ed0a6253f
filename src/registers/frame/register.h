#pragma once
// The register frame: what a register says about itself, and the kit its window, card
// and operations are built from.
//
// A register describes itself once, in registers/<reg>/<reg>_table.cpp, as a
// frame::Register: the table file, the alias of its window, the structure list, the index
// files with their keys (order 1 first), the notices, the damaged-list texts, the demo
// fill, and the fields the row operations use (code, name, new-row placeholders, the two
// searches). Everything that only needs those values comes from the frame:
//
//   frame::STRUCTURE_READY(reg)          the structure function (<REG>_DBF)
//   frame::START_EXCLUSIVE(reg)          the exclusive open with rebuilt indexes
//   frame::DODAJ_SLOG / BRISI_SLOG / NADJI(reg, ...)   row_ops.h
//   frame::PROMENI_BARCOD(code, field, oBrowse)        barcode_key.h (field is a parameter:
//                                                      ROBK_, RBARCOD_, MBARCOD_ ...)
//   frame::PRINT_LIST(...)               printed_list.h (marked rows through the engine)
//   frame::SHOW_HELP(lines, ...)         help_text.h
//   frame::card_* / RUN_CARD             card_kit.h (the register cards)
//
// The window itself stays the register's own file (<reg>_window.cpp): a short sequence
// of kit calls in the order its screen is told, so the differences between registers
// (buttons, toolbars, shared or exclusive open, what closes, what a pick returns) are
// plain to see. The kit (window_kit.h) gives the pieces:
//
//   frame::WindowFrame w;                       HOR, VER, BS, radno, GetList, the view ref
//   frame::heading(w, "LISTA ...", row);
//   frame::browse_box(w, row);  frame::browse(w, alias);  frame::column(w, {...});
//   frame::toolbar(w, "oToolBar1", row, n);     frame::button(w, "DODAJ", msg, action, when);
//   frame::help_key(w, VIDI_HELP);  frame::print_key(w, [] { <REG>_PRINT_LIST(0); });
//   frame::barcode_key(w, code_of_row, "ROBK_");   frame::hot_key(w, K_F2, action);
//   frame::status_line(w, row);
//   frame::run_window(w, title);                runs the dialog, empties GetList
//
// Toolbar actions are wrapped with frame::then_refresh(w, op) (refresh the dialog, focus
// the view). Keep each register's own keys (delete all, ticket counter, F2, F4, Alt+F12)
// in its own _ops/_lists files and add them with hot_key.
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
    std::function<bool()> fill;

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

// Opens the register exclusive in a new work area under reg.alias, creating a missing
// table first (reg.create), rebuilds every index file from the table and sets them as
// orders 1, 2 ... (order 1 controlling). false after S_NET(reg.unavailable) when the
// open is refused; an index that cannot be built is shown as an error box and false
// (no area is left open then). On success the register's area is current.
bool START_EXCLUSIVE(const Register& reg);

} // namespace registers::frame
