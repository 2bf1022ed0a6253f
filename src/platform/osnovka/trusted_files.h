#pragma once
// Files of the program folder that grant rights, name a program to run or replace data: the
// administrator marker "adm", the new-database request "dbfcontrol", OSNOVKA.INI where it
// names the text editor or the on-screen keyboard, and programs run from there (the letter
// converter xfont.exe, the keyboard). Every user of a terminal may write the program folder,
// so such a file counts only when no other user can have put or changed it:
//  - the file belongs to this user or to root, and neither its group nor others may write
//    it (the rule the password file follows); a symbolic link counts only when the link too
//    belongs to this user or to root, and its target is then checked;
//  - every folder from the root down to it (and down to a link's target) belongs to this
//    user or to root and others cannot rename files in it: neither its group nor others may
//    write it, or it is sticky (chmod +t: only a file's owner may rename or remove the
//    file). In a folder everyone may change, the owner of a file says nothing about who put
//    it there: another user renames this user's own file (a log, say) to the marker's name,
//    or renames a whole folder away and puts one of their own in its place.
// An office: a folder root gave to a group of operators (rt::office_group: it belongs to root,
// its group may write it, others may not or it is sticky). For a member of that group a file
// or folder in it (and below it) counts when it belongs to root, to this user or to another
// member, and only its owner and that group may write it: the operators work together. A
// user outside the group is refused the office folder itself (its group may put files
// there). Root counts only what root owns and only root may write, and only on a way through
// folders of the office that are sticky (or that the group may not write): in any other the
// members rename files, so one of root's own files could have been moved there from elsewhere,
// under a marker's name. No member chooses root's code, places or rights; the box then tells to
// start the programs as an operator.
// Root, in or out of an office, counts a file (a marker, a settings file, a program, SERVER.DBF)
// only in a folder where nobody else may make names: one of root's that neither its group (but
// root's own) nor others may write. A sticky folder keeps root's names root's, but others add
// names to it: a file of root's moved in from a folder they may write under the name of a
// marker that was not there. A folder of root's alone that stands in a sticky folder (root's
// user folder in the office's program folder) still counts: its name cannot be taken from root.
// An owner the user database does not know (a folder copied with cp -a from another
// computer) is named with the one remedy for the whole folder: root takes it over. Not in an
// office: there it is a member who left (root removed the account) where the entry has the
// office's group (rt::members_entry), and counts as a member's; any other is named with its
// owner and the office's tool's command that removes it (office_tool.h). No box gives root a
// command of its own on a path in an office (a member may put a link on the way), nor tells root
// to take over a whole office, which holds the members' files, programs and links.
// A group that is its owner's own counts as the owner: under umask 0002 every user's files
// and folders are group-writable, their group being the user's private group, which nobody
// else is in (see owners_private_group).
// The file is opened once, folder by folder from the root without following a link on the
// way (a link's target is walked the same way), and judged on what that descriptor says; the
// caller reads or starts the file through the same descriptor, so a name that is replaced or
// removed between two looks cannot slip in. A name that is gone at any step is not there.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/owners.h"

namespace osnovka {

// A file opened for judging: the descriptor (O_PATH, closed with the object) and the verdict.
class CheckedFile {
public:
    CheckedFile() = default;
    CheckedFile(int fd, std::string refused) : fd_(fd), refused_(std::move(refused)) {}
    CheckedFile(CheckedFile&& other) noexcept;
    CheckedFile& operator=(CheckedFile&& other) noexcept;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;
    ~CheckedFile();

