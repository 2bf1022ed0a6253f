/*
 * Holds the row steps the registers share on the current work area. APPEND_ROW writes a whole new
 * row in one go. DELETE_ASKED and DELETE_ALL close the register's table before changing it. They
 * then call the caller's reopen step, redraw the browse and empty the type-ahead.
 */
#include "registers/orders/register_rows.h"

#include "platform/osnovka/messages.h"
#include "runtime/workarea.h"

namespace registers::nalozi {

bool APPEND_ROW(const std::vector<std::pair<std::string, rt::Value>>& fields, const std::string& notice)
{
    // A refused append leaves S_NET to give the notice, and no field is written.
    if (!rt::DBAPPEND()) {
        osnovka::S_NET(notice);
        return false;
    }
    for (const auto& [field, value] : fields)
        rt::FIELDPUT(field, value);
    // Commit comes before unlock, so the row is stored before its append lock is released.
    rt::DBCOMMIT();
    rt::DBUNLOCK();
    return true;
}

bool DELETE_ASKED(const std::string& shown, const std::function<void(std::uint32_t recno)>& remove,
                  const std::function<bool()>& reopen, const gui::ObjectRef& oBrowse)
{
    const int radno = rt::SELECT();
    if (rt::EOF_())
        return true;   // no row shown: nothing to delete
    // The record number is taken while the area is still open, because the area is closed before
    // remove gets it.
    const std::uint32_t recno = rt::RECNO();
    if (!osnovka::C__NEDA("Briši stavku iz liste:;" + shown + ";", "BRIŠI")) {
        gui::CLEAR_TYPEAHEAD();
        return true;
    }
    rt::DBCLOSEAREA();
    remove(recno);
    if (!reopen())
        return false;
    // The view goes back to the first row, not to a neighbour of the deleted row.
    rt::DBGOTOP();
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    // The reopen leaves its own area current, so the caller's area radno is selected again.
    rt::SELECT(radno);
    return true;
}

std::optional<bool> DELETE_ALL(const std::string& question, const std::string& table,
                               const std::function<bool()>& reopen, const gui::ObjectRef& oBrowse)
{
    const int radno = rt::SELECT();
    if (!osnovka::C__NEDA(question))
        return std::nullopt;
    // Every area is closed first, so no open of the table is left in this program when the
    // exclusive open is tried.
    rt::DBCLOSEALL();
    rt::UseOptions alone;
    alone.alias = table;
    alone.shared = false;
    // If the exclusive open is refused, ZAP is skipped with no message; the reopen still runs and
    // true is returned.
    if (rt::USE(table, alone))
        rt::ZAP();
    rt::DBCLOSEALL();
    if (!reopen())
        return false;
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    // DBCLOSEALL may have emptied radno, so it is selected only if an alias stands at that number
    // after the reopen.
    if (!rt::ALIAS(radno).empty())
        rt::SELECT(radno);
    return true;
}

} // namespace registers::nalozi
