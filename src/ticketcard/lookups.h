#pragma once
// Register lookups of the card's code fields: the typed code or scanned barcode of the
// current ticket (current record of the current work area) is turned into a five-digit
// register code and the register row with that code is written into the ticket; a code
// no row has writes "*". A register another program holds is waited for, as every table
// open waits (with the wait box after a moment). Each returns false without writing when
// the entry is not a code; false when the register could not be read (after its notice),
// with "*" written in place of what the register gives (the entry itself stays), so the
// ticket never keeps another article's, person's or reason's data beside the new entry;
// true after a write. The caller's work area is current again and no register stays open.
#include <string>

namespace ticketcard {

// The code entry rule: the trimmed entry must be digits only, else "X"; up to five
// characters it is a typed code, longer a barcode whose code is the five characters
// before its last (check) digit; the code zero-filled to five digits. vrati "sifra"
// gives the code; anything else the barcode (the trimmed entry when longer than five
// characters, else 13 asterisks).
std::string UPIS_SIFRE_BARKODA_VRACA_SIFRU(const std::string& upisano, const std::string& vrati);

// Articles (SP_ROBE.DBF, code ROBS_ through its index SP_ROBES.NTX, built when missing):
// MAT_ID_, MAT_BAR_, MAT_NAME_, MAT_MER_. MAG_SIFRA is not used.
bool PODACI_MAT_PRO(const std::string& MAG_SIFRA);
// Downtime reasons (ZASTOJI.DBF, code ZBRINV_): MAT_ID_, MAT_BAR_, MAT_NAME_, and the
// unit "Min" in every case.
bool PODACI_ZASTOJ();
// Workers (RADNICI.DBF, number RBR_): "SEF" the shift chief's SEF_SME_ and SEF_NAME_,
// anything else the operator's RAD_NIK_ and RAD_NAME_; the group letters stay.
bool PODACI_RADNIK(const std::string& nivo);

} // namespace ticketcard
