#pragma once
// The printed list of a register window (F3): the marked rows copied into a print table
// and shown through the report engine as a preview.
#include <functional>
#include <string>

#include "runtime/workarea.h"

namespace registers::frame {

struct PrintedList {
    std::string report;        // template in the program's REPORT folder ("oARTIKLI.FR3")
    std::string alias;         // the register's work area ("SIFARNIK1")
    rt::Condition marked;      // the rows listed (unset: every row the filter lets through)
    std::string order_key;     // the print table's order ("FLAG_")
    std::string title;         // the engine windows' title
};

// The engine file (GDE_EXE + "\KORENDIR9.DLL") missing: C_GRESKA(path, "Nema programa:"),
// false; the template missing: C_GRESKA(template name, "Nema report fajla:"), false; no
// table is written then. Otherwise the rows of `alias` that pass `marked` (in its order,
// through its filter, every field) go into a print table of a private temporary name,
// opened exclusive as REG with its own index on `order_key`; the engine shows it as the
// data set "REG" (SetTitle, SetVisualActions 2, SetWorkArea, LoadFromFile, ShowReport,
// ClearDataSets, DestroyFR); the print table is closed and erased. A print table that
// cannot be written or opened: error box, false. The caller's area is current again.
bool FR_LISTA(const PrintedList& list);

} // namespace registers::frame
