/*
 * Lets the operator set the transfer roots kept in section FOLDER of the settings file: the
 * defaults for the office and every production computer at once, the office root, or one
 * production computer's root. Each edit writes the key first and reads it back through folder_key,
 * so the paths built and tested are the ones the settings file now holds. The folder set in proc()
 * is then rebuilt or patched, the result is reported in a message box, and the caller's get list
 * is refreshed. Every message is made of lines joined by ";".
 */
#include "transfer/folder_edits.h"

#include <optional>

#include "platform/gui/dialog.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovkax/input.h"
#include "runtime/text.h"
#include "transfer/folder_set.h"
#include "transfer/process.h"

namespace transfer {

namespace {

// Builds three message lines, each ended by ";": the head, the folder indented by two blanks, then
// the verdict. For example, head "KUPON Computer Folder:", folder \\R2\KUPON\FIRME\FIRMA-01\2001
// and made true end in "konekcija je uspostavljena;".
std::string connection_text(const std::string& head, const std::string& folder, bool made)
{
    return head + ";" + "  " + folder + ";" + (made ? "konekcija je uspostavljena" : "konekcija nije uspostavljena")
           + ";";
}

} // namespace

std::string default_roots_question()
{
    const std::string net = osnovka::NET_NAME();
    std::string text = "Centralnom " + net + " računaru dodeljuju se folderi;" + "  ;";
    // One line for each computer: this computer's network name, \KUPON and office_suffix(n). For
    // example, n=4 gives \\<net>\KUPON\FIRME\FIRMA-04\2001.
    for (int n = 1; n <= kComputers; ++n)
        text += "   \\\\" + net + "\\KUPON" + office_suffix(n) + ";";
    text += std::string("  ;") + "odnosno lokacije na kojima se nalaze instalirane databaze;"
            + "za radne kupon računare: \\\\R1, \\\\R2, \\\\R3... R10 ;"
            + "Korisnik može promeniti samo ComputerName \\\\" + net + ";" + "  ;"
            + "Svim PRODUCTION-KUPON računarima dodeljuju se folderi;" + " ;";
    for (int n = 1; n <= kComputers; ++n)
        text += "   \\\\" + designator(n) + "\\KUPON" + production_suffix() + ";";
    text += std::string(" ;") + "odnosno lokacije na kojima se nalaze instalirani programi;"
            + "KUPON1.EXE i njihove baze podataka.;" + "Korisnik može promeniti samo ComputerName kupon računara;"
            + "   \\\\R1, \\\\R2, \\\\R3... R10;";
    return text;
}

void R_DEFAULT(gui::GetList* GetList)
{
    // Declining the question or failing the level-3 password returns before any key is written.
    if (!osnovka::C__NEDA(default_roots_question(), "DEFAULT FOLDERI SA PODACIMA", "", "V"))
        return;
    if (!osnovka::C__SIFRA(3))
        return;
    set_folder_key("office_folder", "\\\\" + osnovka::NET_NAME() + "\\KUPON");
    for (int n = 1; n <= kComputers; ++n)
        set_folder_key(designator(n) + "_folder", "\\\\" + designator(n) + "\\KUPON");
    // Between EC_P and EC_K the whole set is rebuilt from the keys just written and both presence
    // tests run. The status text is taken before EC_K and shown only after it.
    osnovka::EC_P();
    PUBLIC_ADRESE_NAPRAVI();
    IFEXIST_OFFICE_FOLDER();
    IFEXIST_R_FOLDER();
    const std::string status = INFO_PUBLIC_ADRESE();
    if (GetList)
        gui::DC_GETREFRESH(*GetList);
    osnovka::EC_K();
    osnovka::C__PROCITAJ(status);
}

void OFFICE_FOLDER(gui::GetList& getlist)
{
    // The current value is padded to 100 characters, the entry's length. The typed text is trimmed
    // before it is stored.
    const std::string current = rt::PADR(folder_key("office_folder"), 100);
    std::optional<std::string> typed =
        osnovkax::ZADAJ_TEKST("Office Folder", "", current, proc().style.of4, 100, true, true);
    if (!typed)
        return;   // cancelled: the stored root stays
    set_folder_key("office_folder", rt::ALLTRIM(*typed));
    const std::string root = folder_key("office_folder");
    const std::string office_folder1 = root + office_suffix(1);
    // Only the office-side folder of computer 1 is tested for this message. The flags of the whole
    // set are renewed afterwards by OSVEZI_PUBLIC_VARIJABLE.
    const bool made = root_configured(root) && kit::LISDIR(office_folder1);
    const std::string text = connection_text("Office KUPON computer Folder:", office_folder1, made);
    if (made)
        osnovka::C__PORUKA(text, "OK", "", "V");
    else
        osnovka::C__GRESKA(text, "STOP", "", "V");
    OSVEZI_PUBLIC_VARIJABLE();
    gui::DC_GETREFRESH(getlist);
}

void R_FOLDER(gui::GetList& getlist, const std::string& rrr)
{
    const std::string key = rrr + "_folder";
    const std::string current = rt::PADR(folder_key(key), 100);
    std::optional<std::string> typed =
        osnovkax::ZADAJ_TEKST(rrr + " KUPON Computer Folder ", "", current, proc().style.of4, 100, true, true);
    // A cancelled entry and one left blank both end here, before anything is written.
    const std::string root = typed ? rt::ALLTRIM(*typed) : std::string();
    if (root.empty())
        return;
    set_folder_key(key, root);
    const std::string stored = folder_key(key);
    // A designator that computer_number maps to 0 stores the key but updates no slot. "R3" gives
    // slot 2, so R_folder[2] becomes the stored root plus \FIRME\FIRMA-01\2001.
    const int n = computer_number(rrr);
    if (n > 0) {
        FolderSet& f = proc().folders;
        f.R_root[n - 1] = stored;
        f.R_folder[n - 1] = stored + production_suffix();
        osnovka::EC_P("Konekcija na KUPON računar");
        // Only this computer's paths and flag are renewed; the office-side folders and the other
        // computers keep what the last build left.
        const bool reachable = root_configured(stored) && kit::LISDIR(f.R_folder[n - 1]);
        osnovka::EC_K();
        f.lR_folder[n - 1] = reachable;
        if (reachable)
            C__PO(rrr, f.R_folder[n - 1]);
        else
            C__GR(rrr, f.R_folder[n - 1]);
    }
    gui::DC_GETREFRESH(getlist);
}

void C__PO(const std::string& r, const std::string& RR_folder)
{
    osnovka::C__PORUKA(r + ";" + connection_text("KUPON Computer Folder:", RR_folder, true), "OK", "", "V");
}

void C__GR(const std::string& r, const std::string& RR_folder)
{
    osnovka::C__GRESKA(r + ";" + connection_text("KUPON Computer Folder:", RR_folder, false), "STOP", "", "V");
}

} // namespace transfer
