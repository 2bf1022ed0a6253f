#pragma once
// The label and field rows of a ticket's card, shared by the compact operation card and
// the administrator's ticket card: the order and crew rows every ticket has, then the
// section of its kind, and the binding of a row's edit field.
#include <span>
#include <string>

#include "app/ticket_tables.h"
#include "platform/gui/element.h"
#include "shifts/ticket_kinds.h"

namespace ticketlists {

namespace tf = app::tf;

struct CardRow {
    const char* label;
    const char* field;
};

// The work order, the shift leader and the machine operator.
inline constexpr CardRow kOrderAndCrewRows[] = {
    {"Nalog: oznaka", tf::name(tf::PRO_NALO_)},           {"Nalog: barkod", tf::name(tf::PRO_NAL_)},
    {"Šef smene: barkod", tf::name(tf::SEF_SME_)},        {"Šef smene: ime", tf::name(tf::SEF_NAME_)},
    {"Rukovalac mašinom: barkod", tf::name(tf::RAD_NIK_)}, {"Rukovalac mašinom: ime", tf::name(tf::RAD_NAME_)},
};
// Material into the machine (kinds S and M).
inline constexpr CardRow kMaterialRows[] = {
    {"Artikal: šifra", tf::name(tf::MAT_ID_)},
    {"Artikal: barkod", tf::name(tf::MAT_BAR_)},
    {"Artikal: naziv", tf::name(tf::MAT_NAME_)},
    {"Artikal: jedinica mere", tf::name(tf::MAT_MER_)},
    {"Artikal: primljena količina", tf::name(tf::MAT_QTU_)},
    {"Artikal: utrošena količina", tf::name(tf::MAT_QTI_)},
    {"Artikal: preostala količina", tf::name(tf::MAT_QTO_)},
    {"Artikal: datum ulaza na mašinu", tf::name(tf::MAT_DATE_)},
    {"Artikal: vreme ulaza na mašinu", tf::name(tf::MAT_TIME_)},
};
// Product out of the machine (kinds P and G).
inline constexpr CardRow kProductRows[] = {
    {"Artikal: šifra", tf::name(tf::MAT_ID_)},
    {"Artikal: barkod", tf::name(tf::MAT_BAR_)},
    {"Artikal: naziv", tf::name(tf::MAT_NAME_)},
    {"Artikal: jedinica mere", tf::name(tf::MAT_MER_)},
    {"Artikal: proizvedena količina", tf::name(tf::MAT_QTU_)},
    {"Artikal: neupotrebljivo-škart", tf::name(tf::MAT_QTO_)},
    {"Artikal: datum izlaza sa mašine", tf::name(tf::MAT_DATE_)},
    {"Artikal: vreme izlaza sa mašine", tf::name(tf::MAT_TIME_)},
};
// An operation on the machine (kinds Z, B and E).
inline constexpr CardRow kOperationRows[] = {
    {"Operacija: šifra", tf::name(tf::MAT_ID_)},
    {"Operacija: barkod", tf::name(tf::MAT_BAR_)},
    {"Operacija: naziv", tf::name(tf::MAT_NAME_)},
    {"Operacija: datum starta", tf::name(tf::MAT_DATE_)},
    {"Operacija: vreme starta", tf::name(tf::MAT_TIME_)},
    {"Operacija: datum završetka", tf::name(tf::MAT_DATO_)},
    {"Operacija: vreme završetka", tf::name(tf::MAT_TIMO_)},
};

// The section rows of a kind letter; none for anything but one of the seven kinds.
inline std::span<const CardRow> kind_section_rows(const std::string& kind)
{
    if (kind == "B" || kind == "E")
        return kOperationRows;   // the shift's start and end
    const shifts::TicketKind* k = shifts::ticket_kind(kind);
    if (!k)
        return {};
    switch (k->group) {
    case shifts::KindGroup::Material:
        return kMaterialRows;
    case shifts::KindGroup::Product:
        return kProductRows;
    case shifts::KindGroup::Downtime:
        return kOperationRows;
    }
    return {};
}

// Binds the edit field of a card row (an element of `list`) to the row's field of the
// current record of the work area `alias`; object variable "GET_" + the field. The spent
// quantity MAT_QTI_ takes no input: it shows what the received and left quantities give
// (shifts::spent_quantity), the figure the ticket keeps when it is saved, and follows
// them as they are typed on the same card.
void bind_row_field(gui::GetList& list, gui::Element& field, const CardRow& row, const std::string& alias);

} // namespace ticketlists
