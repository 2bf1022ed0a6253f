// The help text of the articles register.
#include "registers/articles/articles_help.h"

#include "screens/help_text.h"

namespace registers::articles {

// The lines are built once, on the first call, and the same vector is returned by reference on
// every later call. Callers therefore share one copy and must not expect a fresh vector.
const std::vector<std::string>& HELP_LINES()
{
    // The flag letters S, M, P, G and Z described here are the same ones the article card's FLAG_
    // prompt lists. The ruler line is a leading blank plus std::string(65, '-'), which makes it 66
    // characters long; the other lines are literal text, many starting with one or two blanks of
    // indent.
    static const std::vector<std::string> lines = {
        "",
        "  LISTA ARTIKALA SA KOJIMA PROGRAM RADI",
        "  =====================================",
        "",
        "  Artikal (stavka) ove liste bira se pretraživanjem po reči iz",
        "  naziva artikla ili po šifri artikla.",
        "",
        "  Ako na listi nema potrebne stavke (artikla),",
        "  nova stavka se može dodati na listu.",
        "  Stavka se može i obrisati sa liste.",
        "",
        "  [F2] = Postavi oznaku za štampu/ukloni oznaku",
        "         Štampaju se samo označeni artikli",
        "",
        "  [F8] = Postavi oznaku za štampu na sve artikle",
        "",
        "  [F9] = Ukloni oznaku za štampu sa svih artikala",
        "",
        "",
        "  [F3] = Štampanje Liste označenih artikala",
        "         (Pregled Liste na ekranu i/ili štampanje)",
        "",
        "",
        "",
        "  [F6] = upiši barkod automatski",
        "",
        "",
        " ŠTA JE LISTA ARTIKALA SA KOJIMA PROGRAM RADI",
        " ============================================",
        "",
        " ARTIKLI SU:",
        "",
        " REPROMATERIJAL I SIROVINE na zalihama magacina materijala (S)",
        " POTROŠNI MATERIJAL na zalihama magacina materijala        (M)",
        " POLUPROIZVODI na zalihama magacina poluproizvoda          (P)",
        " GOTOVI PROIZVODI na zalihama magacina gotovih proizvoda   (G)",
        " ZASTOJI iz šifarnika mogućih zastoja mašina               (Z)",
        "",
        " Artikli sa kojima ovaj program ne radi mogu biti i sledeći:",
        " ROBA           (R)",
        " USLUGE         (U)",
        " KOMISIONA ROBA (K)",
        "",
        " U svaki kupon (svaku operaciju) na proizvodnoj mašini upisuje se",
        " artikal koji odgovara toj operaciji, kao:",
        "",
        " - ulaz sirovina i repromaterijala na mašinu   (S)",
        " - ulaz potrošnog materijala na mašinu         (M)",
        " - zastoj na mašini u toku rada - u toku smene (Z)",
        " - izlaz poluproizvoda sa mašine               (P)",
        " - izlaz gotovih proizvoda sa mašine           (G)",
        "",
        "",
        " Artikal se u kupon upisuje samo barkod čitačem, očitavanjem",
        " barkoda artikla sa radnog naloga i njegove sastavnice (BOM liste),",
        " ili upisom šifre artikla, koja se takođe uzima sa radnog naloga",
        " ili iz BOM liste.",
        "",
        "",
        " " + std::string(65, '-'),
        "",
        " Artikli se u ovaj program i ovu listu mogu upisati ručno kada",
        " program nije povezan sa knjigovodstvom firme (ERP),",
        " ili kada se informacije iz ovog programa ne spajaju",
        " sa knjigovodstvom radi analize rada, utrošenog materijala",
        " i napravljenih proizvoda.",
        "",
        " Artikli se mogu uneti i automatski, preuzimanjem registra",
        " artikala firme iz knjigovodstva (ERP),",
        " operacijom:",
        "",
        "            [ Preuzimanje spiska artikala iz ERP-a ]",
        "",
        "",
        "",
    };
    // The static local is initialised once, and since C++11 that initialisation is thread-safe
    // even when several threads make the first call.
    return lines;
}

// Shows the same lines that HELP_LINES returns, so the text shown and the text returned can never
// differ.
void VIDI_HELP()
{
    // The window title and the heading are passed as fixed texts along with the help lines.
    screens::SHOW_HELP(HELP_LINES(), "LISTA ARTIKALA", "LISTA ARTIKALA I NJENA FUNKCIJA");
}

} // namespace registers::articles
