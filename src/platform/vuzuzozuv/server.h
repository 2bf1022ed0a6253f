#pragma once
// The server location and the server connection of server mode. The server's data
// root is "\\" + server + "\" + KORENDIR (or KORENDIR1..5 by [APPSYS] database of
// OSNOVKA.INI); tables there are read with the same table engine, through the
// path mapping of the base library.
#include <string>

#include "platform/vuzuzozuv/process.h"

namespace vuzuzozuv {

// The trimmed first line of server.net in the program folder ("" when missing or when it
// does not count); also sets klijent_DRIVE.
std::string SERVER_DRIVE();

// The whole text of server.net, read through the program folder's one-descriptor check
// (osnovka::check_file): "" when it is missing or does not count. A file that is there but
// does not count (another user's, or in a folder where others may put it) is as though
// absent: the box names it and why, once per start.
std::string server_net_text();

// The server's data root as an address text, e.g. "\\SERVER\KORENDIR2".
std::string server_root(const std::string& server);

// Server mode: whether the data root is reachable; an error box when not.
bool PROVERI_PRISTUP_SERVERU();

// Opens the connection to the server's data root (an error box and a closed
// connection when it is unreachable). The callers' 0 is not used.
Connection ADS__OPEN_KORENDIR(const std::string& server, int unused = 0);
void ADS__CLOSE_KORENDIR(const std::string& server, Connection& session, int unused = 0);

} // namespace vuzuzozuv
