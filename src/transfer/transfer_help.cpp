/*
 * Builds the help text of the send or the receive dialog as a list of lines, then joins them with
 * CR LF and shows them in the reading window. The folder pairs in the text come from
 * proc().folders, so TXT_uputstvo_za_rad refreshes them first. Program-file sections appear only
 * for a send. The check-list items come from kItemRows, cut to the count item_count gives for the
 * direction.
 */
#include "transfer/transfer_help.h"

#include <vector>

#include "manual/reading_text.h"
#include "platform/osnovka/folders.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "transfer/check_list.h"
#include "transfer/folder_set.h"
#include "transfer/program_files.h"

namespace transfer {

namespace {

const char* const kSendTitle = "PRENOS PODATAKA IZ OFFICE-KUPON RAČUNARA - U PRODUCTION-KUPON RAČUNARE";
const char* const kReceiveTitle = "PRENOS PODATAKA U OFFICE-KUPON RAČUNAR - IZ PRODUCTION-KUPON RAČUNARA";

// A heading line and its underline of hyphens as long as the heading after its blank.
void heading(std::vector<std::string>& lines, const std::string& text)
{
    lines.push_back(text);
    // The heading texts start with a blank, so the underline is that blank plus LEN-1 hyphens. "
    // DBF fajlovi" (12 characters) gets " " and 11 hyphens, which lines up under the 11 visible
    // characters.
    lines.push_back(" " + std::string(rt::LEN(text) - 1, '-'));
}

// Appends n empty lines; n of zero or less appends none.
void empty(std::vector<std::string>& lines, int n = 1)
{
    for (int i = 0; i < n; ++i)
        lines.emplace_back();
}

// The items of the check list as the help lists them.
struct ItemRow {
    const char* label;
    const char* type;
};
// Rows are taken by position: the list reads rows 0 to item_count(direction)-1. The array must
// therefore hold at least as many rows as item_count returns for either direction.
const ItemRow kItemRows[] = {
    {"Lista artikala", "(DBF) Data Base File"},
    {"Lista proizvodnih mašina", "(DBF)"},
    {"Lista radnika na mašinama", "(DBF)"},
    {"Lista proizvodnih naloga", "(DBF)"},
    {"Lista zastoja na mašinama", "(DBF)"},
    {"Godišnja Arhiva Kupona GAK", "(DBF)"},
    {"EXE i INI fajlovi programa", "(EXE,INI) Execute, Initialization"},
    {"DLL fajlovi programa", "(DLL) Dynamic Link Library"},
    {"REPORT fajlovi programa", "(FR3) FastReport 3"},
};

} // namespace

std::string program_line()
{
    // Takes only the executable's file name, not its folder, and the first four characters of the
    // version string.
    return "Program: " + rt::EXE_PATH().filename().string() + " " + rt::LEFT(osnovka::GDE_VER(), 4);
}

std::string version_line()
{
    return "Verzija: " + osnovka::GDE_VER();
}

std::string transfer_help_text(Direction direction)
{
    const bool send = direction == Direction::Send;
    const std::string naslov = send ? kSendTitle : kReceiveTitle;
    // The 70-underscore rule frames the title above and below.
    const std::string crta(70, '_');
    const std::string program = program_line();
    const std::string verzija = version_line();
    // This reads the folder set as it stands. Without the refresh TXT_uputstvo_za_rad performs
    // first, the text would show stale folders.
    const FolderSet& f = proc().folders;

    std::vector<std::string> lines;
    // The head (its first empty line is the text's first line).
    empty(lines);
    lines.push_back(" " + crta);
    empty(lines);
    lines.push_back(" " + naslov);
    lines.push_back(" " + crta);
    lines.push_back(" " + program);
    lines.push_back(" " + verzija);
    empty(lines);
    if (send) {
        lines.push_back(" Iz centralnog računara OFFICE-KUPON prenose se podaci");
        lines.push_back(" u računare PRODUCTION-KUPON u proizvodni pogon i to");
        lines.push_back(" posebno za svaki od KUPON računara od broja R1 do R10");
    } else {
        lines.push_back(" U centralni računar OFFICE-KUPON prenose se podaci");
        lines.push_back(" iz računara PRODUCTION-KUPON iz proizvodnog pogona i to");
        lines.push_back(" posebno iz svakog KUPON računara od broja R1 do R10");
    }
    empty(lines, 2);
    heading(lines, " DBF fajlovi");
    lines.push_back(send ? " prenos se vrši iz foldera OFFICE-KUPON --->  u folder PRODUCTION-KUPON:"
                         : " prenos se vrši u folder OFFICE-KUPON <---  iz foldera PRODUCTION-KUPON:");
    empty(lines);
    // One line per computer: office folder n paired with R folder n. Only the arrow changes with
    // the direction.
    for (int n = 0; n < kComputers; ++n)
        lines.push_back(" " + f.office_folder[n] + (send ? "  ---> " : "   <--- ") + f.R_folder[n]);
    if (send) {
        // The program folders of both sides are derived from computer 1's pair (index 0) alone.
        const std::string source = program_folder_of(f.office_folder[0]);
        const std::string target = program_folder_of(f.R_folder[0]);
        empty(lines, 2);
        heading(lines, " EXE,INI i DLL fajlovi:");
        empty(lines);
        lines.push_back(" " + source + " ---> " + target);
        empty(lines, 2);
        heading(lines, " REPORT fajlovi:");
        empty(lines);
        // The REPORT subfolders are written with a backslash separator, whatever the platform.
        lines.push_back(" " + source + "\\REPORT ---> " + target + "\\REPORT");
    }
    empty(lines, 3);
    lines.push_back(" Prenos se vrši klikom na komandno dugme:");
    empty(lines);
    lines.push_back(send ? " [Slanje u Kupon računar]" : " [Prijem iz Kupon računara]");
    empty(lines);
    lines.push_back(send ? " U svaki KUPON računar prenose se samo zadati fajlovi."
                         : " Iz svakog KUPON računara prenose se samo zadati fajlovi.");
    empty(lines, 2);
    lines.push_back(" Zadati fajlovi odnosno fajlovi koji se prenose");
    lines.push_back(" prikazani su na listi koja se dobije");
    lines.push_back(" kada se klikne na bilo koje komandno dugme:");
    empty(lines);
    for (int n = 1; n <= kComputers; ++n)
        lines.push_back("     [" + designator(n) + "]");
    empty(lines);
    lines.push_back(" Ovi zadati fajlovi pripadaju KUPON računaru na čije je dugme kliknuto");
    lines.push_back(" a sastoje se od fajlova:");
    empty(lines);
    for (std::size_t i = 0; i < item_count(direction); ++i)
        lines.push_back("    " + rt::PADR(kItemRows[i].label, 28) + kItemRows[i].type);
    // A send gets one blank line here and a receive two, before the checking paragraph.
    empty(lines, send ? 1 : 2);
    if (send) {
        lines.push_back(" Na ovoj listi čekiraju se fajlovi koje treba preneti iz OFFICE-KUPON");
        lines.push_back(" računara u PRODUCTION-KUPON računar. Biće preneti samo čekirani fajlovi.");
    } else {
        lines.push_back(" Na ovoj listi čekiraju se fajlovi koje treba preneti u OFFICE-KUPON");
        lines.push_back(" računar iz PRODUCTION-KUPON računara. Biće preneti samo čekirani fajlovi.");
    }
    empty(lines, 2);
    heading(lines, " Podrazumeva se sledeće:");
    if (send) {
        lines.push_back(" Fajlovi koji se šalju iz OFFICE-KUPON računara u PRODUCTION-KUPON");
        lines.push_back(" računar prethodno su u OFFICE-KUPON računaru ažurirani, dopunjeni i");
        lines.push_back(" izmenjeni glavnim programom KUPON1 i vraćaju se u PRODUCTION-KUPON");
        lines.push_back(" računar, gde ih glavni program koristi kao izvor podataka iz kojih");
        lines.push_back(" rukovaoci mašina u toku proizvodnje formiraju KUPONE.");
        empty(lines, 5);
    } else {
        lines.push_back(" Fajlovi koji se preuzimaju iz PRODUCTION-KUPON računara mogli su tamo");
        lines.push_back(" biti izmenjeni glavnim programom KUPON1 i u tom stanju se vraćaju u");
        lines.push_back(" OFFICE-KUPON računar. Tamo ih glavni program koristi kao izvor podataka");
        lines.push_back(" za informacije za dalju obradu, ili za završne izveštaje o efektima");
        lines.push_back(" proizvodnje koje pravi poseban program za analizu proizvodnje");
        lines.push_back(" (program ANALIZA PROIZVODNJE, van ovog sistema).");
        empty(lines, 2);
    }
    lines.push_back(" ažurirano 10.09.2022");
    empty(lines);

    std::string txt;
    // Every line, the last included, ends with CR LF. Because the first line is empty, the text
    // begins with CR LF.
    for (const std::string& line : lines)
        txt += line + manual::kCrLf;
    return txt;
}

void TXT_uputstvo_za_rad(Direction direction)
{
    // Refreshes the shared variables before the text is composed, so the folder lines match the
    // configuration now in force.
    OSVEZI_PUBLIC_VARIJABLE();
    const std::string naslov = direction == Direction::Send ? kSendTitle : kReceiveTitle;
    manual::show_reading_text(transfer_help_text(direction), naslov, naslov);
}

} // namespace transfer
