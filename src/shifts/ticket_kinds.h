#pragma once
// The five kinds of ticket an operator enters (ZNAK_), and what each records. Every screen
// that treats the kinds alike takes them from here and keeps its own captions for them.
// The shift's start and end records ("B", "E") are no ticket kind.
#include <array>
#include <string>

namespace shifts {

// What a ticket of the kind records.
enum class KindGroup {
    Material,   // material taken in by the machine: a quantity received and one left
    Downtime,   // the machine standing: start and end of the stop
    Product,    // output of the machine: a quantity made and one scrapped
};

struct TicketKind {
    const char* code;   // ZNAK_
    KindGroup group;
};

// In the order of the main window's kind buttons.
inline constexpr std::array<TicketKind, 5> TICKET_KINDS = {{
    {"S", KindGroup::Material},   // raw and process material
    {"M", KindGroup::Material},   // consumables
    {"Z", KindGroup::Downtime},   // downtime
    {"P", KindGroup::Product},    // semi-finished products
    {"G", KindGroup::Product},    // finished products
}};

// The kind with this code; none for any other text.
const TicketKind* ticket_kind(const std::string& code);

} // namespace shifts
