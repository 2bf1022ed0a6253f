#include "app/table_swap.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/folder_work_lock.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "runtime/write_open.h"

namespace app {

bool SWAP_IN_TABLE(const std::string& fresh, const std::string& target, const std::string& keep_as,
                   const std::function<bool()>& unchanged)
{
    // Under the folder's work lock, the lock is asked again right before the swap's first write
    // and right before its rename: a lock file removed meanwhile leaves the swap undone.
    const std::string folder = rt::resolve_path(target).parent_path().string();
    if (!work_lock_still_held(folder))
        return false;
    bool lock_lost = false;
    const auto still_ours = [&] {
        if (!work_lock_still_held(folder)) {
            lock_lost = true;
            return false;
        }
        return !unchanged || unchanged();
    };
    if (rt::FILE_SWAP(fresh, target, keep_as, still_ours))
        return true;
    if (lock_lost) {
        work_lock_still_held(folder);   // its reason, in place of the runtime's
        return false;
    }
    // Another program has the table open (it reads it for a moment): the swap may be done once
    // it lets go. A kept copy or a fresh table held open is no such moment.
    if (rt::last_error_kind() == rt::ErrorKind::Failed
        && rt::last_error() == "DATOTEKA JE OTVORENA: " + rt::resolve_path(target).string())
        rt::set_last_error(rt::last_error(), rt::ErrorKind::Busy);
    return false;
}

std::string busy_swap_remedy()
{
    if (rt::last_error_kind() != rt::ErrorKind::Busy)
        return "";
    return ";Drugi program je za to vreme držao tabelu otvorenu.;Ništa nije promenjeno: ponovite ovo kada drugi program"
           ";završi svoj posao; ako se ponovi, zatvorite druge KUPON;programe na ovim podacima, pa ponovite.";
}

namespace {

const char* const kReady = "ZAMENA";

std::string plan_line(const PlannedSwap& s)
{
    std::string line = s.fresh + "|" + s.target + "|" + s.keep_as + "|" + (s.drop_old ? "1" : "0");
    for (const auto& [ntx, key] : s.indexes)
        line += "|" + ntx + "=" + key;
    return line;
}

std::vector<std::string> split_bars(const std::string& line)
{
    std::vector<std::string> parts(1);
    for (const char c : line) {
        if (c == '|')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool parse_line(const std::string& line, PlannedSwap& s)
{
    const std::vector<std::string> parts = split_bars(line);
    if (parts.size() < 4 || parts[0].empty() || parts[1].empty() || parts[2].empty())
        return false;
    s = {parts[0], parts[1], parts[2], parts[3] == "1", {}};
    for (std::size_t i = 4; i < parts.size(); ++i) {
        const std::size_t eq = parts[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return false;
        s.indexes.emplace_back(parts[i].substr(0, eq), parts[i].substr(eq + 1));
    }
    return true;
}

// The index files of a table just put in place, built over it in exclusive use, so that it
// opens also where another program has the table open first.
bool build_indexes(const PlannedSwap& s)
{
    if (s.indexes.empty())
        return true;
    rt::AreaKeeper keep;
    if (!rt::USE(s.target, {.alias = "", .shared = false}))
        return false;
    bool built = true;
    for (const auto& [ntx, key] : s.indexes)
        built = built && rt::INDEX_ON(key, ntx);
    rt::DBCLOSEAREA();
    return built;
}

std::filesystem::path journal_of(const std::string& table)
{
    const std::filesystem::path p = rt::resolve_path(table);
    return p.parent_path() / ("." + p.filename().string() + ".jnl");
}

} // namespace

bool HeldSwapPlan::write(const std::vector<PlannedSwap>& swaps)
{
    release();
    const std::filesystem::path path = rt::resolve_path(kSwapPlan);
    // Only nothing or a plan of the programs' own is written over: what else stands at the name
    // stays as it is, and the generation does not begin.
    if (const std::string what = unfit_swap_plan(); !what.empty()) {
        rt::set_last_error(planted_name_text(kSwapPlan, what, kSwapPlanPurpose, "Zatim ponovite formiranje."));
        return false;
    }
    if (rt::file_is_held(path)) {
        rt::set_last_error("FORMIRANJE POSLOVNE GODINE JE U TOKU NA DRUGOM RAČUNARU (" + path.string() + ")");
        return false;
    }
    std::vector<std::string> lines;
    for (const PlannedSwap& s : swaps)
        lines.push_back(plan_line(s));
    if (!rt::WRITE_LINES(kSwapPlan, lines))
        return false;
    bool busy = false;
    fd_ = rt::hold_file(path, busy);
    if (fd_ < 0) {
        rt::set_last_error(busy ? "FORMIRANJE POSLOVNE GODINE JE U TOKU NA DRUGOM RAČUNARU (" + path.string() + ")"
                                : "NE MOGU DA OTVORIM: " + path.string() + " (" + std::strerror(errno) + ")");
        return false;
    }
    // The plan is written on (mark_ready) through the descriptor held: it must be the file
    // just written, not a second name of another file put at the name meanwhile.
    if (const std::string unfit = rt::unfit_to_write(fd_); !unfit.empty()) {
        release();
        rt::set_last_error(unfit + ": " + path.string());
        return false;
    }
    swaps_ = swaps;
    return true;
}

bool HeldSwapPlan::mark_ready()
{
    const std::string line = std::string(kReady) + "\r\n";
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_END) < 0
        || ::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || ::fsync(fd_) != 0) {
        rt::set_last_error(std::string("NE MOGU DA ZAPIŠEM: ") + kSwapPlan + " (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
}

void HeldSwapPlan::remove()
{
    remove_fresh_tables(swaps_);
    release();
    rt::FERASE(kSwapPlan);
    swaps_.clear();
}

void HeldSwapPlan::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool read_swap_plan(std::vector<PlannedSwap>& swaps, bool& ready)
{
    swaps.clear();
    ready = false;
    const std::filesystem::path path = rt::resolve_path(kSwapPlan);
    std::vector<std::string> lines;
    // Read only as the small file of one name the generation writes: nothing else that stands
    // at the name is waited on or read (see unfit_swap_plan).
    if (!rt::FILE_EXISTS(kSwapPlan) || !unfit_swap_plan().empty() || rt::file_is_held(path)
        || !rt::READ_SMALL_LINES(kSwapPlan, lines))
        return false;
    for (const std::string& line : lines) {
        if (line == kReady) {
            ready = true;
            break;
        }
        PlannedSwap s;
        if (!parse_line(line, s)) {
            swaps.clear();   // cut short: it is read as what was whole of it, never as ready
            return true;
        }
        swaps.push_back(std::move(s));
    }
    ready = ready && !swaps.empty();
    return true;
}

std::string put_planned_tables_in_place(const std::vector<PlannedSwap>& swaps)
{
    for (const PlannedSwap& s : swaps) {
        const std::string what = "ZAMENA TABELE " + s.target;
        osnovka::EC_P(what);
        std::string failed;
        // A table put in place before a stop may have left the file kept earlier set aside.
        if (rt::FILE_EXISTS(s.fresh) ? !SWAP_IN_TABLE(s.fresh, s.target, s.keep_as)
                                     : !rt::SETTLE_KEPT_EARLIER(s.target, s.keep_as))
            failed = rt::last_error();
        else if (!rt::FILE_EXISTS(s.target))
            failed = "NEMA DATOTEKE";
        else if (s.drop_old && rt::FILE_EXISTS(s.keep_as))
            rt::FERASE(s.keep_as);   // an empty table: left behind when held, of no harm
        if (failed.empty() && !build_indexes(s))
            failed = rt::last_error();
        osnovka::EC_K(what);
        if (!failed.empty())
            return s.target + ": " + failed;
    }
    return "";
}

bool fresh_table_lost(const PlannedSwap& s)
{
    if (rt::FILE_EXISTS(s.fresh))
        return false;
    std::error_code ec;
    return std::filesystem::equivalent(rt::resolve_path(s.target), rt::resolve_path(s.keep_as), ec);
}

namespace {

// What stands at `p` as lstat gave it in `st` (planted_at), a file's second name counted too.
std::string what_stands(const std::filesystem::path& p, const struct stat& st)
{
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
        return "veza (link) ka " + (ec ? std::string("?") : to.string());
    }
    if (S_ISFIFO(st.st_mode))
        return "FIFO (imenovana cev)";
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (!S_ISREG(st.st_mode))
        return "uređaj ili soket";
    if (st.st_nlink > 1)
        return "datoteka sa " + std::to_string(st.st_nlink) + " imena (hard link)";
    return "";
}

} // namespace

std::string planted_at(const std::string& name)
{
    const std::filesystem::path p = rt::resolve_path(name);
    struct stat st {};
    if (p.empty() || ::lstat(p.c_str(), &st) != 0)
        return "";
    if (!S_ISREG(st.st_mode) || st.st_nlink < 2)
        return what_stands(p, st);
    // The old table of a swap going on has, for that moment, its own name and the one it is kept
    // as, and the swap holds it (rt::FILE_SWAP): no second name put there, also where the swap's
    // work lock is out of sight (the lock file replaced meanwhile). Looked at once more after
    // the hold was asked: a swap that ended in between left the kept copy one name.
    if (rt::file_held_exclusive(p))
        return "";
    struct stat again {};
    if (::lstat(p.c_str(), &again) != 0)
        return "";
    return what_stands(p, again);
}

std::string planted_name_text(const std::string& name, const std::string& what, const std::string& purpose,
                              const std::string& then)
{
    const std::filesystem::path resolved = rt::resolve_path(name);
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(resolved, ec);
    const std::string path = (ec ? resolved : p).string();
    // Whose it is: the owner of what stands there (a link's own, not its target's).
    std::string owner;
    struct stat st {};
    if (!resolved.empty() && ::lstat(resolved.c_str(), &st) == 0) {
        const passwd* pw = ::getpwuid(st.st_uid);
        owner = ", vlasnik " + (pw ? std::string(pw->pw_name) : std::to_string(st.st_uid));
    }
    std::string remedy;
    if (what.starts_with("folder"))
        remedy = "Premestite ili uklonite taj folder:;" + path;
    else if (what.starts_with("datoteka sa"))
        remedy = "Obrišite ovo ime (rm '" + path + "'); drugo ime i njegov sadržaj ostaju.";
    else
        remedy = "Obrišite ga (rm '" + path + "').";
    return "Na mestu " + rt::UPPER(std::filesystem::path(name).filename().string()) + " (" + purpose + ") stoji "
           + what + owner + ":;" + path + ";Program ga ne koristi i ništa ne radi kroz njega.;" + remedy + ";" + then;
}

void PLANTED_NAME_BOX(const std::string& name, const std::string& what, const std::string& purpose)
{
    osnovka::C__GRESKA(planted_name_text(name, what, purpose, "Zatim ponovo startujte program."),
                       "NEPOZNAT FAJL U FOLDERU PODATAKA", "", "G3");
}

std::string unfit_swap_plan()
{
    if (std::string what = planted_at(kSwapPlan); !what.empty())
        return what;
    const std::filesystem::path p = rt::resolve_path(kSwapPlan);
    struct stat st {};
    if (!p.empty() && ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        && static_cast<std::uintmax_t>(st.st_size) > rt::kSmallFileMost)
        return "datoteka od " + std::to_string(st.st_size) + " bajtova, mnogo veća od bilo kog plana";
    return "";
}

bool same_file(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return rt::FILE_EXISTS(a) && rt::FILE_EXISTS(b)
           && std::filesystem::equivalent(rt::resolve_path(a), rt::resolve_path(b), ec);
}

bool finish_stopped_swap(const std::string& fresh, const std::string& target, const std::string& keep_as,
                         bool fresh_whole, StoppedSwap& done)
{
    done = StoppedSwap::None;
    const bool linked = same_file(target, keep_as);
    // Without second names the old table leaves the target's name for a moment: a fresh table
    // beside its kept old one with no target between them is that moment.
    const bool moved = !linked && !rt::FILE_EXISTS(target) && rt::FILE_EXISTS(keep_as) && rt::FILE_EXISTS(fresh);
    // No swap stopped before its rename; one stopped before or after may have left the file kept
    // earlier set aside.
    if (!linked && !moved)
        return rt::SETTLE_KEPT_EARLIER(target, keep_as);
    // A swap going on now holds its files.
    const std::string earlier = rt::kept_earlier_name(rt::resolve_path(keep_as)).string();
    for (const std::string& name : {fresh, target, keep_as, earlier})
        if (rt::FILE_EXISTS(name) && rt::file_is_held(rt::resolve_path(name)))
            return true;
    if (fresh_whole && rt::FILE_EXISTS(fresh)) {
        if (moved ? !rt::FRENAME(fresh, target) || !rt::SETTLE_KEPT_EARLIER(target, keep_as)
                  : !SWAP_IN_TABLE(fresh, target, keep_as))
            return false;
        done = StoppedSwap::Finished;
        return true;
    }
    // Undone: the old table is the target alone, and what was kept before the swap is kept again.
    if ((moved && !rt::FRENAME(keep_as, target)) || !rt::PUT_BACK_KEPT_EARLIER(keep_as))
        return false;
    if (rt::FILE_EXISTS(fresh) && !rt::FERASE(fresh))
        return false;
    done = StoppedSwap::Undone;
    return true;
}

bool give_own_file(const std::string& copy)
{
    struct stat st {};
    const std::filesystem::path p = rt::resolve_path(copy);
    if (p.empty() || ::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2)
        return true;
    // Written anew under a name of its own and renamed over the copy's name: the other name
    // keeps the file it had.
    return rt::FILE_COPY(copy, copy) != 0;
}

std::vector<std::string> remove_fresh_tables(const std::vector<PlannedSwap>& swaps)
{
    std::vector<std::string> removed;
    for (const PlannedSwap& s : swaps) {
        if (rt::FILE_EXISTS(s.fresh)) {
            if (!rt::FERASE(s.fresh))
                continue;   // held open: its journal belongs to it
            removed.push_back(s.fresh);
        }
        const std::filesystem::path journal = journal_of(s.fresh);
        std::error_code ec;
        if (std::filesystem::remove(journal, ec))
            removed.push_back(journal.filename().string());
    }
    return removed;
}

} // namespace app
