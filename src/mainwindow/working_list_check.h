#pragma once
// The check of the working list made once the main window is shown.

namespace mainwindow {

// Warns "ZADATA JE NOVA NEPOSTOJEĆA SMENA" when the list this program works on is not in
// KUPON1.DBF: the start found no list of the configured shift and machine in the archive
// (other programs' lists in the working list do not count). A context without a shift
// number or start date gets the box that says what to choose instead; a working list held
// by another program gives the table-not-available notice.
void KUPON1KONTROLA();

} // namespace mainwindow
