#pragma once
// The base library's process object: everything the library keeps between calls.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace osnovka {

struct Process {
    std::filesystem::path program_folder;   // GDE_EXE; empty until first asked
    std::string data_folder_text;           // GDE_SAM: the address text as stored, e.g. "\\R7\KUPON\FIRME\FIRMA-01\2001"
    std::filesystem::path tmp_folder;       // private to this process; created at start
    int tmp_folder_owner = 0;               // the process that made it (a fork keeps the text)
    bool tmp_removed_at_exit = false;       // the exit handler is registered
    long tmp_counter = 0;
    std::string version = "1.00 KUPON";    // GDE_VER
    int wait_depth = 0;                     // EC_P / EC_K nesting
    bool progress_open = false;             // PROGRES1 .. PROGRES3
    long progress_total = 0;
    long progress_step = 0;
    int app_window = 0;                     // SETAPPWINDOW: serial of the dialog window
    long table_notices = 0;                 // S_NET notices shown so far
    std::function<void()> keyboard_start;   // the on-screen keyboard, as the program sets it
    std::set<std::string> refused_shown;    // refused program-folder files whose box was shown
    std::set<std::string> ini_cleaned;      // settings files whose left temporaries were removed
};

Process& proc();

// Start-up and test hooks.
void set_program_folder(const std::filesystem::path& folder);
void set_version(const std::string& version);

} // namespace osnovka
