#pragma once
// The office's own tool: the layout program the install puts beside the programs
// (<program folder>/office-layout, root's). What root must do to an entry of an office (open a
// file to the operators' group, remove what stands at a name, write root's own settings file
// from the shared one, lay the folder out again for an operator) the tool does by descriptors:
// it walks from / one folder at a time without following a link and judges the entry again as
// it acts on it. So a box gives root that tool's command line, whole, never a chmod, chgrp,
// chown or rm of a path that members may change: a member could put a link at that path, or
// at a folder on its way, between the box and root's command.
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "runtime/process.h"

namespace osnovka {

inline constexpr const char* kOfficeTool = "office-layout";

// What the tool does to the entry it is given.
enum class OfficeAct {
    Open,      // --open: gives a file the office's group and the group's read and write
               //         (root's own settings file: the group's read)
    Remove,    // --remove: removes what stands at the name (a link, never what it leads to)
    Settings,  // --settings: root's own settings file in place of the shared one, from what it
               //             holds, without the keys that choose a program to run
};

// A text as the shell takes it, whatever it holds: in single quotes ('it'\''s').
using rt::shell_quoted;

// A path for a command line: absolute (a relative one is taken from the current folder), without
// "." and "..", quoted for the shell.
std::string shell_path(const std::filesystem::path& path);

// The tool as it stands in the program folder, absolute ("" when it is not there as root's:
// a regular file of one name that neither its group nor others may write, so that no member
// can have put or changed it).
std::filesystem::path office_tool();

// The command line root types for `act` on `path` (a relative path is taken from the current
// folder): "sudo '<program folder>/office-layout' --remove '<path>'", every path absolute and
// quoted for the shell. Where the tool is not installed as root's, a line that says so and
// that root installs the programs again (a member's file at the tool's name is never named
// for root to run).
std::string office_tool_line(OfficeAct act, const std::filesystem::path& path);

// The command line root types to remove what stands at `path` (a folder with what it holds,
// where `folder`): on a way through an office (rt::office_above) the tool's (OfficeAct::Remove),
// elsewhere "sudo rm [-r] -- '<path>'".
std::string root_removes_line(const std::filesystem::path& path, bool folder = false);

// The command line that lays the office out again and adds the operator `user` to the group
// `group`: "sudo '<program folder>/office-layout' <group> '<program folder>' <user>"; the same
// line as office_tool_line where the tool is not installed.
std::string office_layout_line(gid_t group, const std::string& user);

} // namespace osnovka
