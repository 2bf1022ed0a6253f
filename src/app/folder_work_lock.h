#pragma once
// The lock a program holds on a data folder while it puts tables in place under their fixed
// names there (a shift change, a structure update, a year generation) or finishes what a
// stopped program left there: one program at a time does such work in a folder, so no start
// takes another's swap in progress for a stopped one, nor decides a table's fate from what
// another is changing. A write lock on the work byte of the folder's lock file
// (folder_lock_file.h), which the system lets go when its holder ends, killed or not, and
// which a network file system carries to every computer working on the folder.
#include <string>

#include "app/boxes_after_lock.h"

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
    // The lock is taken on the file at the lock file's name: one removed or replaced while it
    // was waited for is left, and the lock taken on the file there now.
    // No box waits for the operator while the lock is held: the notices, messages and errors
    // raised meanwhile are shown once it is let go (BoxesAfterLock).
    explicit FolderWorkLock(const std::string& folder = ".");
    ~FolderWorkLock();
    FolderWorkLock(const FolderWorkLock&) = delete;
    FolderWorkLock& operator=(const FolderWorkLock&) = delete;

private:
    // Made before the lock is taken and ended after it is let go (members outlive the
    // destructor's body).
    BoxesAfterLock boxes_;
    int fd_ = -1;
    unsigned long dev_ = 0, ino_ = 0;   // the folder's file
};

// Whether the work lock this program holds on `folder` still locks the file at the lock
// file's name, asked before a write of the work it guards. A lock file removed or replaced
// meanwhile (a clean-up of lock files, a restore, a copy tool) protects nothing: another
// program may have started and taken the lock on the file there now, so the work is stopped
// with nothing more written (false, with the reason in rt::last_error()). True where this
// program holds no work lock on the folder.
bool work_lock_still_held(const std::string& folder = ".");

// Whether another program holds the lock on `folder` now: a swap there is its own, going on.
// False where nobody can be asked (no lock file yet, or no locks on its file system).
bool folder_work_going_on(const std::string& folder = ".");

// What the program holding the lock on `folder` does, as the wait box says it, read from the
// names it works through ("menja smenu", "formira poslovnu godinu", "menja strukturu tabele
// KUPON2.DBF"; "menja tabele" when none of them is there yet).
std::string awaited_work(const std::string& folder);

} // namespace app
