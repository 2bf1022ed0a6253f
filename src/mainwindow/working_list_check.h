#pragma once
// The check of the working list made once the main window is shown.

namespace mainwindow {

// Warns "ZADATA JE NOVA NEPOSTOJEĆA SMENA" when KUPON1.DBF holds no record: the
// configured shift-machine list does not exist in the archive yet.
void KUPON1KONTROLA();

} // namespace mainwindow
