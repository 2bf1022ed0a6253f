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

// Whether the marker file ADS of the program folder counts: it is there and passes the
// program folder's one-descriptor check (osnovka::check_file). A marker that is there but
// does not count (another user's, or in a folder where others may put it) is as though
// absent: the box names it and why, once per start.
bool ads_marker_counts();

// The mode of this process: "ADS" when the marker file ADS counted at the first call,
// else "LOC".
const std::string& mode();

Process& proc();

} // namespace vuzuzozuv
