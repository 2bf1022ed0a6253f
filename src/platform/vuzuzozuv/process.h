#pragma once
// The server library's process object.
#include <string>

namespace vuzuzozuv {

// The server connection of server mode: the table engine on the server's data root.
struct Connection {
    bool open = false;
    std::string server;     // the server location it was opened with
    std::string root;       // the data root's address text, e.g. "\\SERVER\KORENDIR"
};

struct Process {
    std::string DB_adresa;       // the data folder's address text, from DB_ADRESA_ of SERVER.DBF
    std::string klijent_DRIVE;   // this computer's own share prefix, e.g. "\\R7\KUPON"
    std::string mode;            // "ADS" or "LOC", fixed at the first call of the process
};

// The mode of this process: "ADS" when the marker file ADS was in the program
// folder at the first call, else "LOC".
const std::string& mode();

Process& proc();

} // namespace vuzuzozuv
