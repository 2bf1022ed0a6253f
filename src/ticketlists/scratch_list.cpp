#include "ticketlists/scratch_list.h"

#include <unordered_map>
#include <vector>

#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/ticket_record.h"

namespace ticketlists {

namespace {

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
        by_uuid.emplace(rt::as_text(rt::FIELDGET(shifts::tf::NAME[shifts::tf::UUID_])), rt::RECNO());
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
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP(1))
        tickets.push_back({rt::SCATTER(), 0});
    return tickets;
}

// A copy of the scratch table under a dated name; "" when the copy failed.
std::string keep_dated_copy()
{
    const std::string name = "KUPON0_" + rt::DTOS(rt::DATE()) + "_" + rt::STRTRAN(rt::TIME(), ":", "") + ".DBF";
    return rt::FILE_COPY("KUPON0.DBF", name) > 0 ? name : "";
}

} // namespace

bool copy_out(const std::string& kind)
{
    const int caller = rt::SELECT();
    if (!use("KUPON1.DBF", "KUPON1", true)) {
        osnovka::S_NET("GRUPA KUPONA");
        return false;
    }
    const bool created = rt::DBCREATE("KUPON0.DBF", rt::DBSTRUCT());
    rt::DBCLOSEAREA();
    rt::SELECT(caller);
    if (!created || !use("KUPON0.DBF", "RAD1", false)) {
        osnovka::S_NET("VRSTA KUPONA");
        rt::SELECT(caller);
        return false;
    }
    osnovka::EC_P();
    const bool copied = rt::APPEND_FROM("KUPON1.DBF", [&] { return rt::as_text(rt::FIELDGET("ZNAK_")) == kind; });
    const std::string reason = rt::last_error();
    rt::DBCOMMITALL();
    osnovka::EC_K();
    rt::SELECT("RAD1");
    if (!copied || !rt::INDEX_ON("ZUVA_", "KUPON0")) {
        const std::string why = copied ? rt::last_error() : reason;
        rt::DBCLOSEAREA();
        rt::SELECT(caller);
        osnovka::C__GRESKA("VRSTA KUPONA;" + why, "STOP", "", "A");
        return false;
    }
    rt::DBGOTOP();
    return true;
}

bool write_back_once()
{
    std::vector<ScratchTicket> tickets = scratch_tickets();
    if (!use("KUPON1.DBF", "KUPON1", true))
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
        written = rt::DBAPPEND();
        if (written)
            rt::GATHER(tickets[i].values);
    }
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
    return written;
}

void write_back_after_error(int caller_area)
{
    if (rt::SELECT("RAD1")) {
        rt::DBCOMMIT();
        const bool written = write_back_once();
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
        if (write_back_once()) {
            close_alias("RAD1");
            osnovka::C__PORUKA("SNIMLJENO", "OK", "", "G3");
            rt::SELECT(caller_area);
            return true;
        }
        osnovka::S_NET("GRUPA KUPONA - OŠTEĆENJE PODATAKA");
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
