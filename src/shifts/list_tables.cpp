#include "shifts/list_tables.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/folder_work_lock.h"
#include "app/table_open.h"
#include "app/uuid.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/temp.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/index_stamp.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/ticket_record.h"

namespace shifts {

std::string list_key(const app::WorkingContext& ctx)
{
    return rt::STR(ctx.broj___smene, 1) + rt::DTOS(ctx.datum___startasmene) + rt::PADR(ctx.oznaka___masine, 10);
}

namespace {

// A table a try under the work lock found held by another program.
struct HeldTable {
    std::string file, description;
    std::function<void()> told_after;   // when the wait ends without it
};

// The work under_work_lock runs now: how deep, and the table its try found held.
struct LockedWork {
    int depth = 0;
    std::optional<HeldTable> held;
};

LockedWork& locked_work()
{
    static LockedWork work;
    return work;
}

// The notice of a table refused: a link or another file at its name named in an error box,
// otherwise the table-not-available notice (as USE_OR_NOTICE).
void refused_notice(const std::string& file, const std::string& description)
{
    const std::string lines =
        rt::ALLTRIM(description).empty() ? rt::table_path(file).filename().string() : description;
    if (rt::last_error_kind() == rt::ErrorKind::Foreign)
        app::FOREIGN_FILE_BOX(file, lines);
    else
        osnovka::S_NET(lines);
}

} // namespace

bool under_work_lock(const std::function<bool()>& work)
{
    LockedWork& w = locked_work();
    struct Deeper {
        LockedWork& w;
        explicit Deeper(LockedWork& work) : w(work) { ++w.depth; }
        ~Deeper() { --w.depth; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;
    };
    if (w.depth > 0) {
        const Deeper deeper(w);
        const app::FolderWorkLock lock;
        return work();
    }
    bool result = false;
    std::optional<HeldTable> held;
    const bool tried = app::RETRY_WHILE_BUSY([&] {
        w.held.reset();
        {
            const Deeper deeper(w);
            const app::FolderWorkLock lock;
            result = work();
        }
        held = std::exchange(w.held, std::nullopt);
        if (!held)
            return true;
        rt::set_last_error(app::awaited_table(held->file, held->description), rt::ErrorKind::Busy);
        return false;
    });
    if (!tried) {
        if (held) {
            refused_notice(held->file, held->description);
            if (held->told_after)
                held->told_after();
        }
        return false;
    }
    return result;
}

bool in_work_lock_try()
{
    return locked_work().depth > 0;
}

void held_for_a_moment(const std::string& file, const std::string& description)
{
    // The first held table is the one waited for; the try ends there anyway.
    LockedWork& w = locked_work();
    if (w.depth > 0 && !w.held)
        w.held = HeldTable{file, description, {}};
}

void told_if_not_had(std::function<void()> box)
{
    LockedWork& w = locked_work();
    if (w.depth > 0 && w.held)
        w.held->told_after = std::move(box);
}

bool try_met_held_table()
{
    return locked_work().depth > 0 && locked_work().held.has_value();
}

bool use_table(const std::string& file, bool shared, const std::string& description)
{
    LockedWork& w = locked_work();
    if (w.depth == 0)
        return app::USE_OR_NOTICE(file, file, shared, description);
    rt::UseOptions opt;
    opt.alias = file;
    opt.shared = shared;
    if (rt::USE(file, opt))
        return true;
    if (rt::last_error_kind() == rt::ErrorKind::Busy) {
        held_for_a_moment(file, description);
        return false;
    }
    refused_notice(file, description);
    return false;
}

bool open_archive(const std::string& description)
{
    return use_table("KUPON2", false, description);
}

namespace {

// The index files `indexes` names, beside the current area's table.
bool any_index_held(const std::vector<std::pair<std::string, std::string>>& indexes)
{
    for (const auto& [key, ntx] : indexes)
        if (rt::file_is_held(rt::table_path(ntx, ".NTX")))
            return true;
    return false;
}

} // namespace

std::optional<IndexFiles> build_list_step_indexes(std::vector<std::pair<std::string, std::string>> indexes,
                                                  bool rebuilt_at_each_use)
{
    if (rt::INDEX_ON(indexes, rebuilt_at_each_use))
        return IndexFiles::Beside;
    const std::string title = "INDEKS " + rt::UPPER(rt::table_path(indexes.front().second, ".NTX").stem().string());
    std::string reason = rt::last_error();
    // Another program reads one of them (a report, a view, another xBase program): the list step
    // reads its own copy, which nobody else holds, and leaves that one as it is.
    if (any_index_held(indexes)) {
        for (auto& [key, ntx] : indexes)
            ntx = osnovka::GDE_TMP("KS");
        if (rt::INDEX_ON(indexes, true))
            return IndexFiles::Own;
        reason = rt::last_error();
    }
    write_failed(title, reason);
    return std::nullopt;
}

bool build_archive_index(const std::string& key, const std::string& ntx, bool rebuilt_at_each_use)
{
    if (rebuilt_at_each_use)
        return build_list_step_indexes({{key, ntx}}, true).has_value();
    if (rt::INDEX_ON({{key, ntx}}, rebuilt_at_each_use))
        return true;
    write_failed("INDEKS " + ntx, rt::last_error());
    return false;
}

std::filesystem::path list_index_file()
{
    // The table's path is the one its open resolved.
    return rt::resolve_path((rt::DBF().parent_path() / "KUPON2S.NTX").string());
}

void stamp_list_index()
{
    rt::stamp_index_for(list_index_file(), rt::DBF());
}

bool keep_list_index_current()
{
    const std::filesystem::path ntx = list_index_file();
    if (ntx.empty() || !rt::index_stamped_for(ntx, rt::DBF()))
        return false;
    if (rt::ORDLISTADD(ntx.string(), true))
        return true;
    rt::clear_last_error();   // not kept: the next use builds it
    return false;
}

namespace {

bool blank(std::string_view bytes) { return bytes.find_first_not_of(' ') == std::string_view::npos; }

// The current ticket's list as the table holds its shift, shift date and machine: the
// same for the tickets of one list, different for different lists.
std::string list_of_ticket(int shift, int date, int machine)
{
    std::string key(rt::FIELDBYTES(shift));
    key += rt::FIELDBYTES(date);
    key += rt::FIELDBYTES(machine);
    return key;
}

// With the archive current and KUPON2U on the list id its order `order`: whether a ticket
// without a list id is there (blank keys are found by one seek, whatever the table holds).
bool ticket_without_list_id(int order)
{
    const int id_field = rt::FIELDPOS(tf::name(tf::UUIDSMENE_));
    if (id_field == 0)
        return false;
    rt::ORDSETFOCUS(order);
    const std::string blank_id(rt::FIELDBYTES(id_field).size(), ' ');
    const bool found = rt::DBSEEK(blank_id) && blank(rt::FIELDBYTES(id_field));
    rt::ORDSETFOCUS(1);
    return found;
}

} // namespace

bool give_lists_their_ids()
{
    const int id_field = rt::FIELDPOS(tf::name(tf::UUIDSMENE_));
    if (id_field == 0)
        return true;   // a table without list ids has none to give
    const std::uint32_t last = rt::LASTREC();
    std::vector<std::uint32_t> without_id;
    for (std::uint32_t r = 1; r <= last; ++r) {
        rt::DBGOTO(r);
        if (blank(rt::FIELDBYTES(id_field)))
            without_id.push_back(r);
    }
    if (without_id.empty())
        return true;
    const int shift = rt::FIELDPOS(tf::name(tf::SMENA_));
    const int date = rt::FIELDPOS(tf::name(tf::SMEND_));
    const int machine = rt::FIELDPOS(tf::name(tf::MAS_ID_));
    try {
        // A list some of whose tickets carry its id keeps that id for the others.
        std::unordered_map<std::string, std::string> ids;
        for (std::uint32_t r = 1; r <= last; ++r) {
            rt::DBGOTO(r);
            const std::string_view id = rt::FIELDBYTES(id_field);
            if (!blank(id))
                ids.try_emplace(list_of_ticket(shift, date, machine), rt::ALLTRIM(rt::as_text(rt::FIELDGET(id_field))));
        }
        for (const std::uint32_t r : without_id) {
            rt::DBGOTO(r);
            std::string& id = ids[list_of_ticket(shift, date, machine)];
            if (id.empty())
                id = app::UUID();
            rt::FIELDPUT(id_field, id);
        }
        rt::DBCOMMIT();
    } catch (const rt::Error& e) {
        write_failed("ARHIVA KUPONA", e.what());
        return false;
    }
    return true;
}

std::optional<std::string> find_list(const app::WorkingContext& ctx)
{
    const std::optional<IndexFiles> built =
        build_list_step_indexes({{LIST_KEY_EXPR, "KUPON2S"}, {LIST_UUID_KEY_EXPR, "KUPON2U"}}, false);
    if (!built)
        return std::nullopt;
    // The indexes are built before the ids are given, so that their writes keep them current.
    // The list id's index tells by one seek whether any is blank.
    if (ticket_without_list_id(2) && !give_lists_their_ids())
        return std::nullopt;
    if (*built == IndexFiles::Beside)
        stamp_list_index();
    if (!rt::DBSEEK(list_key(ctx)))
        return std::string();
    return rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_)));
}

