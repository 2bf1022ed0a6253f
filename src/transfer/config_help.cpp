/*
 * Assembles the transfer program's help texts as plain strings and hands them to the reading-text
 * viewer or the runtime's message box. Each text is a list of lines ended with CR LF by one
 * helper, except the start notice, whose lines are separated by bare CR for the box. The
 * configuration text mixes fixed instructions with values read at call time: the network name, the
 * program and version lines, the folder status and example folder paths. The instructions entry
 * refreshes the folder set before building that text.
 */
#include "transfer/config_help.h"

#include <vector>

#include "manual/reading_text.h"
#include "platform/osnovka/folders.h"
#include "runtime/errhandler.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "transfer/folder_set.h"
#include "transfer/process.h"
#include "transfer/transfer_help.h"

namespace transfer {

namespace {

// Ends every line, the last included, with CR LF, so n lines give n line ends and each empty
// string becomes a blank line.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + manual::kCrLf;
    return text;
}

} // namespace

// The second line is the running executable's full path and the third the version from
// osnovka::GDE_VER.
std::string start_notice()
{
    // The two Help lines are padded to 40 characters with rt::PADR so they come out the same
    // width.
    const std::vector<std::string> lines = {
        "Startovan je program:",
        rt::EXE_PATH().string(),
        "verzija " + osnovka::GDE_VER(),
        " ",
        "Rad sa programom opisan je u",
        rt::PADR("  Help: Generalni Help,", 40),
        rt::PADR("  Help: Knjiga Programa.", 40),
        "Uputstva za rad sa operacijama programa ",
        "(koji taster i dugme za šta služe i sl.)",
        "data su kao lokalni Help svake operacije",
    };
    // Unlike joined, lines are separated rather than ended, and by CR alone: the ten lines give
    // nine separators and no trailing break.
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r" : "") + lines[i];
    return text;
}

std::string purpose_text()
{
    // Only the executable's file name, not its folder, goes into the heading.
    const std::string program = rt::EXE_PATH().filename().string();
    // Fifteen spaces indent the two computer-kind headings beneath the sentences that introduce
    // them.
    const std::string label(15, ' ');
    // Two empty strings at each end become two blank lines above and below the shown text.
    return joined({
        "",
        "",
        "  FUNKCIJA PROGRAMA " + program,
        "",
        "  Program služi za prenos podataka (fajlova) preko LAN-WIFI mreže između",
        "  jednog računara u kancelarijskom prostoru",
        "",
        label + "CENTRALNI OFFICE-KUPON RAČUNAR",
        "",
        "  i najviše deset računara u proizvodnom pogonu",
        "",
        label + "PRODUCTION-KUPON RAČUNARI",
        "",
        "  " + std::string(71, '_'),
        "",
        "",
        "  PRODUCTION-KUPON računari stoje pored proizvodnih mašina i numerisani",
        "  su brojevima od R1 do R10",
        "     (pogledaj KUPON ŠEMU na istoimenom dugmetu).",
        "",
        "  Preko KUPONA (elektronskih beleški) PRODUCTION-KUPON računari beleže",
        "  najviše 9 propisanih događaja (operacija) proizvodne mašine u toku",
        "  proizvodnje. Neki od tih devet događaja mogu se u jednoj smeni desiti",
        "  više puta, tako da se u toku godine može stvoriti do 500.000 KUPONA.",
        "  Od njih svaki PRODUCTION-KUPON računar gradi GAP godišnja arhiva kupona",
        "  kao svoju lokalnu bazu podataka.",
        "",
        "  Za generisanje KUPONA PRODUCTION-KUPON računari koriste registre i",
        "  šifarnike (artikli, mašine, radnici, proizvodni nalozi, zastoji mašina)",
        "  i druge podatke, smeštene u istoj lokalnoj bazi podataka.",
        "",
        "  Program prenosi podatke u oba smera između PRODUCTION-KUPON računara u",
        "  pogonu i jednog centralnog OFFICE-KUPON računara u udaljenoj",
        "  kancelariji, preko LAN ili WIFI mreže.",
        "",
        "  Na OFFICE-KUPON računaru ažuriraju se i pripremaju podaci potrebni za",
        "  generisanje KUPONA (registri, šifarnici i liste) i šalju se u",
        "  PRODUCTION-KUPON računare.",
        "",
        "  Iz PRODUCTION-KUPON računara godišnja arhiva se preuzima u OFFICE-KUPON",
        "  računar, gde se objedinjuje i predaje programu za obradu i analizu,",
        "  koji daje informacije i izveštaje o efektima proizvodnje; taj program",
        "  nije deo ovog sistema.",
        "",
        "",
    });
}

