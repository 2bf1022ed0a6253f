/*
 * Runs the two bulk passes over the ROBK_ field of SP_ROBE.DBF through one shared frame. Each
 * entry point hands barcode_run a per-record lambda that reads and writes fields of the current
 * record, which barcode_run has positioned and locked before the call. The question comes before
 * the table is opened, and a finished pass closes every table and ends the program. A caller
 * therefore sees a return only for a declined or failed start.
 */
#include "app/barcode_formation.h"

#include <functional>
#include <string>

#include "app/barcode_digits.h"
#include "app/table_open.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/progress.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

namespace {

const char* const kFormQuestion =
    "U slučaju kada artikli u magacinu nemaju barkod a potrebno je da ga imaju;"
    "da bi se popis mogao da brzo i efikasno vrši putem ručnog barkod skenera,;"
    "treba artiklima dodeliti INTERNI BARKOD koji je u stvari šifra artikla.;"
    " ;"
    "TREBA KOD SVAKOG ARTIKLA ŠIFRU ARTIKLA PREPISATI U BARKOD TOG ARTIKLA;"
    " ;"
    "Ovaj program to radi, ali ako postoji bilo šta upisano u barkod artikla;"
    "taj barkod se ne zamenjuje šifrom tog artikla već ostaje kakav je bio,;"
    "tako da neki artikli mogu imati svoj originalni (proizvođačev) barkod,;"
    "a ostali artikli mogu dobiti i imati interni šifra-barkod.;"
    " ;"
    "Za šifru artikla 53105 barkod će biti 0000000531054 (4 je kontrolni broj);"
    " ;"
    "Posle kraja operacije formiranja barkoda ovaj program će se terminirati;"
    "i morate ga ponovo startovati za dalji nastavak rada.;";

const char* const kRemoveQuestion =
    "Ova operacija briše kod svakog artikla barkod koji je formiran iz šifre artikla.;"
    "Originalni (proizvođačev) barkod artikla ostaje kakav je bio.;"
    " ;"
    "Posle kraja operacije brisanja barkoda ovaj program će se terminirati;"
    "i morate ga ponovo startovati za dalji nastavak rada.;";

// Any length other than 8 gives the 13-digit form, so a length of 12 still writes an EAN-13.
std::string internal_barcode(const std::string& code, int length)
{
    return length == 8 ? BARCOD8_KONTROLNIBROJ(code) : BARCOD13_KONTROLNIBROJ(code);
}

// The frame of both runs: the question and the level-5 password first, with nothing held; then
// SP_ROBE.DBF exclusive for the writes only (a table another program holds is waited for, with
// the wait box): every record in physical order under a record lock (a refused lock skips the
// record), all tables closed, the closing message and the end of the program. false when the
// operator declines, the password is refused or the table cannot be had (after its notice).
bool barcode_run(const std::string& question, const std::string& title, const std::string& style,
                 const std::function<void()>& per_record, const std::string& done)
{
    // The keeper makes the caller's work area current again when one of the three refusals below
    // returns false.
    rt::AreaKeeper keep;
    if (!osnovka::C__NEDA(question, title, "", style))
        return false;
    if (!osnovka::C__SIFRA(5))
        return false;
    if (!USE_OR_NOTICE("SP_ROBE", "SP_ROBE", false, "SPISAK ARTIKALA"))
        return false;
    osnovka::EC_P();
    // Order 0 walks the records by number, so writing ROBK_ cannot move the current record inside
    // an active index and make the loop skip or revisit records.
    rt::ORDSETFOCUS(0);
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const std::uint32_t recno = rt::RECNO();
        if (!rt::DBRLOCK(recno))
            continue;
        per_record();
        rt::DBRUNLOCK(recno);
    }
    // Writes are committed before the tables close, and control does not come back past QUIT_QUIT.
    rt::DBCOMMITALL();
    rt::DBCLOSEALL();
    osnovka::EC_K();
    osnovka::C_PORUKA(done, "PREKID PROGRAMA");
    osnovka::QUIT_QUIT();
}

} // namespace

bool BAR_SIFRA_FORMIRAJ(int length)
{
    return barcode_run(kFormQuestion, "FORMIRANJE BARKODA IZ ŠIFRI ARTIKALA", "V",
                       [length] {
                           // Only a ROBK_ that is blank after trimming is filled, so any barcode
                           // already there, a maker's or an internal one, stays.
                           if (rt::ALLTRIM(rt::as_text(rt::FIELDGET("ROBK_"))).empty())
                               rt::FIELDPUT("ROBK_", internal_barcode(rt::as_text(rt::FIELDGET("ROBS_")), length));
                       },
                       "BARKOD JE FORMIRAN IZ ŠIFRI ARTIKALA.\r\n"
                       "SLEDI PREKID (TERMINIRANJE) PROGRAMA.\r\n"
                       "STARTUJ PROGRAM PONOVO I NASTAVI RAD.\r\n");
}

bool BAR_SIFRA_BRISI(int length)
{
    // The prefix is the run of zeros the formation puts before a five-digit code: seven for EAN-13
    // and two for EAN-8, as in "0053105" plus its check digit.
    const std::string prefix = length == 8 ? "00" : "0000000";
    return barcode_run(kRemoveQuestion, "BRISANJE BARKODA FORMIRANOG IZ ŠIFRI ARTIKALA", "C",
                       [prefix] {
                           const std::string barcode = rt::ALLTRIM(rt::as_text(rt::FIELDGET("ROBK_")));
                           const long n = static_cast<long>(rt::LEN(barcode));
                           // These are the five characters before the check digit; for
                           // "0000000531054" (n = 13) they are positions 8 to 12, "53105". The
                           // field is cleared only when they equal ROBS_ and the barcode starts
                           // with the prefix, so a maker's barcode is kept.
                           const std::string code = rt::SUBSTR(barcode, n - 5, 5);
                           if (n >= 6 && code == rt::as_text(rt::FIELDGET("ROBS_"))
                               && rt::LEFT(barcode, static_cast<long>(prefix.size())) == prefix)
                               rt::FIELDPUT("ROBK_", std::string());
                       },
                       "BARKOD FORMIRAN IZ ŠIFRI ARTIKALA JE OBRISAN.\r\n"
                       "SADA IDE PREKID (TERMINIRANJE) OVOG PROGRAMA.\r\n"
                       "STARTUJ PROGRAM PONOVO I NASTAVI RAD.        \r\n");
}

bool BARKODOVI()
{
    rt::AreaKeeper keep;
    // The file is looked for before any question, so a missing table ends with an error box and no
    // password prompt.
    if (!rt::FILE_EXISTS("SP_ROBE.DBF")) {
        osnovka::C__GRESKA("NEMA SPISKA ARTIKALA");
        return false;
    }
    return BAR_SIFRA_FORMIRAJ(13);
}

} // namespace app
