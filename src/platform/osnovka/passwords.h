#pragma once
// Passwords of the administrator levels (3, 5, 6). There are no built-in
// passwords: each level's password is set with the programs' command-line option
// "--set-password LEVEL" and kept only as a salted argon2id hash (libsodium
// crypto_pwhash_str) in the library's password file outside the program folder:
//   $KUPON_PASSWORDS (tests), else $XDG_CONFIG_HOME/kupon/passwords, else
//   ~/.config/kupon/passwords (the home folder from HOME, else from the user's
//   account; without one no password can be set); one line "level=hash" per level,
//   mode 0600.
// A password file or folder that another user owns or that the group or others may
// write, and a password file that is a symbolic link, are refused: no password of
// any level is accepted from it and none is stored there.
// No password or hash is ever logged or shown.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace osnovka {

// The password prompt of a level; true when the right password was typed. A level
// without a password, and a refused password file, refuse with a message.
bool C__SIFRA(int level, const std::string& title = "");

// true when `level` is one of the levels that take a password (3, 5, 6).
bool password_level(int level);
// true when the level has a password.
bool password_is_set(int level);
// Why the password file is refused ("" when it is private or absent).
std::string password_file_refusal();
// true when `password` is the level's password.
bool check_password(int level, const std::string& password);
// Stores the hash of `password` for the level; false with the reason in `error`.
bool set_password(int level, const std::string& password, std::string& error);
// The command-line option "--set-password LEVEL": asks twice (masked) and stores
// the password; the process exit code (0 stored, 1 not). It asks in the library's
// password boxes while a window can be shown (gui::gui_is_up), else on the terminal
// with the echo off (standard input, messages on standard error).
int SET_PASSWORD_COMMAND(int level);
// The same on a terminal: typed lines from in_fd (echo off when it is a terminal),
// prompts and messages on out_fd.
int set_password_on_terminal(int level, int in_fd, int out_fd);
// For the mains: when the arguments hold "--set-password LEVEL", runs the command
// and gives its exit code (2 for a missing or wrong level); nullopt when the option
// is not there.
std::optional<int> SET_PASSWORD_OPTION(const std::vector<std::string>& args);

std::filesystem::path password_file();

} // namespace osnovka
