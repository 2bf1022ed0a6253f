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
#include <optional>
#include <string>

#include "runtime/process.h"

namespace osnovka {

inline constexpr const char* kOfficeTool = "office-layout";

// What the tool does to the entry it is given.
enum class OfficeAct {
    Open,      // --open: gives a file the office's group and the group's read and write
               //         (root's own settings file: the group's read), only where
               //         office_opening says it does
    Remove,    // --remove: removes what stands at the name (a link, never what it leads to); a
               //           folder at a name the programs know as a file (a table, an index,
               //           the lock file, settings, a marker of the program folder: adm,
               //           dbfcontrol, ADS, server.net) is set aside under a new name instead,
               //           nothing in it removed
    Settings,  // --settings: root's own settings file in place of the shared one, from what it
               //             holds, without the keys that choose a program to run; only from
               //             a file the office's group reads already whose bytes read as
               //             settings (any other is left as it is, nothing written)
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

// The office the tool acts in for an entry: the first folder on the way to it (from /, as its
// names stand now) that is an office's (root's, a group's to write, not others'), where that
// folder is one the office made or uses: the tool stands in it as root's (the program folder),
// or in a folder above it on the way, or its group is the group of the program folder's office
// (a data folder of that office elsewhere); the folders above it only root may change (or they
// are sticky), and a link among them is root's. Any other folder a group may write is no
// office: the tool refuses what lies below it. The tool judges so too (office_entry in
// scripts/program_folder.py).
struct ToolOffice {
    std::filesystem::path folder;   // the office's folder
    gid_t group = 0;                // its group
    bool program = false;           // it is the program folder: the tool stands in it
};
std::optional<ToolOffice> tool_office(const std::filesystem::path& entry);

// What the tool's --open does to an entry: the one rule it applies (office_opening in
// scripts/program_folder.py), judged here before a box gives its line. It opens only what the
// office's programs made, as its name says: a table or an index whose bytes read as one, the
// data folder's lock file as the programs write it, a settings file at a name the programs read
// whose bytes read as settings, the office's folders (FIRME/, the operators' user folders, what
// is in them); never a file of root's that only root may read or write, never another user's
// that is none of these. A file the office's group cannot read yet (root's own settings, a
// member's file closed to the group, root's file of another group) it shows to root first and
// opens only by the line it then gives (which names what it showed); the lock file's bytes,
// the programs' own line, it opens as they are.
enum class Opening {
    Opens,       // the tool opens it to the group
    IfItIs,      // its bytes are closed to this user: the tool opens it only if they read as
                 // `what` (a table, an index, the lock file, settings)
    ShowsFirst,  // bytes the operators cannot read (root's own settings, `what` empty; a member's
                 // closed file or root's of another group, `what` its kind): shown to root
                 // first, and opened only by the line the tool then gives (only if they read as
                 // `what`)
    Never,       // the tool never opens it: `what` says why
};
struct OfficeOpening {
    Opening how = Opening::Never;
    std::string what;
};
OfficeOpening office_opening(const std::filesystem::path& entry);

// The command line root types for `act` on `path` (a relative path is taken from the current
// folder): "sudo '<program folder>/office-layout' --remove '<path>'", every path absolute and
// quoted for the shell. Where the tool is not installed as root's, a line that says so and
// that root installs the programs again (a member's file at the tool's name is never named
// for root to run); where the tool does not reach the path (tool_office), a line that says so.
std::string office_tool_line(OfficeAct act, const std::filesystem::path& path);

// The command line that sets the folder at `folder` aside beside it outside an office: "mv -T
// --no-clobber -- '<folder>' '<folder>.SKLONJEN'", the first name free now among
// <folder>.SKLONJEN, <folder>.SKLONJEN.2, ...; it never moves the folder into another folder
// nor over anything at that name (a folder or a link put there since: mv then leaves it).
std::string set_aside_line(const std::filesystem::path& folder);

// The command line root types to remove what stands at `path` (a folder with what it holds,
// where `folder`): on a way through an office (rt::office_above) the tool's (OfficeAct::Remove),
// elsewhere "sudo rm [-r] -- '<path>'".
std::string root_removes_line(const std::filesystem::path& path, bool folder = false);

// The command line that lays the office out again and adds the operator `user` to the group
// `group`: "sudo '<program folder>/office-layout' <group> '<program folder>' <user>"; the same
// line as office_tool_line where the tool is not installed.
std::string office_layout_line(gid_t group, const std::string& user);

} // namespace osnovka
