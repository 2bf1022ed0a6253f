#include "ticketlists/scratch_list.h"

#include <unordered_map>
#include <vector>

#include "app/list_users.h"
#include "app/scratch_table.h"
#include "app/table_open.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/ticket_numbers.h"
#include "shifts/ticket_record.h"

namespace ticketlists {

namespace {

constexpr const char* kHeldByAnotherList = "DRUGI PROGRAM NA OVIM PODACIMA IMA OTVORENU LISTU KUPONA;"
                                           "Otvorite ovu listu ponovo kada se ta lista zatvori.";

bool use(const std::string& file, const std::string& alias, bool shared)
{
    rt::UseOptions opt;
    opt.alias = alias;
    opt.shared = shared;
    return rt::USE(file, opt);
}

void close_alias(const std::string& alias)
{
    if (rt::SELECT(alias))
        rt::DBCLOSEAREA();
}

// The record number of the first working ticket with each UUID_, from one pass.
std::unordered_map<std::string, std::uint32_t> records_by_uuid()
{
    std::unordered_map<std::string, std::uint32_t> by_uuid;
    rt::DBGOTOP();
    for (; !rt::EOF_(); rt::DBSKIP(1))
        by_uuid.emplace(rt::as_text(rt::FIELDGET(shifts::tf::name(shifts::tf::UUID_))), rt::RECNO());
    return by_uuid;
}

struct ScratchTicket {
    std::vector<rt::Value> values;
    std::uint32_t target = 0;   // record of the working list; 0: to be appended
};

std::vector<ScratchTicket> scratch_tickets()
{
    std::vector<ScratchTicket> tickets;
    rt::SELECT("RAD1");
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP(1)) {
        tickets.push_back({rt::SCATTER(), 0});
        shifts::derive_ticket_numbers(tickets.back().values);
    }
    return tickets;
}

// A copy of the scratch table under a dated name; "" when the copy failed.
std::string keep_dated_copy()
{
    const std::string name = "KUPON0_" + rt::DTOS(rt::DATE()) + "_" + rt::STRTRAN(rt::TIME(), ":", "") + ".DBF";
    return rt::FILE_COPY("KUPON0.DBF", name) > 0 ? name : "";
}

// The working list's tickets of `kind` in this program's list appended to the current area (other
// programs' lists in the working list are theirs and never show here). Each record is read
// until two reads agree: a write-back of another terminal that lands meanwhile is never
// copied half old, half new (and so never written back mixed). false with the reason in
// rt::last_error().
bool copy_kind(const std::string& kind)
{
    rt::AreaKeeper keep;
    const int target = rt::SELECT();
    rt::UseOptions opt;
    opt.alias = "KUPON1_IZVOR";
    opt.readonly = true;
    if (!app::USE_WAITING("KUPON1.DBF", opt))
        return false;
    const int source = rt::SELECT();
    const int kind_field = rt::FIELDPOS("ZNAK_");
    const int list_field = rt::FIELDPOS(shifts::tf::name(shifts::tf::UUIDSMENE_));
    const std::string own = rt::ALLTRIM(app::own_list());
    bool ok = kind_field > 0 && list_field > 0;
    if (!ok)
        rt::set_last_error("Nema polja " + std::string(kind_field > 0 ? shifts::tf::name(shifts::tf::UUIDSMENE_) : "ZNAK_")
                           + ": KUPON1.DBF");
    try {
        for (rt::DBGOTOP(); ok && !rt::EOF_(); rt::DBSKIP(1)) {
            const std::uint32_t recno = rt::RECNO();
            std::vector<rt::Value> values = rt::SCATTER();
            bool deleted = rt::DELETED();
            for (int reads = 2;; ++reads) {
                if (reads > 1000)
                    throw rt::Error("Kupon se stalno menja dok se čita", "KUPON1.DBF", "VRSTA KUPONA");
                rt::DBGOTO(recno);
                std::vector<rt::Value> again = rt::SCATTER();
                const bool deleted_again = rt::DELETED();
                if (again == values && deleted_again == deleted)
                    break;
                values = std::move(again);
                deleted = deleted_again;
            }
            if (rt::as_text(values[static_cast<std::size_t>(kind_field - 1)]) != kind
                || rt::ALLTRIM(rt::as_text(values[static_cast<std::size_t>(list_field - 1)])) != own)
                continue;
            rt::SELECT(target);
            ok = rt::DBAPPEND(values);
            if (ok && deleted)
                rt::DBDELETE();
            rt::SELECT(source);
        }
    } catch (const rt::Error& e) {
        rt::set_last_error(e.what());
        ok = false;
    }
    rt::SELECT(source);
    rt::DBCLOSEAREA();
    return ok;
}

// The notice of a write-back that did not get through: a working list or ticket in use by
// another program or computer is no damage and is told as the table-not-available notice;
// any other failure with the runtime's reason (which names damage where a check found it).
void not_written_notice()
{
    if (rt::last_error_kind() == rt::ErrorKind::Busy)
        osnovka::S_NET("GRUPA KUPONA");
    else
        osnovka::C__GRESKA("GREŠKA PRI UPISU U RADNU LISTU;" + rt::last_error(), "GRUPA KUPONA", "", "A");
}

} // namespace

