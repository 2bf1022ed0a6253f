#pragma once
// Files and folders of the runtime. Names are matched without regard to case on a
// case-sensitive file system: "kupon1.dbf", "KUPON1.DBF" and "Kupon1.Dbf" find the same
// file. A name is a full path or relative to the current folder; "\" separates folders
// as well as "/". A Windows network or drive path ("\\SERVER\...", "C:\...") that the
// platform layer did not map to a local folder is unreachable: every operation on it fails.
//
// Failures return false (or 0, or an empty text) and leave the reason in rt::last_error().
// A table or index file held open by any process or work area is never erased, renamed
// or overwritten.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/date.h"

#include "runtime/process_state.h"

namespace rt {

// The path of an existing file or folder for a name; each part of the path is matched
// without regard to case. A bare name (no extension) gets default_ext (e.g. ".DBF"); a
// name with its own extension keeps it. When nothing matches, the name as it would be
// created (existing folders matched, the last part as given). Empty for an unreachable
// Windows path.
std::filesystem::path resolve_path(const std::string& name, const std::string& default_ext = "");

// Network and drive paths reach the file system only through the installed mapper;
// returns the previous one.
PathMapper set_path_mapper(PathMapper mapper);

bool FILE_EXISTS(const std::string& name, const std::string& default_ext = "");  // the xBase FILE()
bool FERASE(const std::string& name);
// Renames a file; refused when the target exists or either file is held open.
bool FRENAME(const std::string& from, const std::string& to);

bool FOLDER_EXISTS(const std::string& path);
// With missing parents; true when it exists afterwards. Each folder is made in the one above it
// as that was reached (write_open.h): a link on the way or at the name that does not count for
// this user is refused, the error naming it.
bool FOLDER_CREATE(const std::string& path);

// Ordinary files matching a mask such as "*.DBF" or "/data/KUPON?.NTX" ('*' and '?',
// without regard to case), sorted by name.
struct DirEntry {
    std::string name;            // file name without folder
    std::uintmax_t size = 0;
    Date date;                   // last change
    std::string time;            // "hh:mm:ss"
};
std::vector<DirEntry> DIRECTORY(const std::string& mask);

// The running program's full path and its folder.
std::filesystem::path EXE_PATH();
std::filesystem::path EXE_FOLDER();

// Whole-file text in code page 1250 on disk, UTF-8 in memory. MEMOREAD gives "" for a
// missing or unreadable file (see last_error()); MEMOWRIT replaces the file atomically.
std::string MEMOREAD(const std::string& file);
bool MEMOWRIT(const std::string& file, const std::string& text);
// The same with the bytes as given (no code page conversion).
bool MEMOWRIT_BYTES(const std::string& file, const std::string& bytes);
// Line by line: lines end at CR LF, LF or CR; written with CR LF after every line. The file
// is opened without following a link at its name and without waiting: only a regular file is
// read; a link, a FIFO, a device, a socket or a folder at the name is refused unread, the
// error naming what stands there.
bool READ_LINES(const std::string& file, std::vector<std::string>& lines);
// The same for a small file the programs keep at a fixed name of a data or program folder (a
// plan, a note), written by WRITE_LINES: refused unread also when it has more than one name or
// more than `most` bytes.
inline constexpr std::uintmax_t kSmallFileMost = 1u << 20;
bool READ_SMALL_LINES(const std::string& file, std::vector<std::string>& lines, std::uintmax_t most = kSmallFileMost);
bool WRITE_LINES(const std::string& file, const std::vector<std::string>& lines);
// Whether two files hold the same bytes; false when either cannot be read.
bool SAME_BYTES(const std::string& a, const std::string& b);

// The process's private temporary folder, whose files do not outlive the process: a table
// written anew there (create, pack, zap) is not forced to disk first, which tables of the data
// folders always are. An empty path: none.
void set_scratch_folder(const std::filesystem::path& folder);
// Whether a file lies in the scratch folder (or a folder inside it).
bool in_scratch_folder(const std::filesystem::path& file);
// Whether a file is named directly in the scratch folder, by the folder's name as set:
// told from the text alone.
bool named_in_scratch_folder(const std::filesystem::path& file);
// `stem` (the full name without extension, directly in the scratch folder as set) was just
// seen unused in any case and with any extension: the first look-up of a name of that stem
// is taken as the name it is written as, without looking for it in the folder.
void note_unused_scratch_stem(const std::string& stem);

// A new file beside `target`, to be written and renamed over it: ".<name>.<pid>.<n>.tmp" in the
// target's folder (the form REMOVE_LEFT_TEMPORARIES knows), n nine digits nobody can foresee,
// so that no other user takes the names in advance. The folder is walked to as
// open_folder_to_write does (write_open.h): never through another user's link. Made with
// O_CREAT|O_EXCL|O_NOFOLLOW, so it is never a file or link someone else put at that name.
// The descriptor (read and write) and its name in `temp`; -1 with errno when it cannot be
// made, and rt::last_error() naming the file that could not be made (or the link refused).
int make_temporary_beside(const std::filesystem::path& target, std::filesystem::path& temp, mode_t mode);
// The same in the folder of `target` opened as `folder_fd` (open_folder_to_write).
int make_temporary_in(int folder_fd, const std::filesystem::path& target, std::filesystem::path& temp, mode_t mode);

// Gives `fd`, a new file written under another name to be renamed over `target`, the rights
// of the file that stands at `target` now, so a file written anew keeps what its old one had
// (a group-shared data folder stays writable for the group) — only where that file counts for
// this user: its own, root's, or in an office folder an office member's (write_open.h). It
// never keeps a set-id or sticky bit or others' write. In an office folder (see file_rights.h)
// it is the office group's and the group may write it, and others get nothing; but a file of
// root's that only root may write, written anew by root, keeps its group and rights. False, with nothing done, when there is
// no such file, it does not count, or a link or a file of more names stands there: the caller
// gives the new file its folder's new-file rights.
bool keep_rights_of(const std::filesystem::path& target, int fd);

// Copies a file byte for byte, overwriting the target; the number of bytes copied, 0 on
// failure. The copy is written to a temporary name in the target folder and renamed,
// so a failed copy never leaves a truncated target, and nothing that stood at the target (a
// link, a second name of another file) is written through. The copy keeps the rights of the
// file it replaces (keep_rights_of), or has a new file's (file_rights.h); so has MEMOWRIT's.
std::uintmax_t FILE_COPY(const std::string& source, const std::string& target);
// FILE_COPY for files taken from a folder that other users can write: only a regular file
// is copied. A symbolic link (to a file or not), a folder, a pipe or a device is refused
// without being followed or read. The copy gets the source's read and run rights and its
// owner's write right: no set-id bit, no write right for others, and for the group only in an
// office folder (see file_rights.h).
std::uintmax_t FILE_COPY_PLAIN(const std::string& source, const std::string& target);
// The same for the file `name` of the folder opened as `folder` (a descriptor; the name is
// taken in that folder, not looked up again by a path); `shown` names it in errors.
std::uintmax_t FILE_COPY_PLAIN_AT(int folder, const std::string& name, const std::string& shown,
                                  const std::string& target);
// Gives an existing file a second name, replacing the target as FILE_COPY does but without
// copying a byte: both names then show one and the same file, so only for files nobody
// writes. False where the file system has no such links (a copy is the way there).
bool FILE_LINK(const std::string& existing, const std::string& target);

// What writers killed in the middle of their work left beside `file`: the temporaries that a
// copy or rewrite of it writes under a hidden name carrying the writer's process id
// (".KUPON1.DBF.1234.tmp", ".KUPON1.DBF.1234.0.tmp", ".KUPON1.DBF.1234.0", ".KUPON1.DBF.prenos-1234"
// and a temporary of such a temporary). Each one whose processes no longer run on this computer
// and that nobody holds open is removed; the number removed.
int REMOVE_LEFT_TEMPORARIES(const std::string& file);
// The same for the temporaries of every file of a folder.
int REMOVE_LEFT_TEMPORARIES_IN(const std::string& folder);

// Puts `fresh` in the place of `target`; the old target is kept as `keep_as` (an older file
// of that name is replaced once the swap is done). The target's name never goes missing: the
// old file first gets `keep_as` as a second name, then `fresh` takes the target's name in one
// step (where the file system has no second names, the old file is renamed first). Until then
// the file kept earlier at `keep_as` stands under a hidden name beside it (kept_earlier_name),
// and only a swap that is done removes it. The old file and the one kept earlier are held
// throughout, so no program opens or writes them meanwhile; `unchanged`, when given, is asked
// while they are held: false refuses the swap. Refused while any of the files is held open,
// or when something other than a regular file stands at `keep_as`; a refused or failed swap
// leaves the target and `keep_as` as they were.
bool FILE_SWAP(const std::string& fresh, const std::string& target, const std::string& keep_as,
               const std::function<bool()>& unchanged = {});

// The hidden name a swap gives the file kept earlier at `keep_as` until the swap is done:
// ".KUPON2COPY.DBF.prethodna" beside "KUPON2COPY.DBF".
std::filesystem::path kept_earlier_name(const std::filesystem::path& keep_as);
// Whether a file kept earlier at `keep_as` stands under its hidden name.
bool KEPT_EARLIER_STANDS(const std::string& keep_as);
// Undoes `keep_as` of a swap of `keep_as` stopped before its rename: the file kept earlier
// takes the name `keep_as` back in one step; without one, `keep_as` goes (when it stands).
// Refused while either is held open; false with the reason.
bool PUT_BACK_KEPT_EARLIER(const std::string& keep_as);
// Settles what a swap stopped on its way (killed) left of the file kept earlier at `keep_as`,
// where no swap of `target` is stopped before its rename (`keep_as` is no second name of
// `target`, and `target` stands): while `keep_as` stands the swap is done or never got further,
// and the file kept earlier goes; where `keep_as` is missing it takes that name back. A file
// held open (a swap going on) is left alone. false with the reason.
bool SETTLE_KEPT_EARLIER(const std::string& target, const std::string& keep_as);

} // namespace rt
