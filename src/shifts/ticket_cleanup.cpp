#include "shifts/ticket_cleanup.h"

#include <string>
#include <unordered_set>

#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "app/table_open.h"
#include "platform/osnovka/checked_program.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/viewer.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_tables.h"
#include "shifts/ticket_record.h"

namespace shifts {

namespace {

// The UUID_ of every ticket of the current area marked deleted.
std::unordered_set<std::string> deleted_ticket_uuids()
{
    std::unordered_set<std::string> uuids;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        if (rt::as_logical(rt::FIELDGET(tf::name(tf::FLAG_))))
            uuids.insert(rt::as_text(rt::FIELDGET(tf::name(tf::UUID_))));
    }
    return uuids;
}

// Marks for removal the tickets of the current area marked deleted, and those whose
// UUID_ is among `deleted_elsewhere`, then packs the table.
bool remove_deleted_tickets(const std::unordered_set<std::string>& deleted_elsewhere = {})
{
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        if (rt::as_logical(rt::FIELDGET(tf::name(tf::FLAG_)))
            || deleted_elsewhere.count(rt::as_text(rt::FIELDGET(tf::name(tf::UUID_)))))
            rt::DBDELETE();
    }
    if (!rt::PACK())
        return false;
    rt::DBCOMMIT();
    return true;
}

// How the removal of the deleted tickets ended: a table refused (its description, and
// whether what stands at its name is not the system's), or a failed write (the reason).
struct Cleanup {
    std::string refused;
    std::string refused_file;
    bool foreign = false;
    std::string failed;
};

// One attempt under the folder's work lock: both ticket tables opened exclusive, each
// tried once, for the moment of the removal and packs; nothing else of this program waits
// or asks meanwhile. false, nothing held and nothing written, when a table is held
// elsewhere (rt::last_error() of kind Busy) or refused otherwise (`out.refused`); true once
// the work was done or failed (`out.failed`).
bool remove_deleted_once(Cleanup& out)
{
    const app::FolderWorkLock lock;
    const struct {
        const char* file;
        const char* alias;
        const char* description;
    } tables[] = {{"KUPON1", "T1", "KUPONI SMENE"}, {"KUPON2", "T2", "RADNA ARHIVA KUPONA"}};
    int areas[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (rt::USE(tables[i].file, {.alias = tables[i].alias, .shared = false})) {
            areas[i] = rt::SELECT();
            continue;
        }
        const std::string reason = rt::last_error();
        const rt::ErrorKind kind = rt::last_error_kind();
        (void)close_all_areas();
        rt::set_last_error(reason, kind);
        out.refused = tables[i].description;
        out.refused_file = tables[i].file;
        out.foreign = kind == rt::ErrorKind::Foreign;
        return false;
    }
    out.refused.clear();
    try {
        rt::SELECT(areas[0]);
        // Other programs' lists in the working list are theirs: only this program's list is
        // cleaned there.
        const std::string own = rt::ALLTRIM(app::own_list());
        rt::DBSETFILTER(
            [own] { return !own.empty() && rt::ALLTRIM(rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_)))) == own; });
        // Tickets deleted in the working list since it was merged are live in the
        // archive still: they go from both, or the next merge could not mark them there.
        const std::unordered_set<std::string> deleted_in_list = deleted_ticket_uuids();
        if (!remove_deleted_tickets())
            out.failed = rt::last_error();
        rt::SELECT(areas[1]);
        if (out.failed.empty() && !remove_deleted_tickets(deleted_in_list))
            out.failed = rt::last_error();
    } catch (const rt::Error& e) {
        out.failed = e.what();
    }
    const std::string closing = close_all_areas();
    if (out.failed.empty())
        out.failed = closing;
    return true;
}

// The removal, tried again while another program holds one of the tables for a moment;
// the wait's box shows between two attempts, with the lock let go.
Cleanup remove_deleted_everywhere()
{
    Cleanup out;
    if (!app::RETRY_WHILE_BUSY([&] { return remove_deleted_once(out); }) && out.refused.empty())
        out.refused = "KUPONI SMENE";
    return out;
}

// The converter's log in the system text editor, waiting until it is closed; without
// an editor (or with one that does not count) in the library's text box.
void show_converter_log(const std::string& log)
{
    const auto local = osnovka::MAP_PATH(log);
    if (osnovka::START_EDITOR(local ? local->string() : log, true) == osnovka::EditorStart::NoEditor)
        osnovka::show_text_file(log, log);
}

} // namespace

void UKLONI_OBRISANE_KUPONE()
{
    rt::DBCLOSEALL();
    // The count is read with the archive shared: nothing is held while its box waits.
    long BROJAC = 0;
    {
        rt::AreaKeeper keep;
        if (!app::USE_OR_NOTICE("KUPON2", "T2", true, "RADNA ARHIVA KUPONA"))
            return;
        BROJAC = rt::COUNT([] { return rt::as_logical(rt::FIELDGET("FLAG_")); });
        rt::DBCLOSEAREA();
    }
    if (BROJAC == 0) {
        osnovka::C__PORUKA("NEMA OBRISANIH KUPONA", "OK", "", "G3");
        return;
    }
    osnovka::C__PORUKA("Ukupno obrisanih kupona " + rt::ALLTRIM(rt::STR(BROJAC)), "OK", "", "G3");
    osnovka::EC_P("UREĐENJE BAZE PODATAKA");
    const Cleanup done = remove_deleted_everywhere();
    osnovka::EC_K("UREĐENJE BAZE PODATAKA");
    if (!done.refused.empty()) {
        if (done.foreign)
            app::FOREIGN_FILE_BOX(done.refused_file, done.refused);
        else
            osnovka::S_NET(done.refused);
        return;
    }
    if (!done.failed.empty()) {
        write_failed("UREĐENJE BAZE PODATAKA", done.failed);
        return;
    }
    osnovka::C__PORUKA("Iz RADNE ARHIVE KUPONA uklonjeni su obrisani kuponi", "OK", "", "G3");
}

void PROMENA_SLOVA()
{
    // From the program folder: the data folder is shared and every terminal can write it.
    const std::string converter = osnovka::GDE_EXE() + "\\xfont.exe";
    // The program folder is writable by every terminal user: the converter runs only when
    // no other user can have put it there, and it is started from the file that was judged.
    if (!osnovka::START_CHECKED_PROGRAM(converter, {"1"}, true, "Program nije pokrenut:"))
        return;
    show_converter_log(osnovka::GDE_EXE() + "\\xfontlog.txt");
}

} // namespace shifts
