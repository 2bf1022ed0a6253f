#include "shifts/ticket_cleanup.h"

#include <string>
#include <unordered_set>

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
    if (!app::USE_OR_NOTICE("KUPON1", "T1", false, "KUPONI SMENE"))
        return;
    const int working = rt::SELECT();
    // Other programs' lists in the working list are theirs: only this program's list is
    // cleaned there.
    const std::string own = rt::ALLTRIM(app::own_list());
    rt::DBSETFILTER([own] { return !own.empty() && rt::ALLTRIM(rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_)))) == own; });
    if (!app::USE_OR_NOTICE("KUPON2", "T2", false, "RADNA ARHIVA KUPONA")) {
        rt::DBCLOSEALL();
        return;
    }
    const int archive = rt::SELECT();
    const long BROJAC = rt::COUNT([] { return rt::as_logical(rt::FIELDGET("FLAG_")); });
    if (BROJAC == 0) {
        osnovka::C__PORUKA("NEMA OBRISANIH KUPONA", "OK", "", "G3");
        rt::DBCLOSEALL();
        return;
    }
    osnovka::C__PORUKA("Ukupno obrisanih kupona " + rt::ALLTRIM(rt::STR(BROJAC)), "OK", "", "G3");
    osnovka::EC_P("UREĐENJE BAZE PODATAKA");
    std::string failed;
    try {
        rt::SELECT(working);
        // Tickets deleted in the working list since it was merged are live in the
        // archive still: they go from both, or the next merge could not mark them there.
        const std::unordered_set<std::string> deleted_in_list = deleted_ticket_uuids();
        if (!remove_deleted_tickets())
            failed = rt::last_error();
        rt::SELECT(archive);
        if (failed.empty() && !remove_deleted_tickets(deleted_in_list))
            failed = rt::last_error();
    } catch (const rt::Error& e) {
        failed = e.what();
    }
    const std::string closing = close_all_areas();
    if (failed.empty())
        failed = closing;
    osnovka::EC_K("UREĐENJE BAZE PODATAKA");
    if (!failed.empty()) {
        write_failed("UREĐENJE BAZE PODATAKA", failed);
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
