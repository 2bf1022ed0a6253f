#pragma once
// Captions of the ticket kinds and small helpers on the tickets of the current work area.
#include <string>

namespace ticketlists {

// "(S) SIROVINE I REPROMATERIJAL" ... for S, M, Z, P, G. Any other letter shows the
// error box "Javiti programeru" and gives "".
std::string ZNAKOPIS(const std::string& ZNAK);
// The same without the box: "" for a letter of no kind.
std::string kind_caption(const std::string& ZNAK);

// The number of records of the current area not marked deleted (FLAG_ false); the area
// is left on its last record.
long UKUPNO_KUPONA_BEZ_DELETED();

// The shift chief (SEF_ID_, SEF_NAME_, SEF_SME_), the machine operator (RAD_ID_,
// RAD_NAME_, RAD_NIK_) or the work-order barcode (PRO_NAL_) of the previous record
// written into the current one (on the first record: its own values).
void KOPIRAJ_SEF();
void KOPIRAJ_RAD();
void KOPIRAJ_NAL();

} // namespace ticketlists
