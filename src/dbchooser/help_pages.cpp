/*
 * Builds the database chooser's two help texts and shows them one after the other. page joins each
 * list of lines into one text, ending every line with CR LF, and kServer is inserted as the
 * example server name on both pages. HELP1 shows page one, then page two, and drops pending
 * keystrokes after each, so a key pressed to close one page does not also act on what follows.
 */
#include "dbchooser/chooser.h"

#include <vector>

#include "platform/gui/dialog.h"
#include "platform/osnovka/messages.h"

namespace dbchooser {

namespace {

// The example network name of the server computer on both pages.
const std::string kServer = "SERVER1";

// Every line, empty ones included, gets "\r\n". For example, {"A", ""} becomes "A\r\n\r\n", and an
// empty list gives "".
std::string page(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace

std::string help_page1()
{
    // The first page lists the six roots in the same order as the chooser's radio buttons.
    return page({
        "DATABASE NA SERVERU",
        "Na remote (udaljenom) mrežnom računaru serveru:",
        "   computername ili sharename na primer: " + kServer,
        "može se nalaziti više različitih databaza, kojima pristupaju",
        "različiti klijentski računari korisnika, a ove databaze na serveru",
        "imaju sledeće nazive:",
        "",
        " - KORENDIR  - sadrži database za firme od broja 01-99",
        " - KORENDIR1 - sadrži database za firme od broja 01-99",
        " - KORENDIR2 - sadrži database za firme od broja 01-99",
        " - KORENDIR3 - sadrži database za firme od broja 01-99",
        " - KORENDIR4 - sadrži database za firme od broja 01-99",
        " - KORENDIR5 - sadrži database za firme od broja 01-99",
        "",
        "Svaki klijentski računar može koristiti svaku od ovih databaza,",
        "ako ona postoji na serveru, tako što ovde čekira njen naziv.",
        "Posle toga mora restartovati aplikaciju koja radi sa tom",
        "databazom, odnosno svoj knjigovodstveni ili drugi poslovni",
        "program.",
        "",
        "Databaze na serverskom računaru postavlja administrator databaze",
        "po uputstvu za taj posao koje je dato u tekstu koji sledi.",
    });
}

std::string help_page2()
{
    // The backslashes are escaped in the source. The UNC line therefore reads
    // \\SERVER1\KORENDIR\FIRME\FIRMA-55\2017, the network form of the local path on the line above
    // it.
    return page({
        "POSTAVLJANJE DATABASE NA SERVERU",
        "Na remote (udaljenom) mrežnom računaru serveru:",
        "   computername ili sharename na primer: " + kServer,
        "Databaza se postavlja u folder KORENDIR. U njemu se pravi",
        "folder FIRME, a u folderu FIRME folderi od FIRMA-01 do FIRMA-99",
        "za 99 firmi. U svakom folderu firme prave se folderi poslovnih",
        "godina od 2001 do 2099. Na kraju, na primer za firmu broj 55",
        "i poslovnu godinu 2017,",
        "database adresa bi bila: C:\\KORENDIR\\FIRME\\FIRMA-55\\2017",
        "odnosno \\\\" + kServer + "\\KORENDIR\\FIRME\\FIRMA-55\\2017",
        "",
        "Folder KORENDIR mora da bude shared full access pristup.",
        "Folder KORENDIR može se nalaziti na bilo kom disku C,D,E",
        "Osim foldera KORENDIR na isti način mogu se napraviti i:",
        " KORENDIR1, KORENDIR2, KORENDIR3, KORENDIR4, KORENDIR5",
        "",
        "Na svakom klijentskom računaru, u folderu u kome se nalazi",
        "program (EXE) koji radi sa databazom, postoji fajl",
        "server.net u koji mora da bude upisano  : " + kServer,
        "U ovom programu mora da bude selektovano: KORENDIR ili",
        " KORENDIR1, KORENDIR2, KORENDIR3, KORENDIR4, KORENDIR5",
        "",
        "Za svaku aplikaciju koja radi sa databazom (poslovni ili",
        "knjigovodstveni program) databaza firme i godine pravi se u",
        "folderu te firme i te poslovne godine.",
        "",
        "Folderi KORENDIR1 do KORENDIR5 mogu se napraviti i prostim",
        "kopiranjem jednog u drugi, a svaki folder mora biti deljen (SHARED).",
    });
}

void HELP1()
{
    // Each page is shown under its own title, matching the page's first line.
    osnovka::C__PROCITAJ(help_page1(), "DATABASE NA SERVERU", "", "V", "B");
    // Keystrokes waiting from the first page are dropped before the second opens.
    gui::CLEAR_TYPEAHEAD();
    osnovka::C__PROCITAJ(help_page2(), "POSTAVLJANJE DATABASE NA SERVERU", "", "V", "B");
    // They are dropped again after the second page, so nothing typed there reaches the chooser
    // dialog.
    gui::CLEAR_TYPEAHEAD();
}

} // namespace dbchooser
