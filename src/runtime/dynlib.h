#pragma once
// Dynamic libraries loaded by full path at run time, entry points bound by name. A
// library stays in memory once loaded (a later release only lowers its count).
#include <string>

namespace rt {

using LibHandle = void*;

LibHandle DLLLOAD(const std::string& path);          // nullptr on failure, see DLLERROR()
// Loads the library file opened as `fd` (an O_PATH descriptor does) rather than a name, so the
// library loaded is the file that was examined. `name` is its name for errors. The library is
// loaded as "/proc/self/fd/<n>" of a descriptor of its own, kept open while the library stays
// in memory: the loader knows a library by the name it was loaded by, and a later load under a
// number used again would be handed the earlier library. The same file loaded again goes by
// its first name. Libraries it needs are looked for by the system's rules and among those
// already loaded ("$ORIGIN" is no longer its folder).
LibHandle DLLLOAD_OPENED(int fd, const std::string& name);
void* DLLBIND(LibHandle lib, const std::string& entry); // nullptr when the entry is missing
bool DLLUNLOAD(LibHandle lib);
std::string DLLERROR();   // the system's text for the last failed load or bind, "" after a success

} // namespace rt
