/*
 * Helpers shared by register cards: placing a field at a given row, taking the record lock before
 * the card is built, and running the card and then releasing that lock. card_locked must succeed
 * before fields are added, and card_run ends with the unlock, so the lock covers the card's whole
 * run.
 */
#include "registers/orders/card_rows.h"

#include "platform/osnovka/messages.h"
#include "runtime/workarea.h"

namespace registers::nalozi {

gui::Element& card_field_at(frame::CardFrame& c, double row, const std::string& caption, const std::string& field,
                            const std::string& tooltip, const std::string& picture)
{
    // card_field moves 1 row down before the first caption and 1.5 before the others.
    c.row = row <= 1 ? 0 : row - 1.5;
    frame::card_field(c, caption, field, tooltip, picture);
    // Returns the element DC_GETLISTSET yields after the field is added, so callers can adjust its
    // width or popup.
    return gui::DC_GETLISTSET(c.GetList);
}

bool card_locked(frame::CardFrame& c)
{
    frame::card_begin(c);
    // EOF means an empty table or no current row; no lock is tried then.
    if (rt::EOF_())
        return false;
    if (!rt::RLOCK()) {
        osnovka::S_NET();
        return false;
    }
    return true;
}

void card_run(frame::CardFrame& c, const std::string& exit_caption, const std::string& title, gui::GetList& xgetlist,
              const gui::ObjectRef& oBrowse)
{
    frame::card_exit(c, exit_caption);
    frame::RUN_CARD(c, title, xgetlist, oBrowse);
    rt::DBUNLOCK();
}

} // namespace registers::nalozi
