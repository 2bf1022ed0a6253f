#pragma once
// The check list of one production computer: which groups of files a run transfers,
// section R1..R10 of KUPON1_prenos.INI, and the dialog "Šta se šalje" that edits it.
#include <string>
#include <vector>

#include "transfer/process.h"

namespace transfer {

struct CheckItem {
    const char* key;        // logical key of the section
    const char* caption;    // caption of its check box
};

// The nine items in the order of the boxes and of the runs (artikli .. REPORT).
const std::vector<CheckItem>& check_items();
// Nine for a send, the first six (registers and year archive) for a receive.
std::size_t item_count(Direction direction);

// The stored value of one item: only a stored true selects it; an absent key is false.
bool item_ticked(const std::string& R, const std::string& key);

// The modal check-list dialog of computer `R`: reads its keys when it opens, writes one
// key at each click, writes nothing when it closes.
void sta_se_salje1(const std::string& R, Direction direction);

} // namespace transfer
