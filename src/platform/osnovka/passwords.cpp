#include "platform/osnovka/passwords.h"

#include <fcntl.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/gui/backend.h"
#include "platform/osnovka/input.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/terminal.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/write_open.h"

namespace osnovka {

namespace {

const char* const kTitle = "ŠIFRA";

void wipe(std::string& s)
{
    if (!s.empty())
        sodium_memzero(s.data(), s.size());
    s.clear();
}

bool ready()
{
    return sodium_init() >= 0;
}

// Who may have changed a file or folder: "" when only this user can (owned by the
// effective user, not writable by the group or others), else why not.
std::string not_private(const struct stat& st, const std::string& path, const char* what)
{
    if (st.st_uid != ::geteuid())
        return path + ": " + what + " pripada drugom korisniku";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return path + ": " + what + " mogu da menjaju i drugi korisnici";
    return "";
}

// The stored hashes, and why the file is refused ("" when it is not). Another local
// user who could write the file or its folder could put a hash of his own there, so
// such a file counts for nothing; a symbolic link is not followed.
struct StoredHashes {
    std::map<int, std::string> by_level;   // level -> hash string, as stored
    std::string refused;
};

// The folder of the password file: "" when it is missing or private, else why not.
std::string folder_refusal(const std::filesystem::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT ? "" : folder.string() + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return folder.string() + ": nije folder";
    return not_private(st, folder.string(), "folder");
}

StoredHashes read_hashes()
{
    StoredHashes stored;
    const std::filesystem::path file = password_file();
    if (file.empty())
        return stored;
    stored.refused = folder_refusal(file.parent_path());
    if (!stored.refused.empty())
        return stored;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP)
            stored.refused = file.string() + ": simbolička veza se ne prihvata";
        else if (errno != ENOENT)
            stored.refused = file.string() + ": " + std::strerror(errno);
        return stored;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) != 0)
        stored.refused = file.string() + ": " + std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        stored.refused = file.string() + ": nije običan fajl";
    else
        stored.refused = not_private(st, file.string(), "fajl");
    char buffer[4096];
    ssize_t n = 0;
    while (stored.refused.empty() && (n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            stored.refused = file.string() + ": " + std::strerror(errno);
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!stored.refused.empty())
        return stored;
    std::istringstream in(text);
    std::map<int, std::string>& hashes = stored.by_level;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        int level = std::atoi(line.substr(0, eq).c_str());
        if (password_level(level) && !hashes.count(level))
            hashes[level] = line.substr(eq + 1);
    }
    return stored;
}

// Writes the file through a temporary file (mode 0600) and a rename.
bool write_hashes(const std::map<int, std::string>& hashes, std::string& error)
{
    std::filesystem::path file = password_file();
    if (file.empty()) {
        error = "nema korisničkog foldera za fajl sa šiframa";
        return false;
    }
    // The file's own folder is made private (0700) whatever the user's file mask: a
    // folder the group may write would be refused by read_hashes afterwards.
    const std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    // Made as the programs make every folder (runtime/write_open.h): never through a link another
    // user put on the way.
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        const int parent = folder.has_parent_path() ? rt::make_folder_to_write(folder.parent_path()) : -1;
        if (folder.has_parent_path() && parent < 0) {
            error = rt::last_error();
            return false;
        }
        if (parent >= 0)
            ::close(parent);
        if (rt::create_new_folder(folder, 0700)) {
            if (::chmod(folder.c_str(), 0700) != 0)   // the mask may have taken owner rights
                ec = std::error_code(errno, std::generic_category());
        } else if (errno != EEXIST) {
            error = rt::last_error();
            return false;
        }
    }
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    std::string text;
    for (const auto& [level, hash] : hashes)
        text += std::to_string(level) + "=" + hash + "\n";
    std::filesystem::path temp;
    int fd = rt::make_temporary_beside(file, temp, 0600);
    if (fd < 0) {
        error = rt::last_error();   // names the file that could not be made, or the link refused
        return false;
    }
    const std::string name = temp.string();
    bool ok = ::fchmod(fd, 0600) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(name.c_str(), file.c_str()) == 0)
        return true;
    error = file.string() + ": " + std::strerror(ok ? errno : err);
    ::unlink(name.c_str());
    return false;
}

// A masked password box, offering the on-screen keyboard; false when cancelled.
bool ask_password(const std::string& prompt, const std::string& title, std::string& password)
{
    std::optional<std::string> typed = ask_input(prompt, title, "", true, 0, true);
    if (!typed)
        return false;
    password = std::move(*typed);
    wipe(*typed);
    return true;
}

} // namespace

std::filesystem::path password_file()
{
    if (const char* env = std::getenv("KUPON_PASSWORDS"); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "kupon" / "passwords";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env)
        home = env;
    else if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && *pw->pw_dir)
        home = pw->pw_dir;
    if (home.empty())
        return {};   // never the current (shared data) folder: no place, no password
    return std::filesystem::path(home) / ".config" / "kupon" / "passwords";
}

bool password_level(int level)
{
    return level == 3 || level == 5 || level == 6;
}

bool password_is_set(int level)
{
    return read_hashes().by_level.count(level) > 0;
}

std::string password_file_refusal()
{
    return read_hashes().refused;
}

bool check_password(int level, const std::string& password)
{
    if (!ready())
        return false;
    const StoredHashes stored = read_hashes();
    auto it = stored.by_level.find(level);
    if (it == stored.by_level.end())
        return false;
    return crypto_pwhash_str_verify(it->second.c_str(), password.data(), password.size()) == 0;
}

