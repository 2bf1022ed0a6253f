#include "exchange/report_list.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/temp.h"
#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/index_stamp.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_tables.h"

namespace exchange {

namespace tf = app::tf;

namespace fs = std::filesystem;

namespace {

std::string field_text(const char* name) { return rt::as_text(rt::FIELDGET(name)); }

bool same_trimmed(const char* field, const std::string& value)
{
    return rt::ALLTRIM(field_text(field)) == rt::ALLTRIM(value);
}

// The context's shift: its start date and number (the selections keep only these).
struct Shift {
    rt::Date day;
    double number;
};

Shift shift_of(const app::WorkingContext& ctx) { return {ctx.datum___startasmene, ctx.broj___smene}; }

bool in_shift(const Shift& shift)
{
    return rt::as_date(rt::FIELDGET(tf::name(tf::SMEND_))) == shift.day
           && rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_))) == shift.number;
}

// The list index key's first part: the shift number and the date.
std::string shift_prefix(const app::WorkingContext& ctx)
{
    return rt::STR(ctx.broj___smene, 1) + rt::DTOS(ctx.datum___startasmene);
}

// The fields the list key reads, found once; a field the table lacks is read by name,
// which reports it.
struct ListKeyFields {
    int smena = rt::FIELDPOS(tf::name(tf::SMENA_));
    int smend = rt::FIELDPOS(tf::name(tf::SMEND_));
    int mas_id = rt::FIELDPOS(tf::name(tf::MAS_ID_));
    static rt::Value get(int pos, const char* name)
    {
        return pos > 0 ? rt::FIELDGET(pos) : rt::FIELDGET(std::string(name));
    }
};

// The key of the current archive record in the list index, put into `key`. A shift number
// of one digit and a designation of plain letters are put down as they are.
void list_key_of_record(const ListKeyFields& f, std::string& key)
{
    const double shift = rt::as_number(f.get(f.smena, tf::name(tf::SMENA_)));
    key.clear();
    if (shift >= 0 && shift <= 9 && shift == std::floor(shift))
        key += static_cast<char>('0' + static_cast<int>(shift));
    else
        key += rt::STR(shift, 1);
    key += rt::DTOS(rt::as_date(f.get(f.smend, tf::name(tf::SMEND_))));
    const rt::Value value = f.get(f.mas_id, tf::name(tf::MAS_ID_));
    const std::string* text = std::get_if<std::string>(&value);
    const std::string machine = text ? std::string() : rt::as_text(value);
    const std::string& m = text ? *text : machine;
    if (std::all_of(m.begin(), m.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        key.append(m, 0, 10);
        key.append(10 - std::min<std::size_t>(m.size(), 10), ' ');
    } else {
        key += rt::PADR(m, 10);
    }
}

std::string compact_upper(const std::string& s)
{
    std::string out;
    for (char c : rt::UPPER(s))
        if (c != ' ')
            out += c;
    return out;
}

// The archive's records that the seek prefixes reach and the condition takes, in record
// order.
std::vector<std::uint32_t> chosen_records(const TicketSelection& selection)
{
    std::vector<std::uint32_t> records;
    const ListKeyFields fields;
    std::string key;
    const auto key_starts = [&](const std::string& prefix) {
        list_key_of_record(fields, key);
        return key.compare(0, prefix.size(), prefix) == 0;
    };
    for (const std::string& prefix : selection.seek_prefixes) {
        rt::DBSEEK(prefix);
        for (; !rt::EOF_() && key_starts(prefix); rt::DBSKIP())
            if (!selection.condition || selection.condition())
                records.push_back(rt::RECNO());
    }
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    return records;
}

} // namespace

TicketSelection shift_tickets(const app::WorkingContext& ctx)
{
    return {{shift_prefix(ctx)}, [shift = shift_of(ctx)] { return in_shift(shift); }};
}

TicketSelection machine_tickets(const app::WorkingContext& ctx)
{
    const std::string machine = rt::ALLTRIM(ctx.oznaka___masine);
    // Keys of designations written with leading blanks sort under the blank.
    std::vector<std::string> prefixes{shift_prefix(ctx) + " "};
    if (!machine.empty())
        prefixes.push_back(shift_prefix(ctx) + machine);
    return {prefixes, [shift = shift_of(ctx), machine] {
                return in_shift(shift) && same_trimmed(tf::name(tf::MAS_ID_), machine);
            }};
}

