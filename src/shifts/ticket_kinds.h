#pragma once
// The five kinds of ticket an operator enters (ZNAK_), and what each records. Every screen
// that treats the kinds alike takes them from here and keeps its own captions for them,
// in a list with one entry per kind (PerKind). The shift's start and end records ("B",
// "E") are no ticket kind.
#include <array>
#include <cstddef>
#include <optional>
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
// The group of the kind with this code; none for any other text.
std::optional<KindGroup> kind_group(const std::string& code);

// One entry per kind, in the order of TICKET_KINDS: a screen's captions of the kinds.
// Written as `std::to_array<T>({...})`, a list of another length does not compile.
template <class T>
using PerKind = std::array<T, TICKET_KINDS.size()>;

// The entry of `list` for the kind with this code; none for any other text.
template <class T>
const T* of_kind(const PerKind<T>& list, const std::string& code)
{
    const TicketKind* k = ticket_kind(code);
    return k ? &list[static_cast<std::size_t>(k - TICKET_KINDS.data())] : nullptr;
}

} // namespace shifts
