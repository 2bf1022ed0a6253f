#include "platform/osnovka/foreign_file_box.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>

#include "platform/gui/boxes.h"
#include "platform/osnovka/office_tool.h"
#include "runtime/error.h"
#include "runtime/file_rights.h"
#include "runtime/owners.h"

namespace osnovka {

namespace {

// The top folder of the file system `p` lies on: every other name of the file is in it.
std::filesystem::path file_system_top(const std::filesystem::path& p, dev_t device)
{
    std::filesystem::path top = p.parent_path();
    for (;;) {
        const std::filesystem::path up = top.parent_path();
        struct stat st {};
        if (up == top || ::stat(up.c_str(), &st) != 0 || st.st_dev != device)
            return top;
        top = up;
    }
}

// Whether this user may remove or rename the entry `st` at `p` (not root: in an office root acts
// through the office's tool): the folder is this user's to write, and where it is sticky the
// entry or the folder is this user's.
bool own_to_remove(const std::filesystem::path& p, const struct stat& st)
{
    const uid_t me = ::geteuid();
    const std::filesystem::path folder = p.parent_path().empty() ? "." : p.parent_path();
    struct stat up {};
    return me != 0 && ::stat(folder.c_str(), &up) == 0 && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0
           && (!(up.st_mode & S_ISVTX) || st.st_uid == me || up.st_uid == me);
}

// What stands at `p`, its owner, and the lines that take it away (for a second name: that
// find the other names); both empty when nothing is there. In an office what this user may not
// take away herself root removes with the office's tool.
void planted(const std::filesystem::path& p, std::string& what, std::string& command)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return;
    const std::optional<rt::UserEntry> owner = rt::user_entry(st.st_uid);
    const std::string by = ", vlasnik " + (owner ? owner->name : std::to_string(st.st_uid));
    const bool roots = rt::office_above(p).has_value() && !own_to_remove(p, st);
    const std::string remove = roots ? office_tool_line(OfficeAct::Remove, p) : "rm -- " + shell_path(p);
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), target, sizeof target - 1);
        what = "simbolička veza (link)" + (n > 0 ? " na " + std::string(target, static_cast<std::size_t>(n)) : "") + by;
        command = (roots ? "Neka root ukloni vezu" : "Obrišite vezu") + std::string(", pa na njeno mesto vratite tabelu:;")
                  + remove;
    } else if (S_ISDIR(st.st_mode)) {
        what = "folder" + by;
        // The tool sets a folder at a table's name aside under a new name: nothing in it is removed.
        command = roots ? "Neka root skloni folder sa mesta tabele (alat ga preimenuje, ništa iz njega ne briše):;" + remove
                        : "Sklonite folder sa mesta tabele:;" + set_aside_line(p);
    } else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        what = std::string(S_ISFIFO(st.st_mode) ? "cev (FIFO)" : S_ISSOCK(st.st_mode) ? "soket" : "uređaj") + by;
        command = (roots ? "Neka root to ukloni sa mesta tabele:;" : "Obrišite to sa mesta tabele:;") + remove;
    } else if (st.st_nlink > 1) {
        what = "datoteka sa " + std::to_string(st.st_nlink) + " imena (hard link)" + by;
        command = "Druga imena datoteke nađite ovom komandom:;find " + shell_path(file_system_top(p, st.st_dev))
                  + " -xdev -samefile " + shell_path(p) + ";i obrišite ih, tako da tabeli ostane samo ovo ime.";
    } else {
        what = "datoteka" + by;   // another user's: the refusal says how it is handed over
        if (roots && st.st_uid != ::geteuid())
            command = "Neka root ukloni datoteku sa mesta tabele:;" + remove;
    }
}

} // namespace

void FOREIGN_FILE_BOX(const std::filesystem::path& path, const std::string& lines, const std::string& remedy)
{
    std::string what, command;
    planted(path, what, command);
    std::string text = lines.empty() ? "" : lines + ";";
    text += rt::last_error() + ";";
    if (!what.empty())
        text += "Na mestu tabele je " + what + ":;" + path.string() + ";";
    if (!remedy.empty())
        text += remedy + ";";
    else if (!command.empty())
        text += command + ";";
    else if (rt::last_error().find("chown") == std::string::npos)
        text += "Uklonite to sa mesta tabele: " + path.string() + ";";
    gui::Box box;
    box.kind = gui::BoxKind::Error;
    box.lines = gui::split_message(text + "Zatim ponovo startujte program.");
    box.title = "STOP";
    gui::show_box(box);
}

} // namespace osnovka
