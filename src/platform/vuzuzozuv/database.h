#pragma once
// This user's data folder. SERVER.DBF in the user folder (program folder + user
// name) holds in DB_ADRESA_ of its first record the address text of the data
// folder (firm and business year, e.g. "\\R7\KUPON\FIRME\FIRMA-01\2001").
#include <string>

#include "platform/vuzuzozuv/process.h"

namespace vuzuzozuv {

// Reads the address into DB_adresa. On the first start (no table, no record, an
// empty address) program folder + "\FIRME\FIRMA-01\2001" is stored and that
// folder created when missing. false (after an error box) when SERVER.DBF cannot
// be used or does not count (see server_table_counts): the data it names are not opened.
bool __DB_PUT();

// Makes the folder of DB_adresa the process's current folder (and GDE_SAM's text).
// A folder that cannot be entered is an error: an error box, then
// osnovka::QuitProgram(1) ends the program.
void __BAZA();

// Server mode, an address outside the server's data root (a local one, or one under
// another root KORENDIRn than [APPSYS] database names): the address moves to the
// same firm and year folder under the data root. true when the address changed, so
// __DB_PUT and __BAZA must run again. No table is copied; without a server name
// (server.net) nothing moves.
bool NAPRAVI_PRELAZ_SA_LOC_NA_ADS();
// Local mode, an address under the server's data root: the address moves to the
// same firm and year under the program folder (created when missing).
bool NAPRAVI_PRELAZ_SA_ADS_NA_LOC();

// The address text left by __DB_PUT, and this computer's share prefix.
std::string DB_adresa();
std::string klijent_DRIVE();

// Whether SERVER.DBF counts where it is there: it and every folder on its way (the user
// folder, the program folder and up) are this user's or root's and nobody else may put or
// rename files in them (osnovka::check_file). false after the box (once per start) when it is
// there and does not count; true when it counts or is not there. __DB_PUT and the switch-overs
// read and write the table only when it counts (the user folder is made, and the table in it,
// on the first start only where the folder is this user's or root's).
bool server_table_counts();

// The user folder and its SERVER.DBF.
std::string user_folder();
std::string server_table();

} // namespace vuzuzozuv
