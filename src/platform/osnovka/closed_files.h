#pragma once
// A file this user may not read or write by its rights (its owner closed it, or another user's
// file that is read-only here): who owns it, its rights, and the command that opens it to this
// user, which this user can run (sudo where only root can). In an office folder the office's
// group is given the right (the members work together); elsewhere others read a settings file,
// and a table is opened to nobody by a command (the owner or root decides who writes it).
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace osnovka {

// The office group of the file's folder, when it is an office folder (rt::office_group_at).
std::optional<gid_t> office_of(const std::filesystem::path& file);

// The box lines for `file` where this user may not `write` it (else read it) by its rights:
// what its owner allows and to whom, then the remedy and its commands. Empty when the rights
// allow it (the refusal was then the folder's or the disk's) or the file is not there.
std::vector<std::string> closed_file_lines(const std::filesystem::path& file, bool write);

} // namespace osnovka
