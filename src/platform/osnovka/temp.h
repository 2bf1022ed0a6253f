#pragma once
// Temporary names. They come from a folder private to this process (made with a
// unique name, mode 0700), so two running programs never get the same name.
#include <filesystem>
#include <string>

namespace osnovka {

// A new temporary name (full path, no extension) from a prefix ("TT", "LD", "LI",
// "OC", "X"); no file of that name with any extension exists yet.
std::string GDE_TMP(const std::string& prefix = "TT");
// Empties the temporary folder (the folder itself stays).
void TMP_ISPRAZNI();
// The private temporary folder, made at the first call.
std::filesystem::path tmp_folder();
// Removes the folder at the program's end.
void remove_tmp_folder();

} // namespace osnovka
