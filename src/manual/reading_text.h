#pragma once
// Texts for reading: a text written whole into a new temporary text file and shown
// read-only in the extended base library's text window in 10-point Consolas; keys typed
// ahead while the window was open are dropped when it closes. The file stays in place.
#include <string>

namespace manual {

// The CR LF line end of these texts.
inline constexpr const char* kCrLf = "\r\n";

// Writes `text` (UTF-8 in memory, code page 1250 on disk) into the file named by CTXT,
// shows it with the title and heading, empties the type-ahead; the file name. A failed
// write is not reported here: the window opens on the file as it is.
std::string show_reading_text(const std::string& text, const std::string& title, const std::string& heading = "");

// Shows an existing text file the same way (the summaries of the program-file transfer).
void show_reading_file(const std::string& file, const std::string& title, const std::string& heading = "");

} // namespace manual
