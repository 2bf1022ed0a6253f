// The help texts of the shift-machine browser and the archive browser.
#include "browsers/browser_help.h"

#include <initializer_list>

#include "screens/help_text.h"

namespace browsers {

namespace {

// Describes the two working modes. Both help texts use this block, each right after its mode
// heading.
const std::vector<std::string> kModes = {
    "  Program podržava dva načina rada sa kuponima: pogonski način rada,",
    "  POGONSKI NAČIN RADA SA KUPONIMA, osnovni način rada u pogonu, u kome",
    "  šefovi smena i rukovaoci mašinama prave kupone, i administratorski",
    "  način rada, ADMINISTRATORSKI NAČIN RADA SA KUPONIMA, poseban način",
    "  rada za koji pravo ima samo administrator baze podataka i programa.",
};

// Tells who may add, delete or change tickets in these lists. Both help texts use it just before
// the production-mode section.
const std::vector<std::string> kChanges = {
    "  U ovu listu mogu se dodati novi kuponi, iz nje se mogu obrisati",
    "  postojeći kuponi, a u novim i postojećim kuponima menjati podaci;",
    "  ali to sme da radi samo administrator baze podataka, kada su podaci",
    "  oštećeni, ili kada treba promeniti ili ukloniti pogrešne ili",
    "  nedozvoljene podatke koje su radnici pogona upisali u pogonskom",
    "  načinu rada (POGONSKI NAČIN RADA SA KUPONIMA).",
};

// Used only inside production_section, directly under its heading.
const std::vector<std::string> kProduction = {
    "  Dodavanje novih kupona, brisanje kupona i izmena kupona napravljenih za",
    "  mašinu i smenu dozvoljeni su samo iz pogonskog načina rada, i to kako",
    "  radnicima na mašinama tako i administratoru.",
};

// The warning that ends production_section, and with it the tail of both help texts.
const std::vector<std::string> kAdminOnly = {
    "  Rad sa ovim programom",
    "  dozvoljen je samo ADMINISTRATORU i to samo u navedenim slučajevima.",
    "  Izmene kupona koje u ovom programu, u administratorskom načinu rada,",
    "  napravi nestručno lice mogu da unište bazu podataka programa,",
    "  odnosno ARHIVU KUPONA.",
};

// The blocks of a help text one after another.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> blocks)
{
    // Blocks are appended in argument order with nothing added between them, so all blank-line
    // spacing comes from the "" entries in the blocks; join({{"a",""},{"b"}}) gives "a", "", "b".
    std::vector<std::string> out;
    for (const std::vector<std::string>& b : blocks)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

// The production mode's section, from its heading to the warning's last line.
const std::vector<std::string>& production_section()
{
    // A function-local static is built once, on the first call. It holds the heading, two blank
    // lines, kProduction, one blank line, then kAdminOnly.
    static const std::vector<std::string> lines = join({
        {"  POGONSKI NAČIN RADA SA KUPONIMA", "", ""},
        kProduction,
        {""},
        kAdminOnly,
    });
    // The reference stays valid for the program's whole run, so the callers that join it and
    // SHOW_HELP can use it freely.
    return lines;
}

} // namespace

namespace smena {

// Built once on the first call. The order is heading, kModes, the text before and after
// activation, kChanges, two blank lines, production_section, then one blank line.
const std::vector<std::string>& help_lines()
{
    // The underlines are typed to the length of the heading above them. A changed heading needs
    // its line of "=" or "-" changed as well.
    static const std::vector<std::string> lines = join({
        {
            "",
            "  BROWSER KUPONA SMENA I MAŠINA",
            "  =============================",
            "",
            "  ADMINISTRATORSKI NAČIN RADA SA KUPONIMA",
            "",
            "",
        },
        kModes,
        {
            "",
            "  Pre aktiviranja ovog programa",
            "  -----------------------------",
            "  pogledajte DISPLEJ SMENE u prozoru programa:",
            "",
            "  Aktivna smena, i mašina u toj smeni, sa kojima program trenutno radi,",
            "  prikazane su sa svojim parametrima u DISPLEJU SMENE komandnog ekrana",
            "  i na komandnim dugmadima kojima se menjaju datum smene, grupa radnika",
            "  smene, broj smene, mašina i radni nalog.",
            "",
            "  Mašina sa kojom smena radi ima svoje kupone: zapis o operacijama",
            "  koje su na toj mašini urađene u toj smeni.",
            "",
            "  Posle aktiviranja ovog programa:",
            "  --------------------------------",
            "",
            "  Ovaj program daje listu tih kupona mašine u toj smeni: pregled svih",
            "  kupona i pregled svakog kupona pojedinačno.",
            "",
        },
        kChanges,
        {"", ""},
        production_section(),
        {""},
    });
    return lines;
}
// The shift-machine browser's help has a fixed heading, which is passed as both of SHOW_HELP's
// titles.
void VIDI_HELP()
{
    const std::string title = "BROWSER KUPONA SMENA I MAŠINA";
    screens::SHOW_HELP(help_lines(), title, title);
}

} // namespace smena

namespace arhiva {

// Built once on the first call, like smena::help_lines, from the same shared blocks plus a long
// archive-specific opening.
const std::vector<std::string>& help_lines()
{
    // The ticket counts are literal text, not computed from the archive. Fourteen is the nine
    // initial tickets raised by about half (9 x 1.5 = 13.5), and 365 x 3 x 8 x 14 = 122,640 while
    // 365 x 3 x 4 x 14 = 61,320. A change to the estimate means editing both the factors and the
    // results here.
    static const std::vector<std::string> lines = join({
        {
            "",
            "  ==================",
            "  ARHIVA SVIH KUPONA",
            "  ==================",
            "",
            "  Kuponi u arhivi sortirani su po datumu, a u okviru svakog datuma",
            "  po smenama:",
            "",
            "  smena 1,",
            "  smena 2,",
            "  smena 3.",
            "",
            "  U okviru svake smene kuponi su sortirani po mašinama, po oznakama mašina:",
            "",
            "  mašina 1,",
            "  mašina 2,",
            "  mašina 3,",
            "  mašina 4,",
            "  mašina 5,",
            "  mašina 6,",
            "  mašina 7,",
            "  mašina 8",
            "",
            "  U okviru svake mašine ima najmanje devet kupona (inicijalni kuponi).",
            "  Ovi kuponi su sortirani po vrstama:",
            "",
            "  B - BEGINNING - START SMENE",
            "  S - SIROVINE (REPROMATERIJAL) PREOSTAO I NASLEĐEN IZ PRETHODNE SMENE",
            "  S - SIROVINE (REPROMATERIJAL) PRIMLJEN ZA OVU SMENU",
            "  M - MATERIJAL (POTROŠNI) PREOSTAO I NASLEĐEN IZ PRETHODNE SMENE",
            "  M - MATERIJAL (POTROŠNI) PRIMLJEN ZA OVU SMENU",
            "  Z - ZASTOJ MAŠINE - KVAR, OPRAVKA, ZAMENA DELOVA, ZASTOJ OSTALI...",
            "  P - POLUPROIZVODI (PROIZVEDENA KOLIČINA I ŠKART KOLIČINA)",
            "  G - GOTOVI PROIZVODI (PROIZVEDENA KOLIČINA I ŠKART KOLIČINA)",
            "  E - END - KRAJ SMENE",
            "",
            "  Ovih devet kupona zovu se INICIJALNI KUPONI i prave se automatski za",
            "  svaku novu smenu i mašinu kao INICIJALNI BLANKO KUPONI SMENE.",
            "",
            "  Svi inicijalni kuponi, osim B i E mogu dobiti i imati dodatne kupone.",
            "  Na kraju smene broj kupona vrste S, M, Z, P i G jednak je broju operacija",
            "  tih vrsta koje su u smeni urađene i upisane u kupone.",
            "",
            "  Procena: datum može imati tri smene, smena osam mašina,",
            "  a mašina najmanje devet kupona; kako se neke operacije",
            "  u smeni rade više puta, broj kupona raste, procenjeno",
            "  u proseku za 50 %, tako da svaka mašina ima 14 kupona",
            "  umesto 9.",
            "",
            "  Za godinu dana, 365 dana, broj kupona biće:",
            "",
            "      broj kupona u arhivi kupona = 365 x 3 x 8 x 14 = 122.640",
            "                                                       -------",
            "",
            "  Sa četiri mašine u smeni broj kupona biće:",
            "",
            "      broj kupona u arhivi kupona = 365 x 3 x 4 x 14 =  61.320",
            "                                                        ------",
            "",
            "",
            "",
            "",
            "",
            "  ========================",
            "  PROGRAM ZA ARHIVU KUPONA",
            "  ========================",
            "",
            "",
            "",
            "  U programu za arhivu kupona dat je SPISAK GRUPA KUPONA:",
            "",
            "                      DATUM-SMENA-MAŠINA",
            "",
            "  Svaka od GRUPA KUPONA sadrži samo kupone za:",
            "",
            "                      jedan datum-jednu smenu-jednu mašinu",
            "",
            "  To znači da grupa sadrži LISTU KUPONA od najmanje 9 kupona, bez gornje",
            "  granice, i svaki kupon liste pripada, na primer:",
            "",
            "       - datumu 11.11.2022",
            "       - smeni broj 2",
            "       - mašini M1-102",
            "",
            "",
            "  U SPISKU GRUPA KUPONA može se izabrati grupa i otvoriti LISTA KUPONA",
            "  koji joj pripadaju.",
            "",
            "  U otvorenoj LISTI KUPONA može se ući u izabrani kupon i menjati njegovi",
            "  podaci; izabrani kupon može se i obrisati, a u listu se može dodati",
            "  novi kupon.",
            "",
            "  Program za arhivu kupona i sve njegove operacije otvoreni su samo za",
            "  ovlašćeno lice, administratora ili šefa proizvodnje, a ne za šefove",
            "  smena ili rukovaoce mašinama u pogonu.",
            "",
            "  Šefovi smena i rukovaoci mašinama imaju poseban program samo za kupone",
            "  svoje smene i mašine, sveden na najjednostavnije komande za upis",
            "  podataka pomoću monitora osetljivog na dodir (touch screen) i čitača",
            "  barkoda.",
            "",
            "  ARHIVA KUPONA je centralni dokument programa KUPON koji sadrži sve",
            "  podatke potrebne za analizu efekata proizvodnje po datumima ili za period",
            "  od prvog do drugog datuma, po smenama, mašinama, radnim nalozima,",
            "  radnicima, utrošku materijala, proizvodnji poluproizvoda i gotovih",
            "  proizvoda, količinama škarta, zastojima mašina i njihovim uzrocima,",
            "  kao i po bilo kojoj kombinaciji ovih podataka.",
            "",
            "  Svaki pogonski računar sa panelom na kome je program i koji njime",
            "  opslužuje od jedne do 8 mašina ima svoju arhivu kupona za te",
            "  mašine.",
            "",
            "  Arhiva se može preneti sa pogonskog računara na ERP server firme, gde",
            "  poseban program spaja arhive svih pogonskih računara u jednu zbirnu",
            "  arhivu svih računara, ZBIRNA ARHIVA KUPONA.",
            "",
            "  Zbirna arhiva je izvor podataka posebnog ERP programa koji analizira",
            "  proizvodnju, daje tražene izveštaje i prenosi određene podatke u",
            "  knjigovodstvenu i poslovnu bazu podataka i u dokumente",
            "  ERP sistema.",
            "",
            "  Šef proizvodnog pogona, odnosno šef proizvodnje, odgovara za",
            "  ispravnost arhive kupona.",
            "",
            "  Uprava firme oslanja se na izveštaje dobijene",
            "  iz zbirne arhive kupona u svojim poslovnim",
            "  odlukama o proizvodnji.",
            "",
            "  Koji će izveštaji postojati, sa kojim podacima,",
            "  u kom obliku i na kojim obrascima i dokumentima,",
            "  određuje uprava svake firme u svom projektnom",
            "  zadatku, zahtevu proizvođaču programa.",
            "",
            "",
            "",
            "",
            "  ADMINISTRATORSKI NAČIN RADA SA KUPONIMA",
            "",
            "",
        },
        kModes,
        {
            "",
            "  Ovaj program je napravljen za ADMINISTRATORSKI NAČIN RADA SA KUPONIMA",
            "",
            "  Iz ovog programa dobija se lista svih KUPONA za sve smene i mašine",
            "  i pregled svakog kupona pojedinačno.",
            "",
        },
        kChanges,
        {"", "", ""},
        production_section(),
        {
            "",
            "",
            "",
            "",
            "  13-07-2022",
            "",
        },
    });
    // The same static list is returned on every call, so later calls cost nothing.
    return lines;
}
// The caller supplies the title; the archive browser passes its window title with the current row
// count, used for both titles.
void VIDI_HELP(const std::string& bbbtitle) { screens::SHOW_HELP(help_lines(), bbbtitle, bbbtitle); }

} // namespace arhiva

} // namespace browsers
