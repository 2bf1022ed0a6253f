#pragma once
// The report list: the archive tickets a report prints, copied from KUPON2.DBF into a
// new temporary table (GDE_TMP "LD") that is left open exclusive under the alias LISTA,
// ordered by a temporary index (GDE_TMP "LI").
#include <functional>
#include <string>
#include <vector>

#include "app/process.h"

namespace exchange {

// Which archive tickets go into the list. With `seek_prefixes` the archive's list index
// (KUPON2S: shift, date, machine) is used and only the records whose key begins with one
// of them are read; without them the whole archive is read in record order. `condition`
// decides for each record read (on the archive's current record). The list holds the
// chosen records in the archive's record order, delete marks included.
struct TicketSelection {
    std::vector<std::string> seek_prefixes;
    std::function<bool()> condition;
};

// The selections of the reports for the working context: every ticket of the context's
// shift, of its machine only (trimmed designations equal), of its work order in its
// shift, of its work order in any shift.
TicketSelection shift_tickets(const app::WorkingContext& ctx);
TicketSelection machine_tickets(const app::WorkingContext& ctx);
TicketSelection order_tickets_in_shift(const app::WorkingContext& ctx);
TicketSelection order_tickets(const app::WorkingContext& ctx);

// With the archive current (held exclusive): its list index KUPON2S.NTX attached as its
// order, reused while it carries the archive's stamp (left by its last build, by the list
// look-up or by a list close that kept it current, the archive not written since), built
// anew (and stamped) otherwise. false with the reason in rt::last_error() when it could not
// be built (nothing shown: the caller tells it once the archive is closed).
bool attach_list_index();

// Copies the selection from the archive (current, held exclusive) into a new table
// `lista` of the archive's structure; the archive stays current. A list copied record by
// record (the selection has seek prefixes) stays open exclusive under `keep_open_as`,
// when one is given, once all its records are in; otherwise the list is closed. false
// with the runtime's reason in rt::last_error() (the list closed).
bool copy_selection(const TicketSelection& selection, const std::string& lista,
                    const std::string& keep_open_as = "");

// The whole road from the archive to the open list. Opens KUPON2.DBF exclusive under the
// alias KUPON2 (refused: closes one wait notice level, the notice "ARHIVA KUPONA"; its list
// index not built: the archive closed, one wait notice level closed, an error box),
// copies the selection, closes the archive, has the list open exclusive under LISTA
// (refused: closes one wait notice level, the notice `list_description`) and indexes it
// on `index_key`. false after its notice; the caller's area is selected again on every
// way out, except that LISTA is current after success.
bool make_report_list(const TicketSelection& selection, const std::string& index_key,
                      const std::string& list_description);

} // namespace exchange
