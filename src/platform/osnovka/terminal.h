#pragma once
// Questions on the terminal, for the command-line options that run before any window
// can be shown (the password option on a computer without a desktop).
#include <optional>
#include <string>

namespace osnovka {

// Writes `prompt` to out_fd and reads one line from in_fd. When in_fd is a terminal
// its echo is off while the line is typed, so the text never shows. nullopt when the
// input ends before a line (Ctrl+D), on Ctrl+C, or when it cannot be read; the line
// end is not returned.
std::optional<std::string> read_secret_line(int in_fd, int out_fd, const std::string& prompt);

// Writes all of `bytes` to fd, again after an interrupted write; false (errno tells
// why) when the descriptor takes no more.
bool write_all(int fd, const std::string& bytes);

// Writes a message to out_fd: ";" and CR/LF start new lines, a line end at the end.
void write_terminal_message(int out_fd, const std::string& text);

} // namespace osnovka