bool copy_out(const std::string& kind)
{
    const int caller = rt::SELECT();
    if (!app::USE_OR_NOTICE("KUPON1.DBF", "KUPON1", true, "GRUPA KUPONA"))
        return false;
    const rt::Structure structure = rt::DBSTRUCT();
    rt::DBCLOSEAREA();
    rt::SELECT(caller);
    // The scratch table lies in the data folder: another program's start checks it for a moment,
    // another program's list of a kind holds it for as long as that list is open. Either is
    // waited for, with the wait box, as long as a hold is waited for; what still holds it then
    // is told: another list of a kind (it holds the list's index too), or a table in use.
    const bool opened = app::RETRY_WHILE_BUSY(app::awaited_table("KUPON0.DBF", "VRSTA KUPONA"), [&] {
        return rt::DBCREATE("KUPON0.DBF", structure) && use("KUPON0.DBF", "RAD1", false);
    });
    if (!opened) {
        rt::SELECT(caller);
        const std::string reason = rt::last_error();
        const rt::ErrorKind reason_kind = rt::last_error_kind();
        if (reason_kind == rt::ErrorKind::Busy && app::scratch_table_held()) {
            osnovka::C__PORUKA(kHeldByAnotherList, "VRSTA KUPONA", "", "A");
        } else {
            rt::set_last_error(reason, reason_kind);
            osnovka::S_NET("VRSTA KUPONA");
        }
        return false;
    }
    // Another program may have replaced the table between this one's create and open, and even
    // filled it and let it go: its records are not this list's.
    if (rt::RECCOUNT() != 0 && !rt::ZAP()) {
        const std::string why = rt::last_error();
        rt::DBCLOSEAREA();
        rt::SELECT(caller);
        osnovka::C__GRESKA("VRSTA KUPONA;" + why, "STOP", "", "A");
        return false;
    }
    osnovka::EC_P();
    const bool copied = copy_kind(kind);
    const std::string reason = rt::last_error();
    const rt::ErrorKind reason_kind = rt::last_error_kind();
    rt::DBCOMMITALL();
    osnovka::EC_K();
    rt::SELECT("RAD1");
    if (!copied || !rt::INDEX_ON("ZUVA_", app::kScratchIndex)) {
        const std::string why = copied ? rt::last_error() : reason;
        rt::DBCLOSEAREA();
        rt::SELECT(caller);
        if (!copied && reason_kind == rt::ErrorKind::Busy) {
            // The working list another program kept beyond the wait: in use, not damaged.
            rt::set_last_error(reason, reason_kind);
            osnovka::S_NET("GRUPA KUPONA");
        } else {
            osnovka::C__GRESKA("VRSTA KUPONA;" + why, "STOP", "", "A");
        }
        return false;
    }
    rt::DBGOTOP();
    return true;
}

bool write_back_once()
{
    std::vector<ScratchTicket> tickets = scratch_tickets();
    if (!app::USE_WAITING("KUPON1.DBF", {.alias = "KUPON1", .shared = true}))
        return false;
    const auto by_uuid = records_by_uuid();
    // Every record to be written over is locked first: all of them or none.
    bool locked = true;
    for (ScratchTicket& t : tickets) {
        const auto it = by_uuid.find(rt::as_text(t.values[shifts::tf::UUID_]));
        if (it == by_uuid.end())
            continue;
        t.target = it->second;
        if (!rt::DBRLOCK(t.target)) {
            rt::set_last_error("Kupon " + rt::ALLTRIM(rt::as_text(t.values[shifts::tf::UUID_]))
                                   + " radne liste koristi drugi program ili računar: KUPON1.DBF",
                               rt::ErrorKind::Busy);
            locked = false;
            break;
        }
    }
    // The new tickets go first: when the working list cannot take one, none of the
    // tickets already there has been written over.
    bool written = locked;
    for (std::size_t i = 0; written && i < tickets.size(); ++i) {
        if (tickets[i].target != 0)
            continue;
        written = rt::DBAPPEND(tickets[i].values);
    }
    // The reason of a refusal outlives the close below.
    const std::string reason = rt::last_error();
    const rt::ErrorKind kind = rt::last_error_kind();
    for (std::size_t i = 0; written && i < tickets.size(); ++i) {
        if (tickets[i].target == 0)
            continue;
        rt::DBGOTO(tickets[i].target);
        rt::GATHER(tickets[i].values);
    }
    rt::DBCOMMIT();
    rt::DBUNLOCK();
    rt::DBCLOSEAREA();
    rt::SELECT("RAD1");
    if (!written)
        rt::set_last_error(reason, kind);
    return written;
}

void write_back_after_error(int caller_area)
{
    if (rt::SELECT("RAD1")) {
        rt::DBCOMMIT();
        const bool written = app::RETRY_WHILE_BUSY(app::awaited_table("KUPON1.DBF", "RADNA LISTA KUPONA"), write_back_once);
        close_alias("RAD1");
        if (!written)
            keep_dated_copy();
    }
    rt::SELECT(caller_area);
}

bool write_back(int caller_area)
{
    rt::SELECT("RAD1");
    rt::DBCOMMIT();
    for (;;) {
        if (app::RETRY_WHILE_BUSY(app::awaited_table("KUPON1.DBF", "RADNA LISTA KUPONA"), write_back_once)) {
            close_alias("RAD1");
            osnovka::C__PORUKA("SNIMLJENO", "OK", "", "G3");
            rt::SELECT(caller_area);
            return true;
        }
        not_written_notice();
        if (!osnovka::C__NEDA("Kuponi nisu upisani u radnu listu;Pokušati ponovo?", "GRUPA KUPONA", "", "A"))
            break;
    }
    close_alias("RAD1");
    const std::string copy = keep_dated_copy();
    if (copy.empty())
        osnovka::C__GRESKA("Kuponi nisu upisani u radnu listu;kopija KUPON0.DBF nije napravljena;" + rt::last_error(),
                           "GRUPA KUPONA", "", "A");
    else
        osnovka::C__GRESKA("Kuponi nisu upisani u radnu listu;sačuvani su u " + copy, "GRUPA KUPONA", "", "A");
    rt::SELECT(caller_area);
    return false;
}

} // namespace ticketlists