namespace {

void add_reason(std::string& reasons, const std::string& reason)
{
    if (!reasons.empty())
        reasons += ";";
    reasons += reason;
}

} // namespace

std::string close_areas(std::initializer_list<int> areas)
{
    std::string failed;
    for (int a : areas) {
        if (a <= 0 || !rt::SELECT(a) || !rt::USED())
            continue;
        try {
            rt::DBCLOSEAREA();
        } catch (const rt::Error& e) {
            add_reason(failed, e.what());
        }
    }
    return failed;
}

std::string close_all_areas()
{
    try {
        rt::DBCLOSEALL();
    } catch (const rt::Error& e) {
        return e.what();
    }
    return "";
}

bool closed_cleanly(const std::string& reason, const std::string& title)
{
    if (reason.empty())
        return true;
    write_failed(title, reason);
    return false;
}

void write_failed(const std::string& title, const std::string& reason)
{
    osnovka::C__GRESKA("GREŠKA PRI UPISU U TABELU;" + reason, title, "", "G3");
}

void write_failed_closing(const std::string& title, const std::string& reason, std::initializer_list<int> areas)
{
    std::string reasons = reason;
    const std::string closing = close_areas(areas);
    if (!closing.empty() && closing != reason)
        add_reason(reasons, closing);
    write_failed(title, reasons);
}

} // namespace shifts
