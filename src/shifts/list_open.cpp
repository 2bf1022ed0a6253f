#include "shifts/list_open.h"

#include <unordered_set>

#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "app/process.h"
#include "app/table_open.h"
#include "app/uuid.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/messages.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_close.h"
#include "shifts/list_tables.h"
#include "shifts/ticket_blank.h"
#include "shifts/ticket_record.h"

namespace shifts {

namespace {

constexpr std::uint32_t kFullYear = 39420;

// Looks the list up in the archive opened for it; nullopt when the archive was refused
// (notice shown with `description`) or could not be indexed.
std::optional<std::string> look_up(const std::string& description)
{
    rt::AreaKeeper keep;
    if (!open_archive(description))
        return std::nullopt;
    const std::optional<std::string> found = find_list(app::proc().ctx);
    rt::DBCLOSEAREA();
    return found;
}

// This program registered as a user of the working list, working on list `uuid`; false
// after the error box.
bool registered_as_user(const std::string& uuid)
{
    if (app::register_list_user(uuid))
        return true;
    osnovka::C__GRESKA("RADNA LISTA KUPONA NIJE OTVORENA;" + rt::last_error() + ";"
                       "KUPONI SU SAČUVANI U ARHIVI I U RADNOJ LISTI;PONOVITE OPERACIJU;",
                       "RADNA LISTA KUPONA", "", "G3");
    return false;
}

// The list's context loaded from the working list and this program registered on it; the
// caller holds the folder's work lock.
bool load(const std::string& uuid)
{
    rt::AreaKeeper keep;
    return KUPON1_KONFIGURACIONE_VARIJABLE(uuid) && registered_as_user(uuid);
}

bool open_and_load(const std::string& uuid)
{
    const app::FolderWorkLock lock;
    {
        rt::AreaKeeper keep;
        if (!KUPON2_TO_KUPON1(uuid))
            return false;
    }
    return load(uuid);
}

// Tickets left in the working list by a failed merge or a crash go into the archive
// before the working list is made anew. While another program works on the working list,
// what it holds is that program's and stays as it is.
bool keep_left_over_tickets()
{
    if (app::other_list_users())
        return true;
    const long count = working_list_count();
    if (count < 0)
        return false;
    if (count == 0 || END_LISTE_KUPON_())
        return true;
    osnovka::C__GRESKA("KUPONI IZ RADNE LISTE NISU ARHIVIRANI;LISTA SMENE NIJE OTVORENA;"
                       "KUPONI SU SAČUVANI U RADNOJ LISTI;PONOVITE OPERACIJU;",
                       "RADNA LISTA KUPONA", "", "G3");
    return false;
}

// true when KUPON1.DBF exists, opens for this program alone, holds no record and has the
// archive's structure: it is then used as it is, as a table made anew would be (emptied
// where it lies when its list was closed), without writing a new file.
bool empty_working_list_of(const rt::Structure& structure)
{
    if (!rt::FILE_EXISTS("KUPON1.DBF"))
        return false;
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "KUPON1";
    opt.shared = false;
    if (!rt::USE("KUPON1", opt)) {
        rt::clear_last_error();
        return false;
    }
    const bool empty = rt::RECCOUNT() == 0 && rt::DBSTRUCT() == structure;
    rt::DBCLOSEAREA();
    return empty;
}

// The UUID_ of every ticket of the current area.
std::unordered_set<std::string> ticket_uuids()
{
    std::unordered_set<std::string> uuids;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        uuids.insert(rt::as_text(rt::FIELDGET(tf::name(tf::UUID_))));
    return uuids;
}

// With the archive open in area `archive` and the folder's work lock held: the archive's
// tickets of list UUIDSMENE, found through KUPON2U on "UUIDSMENE_" (its second order when
// `indexed`, built here otherwise), added to the working list; both tables closed at the
// end. A ticket already there is kept as it is (another program may work on it), and the
// working list is made anew only while no other program works on it.
bool copy_list(const std::string& UUIDSMENE, int archive, bool indexed)
{
    const std::string title = "KUPONI ZA SMENU I MAŠINU";
    rt::SELECT(archive);
    const rt::Structure structure = rt::DBSTRUCT();
    const bool shared_list = app::other_list_users() && rt::FILE_EXISTS("KUPON1.DBF");
    if (!shared_list && !empty_working_list_of(structure) && !rt::DBCREATE("KUPON1.DBF", structure)) {
        closed_cleanly(close_areas({archive}), title);
        osnovka::S_NET(title);
        return false;
    }
    if (!app::USE_OR_NOTICE("KUPON1", "KUPON1", true, title)) {
        closed_cleanly(close_areas({archive}), title);
        return false;
    }
    const int working = rt::SELECT();
    std::unordered_set<std::string> present;
    try {
        present = ticket_uuids();
    } catch (const rt::Error& e) {
        write_failed_closing(title, e.what(), {working, archive});
        return false;
    }
    rt::SELECT(archive);
    if (indexed) {
        rt::ORDSETFOCUS(2);
    } else if (!build_archive_index(LIST_UUID_KEY_EXPR, "KUPON2U", true)) {
        closed_cleanly(close_areas({working, archive}), title);
        return false;
    }
    const std::string wanted = rt::PADR(UUIDSMENE, 36);
    try {
        rt::DBSEEK(UUIDSMENE);
        while (!rt::EOF_() && rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_))) == wanted) {
            const TicketRecord rec = rt::SCATTER();
            if (!present.count(rt::as_text(rec[tf::UUID_]))) {
                rt::SELECT(working);
                append_ticket(rec);
                rt::SELECT(archive);
            }
            rt::DBSKIP();
        }
        rt::DBCOMMITALL();
    } catch (const rt::Error& e) {
        write_failed_closing(title, e.what(), {working, archive});
        return false;
    }
    return closed_cleanly(close_areas({working, archive}), title);
}

