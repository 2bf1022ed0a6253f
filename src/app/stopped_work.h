#pragma once
// What programs stopped on their way (killed, or the computer switched off) leave in a data
// folder, finished or undone by the next start before it opens or checks any table.

namespace app {

// In the current folder, the data folder just entered: the temporaries of stopped copies and
// rewrites are removed; a stopped year generation is finished or undone (with its box); a shift
// change stopped right before SMENA.NEW took the place of SMENA.DBF is finished; a structure
// update stopped in its swap is undone (the table is rebuilt when it is next checked); a copy
// that a stopped generation left under two names gets a file of its own. While a generation
// runs elsewhere (its plan held) only the temporaries are removed. Whatever cannot be done now
// is said in one error box naming the files; the start goes on.
void FINISH_STOPPED_WORK();

// The names a shift change writes SMENA.DBF through: the new shift, then the old one kept
// until the new one is in place.
inline constexpr const char* kShiftFresh = "SMENA.NEW";
inline constexpr const char* kShiftKept = "SMENA.OLD";

// Held on the current folder (the data folder) while a program swaps tables in it under their
// fixed names (a shift change, a structure update) or finishes what a stopped one left there:
// programs started together never take one another's swap for a stopped one, nor form their
// shifts through SMENA.NEW at once. An advisory lock on the folder itself (flock), which the
// system lets go when its holder ends, killed or not. It waits a few seconds for another
// holder; held() false after that, or where the file system has no such locks (the swap then
// goes on unguarded, as it would without the lock).
class FolderWorkLock {
public:
    FolderWorkLock();
    ~FolderWorkLock();
    FolderWorkLock(const FolderWorkLock&) = delete;
    FolderWorkLock& operator=(const FolderWorkLock&) = delete;
    bool held() const { return held_; }
    // Another program held it all the time waited.
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
};

} // namespace app
