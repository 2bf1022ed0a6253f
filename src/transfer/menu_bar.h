#pragma once
// The transfer program's ready-made menu bar (data mode, options, firm, data, help,
// end), which a dialog may append to its element list, and the starts of the suite's
// companion programs that it reaches. No screen of the program carries it yet: only its
// tests build it.
#include <string>

#include "platform/gui/element.h"

namespace transfer {

// The companion programs of the suite, looked for in the program folder.
std::string pdf_installer_file();     // the PDF printer installer
std::string vat_rates_file();         // the VAT rates program
std::string company_list_file();      // the company and business-year list program
std::string object_register_file();   // the object register program (started by name)
std::string object_table_file();      // its table, looked for in the data folder

// Appends the bar, its six menus and their items to GetList. `fullscreen` 1 adds the
// full-screen item to "Opcije"; `o` is not used. The help switches GEN_HELP, PRG_HELP and
// WEB_HELP are created false at the first build and add their items while true.
void MENIBAR(gui::GetList& GetList, bool o = false, int fullscreen = 0);

// The PDF printer installer, started and not waited for; an error box when missing.
void PDF_instalacija();
// The VAT rates program, started and not waited for; an error box when missing.
void PDVSTOPE();
// The company and business-year list program, waited for; then the data folder is
// established again, and with `o` the object activation follows. true when it ran.
bool POZOVI_SPISAKFIRMI(bool o = false);
// Without the object register's table the register program is started and the program
// ends (QUIT_QUIT); otherwise the program goes on.
void POZOVI_PROVERI_AKTIVIRAJ_OBJEKAT();

} // namespace transfer
