#pragma once
// The lists of the register windows: the report engine's preview over data sets of open
// work areas (the marked rows of a register, a whole register table, or data sets the
// register prepares itself), and the plain-text list.
#include <functional>
#include <string>
#include <vector>

#include "runtime/workarea.h"

namespace registers::frame {

// The title the engine's windows get for the workers, work-order, downtime-reason and
// machine lists.
inline constexpr const char* kListTitle = "KUPON1 - LISTA IZ REGISTRA";

// The engine file (GDE_EXE + "\KORENDIR9.DLL") and the template (GDE_EXE + "\REPORT\" +
// report) are there; otherwise C_GRESKA(engine path, "Nema programa:") or
// C_GRESKA(template_text, "Nema report fajla:") and false; the template is not looked
// for when the engine is missing. template_text: what the box names ("" for the
// template's full path).
bool ENGINE_FILES_PRESENT(const std::string& report, const std::string& template_text = "");

// Runs the report manager's sequence on the template `report`: SetTitle(title),
// SetVisualActions 2, SetWorkArea for each alias (the data-set name is the alias),
// LoadFromFile, ShowReport, ClearDataSets, DestroyFR. The manager is kept as the
// process's FrPrn. false (nothing shown) when the engine file was refused as one another
// user can have put or changed: the manager's box said why.
bool SHOW_ENGINE_LIST(const std::string& report, const std::vector<std::string>& aliases,
                      const std::string& title = kListTitle);

// The list of a whole register table: the engine files tested (a missing template named
// by template_text, "" for its full path), `table` opened a second time, shared, as REG
// in record order (refused: S_NET(notice), false), shown through the engine, closed
// again. The caller's area is current again.
bool SHOW_TABLE_LIST(const std::string& report, const std::string& table, const std::string& notice,
                     const std::string& template_text);

struct PrintedList {
    std::string report;        // template in the program's REPORT folder ("oARTIKLI.FR3")
    std::string alias;         // the register's work area ("SIFARNIK1")
    rt::Condition marked;      // the rows listed (unset: every row the filter lets through)
    std::string order_key;     // the print table's order ("FLAG_")
    std::string title;         // the engine windows' title
};

// The printed list of the marked rows (F3 of the articles). The engine files tested as
// ENGINE_FILES_PRESENT(report, report) does (no table is written when one is missing).
// Otherwise the rows of `alias` that pass `marked` (in its order, through its filter,
// every field) go into a print table of a private temporary name, opened exclusive as
// REG with its own index on `order_key`; the engine shows it as the data set "REG"
// (SHOW_ENGINE_LIST with the list's title); the print table is closed and erased. A
// print table that cannot be written or opened: error box, false. The caller's area is
// current again, on its row.
bool FR_LISTA(const PrintedList& list);

// The plain-text list of the current work area into a new temporary text file (CTXT),
// each line CR LF, two blanks and the text: " ", the title, " ", the heading, " ", one
// line per row (row_line(n) for the n-th row, from the first row in the area's order and
// through its filter), " ", " ". The area is left on its first row. Returns the file's
// name; "" (after an error box) when it could not be written.
std::string TEXT_LIST(const std::string& title, const std::string& heading,
                      const std::function<std::string(long)>& row_line);

} // namespace registers::frame
