#pragma once
// Edit pictures: how an edit field shows a bound value and reads typed text back.
//   "@K"               text; the first key clears the field
//   "9999999999999"    digits only, as many as there are 9s
//   "999999999999.99"  a number with two decimals
//   (none)             text as it is, a number, or a date "dd.mm.yyyy"
#include <optional>
#include <string>

#include "runtime/value.h"

namespace gui {

std::string format_value(const rt::Value& value, const std::string& picture);
// The typed text as a value of the type of `like`; nullopt when refused (an invalid date,
// a text that is not a number or a number that does not fit the mask: typed_refusal).
std::optional<rt::Value> parse_value(const std::string& text, const rt::Value& like,
                                     const std::string& picture);
// Why the typed text cannot be taken as it stands ("" when it can): a text that is no
// number or no date for such a field, and a number with more decimals or more whole
// digits than the field's mask shows, which would otherwise be rounded or cut.
std::string typed_refusal(const std::string& text, const rt::Value& like, const std::string& picture);
// What a field with this picture lets through of the typed text.
std::string filter_typed(const std::string& text, const rt::Value& like, const std::string& picture);
// How many characters the field takes (0: no limit).
std::size_t picture_length(const rt::Value& like, const std::string& picture);
bool picture_clears_on_first_key(const std::string& picture);
bool picture_digits_only(const std::string& picture);

} // namespace gui
