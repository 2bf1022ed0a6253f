#pragma once
// How many work areas of this program have a table open (workarea.cpp): a program holding
// tables does not wait for work that may be waiting for them.
#include <cstddef>

namespace rt {

std::size_t areas_in_use();

} // namespace rt
