#include "app/structure_update.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/folder_work_lock.h"
#include "app/table_open.h"
#include "app/table_swap.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/progress.h"
#include "runtime/busy_wait.h"
#include "runtime/errhandler.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::string name10(const std::string& name)
{
    return rt::UPPER(rt::PADR(name, 10));
}

// The rebuilt table's companions in its folder: the ".XXX" copy of the old records
// and the new table while it is filled.
struct RebuildFiles {
    fs::path source;
    fs::path copy;
    fs::path fresh;
};

RebuildFiles rebuild_files(const std::string& file)
{
    RebuildFiles f;
    f.source = rt::table_path(file);
    const std::string stem = rt::UPPER(f.source.stem().string());
    f.copy = f.source.parent_path() / (stem + ".XXX");
    f.fresh = f.source.parent_path() / (stem + ".NEW");
    return f;
}

std::string folder_of(const RebuildFiles& f)
{
    const fs::path folder = f.source.parent_path();
    return folder.empty() ? "." : folder.string();
}

bool copy_is_second_name(const RebuildFiles& f)
{
    std::error_code ec;
    return fs::equivalent(f.source, f.copy, ec);
}

// A rebuild stopped right before its swap's rename leaves the old table under its own name
// and as its copy (see FILE_SWAP). Such a table is not written while it has two names, so the
// copy's name is taken away first: the rebuild is then done anew from the table as it is. Only
// under the folder's work lock: a rebuild going on now holds it and leaves the same two names.
void drop_stopped_swap_name(const RebuildFiles& f)
{
    if (copy_is_second_name(f))
        rt::FERASE(f.copy.string());
}

enum class Rebuild { Done, Equal, Failed };

// Fills the new table from the old one and checks that every record (deleted ones
// too) arrived. The new table is closed again on return.
bool fill_new_table(const RebuildFiles& f, const rt::Structure& list, const std::string& engine,
                    std::uint32_t records)
{
    if (!rt::DBCREATE(f.fresh.string(), list))
        return false;
    rt::UseOptions opt;
    opt.alias = "AAA";
    opt.shared = false;
    opt.driver = engine;
    if (!rt::USE(f.fresh.string(), opt))
        return false;
    bool ok = false;
    try {
        ok = rt::APPEND_FROM(f.source.string()) && rt::RECCOUNT() == records;
        if (ok)
            rt::DBCOMMIT();
    } catch (const rt::Error& e) {
        rt::set_last_error(e.what());
        ok = false;
    }
    rt::DBCLOSEAREA();
    return ok;
}

// A digest of a file's bytes, to see whether it was written in between.
std::size_t content_digest(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::hash<std::string>{}(bytes);
}

} // namespace

StruCompare DC_ISSTRU(const rt::Structure& list, bool exact)
{
    StruCompare r;
    const rt::Structure table = rt::DBSTRUCT();
    if (table.empty()) {
        r.code = StruCode::NoTable;
        return r;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i >= table.size()) {
            r.code = StruCode::FewerFields;
            break;
        }
        const rt::FieldDef& want = list[i];
        const rt::FieldDef& have = table[i];
        if (name10(want.name) != name10(have.name)) {
            r.name_changed = true;
            r.code = StruCode::Different;
        }
        if (want.type != have.type) {
            r.type_changed = true;
            r.code = StruCode::Different;
            continue;
        }
        if (want.type == 'M')
            continue;
        if (r.code == StruCode::Equal && (want.len != have.len || want.dec != have.dec))
            r.code = StruCode::Different;
    }
    if (r.code >= StruCode::FewerFields)
        return r;
    if (table.size() > list.size()) {
        r.code = StruCode::MoreFields;
        r.equal = !exact;
        return r;
    }
    r.equal = true;
    return r;
}

