#pragma once
// F3 and F5 of the workers register: the printed list of the workers and the ticket
// counter.
#include <optional>
#include <string>

namespace registers::workers {

// nn 1 (also when absent): the plain-text list of the rows of the current work area
// (returns the file's name); any other value: FR_LISTA_RADNIKA. The caller's work area
// is current again on every path.
std::string RADNICI_PRINT_LIST(int nn = 1);

// Every worker (by group, status, name) as data set "REG" and the distinct pairs of group
// and machine that the workers' machine slots name as data set "TMP", shown through the
// report engine with oRADNICI.FR3. The scratch index and tables get private temporary
// names and are erased afterwards. false when the engine file or the template is missing
// ("Nema programa:", "Nema report fajla:"), or after the notice "LISTA RADNIKA" when the
// workers table cannot be opened, or after an error box when a scratch table cannot be
// made. The window's table, row and filter are left as they were.
bool FR_LISTA_RADNIKA();

// For each worker row of the current work area (its order and filter): the number of
// tickets of the working list KUPON1.DBF whose trimmed RAD_NIK_ (operator) or SEF_SME_
// (shift chief) equals the worker's trimmed RBARCOD_ (a blank one counts none), each
// ticket counted once, into ZUVA_ under a record lock tried once (a refused lock leaves
// the row). false after the notice when KUPON1.DBF cannot be opened. The area ends on
// its first row.
bool ZUVA_BROJAC();

} // namespace registers::workers
