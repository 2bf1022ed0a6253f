#pragma once
// The error box for a file refused for what stands at its name (rt::ErrorKind::Foreign: a link,
// a second name, a folder, pipe or device, another user's file): no other program's use, so
// S_NET tells such a refusal by this box too.
#include <filesystem>
#include <string>

namespace osnovka {

// The box for the file at `path`, the refusal in rt::last_error(): `lines` first (what the file
// is to the program), the refusal, what stands there (its kind and owner) and the command that
// takes it away; `remedy` in place of that command where the caller knows a better one.
void FOREIGN_FILE_BOX(const std::filesystem::path& path, const std::string& lines, const std::string& remedy = "");

} // namespace osnovka
