#pragma once
// The check of the working list made once the main window is shown.

namespace mainwindow {

// Warns "ZADATA JE NOVA NEPOSTOJEĆA SMENA" when KUPON1.DBF holds no record: the
// configured shift-machine list does not exist in the archive yet. A working list held
// by another program gives the table-not-available notice instead.
void KUPON1KONTROLA();

} // namespace mainwindow
