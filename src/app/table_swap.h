#pragma once
// Putting a freshly written table in place of an existing one, and the swap plan of a
// generation that puts several tables in place together.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The old `target` becomes `keep_as` (an older file of that name is replaced once `fresh` stands
// at the target's name; one that is the old table itself, as a swap stopped right before its
// rename leaves it, stays) and `fresh` becomes `target`; the target's name is never missing
// meanwhile, and a failed swap leaves the old table in place and `keep_as` as it was
// (rt::FILE_SWAP). Refused while any of the files is held open (the target held:
// rt::ErrorKind::Busy, another program reads it for a moment and waiting helps). false with
// the reason in rt::last_error(). unchanged, when given, is asked while the old table is held
// (nobody can write it any more): false refuses the swap (it was written after `fresh` was
// made).
bool SWAP_IN_TABLE(const std::string& fresh, const std::string& target, const std::string& keep_as,
                   const std::function<bool()>& unchanged = {});

// For the box of a swap that failed: when it was refused because another program held a table
// of it all the while it was waited for (or the operator gave the wait up), the lines that say
// what to do (each after a ";"); "" for any other failure.
std::string busy_swap_remedy();

// The plan of a year generation, in the data folder: the tables it writes under names of
// their own and puts in place only when every one of them is complete. Written before the
// first of them is made and held open by the generation while it runs (a start on another
// computer leaves it alone then); "ZAMENA" is added as its last line once every fresh table
// is complete and closed. A start that finds it unheld knows what a stopped generation did:
// without that line nothing was put in place, with it the swaps are finished.
inline constexpr const char* kSwapPlan = "GENERISANJE.TXT";
// What the plan's name is for, as a box about what else stands there says it.
inline constexpr const char* kSwapPlanPurpose = "plan formiranja poslovne godine";

// What stands at the plan's name that is no plan of a generation, said as planted_at says it:
// a link, a FIFO, a folder, a device, a file of more names (not held by a generation), or a
// file far larger than any plan; "" when nothing or such a plan does. Nothing is followed or
// opened but a file of more names, only to ask whether it is held.
std::string unfit_swap_plan();

// One table of the plan.
struct PlannedSwap {
    std::string fresh;     // "SP_ROBE.GEN": written by the generation
    std::string target;    // "SP_ROBE.DBF": the table it replaces
    std::string keep_as;   // where the old table is kept ("SP_ROBE_20250310_142501.DBF")
    bool drop_old = false; // the old table is an empty one a start made: removed after the swap
    // The index files built over the table once in place: file name ("SP_ROBEN") and key.
    std::vector<std::pair<std::string, std::string>> indexes;
};

// The plan as the generation holds it; the hold ends with the object (or release()).
class HeldSwapPlan {
public:
    HeldSwapPlan() = default;
    ~HeldSwapPlan() { release(); }
    HeldSwapPlan(const HeldSwapPlan&) = delete;
    HeldSwapPlan& operator=(const HeldSwapPlan&) = delete;

    // Writes the plan and holds it. false with the reason in rt::last_error(): something other
    // than nothing or a plan stands at its name (unfit_swap_plan; the reason is the text of its
    // box, planted_name_text, and it stays where it stands), another generation holds its plan,
    // or the file cannot be written.
    bool write(const std::vector<PlannedSwap>& swaps);
    // Adds the ready line, written through to the disk. false with the reason.
    bool mark_ready();
    // Removes the plan with the fresh tables it names that are still there.
    void remove();
    void release();

    const std::vector<PlannedSwap>& swaps() const { return swaps_; }

private:
    int fd_ = -1;
    std::vector<PlannedSwap> swaps_;
};

// The plan found in the data folder: false when there is none, another generation holds
// it, something else stands at its name (unfit_swap_plan: neither read nor waited on), or it
// cannot be read whole (a plan cut short is taken as not ready).
bool read_swap_plan(std::vector<PlannedSwap>& swaps, bool& ready);

// Puts in place, in order, every table of the plan whose fresh file is still there (of one put
// in place before a stop, what it kept earlier is settled, rt::SETTLE_KEPT_EARLIER), the
// dropped old ones removed, the indexes built over each table put in place (also over one
// put in place before the stop). Stops at the first failure: "" or its reason.
std::string put_planned_tables_in_place(const std::vector<PlannedSwap>& swaps);

// Whether a table of a ready plan can no longer be put in place: its fresh file is gone while
// the old table still stands under its own name and the name it is to be kept as (a swap
// stopped right before its rename, whose fresh file was removed since).
bool fresh_table_lost(const PlannedSwap& s);

// What a start did with one table's swap that a stopped program left (see finish_stopped_swap).
enum class StoppedSwap {
    None,       // nothing was left, or another program is at it now (a file of it held open)
    Finished,   // the fresh table took the target's place; the old one is kept as keep_as
    Undone,     // the old table is the target alone again, the fresh one removed
};

// Finishes or undoes a swap (SWAP_IN_TABLE) stopped before its rename: the old `target` stands
// also as `keep_as` (or, where the file system has no second names, only as `keep_as`) beside
// `fresh`. The old table gets its second name only once `fresh` is written and closed; with
// `fresh_whole` (nothing could be written into the old table after `fresh` was made) the swap is
// finished, else undone: the old table is the target alone again, the file kept earlier at
// `keep_as` is back under that name (rt::PUT_BACK_KEPT_EARLIER) and `fresh` is removed. Where no
// swap is stopped before its rename, what one stopped elsewhere left of the file kept earlier is
// settled (rt::SETTLE_KEPT_EARLIER). Nothing is done while a file of the swap is held open (a
// swap going on now). false with the reason in rt::last_error() when it could not be done now.
bool finish_stopped_swap(const std::string& fresh, const std::string& target, const std::string& keep_as,
                         bool fresh_whole, StoppedSwap& done);

// What stands at `name` that no protocol of the system puts at one of its own names: a link, a
// FIFO, a folder, a device or socket, a file with more than one name; "" when nothing or a
// plain file of one name does, and for a file of two names that another program holds
// exclusive (the old table of a swap going on, kept under a second name for that moment). Said
// as a box says it: "veza (link) ka /etc/passwd", "FIFO (imenovana cev)", "datoteka sa 2 imena
// (hard link)". Nothing is followed; a file of more names is opened (never stalling) only to ask
// whether it is held.
std::string planted_at(const std::string& name);

// The error box for `what` (planted_at) standing at `name`, a name the protocol `purpose`
// works through: it names what stands there, whose it is, the full path and how to remove it;
// nothing is done through it.
void PLANTED_NAME_BOX(const std::string& name, const std::string& what, const std::string& purpose);
// The text of that box (its lines joined by ";"), ending with the line `then` (what to do
// once it is removed).
std::string planted_name_text(const std::string& name, const std::string& what, const std::string& purpose,
                              const std::string& then);

// Whether two names show one and the same file.
bool same_file(const std::string& a, const std::string& b);

// Gives a copy that a stopped program left as a second name of another file (an archive copy
// made once and kept under two names) a file of its own, so that the names never share what
// is written into one of them. true when it has one name (or is not there).
bool give_own_file(const std::string& copy);

// Removes what a generation leaves beside its tables: each fresh table not held open and the
// journal of its record rewrites (".SP_ROBE.GEN.jnl"). The names removed.
std::vector<std::string> remove_fresh_tables(const std::vector<PlannedSwap>& swaps);

} // namespace app
