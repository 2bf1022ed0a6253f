#pragma once
// What may stand at the name of a file the programs write where it lies: tables, indexes,
// journals, print files. Another local user may put anything at such a name in a folder they
// may write: a symbolic link to a file only root may write, a second name (hard link) of such
// a file, a pipe that stalls an open. None of them is ever written: such a file is opened with
// O_NOFOLLOW|O_NONBLOCK and the opened file must be a regular file of one name. A file written
// anew under another name and renamed over the name (see make_temporary_beside) writes nothing
// through what stood there.
#include <sys/types.h>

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

} // namespace rt
