/*
 * Shows explanation boxes and connection reports for the folder configuration. The reports use the
 * paths and flags already in proc().folders and never test a folder themselves.
 */
#include "transfer/folder_notes.h"

#include "platform/osnovka/messages.h"
#include "transfer/process.h"

namespace transfer {

void OFFICE_KONEKCIJA(const std::string& R)
{
    // computer_number turns a designator into a slot number: "R2" gives 2, so office_folder[1] and
    // loffice_folder[1] are read. An unknown designator gives 0 and shows nothing.
    const int n = computer_number(R);
    if (n == 0)
        return;
    const FolderSet& f = proc().folders;
    const std::string head = R + ";" + f.office_folder[n - 1] + ";" + "OFFICE DATABASE ZA KUPON RAČUNAR " + R + ";";
    if (f.loffice_folder[n - 1])
        osnovka::C__PORUKA(head + "KONEKCIJA JE USPOSTAVLJENA");
    else
        osnovka::C__GRESKA(head + "KONEKCIJA NIJE USPOSTAVLJENA");
}

void OPIS(const std::string& r)
{
    osnovka::C__PROCITAJ("Folder za simulaciju kupon računara computername " + r + ";"
                             + "postoji u računaru office samo ako je ovde znak: " + r + ";",
                         "Kontrola postojanja simulacije kupon računara", "", "V");
}

void OPISR(const std::string& r)
{
    osnovka::C__PROCITAJ("Pogonski kupon računar computername " + r + ";" + "postoji na mreži, ako je ovde znak: " + r
                             + ";",
                         "Kontrola postojanja pogonskog kupon računara", "", "V");
}

} // namespace transfer
