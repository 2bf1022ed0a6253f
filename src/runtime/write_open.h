#pragma once
// What may stand at the name of a file the programs write where it lies: tables, indexes,
// journals, print files. Another local user may put anything at such a name in a folder they
// may write: a symbolic link to a file only root may write, a second name (hard link) of such
// a file, a pipe that stalls an open. None of them is ever written: such a file is opened with
// O_NOFOLLOW|O_NONBLOCK and the opened file must be a regular file of one name. A file written
// anew under another name and renamed over the name (see make_temporary_beside) writes nothing
// through what stood there. The folders on the way are reached without a link another user
// could have put there (open_folder_to_write), and a file another user owns is never written
// in place: every file the programs make, replace or open for writing is judged here.
#include <sys/stat.h>
#include <sys/types.h>

#include <deque>
#include <filesystem>
#include <string>

namespace rt {

// Why the file open on `fd` may not be written: "" when it may (a regular file of one name, or
// of none: removed or renamed over since it was opened); otherwise a text for the user, to be
// followed by ": " and the file's name.
std::string unfit_to_write(int fd);

// Why the name `p` may not be written over or replaced by a table or index: "" when nothing
// is there or a regular file of one name stands there (the name's last part is not followed);
// a text as unfit_to_write's.
std::string unfit_name(const std::filesystem::path& p);

// The text of a refusal of a link (to be followed by ": " and the file's name).
std::string link_refusal();

// The parts of a path text in front of `todo`, without empty ones and ".".
void push_path_parts(const std::string& path, std::deque<std::string>& todo);

// The text of the link opened (O_PATH|O_NOFOLLOW) as `fd` into `text`; "" or the system's reason.
std::string read_link_at(int fd, std::string& text);

// Whether the owner of a file or link that stands in the folder opened as `folder_fd` counts
// for this process's user: it is this user or root, or in an office folder this user is a
// member of (file_rights.h) another member of that office.
bool owner_counts_in(uid_t owner, int folder_fd);

// Whether a symbolic link on the way to a file the programs write counts: its owner counts
// (owner_counts_in), and the folder holding it is one no other user can change: neither its
// group nor others may write it, or it is sticky, or the group is the office's (for a member)
// or its owner's own private group. For root a link counts only when root owns it and the
// folder holding it is root's and nobody else may make names in it (only_owner_names_in): an
// office member's link never counts for root, nor does a link in a sticky folder others write.
bool link_counts(const struct stat& link, int folder_fd);

// The folder `folder` ("" is the current folder) opened (O_PATH|O_DIRECTORY) to make or write
// files in it: walked from the root folder by folder, never through a link that does not count
// (link_counts). -1 where it cannot be: errno ELOOP with the reason naming the link in
// rt::last_error() for a link that does not count, else the system's errno (ENOENT: a folder
// of the way is missing). The refusal of a link names the link and who put it there. The
// caller closes it.
int open_folder_to_write(const std::filesystem::path& folder);

// The folders of `folder` that are missing are made (as mkdir -p does), each in the folder
// above it as it was walked (open_folder_to_write), a link at the name of one never followed
// when it does not count; the deepest folder opened as open_folder_to_write gives it, or -1
// with the reason in rt::last_error() naming the folder.
int make_folder_to_write(const std::filesystem::path& folder);

// A new file at `file`, made by this process (O_CREAT|O_EXCL|O_NOFOLLOW, open for writing, with
// `mode`) in its folder as open_folder_to_write reaches it: never a file or link someone else
// put at the name, never through another user's link on the way. -1 with errno (EEXIST: a file
// is there) and rt::last_error() naming the file or the link refused.
int create_new_file(const std::filesystem::path& file, mode_t mode);

// A new folder at `folder` (its parent must be there), made as create_new_file makes a file:
// true when made, false with errno (EEXIST: something is there) and rt::last_error().
bool create_new_folder(const std::filesystem::path& folder, mode_t mode);

// Why the regular file open on `fd`, standing in the folder opened as `folder_fd`, is not
// written in place: "" when its owner counts (owner_counts_in); otherwise a text for the user
// naming `shown` (the file's name as the user knows it), with the remedy.
std::string foreign_file(int fd, int folder_fd, const std::filesystem::path& shown);
// The same for the regular file at the name `p` (its last part not followed); "" when nothing or
// no regular file is there.
std::string foreign_name(const std::filesystem::path& p);

} // namespace rt
