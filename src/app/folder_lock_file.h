#pragma once
// The lock file of a data folder, KUPON.LCK: the programs working on one folder meet on byte
// locks of this one file (open-file-description locks, which network file systems carry to
// every computer that reaches the folder, where a lock on a folder itself stays on the one
// computer that took it). It is never written once it has its name; each kind of lock has a
// byte of its own:
//   the work byte:  held for writing by the program that works on the folder's tables under
//                   their fixed names (FolderWorkLock);
//   the users byte: held for reading by every program registered on the working list
//                   (list_users.h) for as long as it works on it.
// The system lets every lock go when its holder ends, killed or not. Other xBase programs on
// the folder pass over the file: it is no table, index or memo.
//
// The programs write one line into a lock file they make, before it gets its name: that the
// working list KUPON1.DBF held tickets then (the one before it was removed while programs
// worked on the folder), or that it held none, naming the file itself. A program registered on
// a removed or replaced file is not seen on the one at the name until it notices and registers
// there again (list_users.h), so for a while after a lock file was made anew the lists in the
// working list count as others' (lock_file_anew_left). Only a file a program made beside an
// empty working list is known to have come with no list to lose; any other (one made anew
// beside tickets, an empty one, one with foreign content, a copy) counts as made anew from the
// time it was put at its name.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

#include "runtime/filelock.h"

namespace app {

inline constexpr const char* kFolderLockName = "KUPON.LCK";

enum class FolderLockByte : off_t {
    Work = 0,
    Users = 1,
};

// The lock file of `folder` ("." for the current folder) opened for reading and writing, for
// its locks only (close-on-exec). Made when missing (`create`) with the rights a new data file
// of the folder gets (group-writable in an office folder), and never through a link: a link,
// a pipe, a folder, a second name of another file or anything but a regular file of one name
// at the name is refused, and `why` names what stands there, its owner and the command that
// removes it (so does it for another user's file this user may not open). A folder on a mount
// whose locks stay on one computer (locks_stay_local) is refused too. -1 with the reason in
// `why` (errno kept: ENOENT when it is missing and not to be made).
// The lock file is placed so that a program stopped at any point leaves no lock file or one the
// next start uses: made unnamed (O_TMPFILE) and linked in whole; where the file system makes no
// unnamed files, under a temporary name that is linked to the lock file's name and then
// removed. Such a temporary left as a second name of the lock file (".KUPON.LCK.<pid>.<n>.tmp",
// the program stopped before it removed it) is recognised as the program's own and removed at
// the next open, never taken for another user's second name.
int open_folder_lock(const std::string& folder, std::string& why, bool create = true);

// The open of the lock file standing in the folder opened as `folder_fd` (as open_folder_lock
// opens it, for reading and writing, never through a link, a regular file of one name), neither
// made nor cleaned up and nothing said: -1 when there is none that fits. For a registration's
// own look at the file from a thread of its own.
int open_folder_lock_at(int folder_fd);

// Each call of placing a new lock file is named to this hook first, when one is set: "open" (the
// unnamed or temporary file), "rights", "mark", "link", "unlink" (the temporary name), "leftover"
// (a temporary left as a second name, removed at an open). It answers 0 for the call to be made,
// or an errno the call then fails with. For tests that stop a program at each call.
std::function<int(const char* call)>& lock_file_placing_hook();

// Whether the working list KUPON1.DBF of `folder` holds records (its header's count); one that
// stands there and cannot be read counts as holding some, a file that is no table as none.
bool working_list_holds_tickets(const std::string& folder);

// The time now by the clock of the file system `folder` lies on (a network share: its
// server's), which stamps the files made there: the time it stamps a scratch file made in the
// folder now (made unnamed, or under a temporary name removed at once). nullopt where nothing
// can be made there.
std::optional<std::chrono::system_clock::time_point> folder_clock_now(const std::string& folder);

// How much of `within` is left since the lock file open on `fd` in `folder` was made or put at
// its name (the later of its write and change times: a file restored with its old times counts
// from its restore), by the clock that stamped it, the folder's file system's (folder_clock_now;
// this computer's where nothing can be made in the folder): a computer whose clock is off neither
// cuts that while short nor stretches it. Zero for a file a program made beside an empty working
// list, and for one made longer ago. A stamp ahead of that clock counts as now, once: a program
// that read the folder's clock sets the file's stamp to now, so the while runs out for every
// program from here.
std::chrono::milliseconds lock_file_anew_left(int fd, const std::string& folder, std::chrono::milliseconds within);

using LockTry = rt::ByteLock;   // Taken, Busy (another open holds it), NoLocks (errno kept)

// Takes the lock on `byte` of the lock file open on `fd` (for writing when `exclusive`, else
// for reading), tried once; a lock this open holds already is taken again at once.
LockTry try_folder_lock(int fd, FolderLockByte byte, bool exclusive);
// The same, waiting while another holds it (never Busy).
LockTry wait_folder_lock(int fd, FolderLockByte byte, bool exclusive);
void unlock_folder_lock(int fd, FolderLockByte byte);

// Whether an open of the lock file other than the one on `fd` holds a lock on `byte` (a lock
// of fd's own open does not count); nullopt when the file system cannot be asked.
std::optional<bool> folder_lock_held_by_another(int fd, FolderLockByte byte);

// Whether the lock file open on `fd` is still the file at the lock file's name in `folder`: a
// lock file removed (a clean-up of lock files, a restore) or replaced meanwhile protects
// nothing, since a program starting now locks the file at the name. The name's link is not
// followed.
bool lock_file_at_name(int fd, const std::string& folder);

// Why locks taken on a mount of this kind stay on the one computer that took them: NFS mounted
// with "nolock" or "local_lock=" other than none, SMB/CIFS with "nobrl" (`fstype` and the
// file system's options as /proc/self/mountinfo gives them); "" for any other mount.
std::string locks_stay_local(const std::string& fstype, const std::string& options);

// The data folder as a box names it: absolute, without "." and "..".
std::string shown_folder(const std::string& folder);

// The box that says the folder's locks cannot be taken there (`why`: the reason), what a
// shared folder must offer, and that the program ends with nothing written. The caller holds
// no lock of the folder while it is shown.
void NO_FOLDER_LOCKS_BOX(const std::string& folder, const std::string& why);

} // namespace app
