#include "shifts/list_open.h"

#include <functional>
#include <unordered_set>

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
std::optional<std::string> look_up(const std::string& description, const app::WorkingContext& ctx)
{
    rt::AreaKeeper keep;
    if (!open_archive(description))
        return std::nullopt;
    const std::optional<std::string> found = find_list(ctx);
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
    return under_work_lock([&uuid] {
        {
            rt::AreaKeeper keep;
            if (!KUPON2_TO_KUPON1(uuid))
                return false;
        }
        return load(uuid);
    });
}

// Another program was seen on the working list (or it could not be asked): it may end (or
// be killed) from here on.
void others_seen()
{
    if (after_others_seen())
        after_others_seen()();
}

void left_over_not_merged()
{
    osnovka::C__GRESKA("KUPONI IZ RADNE LISTE NISU ARHIVIRANI;LISTA SMENE NIJE OTVORENA;"
                       "KUPONI SU SAČUVANI U RADNOJ LISTI;PONOVITE OPERACIJU;",
                       "RADNA LISTA KUPONA", "", "G3");
}

// Tickets left in the working list by a failed merge or a crash go into the archive
// before the working list is made anew. While another program works on the working list
// (or it cannot be asked whether one does), what it holds is that program's and stays as
// it is.
bool keep_left_over_tickets()
{
    if (app::other_list_users()) {
        others_seen();
        return true;
    }
    const long count = working_list_count();
    if (count < 0)
        return false;
    if (count == 0 || END_LISTE_KUPON_())
        return true;
    if (try_met_held_table())
        told_if_not_had(left_over_not_merged);
    else
        left_over_not_merged();
    return false;
}

// How a fill of the working list ended.
enum class Fill {
    Done,
    Failed,     // after its box
    LeftOver,   // records of a program that ended since the look: to be merged first
};

// What a start that finds no other program on the working list finds in it.
enum class Found {
    Nothing,      // no KUPON1.DBF: it is made
    Empty,        // no record, the archive's structure: used as it is (also while read elsewhere)
    EmptyOther,   // no record, another structure: made anew
    Tickets,      // records a program left that is no longer at work: merged first
    Refused,      // it cannot be read: the notice was shown
};

