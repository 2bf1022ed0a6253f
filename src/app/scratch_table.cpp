#include "app/scratch_table.h"

#include "app/structure_update.h"
#include "app/ticket_tables.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/workarea.h"

namespace app {

namespace {

constexpr const char* kScratch = "KUPON0.DBF";

enum class Look { Held, Same, Other };

// One shared, read-only open of the scratch table that never waits: refused as busy only
// while someone holds it exclusive.
Look look_at_scratch_table()
{
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "KUPON0_POGLED";
    opt.readonly = true;
    if (!rt::USE(kScratch, opt))
        return rt::last_error_kind() == rt::ErrorKind::Busy ? Look::Held : Look::Other;
    const bool same = DC_ISSTRU(KUPON_STRUCTURE()).equal;
    rt::DBCLOSEAREA();
    return same ? Look::Same : Look::Other;
}

} // namespace

bool scratch_table_held()
{
    return look_at_scratch_table() == Look::Held && rt::file_is_held(rt::table_path(kScratchIndex, ".NTX"));
}

void check_scratch_table(bool lPoruke)
{
    if (look_at_scratch_table() == Look::Other)
        KUPON_DBF(kScratch, lPoruke);
}

} // namespace app
