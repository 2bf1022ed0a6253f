#include "platform/osnovka/foreign_file_box.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>

#include "platform/gui/boxes.h"
#include "runtime/error.h"
#include "runtime/owners.h"

namespace osnovka {

namespace {

std::string in_quotes(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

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

// What stands at `p`, its owner, and the command that takes it away (for a second name: that
// finds the other names); both empty when nothing is there.
void planted(const std::filesystem::path& p, std::string& what, std::string& command)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return;
    const std::optional<rt::UserEntry> owner = rt::user_entry(st.st_uid);
    const std::string by = ", vlasnik " + (owner ? owner->name : std::to_string(st.st_uid));
    const std::string remove = "rm " + in_quotes(p);
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), target, sizeof target - 1);
        what = "simbolička veza (link)" + (n > 0 ? " na " + std::string(target, static_cast<std::size_t>(n)) : "") + by;
        command = "Obrišite vezu (" + remove + ") i na njeno mesto vratite tabelu.";
    } else if (S_ISDIR(st.st_mode)) {
        what = "folder" + by;
        command = "Sklonite folder sa mesta tabele: mv " + in_quotes(p) + " " + in_quotes(p.string() + ".SKLONJEN");
    } else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        what = std::string(S_ISFIFO(st.st_mode) ? "cev (FIFO)" : S_ISSOCK(st.st_mode) ? "soket" : "uređaj") + by;
        command = "Obrišite to sa mesta tabele: " + remove;
    } else if (st.st_nlink > 1) {
        what = "datoteka sa " + std::to_string(st.st_nlink) + " imena (hard link)" + by;
        command = "Druga imena datoteke nađite sa: find " + in_quotes(file_system_top(p, st.st_dev)) + " -xdev -samefile "
                  + in_quotes(p) + ";i obrišite ih (rm), tako da tabeli ostane samo ovo ime.";
    } else {
        what = "datoteka" + by;   // another user's: the refusal says how it is handed over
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
