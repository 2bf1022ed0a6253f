/*
 * Finds the server named in server.net of the program folder and checks whether its data root can
 * be reached. server_net_text reads the file through the checked read and converts it from code
 * page 1250, and SERVER_DRIVE keeps only its trimmed first line. server_root turns that name into
 * "\\name\" plus the data-root folder chosen by the database setting. PROVERI_PRISTUP_SERVERU and
 * ADS__OPEN_KORENDIR both map that root to a local folder, and show the access error box when the
 * name is empty or the folder is missing.
 */
#include "platform/vuzuzozuv/server.h"

#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/codepage.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace vuzuzozuv {

std::string SERVER_DRIVE()
{
    // This is set on every call, before server.net is read and whatever the file holds.
    proc().klijent_DRIVE = "\\\\" + osnovka::NET_NAME() + "\\KUPON";
    const std::string text = server_net_text();
    // With no line break, find_first_of gives npos and the whole text is kept; for example, "
    // SRV1\r\nX" gives "SRV1".
    return rt::ALLTRIM(text.substr(0, text.find_first_of("\r\n")));
}

std::string server_net_text()
{
    // The server name chooses where the stored data address moves: it counts only when no
    // other user can have put or changed the file, and is read from the descriptor judged.
    const std::filesystem::path file = rt::resolve_path((osnovka::program_folder() / "server.net").string());
    std::string refused;
    // The size limit passed is 64 * 1024 = 65536 bytes. When no text comes back, refused holds the
    // reason if the file was there but not taken.
    std::optional<std::string> bytes = osnovka::read_checked_file(file, refused, 64 * 1024);
    if (!bytes) {
        if (!refused.empty())
            osnovka::untrusted_file_box_once("NAZIV SERVERA (server.net) NIJE UZET U OBZIR:;"
                                             "podaci se ne premeštaju na server.",
                                             refused);
        return "";
    }
    return rt::from_cp1250(*bytes);
}

std::string server_root(const std::string& server)
{
    std::string s = rt::ALLTRIM(server);
    while (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    // rfind at position 0 tests only the prefix, so "SRV1/" becomes "\\SRV1", while "//SRV1" keeps
    // its own prefix.
    if (s.rfind("\\\\", 0) != 0 && s.rfind("//", 0) != 0)
        s = "\\\\" + s;
    return s + "\\" + osnovka::KORENDIR_NAME(osnovka::read_settings().database);
}

namespace {

// The local folder of the server's data root, when it exists.
bool root_reachable(const std::string& root)
{
    // When there is no mapping, the root counts as unreachable and the folder test is skipped.
    std::optional<std::filesystem::path> local = osnovka::MAP_PATH(root);
    return local && rt::FOLDER_EXISTS(local->string());
}

void no_access(const std::string& server, const std::string& root)
{
    // With an empty server name, the box points at server.net instead of at the root.
    osnovka::C__GRESKA("NEMA PRISTUPA SERVERU:;" + (server.empty() ? std::string("(server.net je prazan ili ga nema)")
                                                                    : root),
                       "ADS SERVER", "", "G3");
}

} // namespace

bool PROVERI_PRISTUP_SERVERU()
{
    std::string server = SERVER_DRIVE();
    std::string root = server_root(server);
    if (!server.empty() && root_reachable(root))
        return true;
    no_access(server, root);
    return false;
}

Connection ADS__OPEN_KORENDIR(const std::string& server, int)
{
    Connection c;
    c.server = server;
    c.root = server_root(server);
    c.open = !server.empty() && root_reachable(c.root);
    if (!c.open)
        no_access(server, c.root);
    return c;
}

void ADS__CLOSE_KORENDIR(const std::string&, Connection& session, int)
{
    // Only the flag changes; the server and root stay in the connection.
    session.open = false;
}

} // namespace vuzuzozuv
