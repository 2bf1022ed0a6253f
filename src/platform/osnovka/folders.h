#pragma once
// Folders and names: the program folder, the data folder, the user and this computer.
#include <filesystem>
#include <string>

namespace osnovka {

// The program folder (of the running program file unless set by set_program_folder).
std::filesystem::path program_folder();
// GDE_EXE: the program folder as text, without a trailing separator.
std::string GDE_EXE();
// GDE_SAM: the data folder's address text as the server library stored it
// (e.g. "\\R7\KUPON\FIRME\FIRMA-01\2001"), never the mapped local path; before a
// data folder is entered, the current folder.
std::string GDE_SAM();
// Makes the folder of an address text the process's current folder and GDE_SAM's
// text (a relative address lies under the program folder). The folder is walked to as a
// folder to write in is (rt::open_folder_to_write): a link on the way that does not count for
// this user is refused, its box line naming the link and its owner. false (nothing changed)
// with the reason in `error` when the address is unreachable, a link is refused or the folder
// cannot be entered.
bool ENTER_DATA_FOLDER(const std::string& address, std::string& error);

// The signed-in user's name. It names the user folder, so a name that is empty,
// is ".", holds a path separator or ".." is refused: rt::Error.
std::string USER_NAME();
// This computer's network name.
std::string NET_NAME();
// The version text.
std::string GDE_VER();

} // namespace osnovka
