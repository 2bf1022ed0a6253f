#pragma once
// INI files with the semantics of Windows profile files: sections and keys
// matched without regard to case, the first of duplicates wins, an absent key
// reads as the empty value of its type. A write changes one line and keeps every
// other line, its order and comments; the file is code page 1250 with CRLF lines
// and is replaced atomically (temporary file, then rename). Where it cannot be renamed over
// (another user's or root's file in a sticky folder: an office's shared settings) it is written
// in place on the judged file, after a complete copy beside it that a kill in the middle leaves
// for the next reader and writer. Such a copy stands for the file only as the file itself would
// count: made by one who may write the file, and nobody else may write it (beside root's own
// settings, root's alone); any other is left as it is, named once per start, and the file itself
// is read. Writers and readers take a lock of the file (fcntl), so a
// reader never sees half a write and two writers never lose each other's. Values are kept
// verbatim: "\\R1\KUPON\FIRME" stays as written.
//
// Settings files choose places to read and write, programs to start and rights, and the
// program folder is writable by every terminal user: every file is opened through the
// one-descriptor check of trusted_files.h and read from that descriptor. A file that does not
// count (another user's, one others may write, or in a folder where others may put files) is
// ignored whole, as though it were not there: every key reads as absent, and a box names the
// file, why and the remedy once per start. Nor is such a file written into or replaced by a
// write (its lines would become this user's own): the setting is not stored and a box says so
// once per start. A file this program writes is left writable by its owner alone.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace osnovka {

// type "C" text, "N" number, "L" logical. Without a file: the library's own
// OSNOVKA.INI in the program folder. A file is a path text, mapped as any path. A file
// that is there but cannot be read ends the program (stop_if_ini_unreadable).
rt::Value INI_READ(const std::string& type, const std::string& section, const std::string& key,
                   const std::string& file = "");
// Writes at once; false (after an error box) when the file could not be written. Where the file
// is not this user's to write (root's own settings: root's, nobody else may write them, as an
// office's OSNOVKA.INI is once root made it its own) the box says that only root changes them,
// and how (sudoedit).
bool INI_WRITE(const std::string& type, const std::string& section, const std::string& key,
               const rt::Value& value, const std::string& file = "");
// The same for a key the program keeps by itself, which nobody asked to store (a window's size,
// the text list's output kind): where the file is not this user's to write (root's own
// settings, a folder of root's) it is not stored and nothing is shown, and the program goes on
// with the value it has. false (after the box) only when the store failed otherwise.
bool keep_setting(const std::string& type, const std::string& section, const std::string& key,
                  const rt::Value& value, const std::string& file = "");

// The remedy for a settings file that does not count by its owner or rights, as box lines each
// after a ";": root writes a settings file of its own in its place, never takes over the one
// others wrote as it stands. `chosen` names the setting a box is about ("[SISTEM] editor") where
// the file counts for every other key but not for the keys that choose a program; "" where it
// does not count at all (the programs read nothing of it). On a way through an office
// (rt::office_above) the office's tool acts: for `chosen`, it writes root's file from what the
// file holds without the keys that choose a program ([SISTEM] editor, tastatura), which root
// then sets with sudoedit; else it removes the file and root writes its own anew with sudoedit.
// Elsewhere root removes the file and writes its own anew.
std::string roots_settings_remedy(const std::filesystem::path& file, const std::string& chosen = "");

// The library's own INI file: program folder + "OSNOVKA.INI".
std::filesystem::path OSNOVKA_INI();

// A local file read once, for several look-ups: its sections in file order, each
// with its keys in file order (keys before the first section are not in any).
struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};
using IniContent = std::vector<IniSection>;
// Empty when the file is missing, does not count (after the box, see above) or cannot be
// read. Only a regular file is read, opened without waiting: a named pipe or device in its
// place is not read and holds nothing up.
IniContent ini_read(const std::filesystem::path& file);
// The same from a file already opened for reading (the descriptor stays the caller's).
IniContent ini_read_open(int fd);
// No settings file is larger: a larger one is not read (it "cannot be read", see below).
inline constexpr std::uintmax_t kIniMostBytes = 1024 * 1024;
// Whether bytes read as settings, as this reader takes them: no NUL byte, and every line blank, a
// comment (";" or "#"), a section ("[NAME]") or a key ("NAME=value"), a byte-order mark before
// the first. The office's tool judges a file at a settings name so before it opens it to the
// group (reads_as_settings in scripts/program_folder.py).
bool reads_as_settings(std::string_view bytes);
// Why the file cannot be read (it is not a regular file, it is larger than kIniMostBytes, or
// the system's reason); "" when it can, is missing or does not count (it is then ignored).
std::string ini_unreadable(const std::filesystem::path& file);
// An INI file that is there but cannot be read: an error box naming it and what to do,
// then the end of the program with exit code 1 (QuitProgram). INI_READ does this for the file it reads, so a
// program does not go on with settings it could not read.
void stop_if_ini_unreadable(const std::filesystem::path& file);
// The key of the first section of that name; nullopt when either is absent.
std::optional<std::string> ini_value(const IniContent& ini, const std::string& section, const std::string& key);
// The keys of the first section of that name; none when it is absent.
std::vector<std::pair<std::string, std::string>> ini_section(const IniContent& ini, const std::string& section);

// The same on a local file, for the library itself. ini_get: nullopt when the
// file, the section or the key is absent (or the file does not count). ini_section: the
// keys of a section in file order. ini_put: false with the reason in `error` when the write
// failed or the file does not count (no box: INI_WRITE shows one); the old file is then
// untouched.
std::optional<std::string> ini_get(const std::filesystem::path& file, const std::string& section,
                                   const std::string& key);
std::vector<std::pair<std::string, std::string>> ini_section(const std::filesystem::path& file,
                                                             const std::string& section);
bool ini_put(const std::filesystem::path& file, const std::string& section, const std::string& key,
             const std::string& value, std::string& error);
// The whole text of a local settings file stored as ini_put stores a key (the bytes as they
// are): judged, under its writers' lock, written anew or, where it cannot be renamed over, in
// place after a complete copy beside it. false with the reason in `error` when it was not
// stored (the file does not count, or the write failed): the old file stays as it was, but a
// write in place that failed half-way leaves the complete copy, which is read for the file
// and finished by the next write.
bool ini_put_text(const std::filesystem::path& file, const std::string& bytes, std::string& error);

} // namespace osnovka
