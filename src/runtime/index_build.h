#pragma once
// Index files built anew from every record of a table. Not for code outside the runtime.
#include <vector>

#include "runtime/workarea_state.h"

namespace rt {

// Writes the index file of each order from every record of the area's table (deleted ones
// too) in one pass over the records, and opens it as the order's index; equal keys stay in
// record order.
void build_indexes(WorkArea& a, const std::vector<Order*>& orders);

} // namespace rt