namespace {

// The rebuild under the folder's work lock. Its swap goes through fixed names (".NEW", ".XXX"):
// programs started together rebuild one at a time, and each compares the table again once it
// holds the lock, so a table another one rebuilt meanwhile is left as it is and its ".XXX" copy
// keeps the old layout's records.
Rebuild rebuild(const std::string& file, const rt::Structure& list, const std::string& engine)
{
    rt::AreaKeeper keep;
    const RebuildFiles f = rebuild_files(file);
    const FolderWorkLock lock(folder_of(f));
    drop_stopped_swap_name(f);
    // Exclusive for a moment: nobody else may have the table open while it is rebuilt. Another
    // program starting now checks it for a moment (outside the lock) and is waited for; one that
    // opens it for its check just as the rebuilt table is to take its place makes the swap
    // refuse, and the rebuild is done again.
    rt::UseOptions opt;
    opt.alias = "AAA";
    opt.shared = false;
    Rebuild outcome = Rebuild::Failed;
    rt::ErrorKind failed_kind = rt::ErrorKind::Failed;
    // Ends the wait with the refusal as it came (a table not opened is not waited for again).
    const auto fail_with = [&](const std::string& reason, rt::ErrorKind kind) {
        failed_kind = kind;
        rt::set_last_error(reason, rt::ErrorKind::Failed);
        return false;
    };
    rt::wait_while_busy(awaited_table(file), [&] {
        if (!USE_WAITING(f.source.string(), opt))
            return fail_with(rt::last_error(), rt::last_error_kind());
        if (DC_ISSTRU(list).equal) {
            rt::DBCLOSEAREA();
            outcome = Rebuild::Equal;
            return true;
        }
        const std::uint32_t records = rt::RECCOUNT();
        rt::DBCLOSEAREA();
        // Another program may write the table between here and the swap; the swap then refuses
        // rather than leave those writes in the old file.
        const std::size_t before = content_digest(f.source);
        osnovka::EC_P(rt::UPPER(file));
        const bool ok = fill_new_table(f, list, engine, records)
                        && SWAP_IN_TABLE(f.fresh.string(), f.source.string(), f.copy.string(),
                                         [&] { return content_digest(f.copy) == before; });
        const std::string reason = rt::last_error();
        const bool busy = rt::last_error_kind() == rt::ErrorKind::Busy;
        if (!ok)
            rt::FERASE(f.fresh.string());
        osnovka::EC_K();
        if (ok) {
            outcome = Rebuild::Done;
            return true;
        }
        // Held or written by another program meanwhile (its check, its own use of the table):
        // done again from the table as it is then, as long as such a hold is waited for.
        // Anything else is a failure.
        const bool held_at_swap = reason.starts_with("DATOTEKA JE OTVORENA")
                                  && reason.ends_with(f.source.filename().string());
        if (!busy && !held_at_swap && !rt::file_is_held(f.source) && !reason.starts_with("Tabela je menjana"))
            return fail_with(reason, rt::ErrorKind::Failed);
        rt::set_last_error(reason, rt::ErrorKind::Busy);
        return false;
    });
    if (outcome == Rebuild::Failed && rt::last_error_kind() == rt::ErrorKind::Failed)
        rt::set_last_error(rt::last_error(), failed_kind);
    return outcome;
}

} // namespace

bool STRUCTURE_UPDATE(const std::string& file, const rt::Structure& list, const std::string& engine)
{
    return rebuild(file, list, engine) != Rebuild::Failed;
}

