#include "platform/osnovka/temp.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/osnovka/state.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace osnovka {

namespace {

// true when a file named `stem` or `stem.<anything>` exists in the folder, without regard
// to case.
bool stem_in_use(const std::filesystem::path& folder, const std::string& stem)
{
    const std::string s = rt::UPPER(stem);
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
    std::filesystem::path folder = tmp_folder();
    Process& p = proc();
    for (;;) {
        std::string stem = prefix + std::to_string(++p.tmp_counter);
        if (!stem_in_use(folder, stem)) {
            rt::note_unused_scratch_stem(folder / stem);
            return (folder / stem).string();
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
    std::filesystem::remove_all(p.tmp_folder, ec);
    if (ec)   // the program is ending: no box any more, but the leftover folder is said
        std::cerr << "Privremeni folder nije obrisan: " << p.tmp_folder.string() << ": " << ec.message()
                  << std::endl;
    p.tmp_folder.clear();
    rt::set_scratch_folder({});
}

} // namespace osnovka
