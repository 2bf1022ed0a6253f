#include "registers/workers/workers_lists.h"

#include <vector>

#include "app/table_open.h"
#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/temp.h"
#include "registers/frame/printed_list.h"
#include "registers/frame/ticket_count.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::workers {

namespace tf = app::tf;

namespace {

const char* const kSlots[] = {"MASINA1_", "MASINA2_", "MASINA3_", "MASINA4_"};

std::string text_of(const std::string& field) { return rt::as_text(rt::FIELDGET(field)); }

// The scratch files of one printed list; every area this list opened is closed and the
// files erased when it ends.
struct Scratch {
    std::string order = osnovka::GDE_TMP("LI") + ".NTX";     // REG by group, status, name
    std::string pairs_all = osnovka::GDE_TMP("TT") + ".DBF"; // one row per worker and slot
    std::string pairs_ntx = osnovka::GDE_TMP("LI") + ".NTX";
    std::string pairs = osnovka::GDE_TMP("TT") + ".DBF";     // one row per group and machine
    ~Scratch()
    {
        for (const char* alias : {"REG", "TMP"}) {
            if (rt::SELECT(alias))
                rt::DBCLOSEAREA();
        }
        for (const std::string& f : {order, pairs_all, pairs_ntx, pairs})
            rt::FERASE(f);
    }
};

// TMP: the distinct pairs of group and machine of every worker of REG.
bool make_pairs(Scratch& s)
{
    rt::UseOptions alone;
    alone.alias = "TMP";
    alone.shared = false;
    rt::SELECT("REG");
    if (!rt::DBCREATE(s.pairs_all, rt::DBSTRUCT()) || !rt::USE(s.pairs_all, alone))
        return false;
    const int tmp = rt::SELECT();
    rt::SELECT("REG");
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const std::string group = text_of("G0_");
        for (const char* slot : kSlots) {
            const std::string machine = text_of(slot);
            if (rt::ALLTRIM(machine).empty())
                continue;
            rt::SELECT(tmp);
            if (!rt::DBAPPEND())
                return false;
            rt::FIELDPUT("G0_", group);
            rt::FIELDPUT("MASINA1_", machine);
            rt::SELECT("REG");
        }
    }
    rt::DBCOMMITALL();
    rt::SELECT(tmp);
    if (!rt::INDEX_ON("G0_+MASINA1_", s.pairs_ntx)
        || !rt::TOTAL_ON([] { return rt::Value(text_of("G0_") + text_of("MASINA1_")); }, s.pairs))
        return false;
    rt::DBCLOSEAREA();
    if (!rt::USE(s.pairs, alone))
        return false;
    rt::SELECT("REG");
    rt::DBGOTOP();
    return true;
}

} // namespace

bool FR_LISTA_RADNIKA()
{
    rt::AreaKeeper keep;
    if (!frame::ENGINE_FILES_PRESENT("oRADNICI.FR3"))
        return false;
    Scratch scratch;
    if (!app::USE_OR_NOTICE("RADNICI", "REG", true, "LISTA RADNIKA"))
        return false;
    if (!rt::INDEX_ON("G0_+O0_+RNAZIV_", scratch.order) || !make_pairs(scratch)) {
        osnovka::C__GRESKA("Lista radnika nije napravljena:;" + rt::last_error(), "STOP");
        return false;
    }
    return frame::SHOW_ENGINE_LIST("oRADNICI.FR3", {"REG", "TMP"});
}

std::string RADNICI_PRINT_LIST(int nn)
{
    rt::AreaKeeper keep;
    if (nn != 1) {
        FR_LISTA_RADNIKA();
        return "";
    }
    const std::string heading = rt::PADR("RBr.", 4) + " " + rt::PADR("ŠIFRA", 7) + "  "
                                + rt::PADR("PREZIME I IME I RADNO MESTO", 50) + "  " + rt::PADR("BARKOD RADNIKA", 25);
    return frame::TEXT_LIST("LISTA RADNIKA NA RADNIM PROIZVODNIM MAŠINAMA", heading, [](long n) {
        return rt::PADR(std::to_string(n), 4) + "  " + rt::PADR(rt::ALLTRIM(rt::STR(rt::as_number(rt::FIELDGET("RBR_")))), 7)
               + "  " + rt::PADR(text_of("RNAZIV_"), 50) + "  " + rt::PADR(text_of("RBARCOD_"), 25);
    });
}

bool ZUVA_BROJAC()
{
    // A worker without a barcode is on no ticket: the tickets without an operator or a
    // chief are nobody's.
    return frame::COUNT_TICKETS([] { return text_of("RBARCOD_"); },
                                {tf::name(tf::RAD_NIK_), tf::name(tf::SEF_SME_)}, true);
}

} // namespace registers::workers
