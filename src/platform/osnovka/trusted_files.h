#pragma once
// Files of the program folder that grant rights or name a program to run: the
// administrator marker "adm", OSNOVKA.INI where it names the text editor or the on-screen
// keyboard, and programs run from there (the letter converter xfont.exe). Every user of a
// terminal may write the program folder, so such a file counts only when no other user can
// have put or changed it, by the rule the password file follows: it belongs to this user
// or to root, and neither its group nor others may write it. A symbolic link counts only
// when the link too belongs to this user or to root; its target is then checked.
#include <filesystem>
#include <string>

namespace osnovka {

// Why the file does not count: "<path>: fajl pripada drugom korisniku", "<path>: fajl
// mogu da menjaju i drugi korisnici", or the system's reason when it cannot be examined;
// "" when it counts or does not exist.
std::string untrusted_file(const std::filesystem::path& file);

// The error box for a refused file: `what` (what was refused), then the reason, then
// who may change such a file.
void untrusted_file_box(const std::string& what, const std::string& reason);

} // namespace osnovka
