/*
 * Shows the fixed information texts of the main window's menu. Each NOTICE function builds its
 * lines and joins them with join_notice into one ";"-separated string. It then passes that string
 * to osnovka::C__PROCITAJ with a title, an empty third argument and the mode G3, or V for the
 * computer-number text. The two year-archive texts share their middle part through
 * with_archive_lines. Two texts take values at call time: the USB text takes the network name, and
 * the computer-number text takes GDE_SAM and the configured computer.
 */
#include "app/process.h"
#include "mainwindow/menu_notices.h"

#include "mainwindow/process.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"

namespace mainwindow {

namespace {

// The lines the two year-archive texts share after their heading.
const std::vector<std::string> kArchiveLines = {
    "je baza podataka programa sa unetim podacima - KUPONIMA",
    "za jednu poslovnu godinu od 365 dana, za tri smene dnevno,",
    "za po 4 proizvodne radne mašine u svakoj smeni, gde svaka",
    "radna mašina ima svojih 9 kupona ili operacija na mašini,",
    "sa brojevima i oznakama proizvodnog naloga po kome se te",
    "operacije izvršavaju.",
    "  ",
    "To je ukupno 365 x 3 x 4 x 9 = 39.420 kupona ",
    "  ",
};

// The order is the heading, the nine shared lines, then the tail. For the demo text, 1 + 9 + 4
// gives 14 lines.
std::vector<std::string> with_archive_lines(const std::string& heading, const std::vector<std::string>& tail)
{
    std::vector<std::string> lines{heading};
    lines.insert(lines.end(), kArchiveLines.begin(), kArchiveLines.end());
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

} // namespace

// Each line is followed by ";", including the last: {"A", "B"} gives "A;B;". An empty list gives
// an empty string, and an empty line adds a lone ";".
std::string join_notice(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + ";";
    return text;
}

void NOTICE_ARHIVIRANJE()
{
    osnovka::C__PROCITAJ(join_notice({"Podaci se čuvaju na eksternom USB drajvu.",
                                      "Podaci se iz računara kopiraju na USB drajv",
                                      "koji se mora priključiti na računar, na USB",
                                      "port, a zatim se iz opcije:",
                                      "   [USB drajv za kopiju podataka]",
                                      "mora postaviti slovo tog USB drajva"}),
                         "ARHIVIRANJE I ČUVANJE PODATAKA", "", "G3");
}

void NOTICE_PREUZIMANJE_USB()
{
    // The network name is read once and used twice: as the computer's own line and in the expected
    // log-file name. A name ABC, for example, gives X:\KUPON1_ARHIVA\===ABC===.txt.
    const std::string name = osnovka::NET_NAME();
    osnovka::C__PROCITAJ(join_notice({"Svi Podaci, osim arhive kupona, mogu se formirati",
                                      "na drugom računaru, a zatim se mogu iz operacije",
                                      "     [Pošalji podatke na USB drajv]",
                                      "preneti na USB drajv, pa se sa USB drajva mogu",
                                      "preneti u ovaj program, odnosno u ovaj računar:",
                                      "      [ " + name + " ] ",
                                      "U računaru se mora se postaviti slovo USB drajva",
                                      "USB drajv mora imati folder i u njemu log fajl ",
                                      "sa nazivom računara:",
                                      "X:\\KUPON1_ARHIVA\\===" + name + "===.txt",
                                      "U tom folderu mora biti DBF fajl za preuzimanje"}),
                         "PREUZIMANJE PODATAKA SA USB DRAJVA", "", "G3");
}

void NOTICE_DEMO_ARHIVA()
{
    // The heading appears twice, as the first line of the text and as the title.
    osnovka::C__PROCITAJ(join_notice(with_archive_lines(
                             "DEMO-TEST ARHIVA KUPONA",
                             {"Formiranje i brisanje demo-test baze podataka programa ",
                              "vrši isključivo administrator baze podataka, za potrebe",
                              "demonstracije rada programa i obuke za rad sa programom",
                              "kako se ne bi gubilo vreme na unos potrebnih podataka."})),
                         "DEMO-TEST ARHIVA KUPONA", "", "G3");
}

void NOTICE_RADNA_ARHIVA()
{
    // Same layout as the demo text but with a nine-line tail: 1 + 9 + 9 = 19 lines.
    osnovka::C__PROCITAJ(join_notice(with_archive_lines(
                             "RADNA ARHIVA KUPONA",
                             {"Formiranje i brisanje RADNE ARHIVE KUPONA programa ",
                              "vrši isključivo administrator baze podataka. ",
                              " ",
                              "RADNA ARHIVA KUPONA eliminiše potrebu formiranja kupona",
                              "za svaki datum, za svaku smenu i svaku mašinu u smeni",
                              "od strane rukovaoca programom. Ona daje mogućnost upisa",
                              "i izmene podataka u već formirane kupone, čime se posao",
                              "uprošćava i eliminišu se ljudske greške u otvaranju smena"})),
                         "RADNA ARHIVA KUPONA", "", "G3");
}

void NOTICE_ARHIVIRAJ_RADNU()
{
    // Shows text only and archives nothing; the entry that calls it uses Then::Nothing.
    osnovka::C__PROCITAJ(join_notice({"RADNA ARHIVA KUPONA",
                                      "Pre formiranja nove radne arhive kupona treba arhivirati",
                                      "staru postojeću arhivu kupona, ako ista postoji i treba",
                                      "je sačuvati.",
                                      "Arhiviranje i zaštita arhive kupona odnosno baze podataka",
                                      "kupona vrši se iz operacije u meniju:",
                                      "  ",
                                      "                [ARHIVIRANJE I ČUVANJE PODATAKA]",
                                      "  "}),
                         "RADNA ARHIVA KUPONA", "", "G3");
}

void NOTICE_BROJ_RACUNARA()
{
    // The second line is whatever GDE_SAM returns. The computer designation is read from app's
    // program state at the time of the click. This text alone uses mode V.
    osnovka::C__PROCITAJ(join_notice({"Radno područje:",
                                      osnovka::GDE_SAM(),
                                      " ",
                                      "RAČUNAR BROJ: " + app::proc().program.computer,
                                      "je Industrijski Panel Računar",
                                      "sa Tousch Screen monitorom i sa",
                                      "ručnim skenerom barkoda, koji je",
                                      "postavljen uz proizvodne mašine",
                                      "koje opsužuje.",
                                      "Svaka MAŠINA mora imati jedinstveni",
                                      "broj ili jedinstvenu oznaku.",
                                      "RAČUNAR mora imati jedinstveni broj",
                                      "koji je fiksiran na brojeve: ",
                                      "  R1,R2,R3,R4,R5,R6,R7,R8,R9,R10"}),
                         "BROJ RAČUNARA", "", "V");
}

} // namespace mainwindow