namespace {

// How far DBF_CREATE_UPDATE got: a table that is busy or cannot be read now has been
// said to be unavailable (when notices are on) and is not damaged.
enum class TableState { Ready, Refused, Foreign, NotCreated, Failed };

// Whether the runtime refused an open because another program holds the table or the
// file cannot be opened at all (rights, a broken share, a file system that refuses its
// locks), rather than because what it read is not a sound table.
bool open_refused_for_now(const std::string& reason)
{
    return reason.starts_with("Tabela je zauzeta") || reason.starts_with("Tabela se ne može otvoriti")
           || reason.starts_with("Nedostupna putanja") || reason.starts_with(rt::kLocksRefused);
}

TableState create_or_update(const std::string& file, const rt::Structure& list, const std::string& engine,
                            bool show_messages)
{
    rt::AreaKeeper keep;
    if (rt::ALLTRIM(file).empty() || list.empty()) {
        osnovka::STOP("GREŠKA PROGRAMERA");
        return TableState::Failed;
    }
    if (!rt::FILE_EXISTS(file, ".DBF")) {
        if (!rt::DBCREATE(file, list))
            return TableState::NotCreated;
        if (show_messages)
            osnovka::C__PORUKA("Create: " + file);
        return TableState::Ready;
    }
    if (const RebuildFiles f = rebuild_files(file); copy_is_second_name(f)) {
        const FolderWorkLock lock(folder_of(f));
        drop_stopped_swap_name(f);
    } else if (folder_work_going_on(folder_of(f))) {
        // Another program rebuilds or puts tables in place here: the check waits for the end of
        // that work (with the lock's box) rather than hold the table open under it.
        const FolderWorkLock wait(folder_of(f));
    }
    rt::UseOptions opt;
    opt.alias = "";
    // Another program starting at the same time may hold the table for a moment while it
    // checks or opens it: that one is waited for.
    if (!USE_WAITING(file, opt)) {
        // What stands at the table's name is not the system's: neither busy nor damaged.
        if (rt::last_error_kind() == rt::ErrorKind::Foreign) {
            if (show_messages)
                FOREIGN_FILE_BOX(file, "Neuspela kontrola strukture za: " + file);
            return TableState::Foreign;
        }
        const bool for_now = open_refused_for_now(rt::last_error());
        if (show_messages)
            osnovka::S_NET("Neuspela kontrola strukture za: " + file);
        return for_now ? TableState::Refused : TableState::Failed;
    }
    const bool equal = DC_ISSTRU(list).equal;
    rt::DBCLOSEAREA();
    if (equal)
        return TableState::Ready;
    switch (rebuild(file, list, engine)) {
    case Rebuild::Equal:   // another program rebuilt it meanwhile
        return TableState::Ready;
    case Rebuild::Done:
        if (show_messages)
            osnovka::C__PORUKA("Promenjena struktura za: " + file, "OK", "", "G1");
        return TableState::Ready;
    case Rebuild::Failed:
        break;
    }
    // Another program kept the table open all the while, or the file system refused its lock:
    // it is not damaged, only not rebuilt yet.
    if (rt::last_error_kind() == rt::ErrorKind::Busy || rt::last_error().starts_with(rt::kLocksRefused)) {
        if (show_messages)
            osnovka::S_NET("Neuspela promena strukture za: " + file);
        return TableState::Refused;
    }
    if (show_messages)
        osnovka::C__GRESKA("Neuspela promena strukture za: " + file + ";" + rt::last_error(), "STOP", "", "G1");
    return TableState::Failed;
}

} // namespace

bool DBF_CREATE_UPDATE(const std::string& file, const rt::Structure& list, const std::string& engine,
                       bool show_messages)
{
    return create_or_update(file, list, engine, show_messages) == TableState::Ready;
}

bool TABLE_READY_OR_END(const std::string& file, const rt::Structure& list, bool lPoruke,
                        const std::string& damaged_text, const std::string& damaged_title)
{
    rt::AreaKeeper keep;
    rt::SELECT(0);
    switch (create_or_update(file, list, "DBFNTX", lPoruke)) {
    case TableState::Ready:
        return true;
    case TableState::Refused:
        // Busy or not readable: one notice says so; the table is not damaged.
        if (!lPoruke)
            osnovka::S_NET("Neuspela kontrola strukture za: " + file);
        break;
    case TableState::Foreign:
        if (!lPoruke)
            FOREIGN_FILE_BOX(file, "Neuspela kontrola strukture za: " + file);
        break;
    case TableState::NotCreated:
        // A read-only folder or a full disk, not a damaged table.
        osnovka::C__GRESKA("TABELA " + file + " NIJE NAPRAVLJENA;" + rt::last_error(), "STOP", "", "G3");
        break;
    case TableState::Failed:
        osnovka::C__GRESKA(damaged_text, damaged_title, "", "G3");
        break;
    }
    osnovka::QUIT_QUIT();
}

} // namespace app
