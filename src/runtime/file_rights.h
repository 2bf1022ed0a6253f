#pragma once
// Who may write what the programs make. An office folder is a folder that root has given to a
// group of operators: it belongs to root, its group may write it, and others may not (or it is
// sticky, so that only a file's owner may rename or remove the file). What the programs make or
// write anew in an office folder belongs to that group and the group may write it, so that what
// one operator stores the next can change. Anywhere else a new file is made with the rights it
// keeps from its first byte: only its owner may write it. Users outside the office group get
// nothing of what is made there, not even to read it. Root working in an office folder
// makes what the operators work on as a member would (the group's, the group may write it), so
// that root's start never locks the operators out; what root counts only when no operator may
// change it (its user folder and SERVER.DBF, a program) keeps the group but not its write.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace rt {

// The office group of a folder as its inode says (see above); nullopt for any other folder.
std::optional<gid_t> office_group(const struct stat& folder);

// The office group of the folder opened as `folder_fd`: of the folder itself, or of a folder
// below an office folder that members made for the office (each folder up to the office folder
// belongs to its group, which may write it); nullopt for any other folder.
std::optional<gid_t> office_group_at(int folder_fd);

// The office group of the nearest folder on the way to `entry` (a relative path is taken from
// the current folder), from the folder that holds it up to /: each folder of the path as its
// name stands now, of itself or as a folder below an office folder (office_group_at); nullopt
// where none is. A command that names `entry` by its path passes through that office, whose
// members may rename a folder on the way or put a link in its place.
std::optional<gid_t> office_above(const std::filesystem::path& entry);

// Whether this process's user is a member of `group` (its own group or one of its others).
bool member_of(gid_t group);

// Whether this process works in an office of `group`: as a member, or as root.
bool works_in_office(gid_t group);

// The office group of the folder at `folder` where this process works in it (a member, or
// root; a link to the folder is followed; "" is the current folder); nullopt for any other
// folder or user.
std::optional<gid_t> joined_office_group(const std::filesystem::path& folder);

// The rights a new file gets in a folder.
struct NewFileRights {
    mode_t mode = 0644;        // the whole mode, umask already taken off
    std::optional<gid_t> group; // the office group the file is given; nullopt: as made
};

// What a new file or folder is for, where root makes it in an office folder (for a member it
// changes nothing: the operators work together on all of it).
enum class NewFileUse {
    Shared,     // what the operators work on: tables, indexes, journals, settings, data folders
    RootsOwn,   // what root counts only when no operator may change it: its user folder and
                // SERVER.DBF, a program; the office group, but only root may write it
};

// The rights of a new file made in the folder opened as `folder_fd` (any descriptor of the
// folder, O_PATH will do), from `base` (0666 for data, 0777 for a program or a folder): in an
// office folder where this process works (works_in_office), the group's read and write and the
// group itself (for root and RootsOwn, the group without its write), and nothing for users
// outside the group; elsewhere the base less the umask and less every write right but the
// owner's. Without `use`, a base with a run right (a
// program) is RootsOwn, any other Shared.
NewFileRights new_file_rights_at(int folder_fd, mode_t base = 0666, std::optional<NewFileUse> use = std::nullopt);
// The same for the folder at `folder` (a link to it is followed; "" is the current folder).
NewFileRights new_file_rights(const std::filesystem::path& folder, mode_t base = 0666,
                              std::optional<NewFileUse> use = std::nullopt);

// Gives a file this process has just made (O_CREAT|O_EXCL with mode 0600 or tighter, so
// nobody else could open it meanwhile) its rights: the office group first, then the mode.
// False where the file system refused (a FAT stick keeps its own rights: not an error there,
// the caller may go on).
bool give_new_file_rights(int fd, const NewFileRights& rights);

// The process's file creation mask, read without changing it.
mode_t current_umask();

} // namespace rt
