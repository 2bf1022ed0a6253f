#pragma once
// One whole-file copy of the transfer: the file is copied to a temporary name in the
// target folder, its byte count is checked against the source, and only then is it
// renamed over the target. A target that a program holds open (a table in use on the
// other computer) is never touched.
#include <cstdint>
#include <string>

namespace transfer {

enum class CopyOutcome { Copied, Failed, TargetInUse, NotPlainFile, LinkedFolder, CutTable };

struct CopyResult {
    CopyOutcome outcome = CopyOutcome::Failed;
    std::uintmax_t bytes = 0;   // bytes copied; 0 unless Copied
    std::string reason;         // CutTable: the records announced and whole, and the file
};

// Copies the file `source` onto `target` (path texts, mapped as every path). An empty
// source, a short copy and an unreachable folder give Failed; the old target then stays
// as it was and no temporary file is left. Only a regular file is sent: a symbolic link
// (never followed), a pipe or a device gives NotPlainFile, and a source whose folder is a
// symbolic link (leading anywhere) gives LinkedFolder. A table (".DBF") that holds fewer
// records than its header announces (a copy stopped half-way) gives CutTable. The target keeps the source's
// read and run rights (a program file stays executable) but gets no set-id bit and no
// write right for the group or others.
CopyResult copy_file(const std::string& source, const std::string& target);

// True when the folder (a path text, mapped as every path) is a symbolic link: its files
// are not the folder's own and are never sent.
bool folder_is_link(const std::string& folder);

} // namespace transfer
