#include "platform/vuzuzozuv/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/office_tool.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/trusted_files.h"
#include "platform/vuzuzozuv/server.h"
#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "runtime/file_rights.h"
#include "runtime/filelock.h"
#include "runtime/owners.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "runtime/write_open.h"

namespace vuzuzozuv {

namespace {

const rt::Structure kServerStructure{{"DB_ADRESA_", 'C', 254, 0}};

const char* const kRefusedAddress = "ADRESA BAZE PODATAKA NIJE UZETA U OBZIR:;"
                                   "podaci koje ona imenuje se ne otvaraju i program se zatvara.";

std::string owner_name(uid_t uid)
{
    const std::optional<rt::UserEntry> owner = rt::user_entry(uid);
    return owner ? owner->name : std::to_string(uid);
}

// How another user's folder at `folder` goes away (or, `folder` false, what else stands at its
// name: a link, a FIFO, a file): this user removes or renames it where the folder holding it
// lets this user; in a sticky folder that is not this user's only its owner or root may, so
// root is asked to, with the command (in an office the office's tool's). In an office a folder
// of a user nobody is now (an operator root removed, who may have come back under a new number)
// is set aside by the office's layout, which makes this operator's anew: `owner` is the folder's.
std::string removal_remedy(const std::filesystem::path& path, bool folder, uid_t owner)
{
    const std::optional<gid_t> office = rt::office_above(path);
    if (office && folder && ::geteuid() != 0 && !rt::user_entry(owner))
        return "folder je ostao od korisnika kog više nema na ovom računaru;"
               "raspored kancelarije ga sklanja u stranu i pravi novi folder korisnika "
               + osnovka::USER_NAME() + ";neka root pokrene raspored, pa ponovo startujte program:;"
               + osnovka::office_layout_line(*office, osnovka::USER_NAME());
    // Root itself is told its own command: no other user can take root's folder away for it.
    if (::geteuid() == 0)
        return "root ga uklanja ovom komandom, pa ponovo startuje program:;" + osnovka::root_removes_line(path, folder);
    struct stat parent {};
    const std::filesystem::path above = path.parent_path();
    if (::stat(above.empty() ? "." : above.c_str(), &parent) == 0 && (parent.st_mode & S_ISVTX)
        && parent.st_uid != ::geteuid())
        return "u zaštićenom folderu (chmod +t) može da ga ukloni samo njegov vlasnik ili root;"
               "neka ga root ukloni, pa ponovo startujte program:;" + osnovka::root_removes_line(path, folder);
    return "obrišite ga ili ga preimenujte, pa ponovo startujte program.";
}

// What stands at the user folder's name where a folder is wanted: its kind and owner, and the
// command that removes it (a link is removed, never what it leads to); "" when a folder stands
// there (or nothing). A link that counts is never asked about: the table is found through it.
std::string no_folder_at(const std::filesystem::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return "";
    std::string kind = "fajl";
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        kind = "veza (symlink) na " + std::filesystem::read_symlink(path, ec).string();
    } else if (S_ISFIFO(st.st_mode)) {
        kind = "imenovana cev (FIFO)";
    } else if (!S_ISREG(st.st_mode)) {
        kind = "uređaj ili drugi poseban fajl";
    }
    return path.string() + ": na mestu foldera korisnika stoji " + kind + " korisnika " + owner_name(st.st_uid)
           + ";Program ga ne koristi i ništa ne radi kroz njega;" + removal_remedy(path, false, st.st_uid);
}

// Why a user folder that is there (at `path`, as found without regard to case) fails: "" when
// it is a folder of this user's or root's. Its own rights and every folder above it are judged
// with the table in it.
std::string user_folder_refused(const osnovka::CheckedFile& folder, const std::filesystem::path& path)
{
    // A link, FIFO or file at the name is named with its owner and the command that removes it:
    // the user folder is only ever the folder at its name, never reached through a link, so no
    // link (whoever made it, wherever it leads) chooses the folder this user's start writes in.
    if (const std::string planted = no_folder_at(path); !planted.empty())
        return planted;
    if (folder.fd() < 0)
        return folder.refused().empty() ? path.string() + ": " + std::strerror(ENOENT) : folder.refused();
    struct stat st {};
    if (::fstat(folder.fd(), &st) != 0)
        return path.string() + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) {
        const std::string planted = no_folder_at(path);
        return planted.empty() ? path.string() + ": " + std::strerror(ENOTDIR) : planted;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return path.string() + ": folder pripada drugom korisniku (" + owner_name(st.st_uid)
               + ");Folder korisnika sme da pripada samo tom korisniku ili root-u:;"
               + removal_remedy(path, true, st.st_uid);
    return "";
}

enum class TableState { Ready, Refused, Failed };

// Why `path` (a file or folder, made or to be made) cannot be written here: "" when it can,
// or the failure was something else. A read-only disk or folder, or no right to write; a
// path not made yet is judged by the nearest folder above it that is there.
std::string read_only_reason(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path folder = path;
    while (!std::filesystem::is_directory(folder, ec) && folder.has_relative_path())
        folder = folder.parent_path();
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY))
        return folder.string() + ": disk je samo za čitanje (" + std::strerror(EROFS) + ")";
    for (const std::filesystem::path& p : {folder, path}) {
        if (::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            return p.string() + ": samo za čitanje, nema prava upisa (" + std::strerror(errno) + ")";
    }
    return "";
}

