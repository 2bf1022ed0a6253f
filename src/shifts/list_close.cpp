#include "shifts/list_close.h"

#include "app/boxes_after_lock.h"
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
};

Attempt failed(const std::string& reason) { return {false, false, reason}; }

// The failure of an open just refused, as the runtime told it.
Attempt refused_open()
{
    return {false, rt::last_error_kind() == rt::ErrorKind::Busy, rt::last_error()};
}

// Under the folder's work lock, so that no start fills the working list or registers on it
// meanwhile: the whole working list merged, emptied when no other program works on it (it
// is then opened exclusive), and this program's registration dropped. Where it cannot be
// asked whether another program works on it, one may: the list is kept. What is told
// meanwhile is shown once the lock is let go.
Attempt merge_once()
{
    rt::AreaKeeper keep;
    const app::BoxesAfterLock boxes;
    const app::FolderWorkLock lock;
    const bool last_user = !app::other_list_users();
    if (!open_archive("ARHIVA KUPONA"))
        return refused_open();
    const int archive = rt::SELECT();
    if (!app::USE_OR_NOTICE("KUPON1", "KUPON1", !last_user, "RADNA LISTA KUPONA")) {
        const Attempt failure = refused_open();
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
        if (last_user && !rt::ZAP())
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
    return {true, false, ""};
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
