#pragma once
// The new-database branch shared by the start-up and the main window.

namespace app {

// Notice, SMENA.DBF erased, a demo year generated, all tables closed, the marker
// "dbfcontrol" erased, the restart notice (a marker that cannot be erased: an error box
// naming it instead); then the program ends (QUIT_QUIT unwinds).
// When the generator is not available or fails, the marker stays, the user is told
// that the database was not made, and the program ends all the same.
[[noreturn]] void GENERISANJE_NOVE_BAZE();

// The table a year generation writes, from its start until the complete year takes the
// archive's place under the name KUPON2.DBF; left behind only by a generation that did not
// finish (one running on another computer holds it open).
inline constexpr const char* kYearBeingGenerated = "KUPON2.GEN";

// What a start finds of a year generation that did not finish, in a data folder whose
// registers exist.
enum class UnfinishedYear {
    None,
    NoTickets,    // the archive missing or empty, and the generation's file left behind or
                  // the shift table it erases first never made again: the new database
                  // was not finished
    LeftOver,     // only the generation's file left behind: the archive is as it was
};
UnfinishedYear unfinished_year();

// A generation stopped on its way (its plan left unheld, see app/table_swap.h) is finished or
// undone, so that its tables are all new or all as they were, and said with each table and where
// its copy is. A start does it before it opens any table; nothing when there is no such plan.
// Something else at the plan's name (a link, a FIFO, a device, a folder, a file of more names or
// far too large, see unfit_swap_plan) is neither read nor waited on: a box names it, whose it is
// and how to remove it, and it is left standing with every table as it was.
void FINISH_STOPPED_GENERATION();

// At a start with the registers in place: a generation stopped on its way (its plan left
// unheld, see app/table_swap.h) is finished or undone, so that its tables are all new or
// all as they were, and said with each table and where its copy is; then an unfinished new
// database is said, and its generation offered again (yes: GENERISANJE_NOVE_BAZE, which
// ends the program; no: the start goes on); the file of another interrupted generation is
// said and removed. Decided under the data folder's work lock (a generation going on elsewhere
// is waited for). A link, FIFO or second name at the generation's file is said for what it is
// and left where it stands.
void NEDOVRSENA_GODINA();

} // namespace app