// The rights of a new folder made in `parent`: in an office folder the office group's, which
// may write it, and setgid, so that what is made in it gets the group too; elsewhere only its
// owner may write it. Root's own user folder keeps the group but not its write (rt::NewFileUse).
rt::NewFileRights new_folder_rights(const std::filesystem::path& parent, rt::NewFileUse use = rt::NewFileUse::Shared)
{
    rt::NewFileRights rights = rt::new_file_rights(parent, 0777, use);
    if (rights.group)
        rights.mode |= S_ISGID;
    return rights;
}

// Makes a folder with no rights but the owner's, then gives it `rights`, so nobody else may put
// a file in it meanwhile. false with errno when it cannot be made; an existing one is left as
// it is (EEXIST).
bool make_folder_with(const std::filesystem::path& folder, const rt::NewFileRights& rights)
{
    if (!rt::create_new_folder(folder, 0700))
        return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        rt::give_new_file_rights(fd, rights);   // a FAT stick keeps its own
        ::close(fd);
    }
    return true;
}

bool make_user_folder(const std::filesystem::path& folder)
{
    return make_folder_with(folder, new_folder_rights(folder.parent_path(), rt::NewFileUse::RootsOwn));
}

// Makes SERVER.DBF whole under a name of its own, with the rights it keeps (a new file of the
// program folder's: the user folder is part of the office there), and only then gives it its
// name, never replacing a table another start of this user's put there meanwhile (that one is
// judged as it is). A start stopped on the way leaves a temporary that the next one removes
// (REMOVE_LEFT_TEMPORARIES), never a table that is not whole. false (rt::last_error()) when it
// cannot be made.
bool make_server_table(const std::filesystem::path& table)
{
    std::filesystem::path temp;
    const int fd = rt::make_temporary_beside(table, temp, 0600);
    if (fd < 0) {
        rt::set_last_error("NE MOGU DA NAPRAVIM TABELU: " + table.string() + " (" + std::strerror(errno) + ")");
        return false;
    }
    rt::give_new_file_rights(fd, rt::new_file_rights(table.parent_path().parent_path(), 0666, rt::NewFileUse::RootsOwn));
    ::close(fd);
    if (!rt::DBCREATE(temp.string(), kServerStructure)) {
        ::unlink(temp.c_str());
        return false;
    }
    int rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, table.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno != EEXIST) {
        // A file system without that rename: a second name, then the temporary's goes.
        rc = ::link(temp.c_str(), table.c_str());
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
    }
    if (rc != 0 && errno != EEXIST) {
        rt::set_last_error("NE MOGU DA NAPRAVIM TABELU: " + table.string() + " (" + std::strerror(errno) + ")");
        ::unlink(temp.c_str());
        return false;
    }
    if (rc != 0)
        ::unlink(temp.c_str());
    return true;
}

