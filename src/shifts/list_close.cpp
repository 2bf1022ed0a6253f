#include "shifts/list_close.h"

#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "app/table_open.h"
#include "platform/osnovka/messages.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_tables.h"
#include "shifts/ticket_blank.h"
#include "shifts/ticket_numbers.h"

namespace shifts {

namespace {

// The outcome of one merge attempt. One that did not get through failed either because
// another program or computer held one of the tables (nothing is wrong with them; the
// attempt is to be repeated) or for the runtime's reason.
struct Attempt {
    bool merged = false;
    bool busy = false;
    std::string reason;
    rt::ErrorKind kind = rt::ErrorKind::Failed;
    std::string table, description;   // a table refused at its open
};

Attempt failed(const std::string& reason)
{
    Attempt a;
    a.reason = reason;
    return a;
}

// The failure of an open of `table` just refused, as the runtime told it.
Attempt refused_open(const std::string& table, const std::string& description)
{
    return {false, rt::last_error_kind() == rt::ErrorKind::Busy, rt::last_error(), rt::last_error_kind(), table,
            description};
}

// One try at a table the merge needs: a table another program holds for a moment is waited
// for with the work lock let go (merge_once).
bool use_once(const std::string& table, bool shared)
{
    rt::UseOptions opt;
    opt.alias = table;
    opt.shared = shared;
    return rt::USE(table, opt);
}

// Under the folder's work lock, so that no start fills the working list or registers on it
// meanwhile: the whole working list merged, emptied when no other program works on it (it
// is then opened exclusive), and this program's registration dropped. Where it cannot be
// asked whether another program works on it, one may: the list is kept. What is told
// meanwhile is shown once the lock is let go.
Attempt merge_under_lock()
{
    rt::AreaKeeper keep;
    const app::FolderWorkLock lock;
    const bool last_user = !app::other_list_users();
    if (!use_once("KUPON2", false))
        return refused_open("KUPON2", "ARHIVA KUPONA");
    const int archive = rt::SELECT();
    if (!use_once("KUPON1", !last_user)) {
        const Attempt failure = refused_open("KUPON1", "RADNA LISTA KUPONA");
        closed_cleanly(close_areas({archive}), "ARHIVIRANJE KUPONA");
        return failure;
    }
    const int working = rt::SELECT();
    // An empty working list has nothing to look up: the archive is not indexed for it.
    // The list index, where it is current, is kept current by the merge's writes.
    bool list_index_kept = false;
    if (rt::RECCOUNT() > 0) {
        rt::SELECT(archive);
        const bool indexed = build_archive_index(tf::name(tf::UUID_), "KUPON2U", true);
        if (!indexed) {
            const Attempt failure = failed(rt::last_error());
            closed_cleanly(close_areas({working, archive}), "ARHIVIRANJE KUPONA");
            return failure;
        }
        list_index_kept = keep_list_index_current();
        rt::SELECT(working);
    }
    // A record without a ticket's UUID_ is no ticket (the blank one a program killed in the
    // middle of an append left): it is not stored, and it is told.
    long without_uuid = 0;
    try {
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
            TicketRecord rec = rt::SCATTER();
            if (rt::ALLTRIM(rt::as_text(rec[tf::UUID_])).empty()) {
                ++without_uuid;
                continue;
            }
            derive_ticket_numbers(rec);
            rt::SELECT(archive);
            if (!rt::DBSEEK(rec[tf::UUID_])) {
                append_ticket(rec);
            } else {
                // A ticket an older version left without its list id keeps the id its list
                // was given in the archive since.
                if (rt::ALLTRIM(rt::as_text(rec[tf::UUIDSMENE_])).empty())
                    rec[tf::UUIDSMENE_] = rt::FIELDGET(tf::name(tf::UUIDSMENE_));
                rt::GATHER(rec);
            }
            rt::SELECT(working);
        }
        rt::DBCOMMITALL();
        if (list_index_kept) {
            rt::SELECT(archive);
            stamp_list_index();
            rt::SELECT(working);
        }
        // Emptied only while the folder's lock and this program's registration still hold the
        // files at the lock file's name: one removed meanwhile may hide another program's start
        // and registration, and the list, merged already, is kept for it.
        if (last_user && app::work_lock_still_held() && !app::other_list_users() && !rt::ZAP())
            throw rt::Error(rt::last_error(), "KUPON1.DBF", "ZAP");
    } catch (const rt::Error& e) {
        write_failed_closing("ARHIVIRANJE KUPONA", e.what(), {working, archive});
        return failed(e.what());
    }
    const std::string closing = close_areas({working, archive});
    if (!closed_cleanly(closing, "ARHIVIRANJE KUPONA"))
        return failed(closing);
    app::drop_list_user();
    if (without_uuid > 0)
        osnovka::C__GRESKA("U RADNOJ LISTI KUPONA NAĐENO JE;" + rt::ALLTRIM(rt::STR(without_uuid))
                               + " ZAPISA BEZ OZNAKE KUPONA (UUID_);"
                               "ONI NISU KUPONI I NISU PRENETI U ARHIVU;",
                           "ARHIVIRANJE KUPONA", "", "G3");
    Attempt done;
    done.merged = true;
    return done;
}

// The merge under the folder's work lock, tried again while a table it needs is held by
// another program for a moment: the lock is let go meanwhile, and the wait box names the table.
// The table's notice once that wait ends without it.
Attempt merge_once()
{
    Attempt result;
    const auto attempt = [&] {
        result = merge_under_lock();
        if (result.merged)
            return true;
        if (!result.table.empty())
            rt::set_last_error(result.busy ? app::awaited_table(result.table, result.description) : result.reason,
                               result.kind);
        else
            rt::set_last_error(result.reason);
        return false;
    };
    // Within a list step's work under the lock (under_work_lock), one try: a table held for a
    // moment ends that work's try, which waits for it with the lock let go.
    if (!in_work_lock_try()) {
        app::RETRY_WHILE_BUSY(attempt);
    } else if (!attempt() && result.busy) {
        held_for_a_moment(result.table, result.description);
        return result;
    }
    if (!result.merged && !result.table.empty()) {
        if (result.kind == rt::ErrorKind::Foreign)
            app::FOREIGN_FILE_BOX(result.table, result.description);
        else
            osnovka::S_NET(result.description);
    }
    return result;
}

// The line of the retry message that says why the tickets were not archived: a busy table
// is no damage, and any other failure is told with its own reason.
std::string why_not_archived(const Attempt& f)
{
    if (f.busy)
        return "Kuponi nisu arhivirani jer tabelu kupona;"
               "koristi drugi program ili računar. ;";
    return "Kuponi nisu arhivirani zbog greške:;" + f.reason + ";";
}

} // namespace

