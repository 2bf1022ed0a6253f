#pragma once
// One whole-file copy of the transfer: the file is copied to a new temporary file in the
// target folder, its byte count is checked against the source, and only then is it
// renamed over the target. A target that a program holds open (a table in use on the
// other computer) is never touched.
#include <cstdint>
#include <string>

namespace transfer {

enum class CopyOutcome {
    Copied,
    Failed,
    TargetInUse,
    NotPlainFile,
    LinkedFolder,
    CutTable,
    Untrusted,
    FoldedNames,
    NotRootsProgram
};

struct CopyResult {
    CopyOutcome outcome = CopyOutcome::Failed;
    std::uintmax_t bytes = 0;   // bytes copied; 0 unless Copied
    // CutTable: the records announced and whole, and the file; Untrusted: why the file does
    // not count, with the remedy (box lines joined by ";"); FoldedNames: the names of the
    // source folder that differ only in the case of their letters, sorted, joined by ";";
    // NotRootsProgram: why the program file is not root's own, here or on the other computer;
    // Failed: the file and why (the system's reason, an empty source, a short copy).
    std::string reason;
};

// How a source is taken. A table of the data folders is the office's own data, written by
// the programs of every operator: it is sent whoever wrote it last. A file of the program
// folder (a program, its settings, a library, a report template) is run or read as code on
// the other computer: it is sent only when it counts for this user (osnovka::check_file),
// and it is read through the descriptor that was judged. A program file proper (the
// program, a library, the report engine, a report template) is moreover root's alone on both
// computers: it is sent only by root, only when it belongs to root and only root may write it,
// and it arrives as root's file that only root may write (0755, or 0644 for a file nobody
// runs), whatever the rights of the folder it arrives in; anything else is NotRootsProgram.
// A program an operator could replace would run as root or as another operator.
enum class SourceRule { Data, Counted, Program };

// Why this process may not send program files ("" when it runs as root): new versions are
// installed by the administrator.
std::string program_sender_refused();

// Copies the file `source` onto `target` (path texts, mapped as every path). The folders of
// both are found as every path is (without regard to case); the target is written under the
// name `target` gives it, exactly: a file of the target folder whose name differs only in
// case is another file and stays as it is. The source is the file of its folder whose name
// equals the given one without regard to case; where the folder holds two or more such
// names, none is sent (FoldedNames): which one the other computer's programs would take
// is not known.
// An empty source, a short copy and an unreachable folder give Failed; the old target then
// stays as it was and no temporary file is left. Only a regular file is sent: a symbolic
// link (never followed), a pipe or a device gives NotPlainFile, and a source whose folder is
// a symbolic link (leading anywhere) gives LinkedFolder. A table (".DBF") that holds fewer
// records than its header announces (a copy stopped half-way) gives CutTable. Under
// SourceRule::Counted a file that does not count gives Untrusted; under SourceRule::Program
// too, and a file (or sender, or copy) that is not root's alone gives NotRootsProgram.
// The target gets the rights a new file gets in its folder (rt::new_file_rights_at) from the
// source's read and run rights (a program file stays executable): no set-id bit ever; in an
// office folder the office group and its write right, elsewhere no write right for the group
// or others. Under SourceRule::Program: the rights above, and no group's write anywhere.
// Under SourceRule::Counted (settings) a target the rename may not replace (root's or another
// operator's settings in a sticky folder, as an office's) is written in place as the programs
// write shared settings (osnovka::ini_put_text): the whole copy first, then the file under the
// settings' lock, keeping its owner, group and rights; the temporary goes either way.
CopyResult copy_file(const std::string& source, const std::string& target, SourceRule rule = SourceRule::Data);

// True when the folder (a path text, mapped as every path) is a symbolic link: its files
// are not the folder's own and are never sent.
bool folder_is_link(const std::string& folder);

} // namespace transfer
