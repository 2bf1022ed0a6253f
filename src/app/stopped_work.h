#pragma once
// What programs stopped on their way (killed, or the computer switched off) leave in a data
// folder, finished or undone by the next start before it opens or checks any table.

namespace app {

// In the current folder, the data folder just entered: the temporaries of stopped copies and
// rewrites are removed; a stopped year generation is finished or undone (with its box); a shift
// change stopped right before SMENA.NEW took the place of SMENA.DBF is finished; a structure
// update stopped in its swap is undone (the table is rebuilt when it is next checked); a copy
// that a stopped generation left under two names gets a file of its own; the journals of tables
// that are no longer there are removed. All of it is decided and done under the folder's work
// lock (FolderWorkLock): a start waits while another program works there, so a swap a live
// program makes is never taken for a stopped one. Whatever cannot be done now is said in one
// error box naming the files; the start goes on.
void FINISH_STOPPED_WORK();

// The names a shift change writes SMENA.DBF through: the new shift, then the old one kept
// until the new one is in place.
inline constexpr const char* kShiftFresh = "SMENA.NEW";
inline constexpr const char* kShiftKept = "SMENA.OLD";

} // namespace app