std::string configuration_text()
{
    // Read once and used in each example office path below.
    const std::string net = osnovka::NET_NAME();
    // A 67-dash rule after a space, the exact length of the longer heading it frames, placed above
    // and below the pair of headings.
    const std::string rule = " " + std::string(67, '-');
    std::vector<std::string> lines = {
        "",
        " " + program_line(),
        " " + version_line(),
        "",
        rule,
        " FOLDERI ZA PRENOS PODATAKA U CENTRALNOM OFFICE RAČUNARU",
        " FOLDERI ZA PRENOS PODATAKA U PROIZVODNIM/POGONSKIM KUPON RAČUNARIMA",
        rule,
        "",
    };
    // The folder status, one line per ";"-separated piece.
    lines.push_back(rt::STRTRAN(INFO_PUBLIC_ADRESE(), ";", manual::kCrLf));
    // The status goes in as one element whose inner breaks come from its semicolons, so joined
    // adds only one line end after its last piece; two blank lines follow.
    lines.insert(lines.end(), {"", ""});
    lines.push_back(" FOLDERI ZA PRENOS PODATAKA U CENTRALNOM OFFICE RAČUNARU");
    // 55 dashes, the exact length of the heading above; the production heading further down gets
    // 67 for the same reason.
    lines.push_back(" " + std::string(55, '-'));
    lines.push_back(" Svaki od ovih foldera pripada jednom od PRODUCTION-KUPON računara,");
    lines.push_back(" koji su numerisani brojevima od R1 do R10. Na primer:");
    lines.push_back("");
    // Example pairs are written out for computers 1 to 3 only; the text then says the pattern goes
    // on up to 10.
    for (int n = 1; n <= 3; ++n) {
        const std::string R = designator(n);
        // Each example is a network path indented 11 spaces: the escaped literal yields two
        // backslashes, then the machine name (the network name for the office, the designator for
        // the production computer), a backslash and KUPON with its suffix; each pair ends with two
        // empty lines.
        lines.insert(lines.end(), {"    folder centralnog OFFICE računara:", "",
                                   std::string(11, ' ') + "\\\\" + net + "\\KUPON" + office_suffix(n), "",
                                   "    vezan je za KUPON računar " + R + " odnosno za njegov folder:", "",
                                   std::string(11, ' ') + "\\\\" + R + "\\KUPON" + production_suffix(), "", ""});
    }
    // Fixed text to the end: the sharing requirements, what the folders hold and the ticket
    // description with its counts, none of it taken from the folder set.
    lines.insert(lines.end(), {
        "    ... i tako do broja 10.",
        "",
        " Važna napomena:",
        " (1) folderi u centralnom OFFICE računaru moraju postojati, a njegov",
        "     folder KUPON mora biti deljen (shared) sa punim pristupom;",
        " (2) folderi u PRODUCTION-KUPON računarima R1 do R10 moraju postojati,",
        "     a njihov folder KUPON mora biti deljen (shared) sa punim pristupom.",
        "",
        "",
        "",
        "",
        " U ovim folderima (u bazi podataka u njima) radi glavni program",
        " KUPON1.EXE, kojim se pripremaju, menjaju i dopunjuju registri i liste:",
        "        artikli (repromaterijal, potrošni materijal, proizvodi),",
        "        proizvodne mašine,",
        "        radnici na mašinama,",
        "        proizvodni nalozi,",
        "        zastoji mašina.",
        " Pripremljeni podaci šalju se iz OFFICE računara u PRODUCTION-KUPON",
        " računare, koji stoje pored mašina.",
        "",
        " Takođe,",
        " u ove foldere preuzimaju se podaci PRODUCTION-KUPON računara, da bi se",
        " objedinili za sve PRODUCTION-KUPON računare i pripremili za:",
        "   obradu, analizu proizvodnje, sintezu podataka i informacija,",
        "   izveštaje po zadatim parametrima i arhiviranje.",
        " Te operacije obavlja poseban program ANALIZA PROIZVODNJE, van ovog",
        " sistema.",
        "",
        "",
        "",
        " FOLDERI ZA PRENOS PODATAKA U PROIZVODNIM/POGONSKIM KUPON RAČUNARIMA",
        " " + std::string(67, '-'),
        " Svaki PRODUCTION-KUPON računar pored mašina generiše KUPONE u toku",
        " izvršenja proizvodnog naloga.",
        "",
        " KUPONI su elektronske beleške o samo devet događaja (operacija) u radu",
        " proizvodne mašine. Događaji (operacije) su:",
        "  1 start smene",
        "  2 ulaz na mašinu repromaterijala-sirovina (ostalo iz prethodne smene)",
        "  3 ulaz na mašinu repromaterijala-sirovina (trebovano za ovu smenu)",
        "  4 ulaz na mašinu potrošnog materijala (ostalo iz prethodne smene)",
        "  5 ulaz na mašinu potrošnog materijala (trebovano za ovu smenu)",
        "  6 zastoji mašine u toku smene",
        "  7 izlaz sa mašine završenih poluproizvoda",
        "  8 izlaz sa mašine završenih gotovih proizvoda",
        "  9 kraj smene",
        "",
        " KUPON (beleška) sadrži sledeće podatke:",
        " - jedinstveni broj KUPONA",
        "   (UUID - Universally Unique IDentifier)",
        "",
        " - broj smene",
        "",
        " - datum početka i datum završetka smene",
        "",
        " - vreme početka i vreme završetka smene",
        "",
        " - broj (šifru) mašine",
        "",
        " - broj (šifru) i ime rukovaoca mašine",
        "",
        " - broj (šifru) proizvodnog naloga koji se izvršava",
        "",
        " - broj (šifru) i naziv izvršene operacije",
        "          (artikal repromaterijala, artikal potrošnog materijala,",
        "          zastoj mašine, artikal poluproizvoda,",
        "          artikal gotovog proizvoda)",
        "",
        " - količinu operacije (iznos ili vreme)",
        "",
        " - vreme početka operacije",
        "",
        " - vreme završetka operacije",
        "",
        " KUPONI generisani u toku smene beleže se i čuvaju u lokalnoj bazi",
        " podataka PRODUCTION-KUPON računara.",
        "",
        " Pogon sa 10 mašina, sa najmanje 9 KUPONA po mašini, daje 90 KUPONA",
        " po smeni, najmanje 270 KUPONA u tri smene jednog datuma, a u 365 dana",
        " poslovne godine 365 x 270 = 98.550 KUPONA.",
        " Jedan PRODUCTION-KUPON računar opslužuje 4 mašine i zato čuva najmanje",
        " 4 x 9 x 3 x 365 = 39.420 KUPONA, koji se beleže i ažuriraju u njegovoj",
        " bazi podataka. KUPONI se preuzimaju u OFFICE računar radi obrade,",
        " analize efekata proizvodnje i otkrivanja štetnih proizvodnih procesa i",
        " postupaka. Podaci 10 PRODUCTION-KUPON računara daju objedinjenu arhivu",
        " od najmanje",
        "               10 x 39.420 = 394.200 KUPONA.",
        "",
        " Napomena:",
        " navedeni brojevi su najmanji; prijem repromaterijala ili potrošnog",
        " materijala, zastoji mašine i izlazi poluproizvoda ili gotovih",
        " proizvoda mogu se u jednoj smeni desiti više puta, a svaki put nastaje",
        " poseban KUPON.",
        "",
        " ažurirano 10.09.2022",
        "",
    });
    // Each element becomes at least one CR LF-ended line of the viewer's text.
    return joined(lines);
}

// Shows the start notice under the process's title, then the purpose text with "PRENOS PODATAKA"
// passed as both of the viewer's title arguments.
void help_programa()
{
    rt::RUNTIME_MSGBOX(start_notice(), proc().cTitle);
    manual::show_reading_text(purpose_text(), "PRENOS PODATAKA", "PRENOS PODATAKA");
}

void TXT_uputstvo_za_rad()
{
    // Must come before configuration_text, which reads the folder set as it stands; without it the
    // status at the head of the text could be out of date.
    OSVEZI_PUBLIC_VARIJABLE();
    // The same long title is passed for both of the viewer's title arguments.
    const std::string title = "PRENOS PODATAKA CENTRALNI OFFICE RAČUNAR - PRODUCTION-KUPON RAČUNARI";
    manual::show_reading_text(configuration_text(), title, title);
}

} // namespace transfer
