/*
 * Checks the accounting address before an exchange operation and, when it is blank, tells the
 * operator which menu option sets it.
 */
#include "exchange/accounting_folder.h"

#include "platform/osnovka/messages.h"
#include "runtime/text.h"

namespace exchange {

bool accounting_folder_set(const std::string& folder, const std::string& title)
{
    // An address of blanks alone counts as unset.
    if (!rt::ALLTRIM(folder).empty())
        return true;
    osnovka::C__GRESKA("ERP;Adresa baze podataka knjigovodstva nije zadata.;"
                       "Zadaj je u opciji:;   [Adresa ERP serverske baze podataka];",
                       title);
    return false;
}

} // namespace exchange