// What a start stopped while it made SERVER.DBF left in this user's folder: its temporaries go,
// and an empty file at the table's name (an earlier way of making it began so) is no table and
// is made anew. Only in a user folder that counts, where only this user and root put files.
void clear_stopped_first_start(const std::filesystem::path& table, osnovka::CheckedFile& checked)
{
    rt::REMOVE_LEFT_TEMPORARIES(table.string());
    if (!checked.present() || !checked.counts())
        return;
    struct stat st {};
    if (::lstat(table.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0
        || rt::file_is_held(table) || ::unlink(table.c_str()) != 0)
        return;
    checked = osnovka::check_file(table);
}

// Whether SERVER.DBF counts: the table and every folder on its way (the user folder, the
// program folder and up) are this user's or root's (or, in an office, another member's) and
// nobody else may put or rename files in them (osnovka::check_file). Another user who made
// the user folder first, or swapped it, would choose the address in it: such a table is not
// read, and nothing is put into such a folder. On the first start the user folder is made
// and the table in it only once the folder is found to count; both have their rights from
// the start, so what this start made counts for it. Refused: after its box (the program
// closes: the box is shown every time);
// Failed: the folder or table could not be made (rt::last_error()).
TableState server_table_state()
{
    // Found as the table engine finds them, without regard to case.
    const std::filesystem::path table = rt::resolve_path(server_table());
    const std::filesystem::path folder = rt::resolve_path(user_folder());
    osnovka::CheckedFile checked = osnovka::check_file(table);
    const std::string folder_refused = user_folder_refused(osnovka::check_file(folder), folder);
    // A user folder another user made is named with its owner and how it goes away; the
    // table's own reason would only say whose it is. So is what stands at the folder's name
    // where it is no folder, also where the table found through it would count: nothing there
    // is this user's user folder.
    const bool folders_own = folder_refused.find("folder pripada drugom korisniku") != std::string::npos
                             || folder_refused.find("na mestu foldera korisnika stoji") != std::string::npos;
    if (folders_own) {
        osnovka::untrusted_file_box(kRefusedAddress, folder_refused);
        return TableState::Refused;
    }
    if (folder_refused.empty())
        clear_stopped_first_start(table, checked);
    if (!checked.present()) {
        // A user outside the office group is told the group and how to join it, at the first
        // start too (there is no user folder of this user's yet to tell it by).
        if (const std::string outsider = osnovka::office_outsider(folder.parent_path()); !outsider.empty()) {
            osnovka::untrusted_file_box(kRefusedAddress, outsider);
            return TableState::Refused;
        }
        if (!make_user_folder(folder) && errno != EEXIST) {
            const int error = errno;
            const std::string read_only = read_only_reason(folder.parent_path());
            rt::set_last_error("NE MOGU DA NAPRAVIM FOLDER: " + user_folder() + " ("
                               + (read_only.empty() ? std::string(std::strerror(error)) : read_only) + ")");
            return TableState::Failed;
        }
        const std::string refused = user_folder_refused(osnovka::check_file(folder), folder);
        if (!refused.empty()) {
            osnovka::untrusted_file_box(kRefusedAddress, refused);
            return TableState::Refused;
        }
        if (!make_server_table(table))
            return TableState::Failed;
        checked = osnovka::check_file(table);
    }
    if (checked.counts())
        return TableState::Ready;
    const std::string refused = checked.refused();
    osnovka::untrusted_file_box(kRefusedAddress, refused.empty() ? table.string() + ": " + std::strerror(ENOENT) : refused);
    return TableState::Refused;
}

// Programs starting together read SERVER.DBF, and a first start writes it: each holds it for a
// moment. An open refused for that is tried again as long as such a hold is waited for
// (rt::wait_while_busy, with its box after a moment); any other refusal counts at once.
bool use_server_table(const std::string& table, bool exclusive)
{
    const std::string name = rt::UPPER(std::filesystem::path(table).filename().string());
    return rt::wait_while_busy(name + " (ADRESA BAZE PODATAKA)", [&] {
        return rt::USE(table, {.alias = "SERVER", .shared = !exclusive, .driver = "DBFNTX"});
    });
}

// Opens SERVER.DBF under the alias SERVER (shared to read, exclusive to write), making the
// user folder and the table when missing; false after an error box.
bool open_server_table(bool exclusive)
{
    const std::string table = server_table();
    const TableState state = server_table_state();
    if (state == TableState::Refused)
        return false;
    if (state == TableState::Ready && use_server_table(table, exclusive))
        return true;
    // A table or folder that may not be written is named so: closing other programs does not
    // help there.
    const std::string read_only = rt::last_error_kind() == rt::ErrorKind::Busy ? "" : read_only_reason(rt::resolve_path(table));
    osnovka::C_GRESKA("TABELA SA ADRESOM BAZE PODATAKA NIJE DOSTUPNA:\r\n" + table + "\r\n" + rt::last_error()
                      + (read_only.empty() ? "\r\nZatvorite druge KUPON programe i ponovo startujte program"
                                           : "\r\n" + read_only + "\r\nProgram mora da upisuje u ovaj folder: "
                                                                    "zatražite pravo upisa."));
    return false;
}

// The address of the first record ("" when there is none); nullopt after an error box.
std::optional<std::string> read_stored_address()
{
    rt::AreaKeeper keep;
    if (!open_server_table(false))
        return std::nullopt;
    rt::DBGOTOP();
    std::string address = rt::EOF_() ? "" : rt::ALLTRIM(rt::as_text(rt::FIELDGET("DB_ADRESA_")));
    rt::DBCLOSEAREA();
    return address;
}

// Writes the address into the first record (appended when there is none).
bool store_address(const std::string& address)
{
    rt::AreaKeeper keep;
    if (!open_server_table(true))
        return false;
    rt::DBGOTOP();
    bool ok = !rt::EOF_() || rt::DBAPPEND();
    if (ok) {
        rt::FIELDPUT("DB_ADRESA_", address);
        rt::DBCOMMIT();
    } else {
        osnovka::C_GRESKA("ADRESA BAZE PODATAKA NIJE UPISANA:\r\n" + server_table() + "\r\n" + rt::last_error());
    }
    rt::DBCLOSEAREA();
    return ok;
}

// The last two parts of an address: {firm, year}; {"FIRMA-01", "2001"} when it has fewer.
std::pair<std::string, std::string> firm_and_year(const std::string& address)
{
    std::string s = osnovka::normalize_separators(address);
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    std::size_t last = s.rfind('/');
    if (last == std::string::npos || last == 0)
        return {"FIRMA-01", "2001"};
    std::size_t before = s.rfind('/', last - 1);
    std::size_t start = before == std::string::npos ? 0 : before + 1;
    std::string firm = s.substr(start, last - start);
    std::string year = s.substr(last + 1);
    if (firm.empty() || year.empty())
        return {"FIRMA-01", "2001"};
    return {firm, year};
}

// Whether a firm or year folder name stays one folder deep under FIRME ("." and ".."
// would climb out of it).
bool is_plain_folder_name(const std::string& name)
{
    return name != "." && name != "..";
}

std::string address_under(const std::string& base, const std::pair<std::string, std::string>& fy)
{
    return base + "\\FIRME\\" + fy.first + "\\" + fy.second;
}

// Whether the address lies under the root (whole parts, without regard to case).
bool is_under(const std::string& address, const std::string& root)
{
    std::string a = rt::UPPER(osnovka::normalize_separators(address));
    std::string r = rt::UPPER(osnovka::normalize_separators(root));
    return a.size() > r.size() && a.compare(0, r.size(), r) == 0 && a[r.size()] == '/';
}

// Whether the address lies under any of the server's six data roots.
bool under_any_root(const std::string& address)
{
    std::string server = SERVER_DRIVE();
    std::string root = server_root(server);
    std::string base = root.substr(0, root.rfind('\\') + 1);
    for (int n = 0; n <= 5; ++n)
        if (is_under(address, base + osnovka::KORENDIR_NAME(n)))
            return true;
    return false;
}

// Creates the folder of an address when missing; an unreachable one is left to __BAZA. Below
// an office folder every folder made gets the office's rights, so the next operator can make
// tables in it.
void make_folder(const std::string& address)
{
    std::optional<std::filesystem::path> local = osnovka::MAP_PATH(address);
    if (!local)
        return;
    const std::filesystem::path folder = rt::resolve_path(local->string());
    std::filesystem::path there = folder;
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    while (!std::filesystem::exists(there, ec) && there.has_relative_path()) {
        missing.push_back(there);
        there = there.parent_path();
    }
    const rt::NewFileRights rights = new_folder_rights(there);
    if (!rights.group || missing.empty()) {
        rt::FOLDER_CREATE(local->string());
        return;
    }
    for (auto level = missing.rbegin(); level != missing.rend(); ++level)
        if (!make_folder_with(*level, rights) && errno != EEXIST)
            return;
}

// The data folder a first start gives this program folder.
std::string own_data_address()
{
    return address_under(osnovka::GDE_EXE(), {"FIRMA-01", "2001"});
}

// Whether two addresses name the same folder (whole parts, without regard to case).
bool same_address(const std::string& a, const std::string& b)
{
    const auto plain = [](const std::string& address) {
        std::string s = rt::UPPER(osnovka::normalize_separators(address));
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    return plain(a) == plain(b);
}

// Whether the folder of an address is there (a folder of another computer that is not mapped
// here counts as there: it is left to __BAZA).
bool data_folder_exists(const std::string& address)
{
    const std::optional<std::filesystem::path> local = osnovka::MAP_PATH(address);
    if (!local)
        return true;
    std::error_code ec;
    return std::filesystem::is_directory(rt::resolve_path(local->string()), ec);
}

// What mends a data folder that cannot be entered, as box lines.
std::string unreachable_remedy(const std::string& address)
{
    const std::optional<std::filesystem::path> local = address.empty() ? std::nullopt : osnovka::MAP_PATH(address);
    std::error_code ec;
    if (local && std::filesystem::is_directory(rt::resolve_path(local->string()), ec))
        return "Program mora da ulazi u ovaj folder i da upisuje u njega:;zatražite to pravo, pa ponovo startujte program.";
    return "Folder baze podataka ne postoji ili nije dostupan. Vratite ga na ovo mesto (npr. iz rezervne kopije),;"
           "ili obrišite fajl sa adresom baze podataka:;"
           + rt::resolve_path(server_table()).string()
           + ";pa će sledeći start programa raditi sa bazom podataka u folderu programa:;" + own_data_address();
}

// In mode `in_mode`: rewrites the stored address to target(address) when
// must_move(address); true when it moved.
bool move_address(const std::string& in_mode, bool (*must_move)(const std::string& address),
                  std::string (*target)(const std::string& address))
{
    if (mode() != in_mode)
        return false;
    std::optional<std::string> address = read_stored_address();
    if (!address || address->empty() || !must_move(*address))
        return false;
    const std::pair<std::string, std::string> fy = firm_and_year(*address);
    if (!is_plain_folder_name(fy.first) || !is_plain_folder_name(fy.second)) {
        osnovka::C__GRESKA("ADRESA BAZE PODATAKA NIJE PREMEŠTENA:;" + *address
                               + ";firma i godina moraju biti imena foldera (ne \".\" ni \"..\")",
                           "STOP");
        return false;
    }
    std::string moved = target(*address);
    if (!store_address(moved))
        return false;
    if (in_mode == "LOC")
        make_folder(moved);
    return true;
}

} // namespace

std::string user_folder()
{
    return (osnovka::program_folder() / osnovka::USER_NAME()).string();
}

std::string server_table()
{
    return (std::filesystem::path(user_folder()) / "SERVER.DBF").string();
}

bool server_table_counts()
{
    const std::filesystem::path table = rt::resolve_path(server_table());
    const osnovka::CheckedFile checked = osnovka::check_file(table);
    if (!checked.present() || checked.counts())
        return true;
    osnovka::untrusted_file_box(kRefusedAddress, checked.refused());
    return false;
}

bool __DB_PUT()
{
    std::optional<std::string> address = read_stored_address();
    if (!address)
        return false;
    const std::string own = own_data_address();
    if (address->empty()) {
        // The address is stored only once its folder is there: a start stopped before that
        // leaves no address that leads nowhere, and the next start makes the folder again.
        *address = own;
        make_folder(*address);
        if (data_folder_exists(*address) && !store_address(*address))
            return false;
    } else if (same_address(*address, own) && !data_folder_exists(*address)) {
        // The program folder's own data folder, stored by a start that was stopped before it
        // made it: made now, as the first start would have (an earlier way stored it first).
        make_folder(*address);
    }
    proc().DB_adresa = *address;
    return true;
}

void __BAZA()
{
    std::string address = proc().DB_adresa;
    std::string error = "adresa baze podataka nije određena";
    if (!address.empty() && osnovka::ENTER_DATA_FOLDER(address, error))
        return;
    osnovka::C__GRESKA("BAZA PODATAKA NIJE DOSTUPNA:;" + address + ";" + error + ";" + unreachable_remedy(address),
                       "STOP", "", "G3");
    throw osnovka::QuitProgram(1);
}

bool NAPRAVI_PRELAZ_SA_LOC_NA_ADS()
{
    return move_address(
        "ADS",
        [](const std::string& a) { return !SERVER_DRIVE().empty() && !is_under(a, server_root(SERVER_DRIVE())); },
        [](const std::string& a) { return address_under(server_root(SERVER_DRIVE()), firm_and_year(a)); });
}

bool NAPRAVI_PRELAZ_SA_ADS_NA_LOC()
{
    return move_address(
        "LOC", [](const std::string& a) { return !SERVER_DRIVE().empty() && under_any_root(a); },
        [](const std::string& a) { return address_under(osnovka::GDE_EXE(), firm_and_year(a)); });
}

std::string DB_adresa()
{
    return proc().DB_adresa;
}

std::string klijent_DRIVE()
{
    return proc().klijent_DRIVE;
}

} // namespace vuzuzozuv
