#pragma once
// Path texts stay as written (Windows form included); only when a file is opened
// is the text mapped to a local path. Every file operation on a path text goes
// through MAP_PATH.
//
// Mapping: "\" and "/" are the same separator; a UNC prefix ("\\R7\KUPON") or a
// drive prefix ("C:", "C:\KUPON1_ARHIVA") is replaced by the local folder given
// for it in section [PUTANJE] of OSNOVKA.INI (key = prefix, value = local
// folder; the longest matching prefix wins, names compared without regard to
// case). The drive letter chosen as USB drive (CFG_ZIPDRAJV) maps to the mount
// point of [SISTEM] usb_drajv when [PUTANJE] does not name it. Any other UNC
// path or drive letter is unreachable, and so is every one while OSNOVKA.INI does
// not count (ini.h): a mapping another user could have written is never followed.
#include <filesystem>
#include <optional>
#include <string>

namespace osnovka {

// The local path of a path text, or nullopt when it is unreachable (an unmapped
// UNC path or drive letter, or a mapped one whose ".." climbs out of its folder).
// A relative text stays relative to the current (data) folder.
std::optional<std::filesystem::path> MAP_PATH(const std::string& text);

// The local path of a path text as text, for the runtime's file calls; an
// unreachable text is returned unchanged, so the runtime refuses it as a Windows
// path with its own clear error.
std::string LOCAL_PATH(const std::string& text);

// Separators normalised to "/", runs of them folded (the UNC "//" kept).
std::string normalize_separators(const std::string& text);

} // namespace osnovka
