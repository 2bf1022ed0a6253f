#pragma once
// The program-file transfer of a send: the main program and its INI file, every library
// of the program folder and every report template, from the office computer's program
// folder into a production computer's. Program files (the program, the libraries, the report
// engine and the templates) go only from root's own files of the office and by root, and
// arrive as root's that only root may write (see SourceRule::Program): no send leaves a
// production computer's program an operator's or writable by a group. The INI file is
// settings and goes as the office's settings are read.
#include <string>
#include <vector>

namespace transfer {

// The program folder of a data-folder path: the text before the first "\FIRME" (exact
// case); "" when the path holds none.
std::string program_folder_of(const std::string& data_folder);

// The main program's file on this platform ("KUPON1.EXE" on Windows, "KUPON1" here).
std::string main_program_file();
// The masks of the program's libraries on this platform: "*.DLL" (the report engine
// KORENDIR9.DLL) and, here, the shared objects "*.so".
std::vector<std::string> library_masks();

// One named file between the program folders (both "<program folder>\FIRME" must exist;
// an unconfigured root counts as missing). One box with the outcome. The two flags are
// accepted and not consulted.
void salji_EXE(const std::string& source, const std::string& target, bool lsource, bool ltarget,
               const std::string& fajl);
// Every file of the mask between the program folders, with a progress bar and the
// summary window "DLL prenos".
void salji_DLL(const std::string& source, const std::string& target, bool lsource, bool ltarget,
               const std::string& fajl);
// Every file of the mask between the REPORT subfolders, summary "REPORT prenos".
void salji_REPORT(const std::string& source, const std::string& target, bool lsource, bool ltarget,
                  const std::string& fajl);

// One row of a summary: "  nnn  name-----...--- status" (see the summary layout); a
// control character of a name is shown as "\x" and two hex digits ("\x0A" for a line feed).
// A failed copy's reason follows its row, indented, on a line of its own.
struct FileOutcome {
    std::string name;
    bool copied = false;
    std::string reason;   // why a copy failed, shown on a line of its own under its row
};
std::string summary_text(const std::vector<FileOutcome>& rows);

} // namespace transfer
