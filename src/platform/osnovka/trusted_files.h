#pragma once
// Files of the program folder that grant rights, name a program to run or replace data: the
// administrator marker "adm", the new-database request "dbfcontrol", OSNOVKA.INI where it
// names the text editor or the on-screen keyboard, and programs run from there (the letter
// converter xfont.exe). Every user of a terminal may write the program folder, so such a file
// counts only when no other user can have put or changed it:
//  - the file belongs to this user or to root, and neither its group nor others may write
//    it (the rule the password file follows); a symbolic link counts only when the link too
//    belongs to this user or to root, and its target is then checked;
//  - the folder that holds it (and the one that holds a link's target) belongs to this user
//    or to root and others cannot rename files in it: neither its group nor others may write
//    it, or it is sticky (chmod +t: only a file's owner may rename or remove the file). In
//    a folder everyone may change, the owner of a file says nothing about who put it there:
//    another user renames this user's own file (a log, say) to the marker's name.
#include <filesystem>
#include <string>

namespace osnovka {

// Why the file does not count, with what to do about it, as box lines joined by ";":
// "<path>: fajl pripada drugom korisniku", "<path>: fajl mogu da menjaju i drugi korisnici",
// "<folder>: folder pripada drugom korisniku", "<folder>: u folderu i drugi korisnici mogu
// da podmeću i preimenuju fajlove", or the system's reason when it cannot be examined; ""
// when it counts or does not exist.
std::string untrusted_file(const std::filesystem::path& file);

// The error box for a refused file: `what` (what was refused), then the reason and its
// remedy as untrusted_file gives them.
void untrusted_file_box(const std::string& what, const std::string& reason);

} // namespace osnovka
