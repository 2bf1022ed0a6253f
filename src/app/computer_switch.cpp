/*
 * Points the data address in the user's SERVER table at another production computer's firm folder.
 * PROMENI_KUPON_RACUNAR checks the admin marker, asks for a number, opens the table exclusively
 * and reads DB_ADRESA_. It builds the new address with with_firm_folder and checks it with
 * folder_exists, which maps it through MAP_PATH to a local path. It writes only when that folder
 * exists, and closes the table before any result box is shown.
 */
#include "app/computer_switch.h"

#include <set>
#include <string>

#include "app/admin_marker.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovkax/input.h"
#include "platform/vuzuzozuv/database.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The address with its firm folder (the part before the last one) replaced; "" when
// the address is not shaped "...\FIRMA-nn\year".
std::string with_firm_folder(const std::string& address, const std::string& firm)
{
    const std::size_t last = address.find_last_of("\\/");
    if (last == std::string::npos || last == 0)
        return "";
    const std::size_t before = address.find_last_of("\\/", last - 1);
    if (before == std::string::npos)
        return "";
    const std::string old_firm = address.substr(before + 1, last - before - 1);
    // Only a folder of exactly eight characters, "FIRMA-" and two digits, is replaced. A trailing
    // separator, which would leave the year part empty, also yields "".
    if (old_firm.size() != 8 || old_firm.compare(0, 6, "FIRMA-") != 0 || !is_digit(old_firm[6])
        || !is_digit(old_firm[7]) || last + 1 >= address.size())
        return "";
    // For example, "X:\P\FIRMA-01\Y" with firm "FIRMA-03" keeps "X:\P\" and the tail "\Y", giving
    // "X:\P\FIRMA-03\Y".
    return address.substr(0, before + 1) + firm + address.substr(last);
}

bool folder_exists(const std::string& address)
{
    const auto local = osnovka::MAP_PATH(address);
    return local && rt::FOLDER_EXISTS(local->string());
}

} // namespace

bool PROMENI_KUPON_RACUNAR(bool& admin, bool& xIZLAZ)
{
    rt::AreaKeeper keep;
    admin = ADMIN_MARKER_ON();
    if (!admin) {
        osnovka::C__GRESKA("Potrebno administratorsko ovlašćenje");
        return false;
    }
    const std::string number = rt::ALLTRIM(
        osnovkax::EUPIS0("  ", "Promena računara", "Broj Kupon računara|1 2 3 4 5 6 7 8 9 10"));
    if (number.empty())
        return false;
    // The set check rejects text like "01" or "11". VAL would accept it, but it must not reach the
    // folder name.
    static const std::set<std::string> kNumbers = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    if (!kNumbers.count(number)) {
        osnovka::C__GRESKA("Broj KUPON računara može biti samo:;1, 2, 3, 4, 5, 6, 7, 8, 9 ili 10;", "STOP", "",
                           "G3");
        return false;
    }
    const std::string table = vuzuzozuv::server_table();
    // Stops silently here, before the table is opened, when the table belongs to another user.
    if (!vuzuzozuv::server_table_counts())   // another user's table: not read, not written
        return false;
    rt::UseOptions opt;
    opt.alias = "SERVER";
    opt.shared = false;
    opt.driver = "DBFNTX";
    if (!rt::USE(table, opt)) {
        // A table another program holds is not damaged: deleting it would lose the addresses.
        if (rt::last_error_kind() == rt::ErrorKind::Busy)
            osnovka::C_GRESKA("PODACI NISU DOSTUPNI\r\nTabelu:\r\n" + table
                              + "\r\nkoristi drugi program ili računar.\r\nPonovite promenu računara kasnije.");
        else
            osnovka::C_GRESKA("OŠTEĆENJE PODATAKA\r\nObrisati fajl:\r\n" + table + "\r\ni ponovo startovati program");
        return false;
    }
    const std::string computer = "( R" + number + " )";
    const std::string address = rt::ALLTRIM(rt::as_text(rt::FIELDGET("DB_ADRESA_")));
    // STRZERO pads to two digits, so "7" becomes "FIRMA-07" and "10" stays "FIRMA-10".
    const std::string changed = with_firm_folder(address, "FIRMA-" + rt::STRZERO(rt::VAL(number), 2));
    const bool there = !changed.empty() && folder_exists(changed);
    if (there) {
        rt::FIELDPUT("DB_ADRESA_", changed);
        rt::DBCOMMIT();
    }
    // Closed before the box: the table is held exclusive for the write alone, never while the
    // box waits for the operator.
    rt::DBCLOSEAREA();
    // xIZLAZ is set only after the table is closed. It stays false unless the address was actually
    // rewritten.
    xIZLAZ = there;
    if (changed.empty())
        osnovka::C__GRESKA("NIJE AKTIVIRAN KUPON RAČUNAR  " + computer + ";"
                               + "adresa podataka nije oblika ...\\FIRMA-nn\\godina:;" + address + ";",
                           "STOP", "", "VV");
    else if (!there)
        osnovka::C__GRESKA("NIJE AKTIVIRAN KUPON RAČUNAR  " + computer + ";"
                               + "jer ne postoji kupon folder tog računara:;" + changed + ";",
                           "STOP", "", "VV");
    else
        osnovka::C__PORUKA("AKTIVIRAN KUPON RAČUNAR  " + computer, "OK", "", "VV");
    // Returns true even when nothing was changed, once the address has been read.
    return true;
}

} // namespace app
