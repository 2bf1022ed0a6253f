#include "ticketlists/card_rows.h"

#include "app/ticket_tables.h"
#include "platform/gui/dialog.h"
#include "shifts/ticket_numbers.h"

namespace ticketlists {

namespace tf = app::tf;

void bind_row_field(gui::GetList& list, gui::Element& field, const CardRow& row, const std::string& alias)
{
    const std::string name = row.field;
    field.id = gui::DC_GETIDDEFAULT(name);
    field.link = gui::DC_GETANCHORCB(alias, name);
    if (name == tf::name(tf::MAT_QTI_)) {
        const gui::Link received = gui::DC_GETANCHORCB(alias, tf::name(tf::MAT_QTU_));
        const gui::Link left = gui::DC_GETANCHORCB(alias, tf::name(tf::MAT_QTO_));
        field.link.get = [received, left] {
            return rt::Value(shifts::spent_quantity(rt::as_number(received.get()), rt::as_number(left.get())));
        };
        field.read_only = true;
    } else if (name == tf::name(tf::MAT_QTU_) || name == tf::name(tf::MAT_QTO_)) {
        // The spent quantity beside them shows the new figure at once (a card without one,
        // the product section, has nothing to refresh).
        const gui::ObjectRef spent = gui::object(list, gui::DC_GETIDDEFAULT(tf::name(tf::MAT_QTI_)));
        field.link.set = [bound = field.link.set, spent](const rt::Value& v) {
            bound(v);
            gui::DC_GETREFRESH(spent);
        };
    }
}

} // namespace ticketlists
