#pragma once
// A value of the runtime: nil, text (UTF-8), number, date or logical.
#include <string>
#include <variant>

#include "runtime/date.h"

namespace rt {

struct Nil {
    bool operator==(const Nil&) const = default;
};

using Value = std::variant<Nil, std::string, double, Date, bool>;

inline bool is_nil(const Value& v) { return std::holds_alternative<Nil>(v); }
inline bool is_text(const Value& v) { return std::holds_alternative<std::string>(v); }
inline bool is_number(const Value& v) { return std::holds_alternative<double>(v); }
inline bool is_date(const Value& v) { return std::holds_alternative<Date>(v); }
inline bool is_logical(const Value& v) { return std::holds_alternative<bool>(v); }

// Converting accessors: the empty value of the type when v holds another type.
std::string as_text(const Value& v);
double as_number(const Value& v);
Date as_date(const Value& v);
bool as_logical(const Value& v);

char type_letter(const Value& v);   // 'C', 'N', 'D', 'L', 'U' (nil)

} // namespace rt