// With no other program on the working list, under the folder's work lock: what it holds.
// A working list with records is never made anew, since they may be tickets not yet in
// the archive. One of the right structure that another program only reads (a view, a copy)
// is used as it is: it could not be made anew while that program holds it.
Found working_list_for_start(const rt::Structure& structure, const std::string& title)
{
    if (!rt::FILE_EXISTS("KUPON1.DBF"))
        return Found::Nothing;
    rt::AreaKeeper keep;
    if (!use_table("KUPON1", true, title))
        return Found::Refused;
    const bool records = rt::RECCOUNT() > 0;
    const bool same = rt::DBSTRUCT() == structure;
    rt::DBCLOSEAREA();
    if (records)
        return Found::Tickets;
    return same ? Found::Empty : Found::EmptyOther;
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
// end. A ticket already there is kept as it is (another program may work on it). The
// working list is made anew only while no other program works on it and it holds no
// record: records found then were left by a program that ended since the caller looked
// (LeftOver, nothing done, the archive closed), and they are merged first.
Fill copy_list(const std::string& UUIDSMENE, int archive, bool indexed)
{
    const std::string title = "KUPONI ZA SMENU I MAŠINU";
    // A blank list id would select every ticket without one (an older archive's).
    if (rt::ALLTRIM(UUIDSMENE).empty()) {
        closed_cleanly(close_areas({archive}), title);
        osnovka::C__GRESKA("LISTA SMENE NEMA OZNAKU LISTE (" + std::string(tf::name(tf::UUIDSMENE_)) + ");"
                           "KUPONI IZ ARHIVE NISU PRENETI U RADNU LISTU;LISTA SMENE NIJE OTVORENA;",
                           title, "", "G3");
        return Fill::Failed;
    }
    rt::SELECT(archive);
    const rt::Structure structure = rt::DBSTRUCT();
    // Asked again here: a program seen at work before may have ended since.
    const bool shared_list = app::other_list_users() && rt::FILE_EXISTS("KUPON1.DBF");
    if (!shared_list) {
        const Found found = working_list_for_start(structure, title);
        if (found == Found::Tickets || found == Found::Refused) {
            closed_cleanly(close_areas({archive}), title);
            return found == Found::Tickets ? Fill::LeftOver : Fill::Failed;
        }
        if (found != Found::Empty && !rt::DBCREATE("KUPON1.DBF", structure)) {
            closed_cleanly(close_areas({archive}), title);
            osnovka::S_NET(title);
            return Fill::Failed;
        }
    }
    if (!use_table("KUPON1", true, title)) {
        closed_cleanly(close_areas({archive}), title);
        return Fill::Failed;
    }
    const int working = rt::SELECT();
    std::unordered_set<std::string> present;
    try {
        present = ticket_uuids();
    } catch (const rt::Error& e) {
        write_failed_closing(title, e.what(), {working, archive});
        return Fill::Failed;
    }
    rt::SELECT(archive);
    if (indexed) {
        rt::ORDSETFOCUS(2);
    } else if (!build_archive_index(LIST_UUID_KEY_EXPR, "KUPON2U", true)) {
        closed_cleanly(close_areas({working, archive}), title);
        return Fill::Failed;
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
        return Fill::Failed;
    }
    return closed_cleanly(close_areas({working, archive}), title) ? Fill::Done : Fill::Failed;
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

std::function<void()>& after_others_seen()
{
    static std::function<void()> hook;
    return hook;
}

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
    if (!use_table("KUPON1", true, "KUPONI ZA SMENU I MAŠINU"))
        return -1;
    const long n = rt::RECCOUNT();
    rt::DBCLOSEAREA();
    return n;
}

ListStart open_shift_list(bool ll)
{
    rt::AreaKeeper keep;
    if (!context_names_shift(app::proc().ctx, ll))
        return ListStart::NoShift;
    const auto opened = [](bool done) { return done ? ListStart::Opened : ListStart::Failed; };
    std::optional<std::string> found;
    std::optional<ListStart> ended;
    // The look-up, the fill, the context read and the registration as one program's work: no
    // other start or end changes the working list in between. A question to the operator is
    // asked with the lock let go, and what is told meanwhile is shown then; so is the wait for
    // a table another program holds, after which all is decided again.
    const bool tried = under_work_lock([&] {
        found.reset();
        ended.reset();
        if (!open_archive(""))
            return false;
        const int archive = rt::SELECT();
        const std::uint32_t brojac = rt::RECCOUNT();
        // An existing list is copied without a question at start-up and on a full year: when
        // no tickets wait in the working list to be merged first (which changes the archive),
        // the copy follows on the archive still held, with the index the look-up built.
        const bool asks = ll && brojac < kFullYear;
        bool at_once = false;
        if (!asks) {
            at_once = app::other_list_users();
            if (at_once)
                others_seen();
            else
                at_once = working_list_seen_empty();
        }
        found = find_list(app::proc().ctx);
        if (found && !found->empty() && at_once) {
            const Fill fill = copy_list(*found, archive, true);
            // Records of a program that ended since the look: merged first, as any start does.
            if (fill == Fill::LeftOver)
                ended = opened(open_and_load(*found));
            else
                ended = opened(fill == Fill::Done && load(*found));
            return true;
        }
        rt::SELECT(archive);
        rt::DBCLOSEAREA();
        if (!found)
            return false;
        if (!found->empty() && !asks)
            ended = opened(open_and_load(*found));
        return true;
    });
    if (!tried || !found)
        return ListStart::Failed;
    if (ended)
        return *ended;
    if (!found->empty()) {
        if (!osnovka::C__NEDA("S T A R A  R A D N A  S M E N A:;OVA SMENA JE VEĆ UPISANA KAO RADNA;"
                              "OTVARATE LI OVU SMENU ZA DALJI RAD;",
                              "NASTAVAK RADA SA SMENOM", "", "G3"))
            return ListStart::Declined;
        return opened(open_and_load(*found));
    }
    if (!ll)
        return ListStart::NotInArchive;
    if (!osnovka::C__NEDA("N O V A  R A D N A  S M E N A:;OVA SMENA NIJE UPISANA KAO RADNA;"
                          "UPISUJETE LI OVU SMENU KAO RADNU;",
                          "NOVA RADNA SMENA", "", "G3"))
        return ListStart::Declined;
    return opened(under_work_lock([] {
        const std::string uuid = NEW_TO_KUPON2();
        return !uuid.empty() && open_and_load(uuid);
    }));
}

bool START_LISTE_KUPON(bool ll)
{
    return open_shift_list(ll) == ListStart::Opened;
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
    return under_work_lock([&UUIDSMENE] {
        // A round ends in LeftOver only when a program seen at work on the working list ended
        // before the fill: its records are merged in the next round. The rounds are counted all
        // the same, so that a writer that never registers cannot keep the lock here.
        for (int round = 0; round < 8; ++round) {
            if (!keep_left_over_tickets())
                return false;
            if (!open_archive("ARHIVA KUPONA"))
                return false;
            const Fill fill = copy_list(UUIDSMENE, rt::SELECT(), false);
            if (fill != Fill::LeftOver)
                return fill == Fill::Done && registered_as_user(UUIDSMENE);
        }
        left_over_not_merged();
        return false;
    });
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
    if (!use_table("KUPON1", true, title))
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
    c.uuid___liste = rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_)));
    rt::DBCLOSEAREA();
    return true;
}

std::string KONTROLA_SMENE_U_KUPON2_ARHIVI()
{
    return look_up("ARHIVA KUPONA KUPON2.DBF", app::proc().ctx).value_or("");
}

std::optional<std::string> archived_list_id(int shift, const rt::Date& date, const std::string& machine)
{
    app::WorkingContext list;
    list.broj___smene = shift;
    list.datum___startasmene = date;
    list.oznaka___masine = machine;
    std::optional<std::string> found;
    under_work_lock([&] {
        found = look_up("ARHIVA KUPONA", list);
        return found.has_value();
    });
    return found;
}

} // namespace shifts