bool END_LISTE_KUPON_() { return merge_once().merged; }

bool END_LISTE_KUPON(int& brojac_pokusaja, const std::string& poruka)
{
    const Attempt attempt = merge_once();
    if (attempt.merged) {
        osnovka::C__PORUKA(poruka, "OK", "", "A");
        return true;
    }
    ++brojac_pokusaja;
    if (brojac_pokusaja >= 4) {
        osnovka::C__GRESKA("STOP: KUPONI NISU ARHIVIRANI;;SVE UČINJENE IZMENE I DOPUNE;"
                           "SAČUVANE SU U RADNOJ LISTI KUPONA;"
                           "I BIĆE ARHIVIRANE PRI SLEDEĆEM OTVARANJU;",
                           "KUPONI NISU ARHIVIRANI", "", "G3");
        return false;
    }
    osnovka::C__GRESKA("ARHIVIRANJE KUPONA: neuspelo " + rt::ALLTRIM(rt::STR(brojac_pokusaja)) + ";"
                       " ;"
                       + why_not_archived(attempt) +
                       "Sačekajte oko 10 minuta pa:;"
                       "Ponovite ulaz u kupone i zatim izlaz iz kupona, ;"
                       "sve dotle dok ova poruka prestane da se izdaje. ;"
                       " ;"
                       "Posle 3 pokušaja program prekida arhiviranje;"
                       "a učinjene izmene i novododati kuponi ostaju;"
                       "u radnoj listi do sledećeg otvaranja kupona;",
                       "GREŠKA U ARHIVIRANJU PODATAKA", "", "G3");
    END_LISTE_KUPON(brojac_pokusaja);
    return false;
}

} // namespace shifts
