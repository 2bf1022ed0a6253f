#pragma once
// The lists of the workers, work-order and downtime-reason registers: the report
// engine's preview over data sets of open work areas, and the plain-text list.
#include <functional>
#include <string>
#include <vector>

namespace registers::nalozi {

// The title the engine's windows get for every register list.
inline constexpr const char* kListTitle = "KUPON1 - LISTA IZ REGISTRA";

// The engine file (GDE_EXE + "\KORENDIR9.DLL") and the template (GDE_EXE + "\REPORT\" +
// report) are there; otherwise C_GRESKA(engine path, "Nema programa:") or
// C_GRESKA(template_text, "Nema report fajla:") and false. template_text: what the box
// names ("" for the template's full path).
bool ENGINE_FILES_PRESENT(const std::string& report, const std::string& template_text = "");

// Runs the report manager's sequence on the template `report`: SetTitle, SetVisualActions
// 2, SetWorkArea for each alias (the data-set name is the alias), LoadFromFile,
// ShowReport, ClearDataSets, DestroyFR. The manager is kept as the process's FrPrn.
void SHOW_ENGINE_LIST(const std::string& report, const std::vector<std::string>& aliases);

// The list of a whole register table: the engine files tested (the template named by its
// bare name), `table` opened a second time, shared, as REG in record order (refused:
// S_NET(notice), false), shown through the engine, closed again. The caller's area is
// current again.
bool SHOW_TABLE_LIST(const std::string& report, const std::string& table, const std::string& notice);

// The plain-text list of the current work area into a new temporary text file (CTXT),
// each line CR LF, two blanks and the text: " ", the title, " ", the heading, " ", one
// line per row (row_line(n) for the n-th row, from the first row in the area's order and
// through its filter), " ", " ". The area is left on its first row. Returns the file's
// name; "" (after an error box) when it could not be written.
std::string TEXT_LIST(const std::string& title, const std::string& heading,
                      const std::function<std::string(long)>& row_line);

} // namespace registers::nalozi
