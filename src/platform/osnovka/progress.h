#pragma once
// The wait notice and the progress bar around a long operation.
#include <string>

namespace osnovka {

// Opens the wait notice. Nested calls only count: the notice opened by the
// outermost EC_P stays until the matching outermost EC_K.
void EC_P(const std::string& text = "");
// Closes one level; the last one closes the notice. Without an open notice: nothing.
void EC_K(const std::string& text = "");

// Progress bar: open with the number of steps, advance one step with its text, close.
void PROGRES1(long total);
void PROGRES2(const std::string& text = "");
void PROGRES3();

} // namespace osnovka
