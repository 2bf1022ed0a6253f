// The help texts of the card's field buttons, shown in its message line.
#include "ticketcard/card_state.h"

namespace ticketcard {

// This is the article button's text. The 'sifarnik' file it names is the marker behind lSifarnik:
// without that file the article picker stays hidden.
const char* const msg1_artikal =
    "ARTIKAL: Klikneš mišem ili prstom na zeleno dugme i kada se polje za upis šifre ili barkoda zacrveni, tada "
    "sa tastature upišeš šifru artikla, ili skenerom barkoda upišeš barkod artikla. Ako postoji fajl 'sifarnik' "
    "moguće je koristiti i šifarnik artikala.";
// Both quantity rows of every material kind show this text, because quantity_row always passes it.
// The [+] and [-] are the quantity keypads.
const char* const msg2_kolicina =
    "KOLIČINA: Klikneš mišem ili prstom na zeleno dugme i kada se polje za upis podatka zacrveni, tada sa "
    "tastature upišeš količinu, ili klikom prsta na [+] i na [-] podesiš količinu  ";
// This text is shared by the date rows of the material section and of both downtime dates. The
// button it mentions is the "now" icon, which asks before it writes.
const char* const msg3_datum =
    "DATUM: Klikneš mišem ili prstom na zeleno dugme i kada se polje za upis podatka zacrveni, tada sa tastature "
    "upišeš datum, ili klikom prsta na [+] i na [-] podesiš datum, ili klikom na dugme usvojiš trenutni datum ";
// This text is shared by the material time row and both downtime time rows. A time set by the
// "now" button is checked against the ticket's shift.
const char* const msg4_vreme =
    "VREME: Klikneš mišem ili prstom na zeleno dugme i kada se polje za upis podatka zacrveni, tada sa tastature "
    "upišeš vreme, ili klikom prsta na [+] i na [-] podesiš vreme, ili klikom na dugme usvojiš trenutno vreme ";
// The downtime reason button shows this text. The picker it mentions is ZASTOJ_BROWSER.
const char* const msg5_zastoj =
    "ZASTOJ: Klikneš mišem ili prstom na zeleno dugme i kada se polje za upis šifre ili barkoda zacrveni, tada "
    "sa tastature upišeš šifru zastoja, ili skenerom barkoda upišeš barkod zastoja. Klikom na dugme Moguće je "
    "koristiti i šifarnik zastoja.";
// The texts speak of a green button and a field that turns red, matching co0 and edit_control's
// open colours. A colour change should change these words too.
const char* const msg6_sef_radnik =
    "ŠEF SMENE: Klikneš mišem ili prstom na zeleno dugme i kada se polje za upis šifre ili barkoda zacrveni, "
    "tada sa tastature upišeš šifru zaposlenog, ili skenerom barkoda upišeš barkod zaposlenog. Klikom na dugme "
    "moguće je koristiti i šifarnik zaposlenih.";
// This is the operator row's text. It differs from msg6 only in its heading.
const char* const msg7_sef_radnik =
    "RADNIK U SMENI: Klikneš mišem ili prstom na zeleno dugme i kada se polje za upis šifre ili barkoda "
    "zacrveni, tada sa tastature upišeš šifru zaposlenog, ili skenerom barkoda upišeš barkod zaposlenog. Klikom "
    "na dugme moguće je koristiti i šifarnik zaposlenih.";

} // namespace ticketcard
