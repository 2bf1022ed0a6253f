#pragma once
// The transfer folder set: built from section FOLDER of the settings file, tested, and
// listed in the status text.
#include <string>

namespace transfer {

// office_folder1..10 from the office root (trimmed) and R1_folder..R10_folder from the
// production roots (as read). Absent keys give empty roots.
void PUBLIC_ADRESE_NAPRAVI();
// The presence flags of the office-side folders (a folder test); an unconfigured root
// gives false.
void IFEXIST_OFFICE_FOLDER();
// The presence flags of the production folders (LISDIR); an unconfigured root gives false.
void IFEXIST_R_FOLDER();
// Build and both tests under the wait notice "KONTROLA KUPON RAČUNARA".
void OSVEZI_PUBLIC_VARIJABLE();
// The status text of the set as it stands: 28 lines joined by ";", ending in "; ".
std::string INFO_PUBLIC_ADRESE();

// The data folder suffixes.
std::string office_suffix(int n);      // "\FIRME\FIRMA-nn\2001"
std::string production_suffix();       // "\FIRME\FIRMA-01\2001"

// Reads and writes of section FOLDER of the settings file.
std::string folder_key(const std::string& key);
void set_folder_key(const std::string& key, const std::string& value);

} // namespace transfer