bool set_password(int level, const std::string& password, std::string& error)
{
    if (!password_level(level)) {
        error = "nivo " + std::to_string(level) + " nema šifru (nivoi su 3, 5 i 6)";
        return false;
    }
    if (password.empty()) {
        error = "šifra ne sme biti prazna";
        return false;
    }
    if (!ready()) {
        error = "biblioteka za šifre se ne može pokrenuti";
        return false;
    }
    StoredHashes stored = read_hashes();
    if (!stored.refused.empty()) {
        error = "fajl sa šiframa nije bezbedan: " + stored.refused;
        return false;
    }
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0) {
        error = "nema dovoljno memorije za izračunavanje šifre";
        return false;
    }
    stored.by_level[level] = hash;
    sodium_memzero(hash, sizeof hash);
    return write_hashes(stored.by_level, error);
}

bool C__SIFRA(int level, const std::string& title)
{
    std::string caption = title.empty() ? kTitle : title;
    const std::string refused = password_file_refusal();
    if (!refused.empty()) {
        C__GRESKA("FAJL SA ŠIFRAMA NIJE BEZBEDAN;" + refused
                      + ";Fajl i njegov folder smeju pripadati samo vama;i samo vi smete da ih menjate",
                  caption, "", "G3");
        return false;
    }
    if (!password_level(level) || !password_is_set(level)) {
        C__GRESKA("ŠIFRA ZA NIVO " + std::to_string(level) + " NIJE POSTAVLJENA;Postavlja se pokretanjem programa sa "
                      + "opcijom --set-password " + std::to_string(level),
                  caption, "", "G3");
        return false;
    }
    std::string typed;
    if (!ask_password("UPIŠITE ŠIFRU NIVOA " + std::to_string(level), caption, typed))
        return false;
    bool ok = check_password(level, typed);
    wipe(typed);
    if (!ok)
        C__GRESKA("POGREŠNA ŠIFRA", caption, "", "G3");
    return ok;
}

namespace {

// Where the password option asks and answers: the library's boxes while a window
// can be shown, else the terminal (typed lines from in_fd with the echo off,
// prompts and messages on out_fd).
struct Channel {
    bool terminal = false;
    int in_fd = STDIN_FILENO;
    int out_fd = STDERR_FILENO;
};

Channel channel_in_use()
{
    return Channel{!gui::gui_is_up(), STDIN_FILENO, STDERR_FILENO};
}

bool ask_secret(const Channel& ch, const std::string& prompt, const std::string& title, std::string& password)
{
    if (!ch.terminal)
        return ask_password(prompt, title, password);
    std::optional<std::string> typed = read_secret_line(ch.in_fd, ch.out_fd, prompt + ": ");
    if (!typed)
        return false;
    password = std::move(*typed);
    wipe(*typed);
    return true;
}

void tell(const Channel& ch, bool error, const std::string& text, const std::string& title)
{
    if (ch.terminal)
        write_terminal_message(ch.out_fd, title + ": " + text);
    else if (error)
        C__GRESKA(text, title);
    else
        C__PORUKA(text, title);
}

int set_password_through(const Channel& ch, int level)
{
    std::string title = "NOVA ŠIFRA ZA NIVO " + std::to_string(level);
    if (!password_level(level)) {
        tell(ch, true, "NIVO " + std::to_string(level) + " NEMA ŠIFRU;Šifre imaju nivoi 3, 5 i 6", title);
        return 1;
    }
    std::string first;
    std::string second;
    if (!ask_secret(ch, "UPIŠITE NOVU ŠIFRU", title, first)) {
        tell(ch, true, "ŠIFRA NIJE PROMENJENA", title);
        return 1;
    }
    if (!ask_secret(ch, "PONOVITE NOVU ŠIFRU", title, second)) {
        wipe(first);
        tell(ch, true, "ŠIFRA NIJE PROMENJENA", title);
        return 1;
    }
    bool same = first == second;
    wipe(second);
    if (!same) {
        wipe(first);
        tell(ch, true, "ŠIFRE SE NE POKLAPAJU;ŠIFRA NIJE PROMENJENA", title);
        return 1;
    }
    std::string error;
    bool ok = set_password(level, first, error);
    wipe(first);
    if (!ok) {
        tell(ch, true, "ŠIFRA NIJE UPISANA;" + error, title);
        return 1;
    }
    tell(ch, false, "ŠIFRA ZA NIVO " + std::to_string(level) + " JE UPISANA", title);
    return 0;
}

} // namespace

int SET_PASSWORD_COMMAND(int level)
{
    return set_password_through(channel_in_use(), level);
}

int set_password_on_terminal(int level, int in_fd, int out_fd)
{
    return set_password_through(Channel{true, in_fd, out_fd}, level);
}

std::optional<int> SET_PASSWORD_OPTION(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--set-password")
            continue;
        const std::string level = i + 1 < args.size() ? args[i + 1] : "";
        if (level.size() != 1 || level[0] < '0' || level[0] > '9') {
            tell(channel_in_use(), true, "UPOTREBA: --set-password NIVO;(nivo 3, 5 ili 6)", "NOVA ŠIFRA");
            return 2;  // a usage error, as command-line programs report it
        }
        return SET_PASSWORD_COMMAND(level[0] - '0');
    }
    return std::nullopt;
}

} // namespace osnovka