// true when the working list is missing or opens and holds no record; a working list that
// cannot be opened now says nothing here (the copy gives its notice).
bool working_list_seen_empty()
{
    if (!rt::FILE_EXISTS("KUPON1.DBF"))
        return true;
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "KUPON1";
    if (!rt::USE("KUPON1", opt))
        return false;
    const bool empty = rt::RECCOUNT() == 0;
    rt::DBCLOSEAREA();
    return empty;
}

} // namespace

bool context_names_shift(const app::WorkingContext& c, bool tell)
{
    if (c.broj___smene != 0 && !c.datum___startasmene.empty())
        return true;
    if (tell)
        osnovka::C__GRESKA("SMENA NIJE ZADATA;"
                           + std::string(c.broj___smene == 0 ? "Nije izabrana smena" : "Nije zadat datum početka smene")
                           + ";LISTA KUPONA SE NE OTVARA I NIŠTA SE NE UPISUJE U ARHIVU;"
                             "Izaberite smenu i mašinu na panelu smene;"
                             "pa ponovo kliknite KUPONI - UPIS U KUPONE;",
                           "KUPONI ZA SMENU I MAŠINU", "", "G3");
    return false;
}

long working_list_count()
{
    if (!rt::FILE_EXISTS("KUPON1.DBF"))
        return 0;
    rt::AreaKeeper keep;
    if (!app::USE_OR_NOTICE("KUPON1", "KUPON1", true, "KUPONI ZA SMENU I MAŠINU"))
        return -1;
    const long n = rt::RECCOUNT();
    rt::DBCLOSEAREA();
    return n;
}

bool START_LISTE_KUPON(bool ll)
{
    rt::AreaKeeper keep;
    if (!context_names_shift(app::proc().ctx, ll))
        return false;
    std::optional<std::string> found;
    bool asks = false;
    {
        // The look-up, the fill, the context read and the registration as one program's
        // work: no other start or end changes the working list in between. A question to the
        // operator is asked with the lock let go.
        const app::FolderWorkLock lock;
        if (!open_archive(""))
            return false;
        const int archive = rt::SELECT();
        const std::uint32_t brojac = rt::RECCOUNT();
        // An existing list is copied without a question at start-up and on a full year: when
        // no tickets wait in the working list to be merged first (which changes the archive),
        // the look-up also builds the index the copy needs, in the same pass over the archive,
        // and the copy follows on the archive still held.
        asks = ll && brojac < kFullYear;
        const bool at_once = !asks && (app::other_list_users() || working_list_seen_empty());
        found = find_list(app::proc().ctx, at_once);
        if (found && !found->empty() && at_once)
            return copy_list(*found, archive, true) && load(*found);
        rt::SELECT(archive);
        rt::DBCLOSEAREA();
        if (!found)
            return false;
        if (!found->empty() && !asks)
            return open_and_load(*found);
    }
    if (!found->empty()) {
        if (!osnovka::C__NEDA("S T A R A  R A D N A  S M E N A:;OVA SMENA JE VEĆ UPISANA KAO RADNA;"
                              "OTVARATE LI OVU SMENU ZA DALJI RAD;",
                              "NASTAVAK RADA SA SMENOM", "", "G3"))
            return false;
        return open_and_load(*found);
    }
    if (!ll)
        return false;
    if (!osnovka::C__NEDA("N O V A  R A D N A  S M E N A:;OVA SMENA NIJE UPISANA KAO RADNA;"
                          "UPISUJETE LI OVU SMENU KAO RADNU;",
                          "NOVA RADNA SMENA", "", "G3"))
        return false;
    const app::FolderWorkLock lock;
    const std::string uuid = NEW_TO_KUPON2();
    if (uuid.empty())
        return false;
    return open_and_load(uuid);
}