    // The opened file, -1 when it is not there (or could not be examined: see refused()).
    int fd() const { return fd_; }
    // Why it does not count, with the remedy, as box lines joined by ";"; "" when it counts
    // or is not there.
    const std::string& refused() const { return refused_; }
    bool present() const { return fd_ >= 0 || !refused_.empty(); }
    bool counts() const { return fd_ >= 0 && refused_.empty(); }

private:
    int fd_ = -1;
    std::string refused_;
};

// The user database the office rule reads, and its rules of groups (see runtime/owners.h).
using rt::owner_in_group;
using rt::owners_private_group;
using rt::set_user_database;
using rt::UserDatabase;
using rt::UserEntry;

// The parts of a reason that are the same for every file of a folder start with these: a
// folder copied from another computer, and an office folder root starts the programs in.
inline constexpr const char* kRestoredFolder = "Folder je prenet sa drugog računara";
inline constexpr const char* kOperatorsFolder = "folder je dat grupi operatera";
// The reason of a folder where root counts no file: other users may add names to it.
inline constexpr const char* kNamesAdded = "u folder i drugi korisnici mogu da dodaju fajlove";

// The remedy that leads to an office, as box lines each after a ";": root gives the folder to
// the operators' group with the office layout script (the program folder sticky and the
// group's to write, the programs, templates and root's own files root's alone, the data the
// group's); the group is named as an example. "" for a folder that is an office already (or
// lies in one): laying it out again would mend nothing there.
std::string office_remedy(const std::filesystem::path& folder);

// Why this user may not work in `folder`, an office folder (or a folder below one) of a group
// this user is not a member of: the group and the remedy (usermod -aG); "" for any other folder,
// for a member and for root.
std::string office_outsider(const std::filesystem::path& folder);

// Whether the reason holds the part for its whole folder (above): its remedy is then the
// folder's, not the file's.
bool whole_folder_reason(const std::string& reason);

// What a box shown at most once per start is told apart by: what it says and the whole
// reason (which names the file). A box about one file never stands for another file's, nor
// for a box that says something else, even where the reason is the same for their folder.
std::string once_key(const std::string& what, const std::string& reason);

// Opens the file once and judges it by the rule above. The reasons:
// "<path>: fajl pripada drugom korisniku", "<path>: fajl mogu da menjaju i drugi korisnici",
// "<folder>: folder pripada drugom korisniku", "<folder>: u folderu i drugi korisnici mogu
// da podmeću i preimenuju fajlove" (the first folder on the way that breaks the rule),
// for root "<folder>: u folder i drugi korisnici mogu da dodaju fajlove" (the file's own folder),
// "<folder>: folder je dat grupi operatera (grupa <g>), a ovaj korisnik nije njen član", or the
// system's reason when it cannot be examined. An owner unknown here, and root in an office,
// add the part for the whole folder (see kRestoredFolder).
CheckedFile check_file(const std::filesystem::path& file);

// The same for a program to start (the letter converter, the keyboard, the editor, the
// transfer program's companions): it counts only when it belongs to root or to this user and
// no one but its owner may write it, on a way of folders where no other user may swap names.
// In an office another member's file is no program for this user (it would run in this
// user's account), nor is one the group may write. The reason then names the program, its
// owner and the remedy: "<path>: program pripada korisniku <owner>" or "<path>: program mogu
// da menjaju i drugi korisnici (vlasnik <owner>)", then root's command that removes it (in an
// office the office's tool's, root_removes_line elsewhere) and that root then puts its own
// program at that name (never takes over the file as it stands).
CheckedFile check_program(const std::filesystem::path& file);

// The same for a settings file whose keys name a program to start (OSNOVKA.INI's editor and
// keyboard): only root or this user chooses a program, so the file counts for those keys as a
// program does: it belongs to root or to this user, no one but its owner may write it, on a
// way of folders where no other user may swap names. An office's shared settings (root's, the
// group may write them) count for every other key, never for these. The reason names the
// file, its owner and who else may write it: "<path>: fajl pripada korisniku <owner>" or
// "<path>: fajl mogu da menjaju i drugi korisnici (vlasnik <owner>, grupa <g> sme da ga
// menja)"; the remedy is the caller's, which knows the key.
CheckedFile check_program_setting(const std::filesystem::path& file);

// The same for a document of the program folder handed to the desktop's opener (a help
// document, the scheme): the opener runs in this user's account and picks what opens it by
// what the file is, so it counts as a program does: root's or this user's own, only its owner
// may write it, a regular file, on a way of folders where no other user may swap names. The
// reason names what stands at the name ("<path>: fajl pripada korisniku <owner>", "<path>: veza
// (symlink) pripada korisniku <owner>", "<path>: fajl mogu da menjaju i drugi korisnici (vlasnik
// <owner>)") with root's command that removes it (the office's tool's in an office).
CheckedFile check_document(const std::filesystem::path& file);

// The reason alone: "" when the file counts or does not exist.
std::string untrusted_file(const std::filesystem::path& file);

// A descriptor for reading the checked file (the same file, not its name again), -1 with
// errno when it is not there, is no regular file or cannot be opened. The caller closes it.
int open_for_reading(const CheckedFile& file);

// The error box for a refused file: `what` (what was refused), then the reason and its
// remedy as untrusted_file gives them.
void untrusted_file_box(const std::string& what, const std::string& reason);
// The same box at most once per start for one file and what the box says (see once_key): a
// file that does not count and is met at every look-up (a settings file, say) is named once.
// Only for a box after which the program goes on as without the file; a box that says the
// program closes, a report is not made or a file is not written is shown every time
// (untrusted_file_box).
void untrusted_file_box_once(const std::string& what, const std::string& reason);

// A whole file read through the check: the bytes when the file counts, nullopt when it is not
// there or does not count (`refused` then says why; "" when it is simply not there) or cannot
// be read (the system's reason in `refused`). At most `most_bytes` are read; a larger file
// cannot be read.
std::optional<std::string> read_checked_file(const std::filesystem::path& file, std::string& refused,
                                             std::size_t most_bytes = 1024 * 1024);

} // namespace osnovka
