/*
 * Switches administrator mode through a marker file in the program folder. ADMINISTRATOR asks for
 * the password, then writes or erases the marker, and afterwards sets admin from ADMIN_MARKER_ON,
 * so the flag follows the file on disk rather than the prompt's answer. ADMINISTRATOR___OFF gates
 * menu items on that flag and on the ticket-entry flag. The remaining functions only show fixed
 * notices.
 */
#include "app/process.h"
#include "mainwindow/administrator.h"

#include <filesystem>
#include <system_error>

#include "app/admin_marker.h"
#include "mainwindow/process.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/passwords.h"
#include "runtime/files.h"
#include "runtime/workarea.h"

namespace mainwindow {

std::string ADM_FILE()
{
    return osnovka::GDE_EXE() + "\\adm";
}

void ADMINISTRATOR()
{
    app::ProgramState& prog = app::proc().program;
    // Taken before the prompt, so the prompt shows the mode that held when it opened.
    const std::string mode = prog.admin ? "ON" : "OFF";
    const std::string marker = ADM_FILE();
    const bool accepted = osnovka::C__SIFRA(5, "administrator --- " + mode);
    bool done;
    std::string reason;
    if (accepted) {
        done = rt::MEMOWRIT(marker, "administratorska ovlašćenja - editovanje je dozvoljeno");
        // Only its owner may change the marker, or it would not count.
        std::error_code ec;
        // Permissions are set only on a written marker; otherwise ec stays clear and a failed
        // write keeps last_error as its reason.
        if (done)
            std::filesystem::permissions(rt::resolve_path(marker),
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                             | std::filesystem::perms::group_read
                                             | std::filesystem::perms::others_read,
                                         std::filesystem::perm_options::replace
                                             | std::filesystem::perm_options::nofollow,   // never through a link
                                         ec);
        // A permission failure counts as a failed switch and reports the system message, even
        // though the marker was written.
        if (ec) {
            done = false;
            reason = marker + " (" + ec.message() + ")";
        }
    } else {
        // A refused password also succeeds when there is no marker to erase.
        done = !rt::FILE_EXISTS(marker) || rt::FERASE(marker);
    }
    if (!done && reason.empty())
        reason = rt::last_error();
    // Read back from the file, not from accepted, so both the notice and the menu gates show the
    // mode in force even after a failed write or erase.
    prog.admin = app::ADMIN_MARKER_ON();
    if (done) {
        osnovka::C_PORUKA(prog.admin ? "administrator ON" : "administrator OFF");
        return;
    }
    // The marker could not be written or erased: say so and which mode holds now.
    osnovka::C__GRESKA(std::string(accepted ? "FAJL adm NIJE UPISAN" : "FAJL adm NIJE OBRISAN") + ";" + marker
                           + ";" + reason + ";;" + (prog.admin ? "administrator ON" : "administrator OFF"),
                       "ADMINISTRATOR", "", "G3");
}

bool ADMINISTRATOR___OFF(int nn)
{
    const app::ProgramState& prog = app::proc().program;
    // Items 1 and 2 are closed while ticket-entry mode is on, and 2 also needs administrator mode;
    // an unknown nn never closes anything.
    switch (nn) {
    case 1: return !prog.kuponi___ON;
    case 2: return !prog.kuponi___ON && prog.admin;
    case 3: return prog.admin;
    default: return true;
    }
}

void OPERACIJE()
{
    osnovka::C__PROCITAJ("Operacije isključene u ovom meniju; ;"
                         "Neke operacije iz ovog menija radiće;"
                         "samo kada program nije u modu rada za;"
                         "  KUPONE - ZA POPUNJAVANJE KUPONA;"
                         "već se nalazi u modu rada za;"
                         "  PROMENU DATUMA-SMENE-MAŠINE; ;"
                         "Neke operacije iz ovog menija radiće;"
                         "samo kada se radi sa administratorskim;"
                         "ovlašćenjima (file: adm); ;",
                         "Operacije isključene u ovom meniju", "", "G1");
}

void NILE()
{
    // The guard puts back the caller's selected work area after the box.
    rt::AreaKeeper keep;
    osnovka::C__PORUKA("Ova operacija;;Isporučuje se na zahtev korisnika;i prema načinu upotrebe programa",
                       "POSEBNA OPERACIJA");
}

void A1()
{
    osnovka::C__PROCITAJ("ZAKLJUČANO", "Password", "", "A1");
}

} // namespace mainwindow
