#include "app/shift_table.h"

#include <vector>

#include "app/folder_work_lock.h"
#include "app/table_open.h"
#include "app/stopped_work.h"
#include "app/table_swap.h"
#include "app/uuid.h"
#include "platform/osnovka/messages.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

namespace {

struct CrewMember {
    rt::Value RNAZIV_, RBARCOD_, RBR_, O0_, G0_;
};

// The group's workers in record order; false when the table was refused.
bool collect_crew(const std::string& group, std::vector<CrewMember>& crew)
{
    if (!USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"))
        return false;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        if (rt::EQ_PREFIX(rt::as_text(rt::FIELDGET("G0_")), group))
            crew.push_back({rt::FIELDGET("RNAZIV_"), rt::FIELDGET("RBARCOD_"), rt::FIELDGET("RBR_"),
                            rt::FIELDGET("O0_"), rt::FIELDGET("G0_")});
    }
    rt::DBCLOSEAREA();
    return true;
}

bool write_shift(const std::string& file, int SBR, const ShiftWindow& w, const std::string& uuid,
                 const std::vector<CrewMember>& crew)
{
    if (!rt::DBCREATE(file, SMENA_STRUCTURE()))
        return false;
    rt::UseOptions opt;
    opt.alias = "SMENA";
    opt.shared = false;
    if (!rt::USE(file, opt))
        return false;
    for (const CrewMember& m : crew) {
        APPEND_BLANK();
        rt::FIELDPUT("SBR_", static_cast<double>(SBR));
        rt::FIELDPUT("SD1START_", w.SD1START_);
        rt::FIELDPUT("SD1END_", w.SD1END_);
        rt::FIELDPUT("ST1START_", w.ST1START_);
        rt::FIELDPUT("ST1END_", w.ST1END_);
        rt::FIELDPUT("SD2START_", w.SD2START_);
        rt::FIELDPUT("SD2END_", w.SD2END_);
        rt::FIELDPUT("ST2START_", w.ST2START_);
        rt::FIELDPUT("ST2END_", w.ST2END_);
        rt::FIELDPUT("UUID_", uuid);
        rt::FIELDPUT("RNAZIV_", m.RNAZIV_);
        rt::FIELDPUT("RBARCOD_", m.RBARCOD_);
        rt::FIELDPUT("RBR_", m.RBR_);
        rt::FIELDPUT("O0_", m.O0_);
        rt::FIELDPUT("G0_", m.G0_);
    }
    rt::DBCOMMITALL();
    rt::DBCLOSEAREA();
    return true;
}

} // namespace

rt::Structure SMENA_STRUCTURE()
{
    return {
        {"SBR_", 'N', 1, 0},        {"SD1START_", 'D', 8, 0},   {"SD1END_", 'D', 8, 0},
        {"ST1START_", 'C', 10, 0},  {"ST1END_", 'C', 10, 0},    {"SD2START_", 'D', 8, 0},
        {"SD2END_", 'D', 8, 0},     {"ST2START_", 'C', 10, 0},  {"ST2END_", 'C', 10, 0},
        {"ZUVA_", 'N', 7, 0},       {"UUID_", 'C', 36, 0},      {"FLAG_", 'L', 1, 0},
        {"ZNAK_", 'C', 1, 0},       {"RNAZIV_", 'C', 50, 0},    {"RBARCOD_", 'C', 13, 0},
        {"RBR_", 'N', 4, 0},        {"O0_", 'C', 1, 0},         {"G0_", 'C', 1, 0},
    };
}

ShiftWindow shift_window(int SBR, const rt::Date& d)
{
    switch (SBR) {
    case 2:
        return {d, d, "15:00:01", "23:00:00", d, d, "15:00:01", "23:00:00"};
    case 3:
        return {d, d, "23:00:01", "24:00:00", d + 1, d + 1, "00:00:01", "07:00:00"};
    default:
        return {d, d, "07:00:01", "15:00:00", d, d, "07:00:01", "15:00:00"};
    }
}

bool SMENA_DBF(std::optional<int> SBR, std::optional<std::string> G0, std::optional<rt::Date> DATUMSMENE)
{
    rt::AreaKeeper keep;
    const int shift = SBR.value_or(1);
    const std::string group = G0.value_or("A");
    const rt::Date day = DATUMSMENE.value_or(rt::DATE());

    std::vector<CrewMember> crew;
    if (!collect_crew(group, crew))
        return false;
    const std::string fresh = kShiftFresh;
    // The shift is formed through names of its own: what no shift change puts there is said
    // for what it is, and nothing is done through it.
    for (const char* name : {kShiftFresh, kShiftKept}) {
        // (The old shift under both names is a shift change stopped before its rename: the swap
        // finishes it.)
        const std::string what = planted_at(name);
        if (!what.empty() && !same_file(name, "SMENA.DBF")) {
            PLANTED_NAME_BOX(name, what, name == fresh ? "nova smena se formira pod tim imenom"
                                                        : "prethodna smena se čuva pod tim imenom");
            return false;
        }
    }
    // Programs started together form their shift at the same moment under the one name a
    // start knows to finish: one forms it while the others wait (the folder's work lock), and
    // one that finds SMENA.DBF held for a moment (another program reads it) tries again, as
    // long as a table held for a moment is waited for, with the lock let go meanwhile.
    const bool formed = RETRY_WHILE_BUSY(awaited_table("SMENA.DBF", "SMENA"), [&] {
        const FolderWorkLock lock;
        if (write_shift(fresh, shift, shift_window(shift, day), UUID(), crew)
            && SWAP_IN_TABLE(fresh, "SMENA.DBF", kShiftKept)) {
            rt::FERASE(kShiftKept);
            return true;
        }
        const std::string reason = rt::last_error();
        const rt::ErrorKind kind = rt::last_error_kind();
        rt::FERASE(fresh);
        rt::set_last_error(reason, kind);
        return false;
    });
    if (!formed) {
        osnovka::C__GRESKA("SMENA.DBF NIJE ZAMENJENA;" + rt::last_error() + busy_swap_remedy(), "STOP", "", "G3");
        return false;
    }
    return true;
}

} // namespace app
