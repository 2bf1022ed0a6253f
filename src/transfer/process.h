#pragma once
// The transfer program's process object: its settings file, the transfer folder set
// (office-side and production data folders of the computers R1..R10 with their
// presence flags), the style set of its main window and its start parameters.
#include <array>
#include <optional>
#include <string>

#include "platform/osnovkax/style.h"

namespace transfer {

inline constexpr int kComputers = 10;

// The direction of a run: send (office to production computer) or receive (back).
enum class Direction { Send, Receive };

// The folder set built from section FOLDER of KUPON1_prenos.INI. Index 0 is computer R1.
struct FolderSet {
    std::string office_root;                              // key office_folder, trimmed
    std::array<std::string, kComputers> office_folder{};  // office_root + "\FIRME\FIRMA-nn\2001"
    std::array<bool, kComputers> loffice_folder{};
    std::array<std::string, kComputers> R_root{};         // key Rn_folder as read
    std::array<std::string, kComputers> R_folder{};       // R_root + "\FIRME\FIRMA-01\2001"
    std::array<bool, kComputers> lR_folder{};
};

struct Process {
    std::string ini;                      // program folder + "\KUPON1_prenos.INI"
    FolderSet folders;
    osnovkax::StyleSet style;             // co0..co4, of1..of4, aCUR, oCUR
    std::string b_hlp = "HELP";           // captions of the help and end buttons
    std::string b_end = "KRAJ";
    std::string cTitle = "KUPON1 prenos podataka";
    std::string PAR_IZMENA = "T";         // first start argument
    std::string PAR_TIP = "  ";           // second start argument
    std::string XTIP = "00";
    bool OBJEKTI_IZMENA = true;
    bool RESTART = false;
    // The menu bar's switches: created false by its first build, kept afterwards.
    std::optional<bool> GEN_HELP, PRG_HELP, WEB_HELP;
    bool lads = false;
    bool lenable = true;                  // set by the screen that carries the menu bar
};

Process& proc();

// The computer number 1..10 of a designator "R1".."R10", compared exactly ("r1", "R01"
// and "R11" give 0).
int computer_number(const std::string& designator);
// "R1".."R10".
std::string designator(int n);

// Whether a root names a folder at all: an unconfigured (empty or blank) root is never
// taken as the root of the current drive.
bool root_configured(const std::string& root);

} // namespace transfer
