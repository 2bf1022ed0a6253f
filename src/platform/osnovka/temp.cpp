#include "platform/osnovka/temp.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/osnovka/process.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace osnovka {

namespace {

// true when a file named `stem` or `stem.<anything>` exists in the folder, without regard
// to case: the folder read through.
bool stem_in_folder(const std::filesystem::path& folder, const std::string& s)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool used = false;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        // UPPER keeps every character's byte length: only names of the stem's length, or
        // with a dot right after it, can match.
        if (name.size() < s.size() || (name.size() > s.size() && name[s.size()] != '.'))
            continue;
        if (rt::upper_equals(name.substr(0, s.size()), s)) {
            used = true;
            break;
        }
    }
    ::closedir(dir);
    return used;
}

// The stems (a name up to its first dot, upper case) of the names in the temporary folder,
// each with the number of names that have it. The folder is read once; from then on the
// system's notes of each name made, moved or removed there (inotify) keep the count, so a
// new temporary name is checked without reading the folder again. The folder is read anew
// when notes were lost; without notes (none to be had, or a forked child sharing its
// parent's) every check reads the folder.
class FolderStems {
public:
    bool in_use(const std::filesystem::path& folder, const std::string& upper_stem)
    {
        if (upper_stem.find('.') != std::string::npos || !watching(folder))
            return stem_in_folder(folder, upper_stem);
        take_notes();
        if (fd_ >= 0 && !current_) {
            stems_.clear();
            current_ = read_folder(folder);
        }
        if (fd_ < 0 || !current_)
            return stem_in_folder(folder, upper_stem);
        return stems_.count(upper_stem) > 0;
    }

    void forget()
    {
        if (fd_ >= 0 && owner_ == ::getpid())
            ::close(fd_);
        fd_ = -1;
        folder_.clear();
        current_ = false;
        stems_.clear();
    }

private:
    bool watching(const std::filesystem::path& folder)
    {
        if (fd_ >= 0 && (owner_ != ::getpid() || folder_ != folder.native()))
            forget();
        if (fd_ >= 0)
            return true;
        if (refused_ == ::getpid())
            return false;
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(),
                                            IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF |
                                                IN_MOVE_SELF | IN_ONLYDIR) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0) {
            refused_ = ::getpid();
            return false;
        }
        owner_ = ::getpid();
        folder_ = folder.native();
        current_ = false;
        return true;
    }

    void count(std::string_view name, int step)
    {
        const std::string stem = rt::UPPER(name.substr(0, name.find('.')));
        if (step > 0) {
            ++stems_[stem];
            return;
        }
        const auto it = stems_.find(stem);
        if (it != stems_.end() && --it->second <= 0)
            stems_.erase(it);   // a name removed that was never counted stays uncounted
    }

    // Applies the notes that came since the last look. A name made while the folder was
    // being read may be counted twice, which only ever skips a free name.
    void take_notes()
    {
        alignas(inotify_event) char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            // A read that left room for another note found the queue empty.
            const bool all_read = static_cast<std::size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buf;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->mask & IN_Q_OVERFLOW) {
                    current_ = false;
                } else if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    forget();
                    return;
                } else if (e->len > 0 && current_) {
                    const std::string_view name(e->name);
                    count(name, (e->mask & (IN_CREATE | IN_MOVED_TO)) ? 1 : -1);
                }
            }
            if (all_read)
                return;
        }
    }

    bool read_folder(const std::filesystem::path& folder)
    {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return false;
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view name(e->d_name);
            if (name != "." && name != "..")
                count(name, 1);
        }
        ::closedir(dir);
        return true;
    }

    int fd_ = -1;
    pid_t owner_ = 0;
    pid_t refused_ = 0;
    std::string folder_;
    bool current_ = false;
    std::unordered_map<std::string, int> stems_;
};

// Never destroyed: the folder's removal at the program's end still reaches it.
FolderStems& folder_stems()
{
    static FolderStems* const stems = new FolderStems;
    return *stems;
}

// The folder is this process's own: when the process ends without the library's end
// call (a test program, an error before the main loop), it is removed all the same.
// A forked child that exits leaves its parent's folder alone.
void remove_tmp_folder_at_exit()
{
    if (proc().tmp_folder_owner == ::getpid())
        remove_tmp_folder();
}

} // namespace

std::filesystem::path tmp_folder()
{
    Process& p = proc();
    if (p.tmp_folder.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kupon-XXXXXX").string();
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr)
            throw rt::Error(std::string("Privremeni folder se ne može napraviti: ") + std::strerror(errno), tmpl,
                            "GDE_TMP");
        p.tmp_folder = name.data();
        p.tmp_folder_owner = ::getpid();
        // Its tables are scratch: the engine does not force them to disk.
        rt::set_scratch_folder(p.tmp_folder);
        if (!p.tmp_removed_at_exit)
            p.tmp_removed_at_exit = std::atexit(remove_tmp_folder_at_exit) == 0;
    }
    return p.tmp_folder;
}

std::string GDE_TMP(const std::string& prefix)
{
    tmp_folder();   // made at the first call
    Process& p = proc();
    const std::filesystem::path& folder = p.tmp_folder;
    for (;;) {
        std::string stem = prefix + std::to_string(++p.tmp_counter);
        if (!folder_stems().in_use(folder, rt::UPPER(stem))) {
            std::string name = folder.native();
            name += '/';
            name += stem;
            rt::note_unused_scratch_stem(name);
            return name;
        }
    }
}

void TMP_ISPRAZNI()
{
    Process& p = proc();
    if (p.tmp_folder.empty())
        return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(p.tmp_folder, ec)) {
        std::error_code rm;
        std::filesystem::remove_all(entry.path(), rm);
        if (rm)
            throw rt::Error("Privremeni fajl se ne može obrisati: " + rm.message(), entry.path().string(),
                            "TMP_ISPRAZNI");
    }
    if (ec)
        throw rt::Error("Privremeni folder se ne može pročitati: " + ec.message(), p.tmp_folder.string(),
                        "TMP_ISPRAZNI");
}

void remove_tmp_folder()
{
    Process& p = proc();
    if (p.tmp_folder.empty())
        return;
    std::error_code ec;
    folder_stems().forget();
    std::filesystem::remove_all(p.tmp_folder, ec);
    if (ec)   // the program is ending: no box any more, but the leftover folder is said
        std::cerr << "Privremeni folder nije obrisan: " << p.tmp_folder.string() << ": " << ec.message()
                  << std::endl;
    p.tmp_folder.clear();
    rt::set_scratch_folder({});
}

} // namespace osnovka