void KUPON_BUTTON(gui::GetList& GetList)
{
    rt::AreaKeeper keep;
    app::proc().program.kuponi___ON = START_LISTE_KUPON();
    gui::DC_GETREFRESH(GetList);
}

bool KUPON2_TO_KUPON1(const std::string& UUIDSMENE)
{
    rt::AreaKeeper keep;
    const app::FolderWorkLock lock;
    if (!keep_left_over_tickets())
        return false;
    if (!open_archive("ARHIVA KUPONA"))
        return false;
    return copy_list(UUIDSMENE, rt::SELECT(), false) && registered_as_user(UUIDSMENE);
}

std::string NEW_TO_KUPON2()
{
    rt::AreaKeeper keep;
    if (!context_names_shift(app::proc().ctx, true))
        return "";
    if (!open_archive("ARHIVA KUPONA"))
        return "";
    // Another computer may have made the list since it was looked up: the archive is
    // held exclusive now, so a second look settles it.
    const std::optional<std::string> found = find_list(app::proc().ctx);
    if (!found) {
        rt::DBCLOSEAREA();
        return "";
    }
    if (!found->empty()) {
        rt::DBCLOSEAREA();
        return *found;
    }
    // The list index the look-up just built is kept current by the appends.
    rt::DBCLEARINDEX();
    const bool list_index_kept = keep_list_index_current();
    const int archive = rt::SELECT();
    const std::string uuid = app::UUID();
    try {
        for (const TicketRecord& rec : obligatory_tickets(app::proc().ctx, uuid))
            append_ticket(rec);
        rt::DBCOMMITALL();
        if (list_index_kept)
            stamp_list_index();
    } catch (const rt::Error& e) {
        write_failed_closing("ARHIVA KUPONA", e.what(), {archive});
        return "";
    }
    if (!closed_cleanly(close_areas({archive}), "ARHIVA KUPONA"))
        return "";
    return uuid;
}

bool KUPON1_KONFIGURACIONE_VARIJABLE(const std::string& UUIDSMENE)
{
    rt::AreaKeeper keep;
    const std::string title = "KUPONI ZA SMENU I MAŠINU";
    if (!app::USE_OR_NOTICE("KUPON1", "KUPON1", true, title))
        return false;
    const std::string wanted = rt::ALLTRIM(UUIDSMENE);
    bool found = false;
    try {
        found = !wanted.empty() && rt::LOCATE([&wanted] {
            return rt::ALLTRIM(rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_)))) == wanted;
        });
    } catch (const rt::Error& e) {
        write_failed_closing(title, e.what(), {rt::SELECT()});
        return false;
    }
    if (!found) {
        rt::DBCLOSEAREA();
        osnovka::C__GRESKA("LISTA SMENE NIJE U RADNOJ LISTI KUPONA;OZNAKA LISTE: " + wanted + ";"
                           "PONOVITE OTVARANJE SMENE KLIKOM NA;KUPONI - UPIS U KUPONE;",
                           title, "", "G3");
        return false;
    }
    app::WorkingContext& c = app::proc().ctx;
    c.oznaka___masine = rt::as_text(rt::FIELDGET(tf::name(tf::MAS_ID_)));
    c.barcod___masine = rt::as_text(rt::FIELDGET(tf::name(tf::MAS_BAR_)));
    c.naziv___masine = rt::as_text(rt::FIELDGET(tf::name(tf::MAS_NAME_)));
    c.datum___startasmene = rt::as_date(rt::FIELDGET(tf::name(tf::SMEND_)));
    c.vreme___startasmene = rt::as_text(rt::FIELDGET(tf::name(tf::MAT_TIME_)));
    c.datum___krajasmene = rt::as_date(rt::FIELDGET(tf::name(tf::MAT_DATO_)));
    c.vreme___krajasmene = rt::as_text(rt::FIELDGET(tf::name(tf::MAT_TIMO_)));
    c.grupa___smene = rt::as_text(rt::FIELDGET(tf::name(tf::SEF_ID_)));
    c.sef___smene = rt::as_text(rt::FIELDGET(tf::name(tf::SEF_SME_)));
    c.sef___ime = rt::as_text(rt::FIELDGET(tf::name(tf::SEF_NAME_)));
    c.radnik___smene = rt::as_text(rt::FIELDGET(tf::name(tf::RAD_NIK_)));
    c.radnik___ime = rt::as_text(rt::FIELDGET(tf::name(tf::RAD_NAME_)));
    c.broj___smene = rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_)));
    c.uuid___smene = rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_)));
    rt::DBCLOSEAREA();
    return true;
}

std::string KONTROLA_SMENE_U_KUPON2_ARHIVI()
{
    return look_up("ARHIVA KUPONA KUPON2.DBF").value_or("");
}

} // namespace shifts
