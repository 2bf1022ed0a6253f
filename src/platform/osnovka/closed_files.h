#pragma once
// A file this user may not read or write by its rights (its owner closed it, or another user's
// file that is read-only here): who owns it, its rights, and the command that opens it to this
// user: the owner's own, where she reads the box, else root's. In an office (a folder on the
// way is an office's, rt::office_above) the office's group is given the right (the members work
// together), by the office's tool: a chmod of root's would follow a link a member put on the way.
// The box gives the tool's line only for what the tool opens (osnovka::office_opening): for
// anything else (a file of root's that only root may read or write, another user's file that is
// no table, index, lock file or settings of the office) it says what stands there and gives no
// line that widens it.
// Elsewhere others read a settings file, and a table is opened to nobody by a command (the owner
// or root decides who writes it).
#include <filesystem>
#include <string>
#include <vector>

namespace osnovka {

// The box lines for `file` where this user may not `write` it (else read it) by its rights:
// what its owner allows and to whom, the file by its absolute path, then the remedy and its
// command (whole: the absolute path quoted for the shell). Empty when the rights allow it (the
// refusal was then the folder's or the disk's) or the file is not there.
std::vector<std::string> closed_file_lines(const std::filesystem::path& file, bool write);

} // namespace osnovka
