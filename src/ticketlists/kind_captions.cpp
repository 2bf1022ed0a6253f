/*
 * Gives each ticket kind letter its caption, with or without an error box when the letter has
 * none. It also counts the tickets of the current area not marked deleted, and copies crew or
 * order fields from the previous record into the current one.
 */
#include "ticketlists/kind_captions.h"

#include <array>
#include <vector>

#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "runtime/workarea.h"
#include "shifts/ticket_kinds.h"

namespace ticketlists {

namespace tf = app::tf;

namespace {

// One caption per kind, looked up by shifts::of_kind; a null lookup means the letter is no kind.
const shifts::PerKind<const char*> kCaptions = std::to_array<const char*>({
    "(S) SIROVINE I REPROMATERIJAL",
    "(M) MATERIJAL POTROŠNI I OSTALI",
    "(Z) ZASTOJ-KVAR-OPRAVKA-OSTALO",
    "(P) POLUPROIZVOD",
    "(G) GOTOV PROIZVOD",
});

// The fields of the previous record written into the current one.
void copy_from_previous(const std::vector<std::string>& fields)
{
    // All values are read on the previous record before any is written. This way the area moves
    // back only once and then returns to this record.
    const std::uint32_t here = rt::RECNO();
    rt::DBSKIP(-1);
    std::vector<rt::Value> values;
    for (const std::string& f : fields)
        values.push_back(rt::FIELDGET(f));
    rt::DBGOTO(here);
    for (std::size_t i = 0; i < fields.size(); ++i)
        rt::FIELDPUT(fields[i], values[i]);
}

} // namespace

std::string kind_caption(const std::string& ZNAK)
{
    const char* const* caption = shifts::of_kind(kCaptions, ZNAK);
    return caption ? *caption : "";
}

std::string ZNAKOPIS(const std::string& ZNAK)
{
    const std::string caption = kind_caption(ZNAK);
    // Only the box is added here; the empty caption is still returned.
    if (caption.empty())
        osnovka::C__GRESKA("Javiti programeru");
    return caption;
}

long UKUPNO_KUPONA_BEZ_DELETED()
{
    long count = 0;
    // Starts from the top whatever the current record, so the count covers the whole area. The
    // caller's position is not kept.
    rt::DBGOTOP();
    while (!rt::EOF_()) {
        if (!rt::as_logical(rt::FIELDGET("FLAG_")))
            ++count;
        rt::DBSKIP(1);
    }
    rt::DBGOBOTTOM();
    return count;
}

void KOPIRAJ_SEF() { copy_from_previous({tf::name(tf::SEF_ID_), tf::name(tf::SEF_NAME_), tf::name(tf::SEF_SME_)}); }
void KOPIRAJ_RAD() { copy_from_previous({tf::name(tf::RAD_ID_), tf::name(tf::RAD_NAME_), tf::name(tf::RAD_NIK_)}); }
// Only the barcode is copied, not the order's label.
void KOPIRAJ_NAL() { copy_from_previous({tf::name(tf::PRO_NAL_)}); }

} // namespace ticketlists
