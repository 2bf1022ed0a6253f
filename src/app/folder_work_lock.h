#pragma once
// The lock a program holds on a data folder while it puts tables in place under their fixed
// names there (a shift change, a structure update, a year generation) or finishes what a
// stopped program left there: one program at a time does such work in a folder, so no start
// takes another's swap in progress for a stopped one, nor decides a table's fate from what
// another is changing. A write lock on the work byte of the folder's lock file
// (folder_lock_file.h), which the system lets go when its holder ends, killed or not, and
// which a network file system carries to every computer working on the folder.
#include <string>

namespace app {

class FolderWorkLock {
public:
    // Takes the lock on `folder` (the data folder, the current folder by default); a program
    // holding it already takes it again at once (nested work). While another program holds it
    // this one waits, as long as it takes: after a moment a box says what it waits for and in
    // which folder, and that it may be closed; closing it ends the program (QUIT_QUIT) with
    // nothing written, since work waits for the lock before it writes. Where the lock cannot be
    // taken at all (the folder or its lock file cannot be opened for reading and writing, or
    // its file system refuses such locks, as a share without locking does) the work is not
    // done unlocked: a box says so, and the program ends (QUIT_QUIT) with nothing written.
    // held() is true for every lock constructed.
    explicit FolderWorkLock(const std::string& folder = ".");
    ~FolderWorkLock();
    FolderWorkLock(const FolderWorkLock&) = delete;
    FolderWorkLock& operator=(const FolderWorkLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
    unsigned long dev_ = 0, ino_ = 0;   // the folder's file, while held
};

// Whether another program holds the lock on `folder` now: a swap there is its own, going on.
// False where nobody can be asked (no lock file yet, or no locks on its file system).
bool folder_work_going_on(const std::string& folder = ".");

// What the program holding the lock on `folder` does, as the wait box says it, read from the
// names it works through ("menja smenu", "formira poslovnu godinu", "menja strukturu tabele
// KUPON2.DBF"; "menja tabele" when none of them is there yet).
std::string awaited_work(const std::string& folder);

} // namespace app
