#pragma once
// Dynamic libraries loaded by full path at run time, entry points bound by name. A
// library stays in memory once loaded (a later release only lowers its count).
#include <string>

namespace rt {

using LibHandle = void*;

LibHandle DLLLOAD(const std::string& path);          // nullptr on failure, see DLLERROR()
void* DLLBIND(LibHandle lib, const std::string& entry); // nullptr when the entry is missing
bool DLLUNLOAD(LibHandle lib);
std::string DLLERROR();   // the system's text for the last failed load or bind, "" after a success

} // namespace rt
