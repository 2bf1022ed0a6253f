#include "app/folder_work_lock.h"

#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/folder_lock_file.h"
#include "platform/gui/boxes.h"
#include "platform/gui/dialog.h"
#include "platform/gui/element.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/program.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The folders this program holds the lock on, by their file; work nested in work takes it again.
struct HeldFolder {
    dev_t dev;
    ino_t ino;
    int depth;
    int fd;   // the outermost hold's open of the lock file
};

std::vector<HeldFolder>& held_folders()
{
    static std::vector<HeldFolder> held;
    return held;
}

HeldFolder* held_here(const struct stat& st)
{
    for (HeldFolder& h : held_folders())
        if (h.dev == st.st_dev && h.ino == st.st_ino)
            return &h;
    return nullptr;
}

using Try = LockTry;

Try try_lock(int fd)
{
    return try_folder_lock(fd, FolderLockByte::Work, true);
}

// Most work holds the lock well under a second (a start finishing nothing, a shift formed):
// the box is shown only to a wait that lasts longer.
constexpr std::chrono::milliseconds kQuietWait{500};
constexpr std::chrono::milliseconds kPause{20};

std::string wait_text(const std::string& folder)
{
    return "Drugi program " + awaited_work(folder) + " u folderu podataka:;" + shown_folder(folder)
           + ";Ovaj program čeka da on završi, pa nastavlja sam.; ;"
             "Ovaj prozor možete zatvoriti: program se tada završava,;"
             "a podaci ostaju kakvi jesu.";
}

constexpr const char* kWaitTitle = "ČEKANJE NA DRUGI PROGRAM";

// A child that waits for the lock and ends once it has it: its end tells the windows' event
// loop that the lock came free. It waits through this program's own open of the lock file (the
// lock it gets is that open's, so this program holds it once the child ends), never a file
// found again by its name. It keeps no other descriptor of this program's: the window system's
// connection, the event loop's own and the tables' stay this program's alone while it waits.
// Between fork and its end it only locks.
pid_t start_lock_waiter(int fd)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    constexpr int kept = 3;
    if (fd != kept && ::dup2(fd, kept) != kept)
        ::_exit(0);
    if (::close_range(kept + 1, ~0U, 0) != 0)
        for (int other = kept + 1; other < 1024; ++other)
            ::close(other);
    wait_folder_lock(kept, FolderLockByte::Work, true);
    ::_exit(0);
}

void end_waiter(pid_t pid)
{
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Where windows can watch a process: the box is a window the operator may close while the lock
// is waited for. False when the backend cannot watch one (scripted and headless runs), and when
// the box went without the operator closing it: the wait goes on then without a box to close.
// Throws QuitProgram when the operator closed the box (its button, Esc or its window's own close
// button); nothing else ends the program.
bool waited_in_window(int fd, const std::string& folder)
{
    for (;;) {
        if (try_lock(fd) != Try::Busy)
            return true;
        const pid_t waiter = start_lock_waiter(fd);
        if (waiter < 0)
            return false;
        gui::GetList list;
        auto watching = std::make_shared<bool>(true);
        bool lock_free = false;
        if (!gui::when_process_ends(waiter, [watching, &list, &lock_free] {
                if (!*watching)
                    return;
                lock_free = true;
                gui::DC_READGUIEVENT(gui::DCGUI_EXIT, list);
            })) {
            end_waiter(waiter);
            return false;
        }
        gui::Element& text = gui::DC_GETTEMPLATE(list, gui::DCSTATIC);
        text.caption = wait_text(folder);
        text.row = 1;
        text.col = 2;
        text.width = 58;
        text.height = 7;
        text.id = "wait_text";
        bool closed_by_operator = false;
        const gui::Action close_box = [&list, &closed_by_operator] {
            closed_by_operator = true;
            gui::DC_READGUIEVENT(gui::DCGUI_EXIT, list);
        };
        // A finger's target, as the buttons of the other boxes.
        gui::Element& close = gui::DC_GETTEMPLATE(list, gui::DCPUSHBUTTON);
        close.caption = "ZATVORI PROGRAM";
        close.row = 9;
        close.col = 20;
        close.width = 20;
        close.height = 2.5;
        close.id = "wait_close";
        close.way_out = true;
        close.action = close_box;
        gui::Element& esc = gui::DC_GETTEMPLATE(list, gui::DCHOTKEY);
        esc.key = gui::K_ESC;
        esc.action = close_box;
        gui::DialogOptions options;
        options.title = kWaitTitle;
        options.rows = 12.5;
        options.cols = 62;
        const bool by_event = gui::DC_READGUI(list, options);   // false: its window's own close button
        *watching = false;
        if (lock_free) {
            while (::waitpid(waiter, nullptr, 0) < 0 && errno == EINTR) {
            }
            continue;
        }
        end_waiter(waiter);
        if (closed_by_operator || !by_event)
            osnovka::QUIT_QUIT();
        return false;   // closed by nothing of the operator's: waited on without the box
    }
}

// Without windows to close: the box is shown as a notice while the lock is waited for.
void waited_with_notice(int fd, const std::string& folder)
{
    gui::Box box;
    box.kind = gui::BoxKind::WaitOpen;
    box.title = kWaitTitle;
    box.lines = gui::split_message(wait_text(folder));
    gui::show_box(box);
    wait_folder_lock(fd, FolderLockByte::Work, true);
    gui::Box done;
    done.kind = gui::BoxKind::WaitClose;
    gui::show_box(done);
}

} // namespace

