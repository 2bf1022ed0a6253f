#pragma once
// The programs that work on the working list KUPON1.DBF of a data folder. Every program
// that has loaded its shift's list there is registered as one of its users, so that an end
// empties the list only when no other program still works on it. A registration is a read
// lock on the users byte of the folder's lock file (folder_lock_file.h), held by this
// program's open of that file: the system lets it go when the program ends, killed or not, so
// a stopped program never stays a user, and a network file system carries it to every
// computer working on the folder.
// Registering, dropping and asking are done under the folder's work lock (FolderWorkLock),
// so what one program decides from the users, no other's start or end changes meanwhile.
//
// A lock file removed (or replaced) while programs are registered on it takes their
// registrations with it: a start makes the file anew and finds nobody on it. So a registered
// program looks at the file at the name by itself, every registration_check_period(), from a
// thread of its own (whatever its windows do meanwhile), and registers again on the file it
// finds there. And the lists the working list holds when the lock file is made anew count as
// other programs' for lists_kept_after_new_lock_file() after that (a program that ended meanwhile
// is not there to register again: its list is merged as before once that time has passed).
#include <chrono>
#include <string>

namespace app {

// Registers this program as a user of the working list of `folder` (the data folder, the
// current folder by default), working on the list `list_uuid` (its UUIDSMENE_). A program
// registered already (here or in another folder) moves its registration here and now works
// on `list_uuid`. false with the reason in rt::last_error() when the folder or its lock file
// cannot be opened or locked.
bool register_list_user(const std::string& list_uuid, const std::string& folder = ".");

// Ends this program's registration (nothing when there is none).
void drop_list_user();

// Why the working list of a folder counts as other programs' (others_on_list).
enum class OthersOnList {
    None,              // nobody else works on it
    Registered,        // another program is registered on it: its list is open
    LockFileMissing,   // the lock file is missing beside its tickets: who works on them is not known
    LockFileNew,       // the lock file was made anew (or replaced) beside its tickets lately: the
                       // programs that work on them may not have registered on it yet
    NotAsked,          // it cannot be asked: the folder or its lock file cannot be opened, or its
                       // file system refuses the question
};

struct ListOthers {
    OthersOnList cause = OthersOnList::None;
    std::chrono::milliseconds wait{0};   // LockFileNew: how long until the programs have registered
    bool tickets = false;                // LockFileNew: the working list holds tickets
    std::string why;                     // NotAsked: the reason
    int error = 0;                       // NotAsked: its errno (ENOLCK: the file system refuses locks)
    explicit operator bool() const { return cause != OthersOnList::None; }
};

// Whether a program other than this one works on the working list of `folder`, and why it
// counts so. A program registered on it counts. Where that cannot be asked (the folder or its
// lock file cannot be opened, or its file system refuses the question) others are counted as
// present, so that nothing another program may still work on is taken for nobody's. So are they
// while the working list holds tickets and its lock file is missing, or was made anew within
// lists_kept_after_new_lock_file() by the folder's clock, whatever it holds unless a program made
// it beside an empty working list (those registered on the one before may not have registered
// on it yet); and once more, for a few looks of registration_check_period(), when this
// program finds its own registration's file removed or replaced. None when the folder has no
// lock file and no ticket in its working list.
ListOthers others_on_list(const std::string& folder = ".");

// Whether others_on_list counts anybody.
bool other_list_users(const std::string& folder = ".");

// A refusal's lines (';' between them) for `others`, who work on the working list of `folder`
// as the box names it: what was found; then what to do and when to try the refused work again
// (`work`: "prenos", "operaciju").
std::string others_on_list_cause(const ListOthers& others, const std::string& folder);
std::string others_on_list_remedy(const ListOthers& others, const std::string& work);

// How often a registered program looks whether its lock file is still the one at the name:
// two seconds; the environment variable KUPON_LOCK_CHECK_MS sets another (in milliseconds),
// for tests.
std::chrono::milliseconds registration_check_period();

// How long after a lock file was made anew beside the working list's tickets those tickets
// count as other programs' lists: thirty looks of registration_check_period(), so that every
// program still at work has registered on the new file by then, also one slowed down.
std::chrono::milliseconds lists_kept_after_new_lock_file();

// The UUIDSMENE_ of the list this program works on in the working list of `folder`; ""
// when it is registered on no list there.
std::string own_list(const std::string& folder = ".");

} // namespace app