TicketSelection order_tickets_in_shift(const app::WorkingContext& ctx)
{
    const std::string order = ctx.oznaka___naloga;
    return {{shift_prefix(ctx)},
            [shift = shift_of(ctx), order] { return in_shift(shift) && same_trimmed(tf::name(tf::PRO_NALO_), order); }};
}

TicketSelection order_tickets(const app::WorkingContext& ctx)
{
    const std::string order = ctx.oznaka___naloga;
    return {{}, [order] { return same_trimmed(tf::name(tf::PRO_NALO_), order); }};
}

bool attach_list_index()
{
    const fs::path ntx = shifts::list_index_file();
    static const std::string list_key = compact_upper(shifts::LIST_KEY_EXPR);
    if (!ntx.empty() && rt::index_stamped_for(ntx, rt::DBF()) && rt::SET_INDEX({ntx.string()})
        && compact_upper(rt::INDEXKEY()) == list_key)
        return true;
    rt::DBCLEARINDEX();
    if (!rt::INDEX_ON({{shifts::LIST_KEY_EXPR, "KUPON2S"}}, false))
        return false;
    shifts::stamp_list_index();
    return true;
}

bool copy_selection(const TicketSelection& selection, const std::string& lista, const std::string& keep_open_as)
{
    const int archive = rt::SELECT();
    if (selection.seek_prefixes.empty()) {
        rt::ORDSETFOCUS(0);
        return rt::COPY_TO(lista, {}, selection.condition);
    }
    rt::UseOptions opt;
    opt.alias = keep_open_as.empty() ? "LD_COPY" : keep_open_as;
    opt.shared = false;
    const bool ok = rt::COPY_RECORDS_TO(lista, chosen_records(selection), opt);
    if (ok && keep_open_as.empty())
        rt::DBCLOSEAREA();
    rt::SELECT(archive);
    return ok;
}

bool make_report_list(const TicketSelection& selection, const std::string& index_key,
                      const std::string& list_description)
{
    const int caller = rt::SELECT();
    rt::UseOptions archive_opt;
    archive_opt.alias = "KUPON2";
    archive_opt.shared = false;
    archive_opt.readonly = true;   // only read: its time of change stays that of its last write
    if (!rt::USE("KUPON2", archive_opt)) {
        rt::SELECT(caller);
        osnovka::EC_K();
        osnovka::S_NET("ARHIVA KUPONA");
        return false;
    }
    const std::string lista = osnovka::GDE_TMP("LD");
    if (!selection.seek_prefixes.empty() && !attach_list_index()) {
        // Told once the archive is let go: no box waits for the operator while it is held.
        const std::string reason = rt::last_error();
        rt::DBCLOSEAREA();
        rt::SELECT(caller);
        osnovka::EC_K();
        shifts::write_failed("INDEKS KUPON2S", reason);
        return false;
    }
    // The list made record by record stays open from its copy on; a list copied whole is
    // opened afterwards, as is one whose alias another table holds (that open is refused).
    const bool alias_free = !rt::USED("LISTA");
    const bool copied = copy_selection(selection, lista, alias_free ? "LISTA" : "");
    const std::string reason = rt::last_error();
    rt::DBCLOSEAREA();
    rt::SELECT(caller);
    if (!copied) {
        osnovka::EC_K();
        osnovka::C__GRESKA("LISTA KUPONA NIJE NAPRAVLJENA;" + reason, "GREŠKA PRI UPISU");
        return false;
    }
    if (alias_free && rt::USED("LISTA")) {
        rt::SELECT("LISTA");
    } else {
        rt::UseOptions list_opt;
        list_opt.alias = "LISTA";
        list_opt.shared = false;
        if (!rt::USE(lista, list_opt)) {
            rt::SELECT(caller);
            osnovka::EC_K();
            osnovka::S_NET(list_description);
            return false;
        }
    }
    if (!rt::INDEX_ON(index_key, osnovka::GDE_TMP("LI"))) {
        const std::string reason = rt::last_error();
        rt::DBCLOSEAREA();
        rt::SELECT(caller);
        osnovka::EC_K();
        osnovka::C__GRESKA("INDEKS LISTE KUPONA NIJE NAPRAVLJEN;" + reason, "GREŠKA PRI UPISU");
        return false;
    }
    return true;
}

} // namespace exchange
