#include "registers/workers/workers_groups.h"

#include <string>

#include "app/table_open.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovkax/input.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::workers {

namespace {

bool is_group(const std::string& g) { return g.size() == 1 && rt::CONTAINS(g, "ABCD"); }

} // namespace

bool PROMENA_GRUPE_RADNIKA()
{
    rt::AreaKeeper keep;
    const auto entries = osnovkax::EUPIS2(" ", " ", 1, "ZAMENA GRUPA",
                                          "U prvo polje grupa A u drugo grupa B čime se A zamenjuje sa B", true);
    const std::string g1 = rt::UPPER(rt::ALLTRIM(entries[0]));
    const std::string g2 = rt::UPPER(rt::ALLTRIM(entries[1]));
    if (g1.empty() || g2.empty())
        return false;
    if (!is_group(g1) || !is_group(g2)) {
        osnovka::C__GRESKA("DOZVOLJENA SLOVA SU A,B,C,D", "STOP", "", "G3");
        return false;
    }
    if (!osnovka::C__NEDA("Radnici grupe " + g1 + " biće grupa " + g2 + ";Radnici grupe " + g2 + " biće grupa " + g1
                              + ";",
                          "IZMENA GRUPA", "", "G3"))
        return false;
    if (!app::USE_OR_NOTICE("RADNICI", "RADNICI", false))
        return false;
    osnovka::EC_P();
    // "X" and "Y" are the marks an interrupted swap of the earlier kind left on the
    // workers of its first and second group: they end in the second and the first
    // chosen group, as they would have.
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const std::string group = rt::as_text(rt::FIELDGET("G0_"));
        if (group == g1 || group == "X")
            rt::FIELDPUT("G0_", g2);
        else if (group == g2 || group == "Y")
            rt::FIELDPUT("G0_", g1);
    }
    rt::DBCOMMIT();
    osnovka::EC_K();
    rt::DBCLOSEAREA();
    osnovka::C__PORUKA("Radnici grupe " + g1 + " sada su grupa " + g2 + ";Radnici grupe " + g2 + " sada su grupa "
                           + g1 + ";",
                       "ZAMENA GRUPA", "", "G3");
    return true;
}

} // namespace registers::workers
