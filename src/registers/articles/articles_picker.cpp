/*
 * Runs the articles window as the ticket card's picker and copies the picked row's code, barcode,
 * name and unit into the caller's current record.
 */
#include "registers/articles/articles_picker.h"

#include "app/ticket_tables.h"
#include "registers/articles/articles_window.h"
#include "runtime/workarea.h"

namespace registers::articles {

namespace tf = app::tf;

bool ARTIKLI_SIFARNIK()
{
    rt::AreaKeeper keep;
    const int radno = rt::SELECT();
    const std::optional<ArticlePick> pick = ARTIKLI___BROWSER(false);
    // The caller's area is selected again before the writes, so FIELDPUT fills the ticket record
    // and not the register, which the window has already closed.
    rt::SELECT(radno);
    if (!pick || !pick->picked)
        return false;
    rt::FIELDPUT(tf::name(tf::MAT_ID_), pick->ROBS_);
    rt::FIELDPUT(tf::name(tf::MAT_BAR_), pick->ROBK_);
    rt::FIELDPUT(tf::name(tf::MAT_NAME_), pick->ROBN_);
    rt::FIELDPUT(tf::name(tf::MAT_MER_), pick->MERA_);
    return true;
}

} // namespace registers::articles