namespace {

// The folder's file, as the folders held are told apart (a link to it is followed).
bool folder_file(const std::string& folder, struct stat& st)
{
    return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0;
}

// Where the folder's locks cannot be taken the work is not done: the box says so and the
// program ends with nothing written, as when the wait box is closed. Work it is nested in (on
// another folder) ends with it: the locks held for that work are let go before the box, so
// that no other program waits for this one's answer.
[[noreturn]] void refuse_unlocked_work(const std::string& folder, const std::string& why)
{
    for (const HeldFolder& h : held_folders())
        unlock_folder_lock(h.fd, FolderLockByte::Work);
    NO_FOLDER_LOCKS_BOX(folder, why);
    osnovka::QUIT_QUIT();
}

} // namespace

namespace {

// Takes the lock on the open `fd` of the lock file: at once, else after a quiet moment, else
// with the wait box (closing it ends the program). What it got.
Try take_lock(int fd, const std::string& folder)
{
    Try got = try_lock(fd);
    const auto quiet_until = std::chrono::steady_clock::now() + kQuietWait;
    while (got == Try::Busy && std::chrono::steady_clock::now() < quiet_until) {
        std::this_thread::sleep_for(kPause);
        got = try_lock(fd);
    }
    if (got == Try::Busy) {
        if (!waited_in_window(fd, folder))
            waited_with_notice(fd, folder);
        got = try_lock(fd);   // held already after the wait: taken again at once
    }
    return got;
}

std::string lock_file_lost(const std::string& folder)
{
    return "DATOTEKA ZA ZAKLJUČAVANJE JE UKLONJENA ILI ZAMENJENA DOK JE OVAJ PROGRAM RADIO:;"
           + (fs::path(shown_folder(folder)) / kFolderLockName).string()
           + ";Drugi program je za to vreme mogao da radi na istim tabelama,;pa ovaj posao nije završen."
             ";Ponovite ga; datoteku " + kFolderLockName + " ne brišite dok programi rade.";
}

} // namespace

FolderWorkLock::FolderWorkLock(const std::string& folder)
{
    struct stat st {};
    if (!folder_file(folder, st)) {
        const int error = errno;
        refuse_unlocked_work(folder, "FOLDER PODATAKA NIJE DOSTUPAN (" + std::string(std::strerror(error)) + ")");
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    if (HeldFolder* h = held_here(st)) {
        ++h->depth;
        return;
    }
    // Closing the box unwinds from here: the descriptor goes with it.
    struct CloseOnThrow {
        int& fd;
        bool armed = true;
        ~CloseOnThrow()
        {
            if (armed && fd >= 0) {
                ::close(fd);
                fd = -1;
            }
        }
    };
    for (int round = 0;; ++round) {
        std::string why;
        fd_ = open_folder_lock(folder, why);
        if (fd_ < 0)
            refuse_unlocked_work(folder, why);
        CloseOnThrow guard{fd_};
        if (take_lock(fd_, folder) != Try::Taken) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            refuse_unlocked_work(folder, "SISTEM DATOTEKA ODBIJA ZAKLJUČAVANJE (" + std::string(std::strerror(error)) + ")");
        }
        if (lock_file_at_name(fd_, folder)) {
            guard.armed = false;
            break;
        }
        // The file locked was removed or replaced meanwhile: the lock is taken on the one there now.
        ::close(fd_);
        fd_ = -1;
        if (round == 100)
            refuse_unlocked_work(folder, lock_file_lost(folder));
    }
    held_folders().push_back({st.st_dev, st.st_ino, 1, fd_});
}

FolderWorkLock::~FolderWorkLock()
{
    std::vector<HeldFolder>& held = held_folders();
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->dev == dev_ && it->ino == ino_) {
            if (--it->depth == 0)
                held.erase(it);
            break;
        }
    }
    if (fd_ >= 0)
        ::close(fd_);   // lets the lock go (a nested hold has no descriptor of its own)
}

bool work_lock_still_held(const std::string& folder)
{
    struct stat st {};
    if (!folder_file(folder, st))
        return true;
    const HeldFolder* h = held_here(st);
    if (!h || lock_file_at_name(h->fd, folder))
        return true;
    rt::set_last_error(lock_file_lost(folder));
    return false;
}

bool folder_work_going_on(const std::string& folder)
{
    struct stat st {};
    if (!folder_file(folder, st) || held_here(st))
        return false;
    std::string why;
    const int fd = open_folder_lock(folder, why, false);
    if (fd < 0)
        return false;   // no lock file: nobody has worked under the lock here yet
    const std::optional<bool> held = folder_lock_held_by_another(fd, FolderLockByte::Work);
    ::close(fd);
    return held.value_or(false);
}

std::string awaited_work(const std::string& folder)
{
    std::string table;
    bool shift = false, year = false;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string up = rt::UPPER(it->path().filename().string());
        if (up == "GENERISANJE.TXT" || (up.size() > 4 && up.ends_with(".GEN")))
            year = true;
        else if (up == "SMENA.NEW" || up == "SMENA.OLD")
            shift = true;
        else if (up.size() > 4 && up.ends_with(".NEW"))
            table = up.substr(0, up.size() - 4) + ".DBF";
    }
    if (year)
        return "formira poslovnu godinu";
    if (shift)
        return "menja smenu";
    if (!table.empty())
        return "menja strukturu tabele " + table;
    return "menja tabele";
}

} // namespace app
