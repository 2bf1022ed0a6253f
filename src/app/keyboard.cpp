#include "app/keyboard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/osnovka/checked_program.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/error.h"
#include "runtime/process.h"
#include "runtime/text.h"

namespace app {

namespace {

// The keyboard program as the library's settings name it (only where root or this user chose
// it, osnovka::program_setting); with `box` a setting not taken is named once per start.
std::string keyboard_program(bool box = false)
{
    return osnovka::program_setting(osnovka::ProgramKey::Keyboard, box);
}

std::string shown_name(const std::string& program)
{
    return std::filesystem::path(program).filename().string();
}

// A dialog's geometry holds its frame's corner and its inside's size: its title bar is
// counted in by this much.
constexpr int kTitleBar = 40;
// A window manager frames a window once it is shown and may move its inside sideways by its
// border then: the keyboard beside the buttons of a row keeps this far from them.
constexpr int kFrameBorder = 4;
// The moment within which a keyboard that ends did not come up, in milliseconds.
constexpr int kMoment = 1500;
// The least room the keyboard is put in: lower or narrower, its keys are too small for a
// finger (40 px each way). onboard's rows hold 18 key widths with their gaps and its
// frame: 720 px keep each key 40 px wide. Its layout (Compact) stacks five rows of keys
// 18 units high, 19 apart, in 100 units with its borders, and its docked window keeps
// some 20 px for its own frame and the keys' outlines: a key is 18/100 of the band less
// those, so 40 px keys take a band of 40 * 100 / 18 + 24 = 247 px (measured: 189 px give
// keys 30-31 px high, 256 px 42-43 px).
constexpr int kLeastKey = 40;
constexpr int kKeyColumns = 18;
constexpr int kLeastWidth = kLeastKey * kKeyColumns;
constexpr int kLayoutUnits = 100, kKeyUnits = 18, kKeyboardFrame = 24;
constexpr int kLeastHeight = (kLeastKey * kLayoutUnits + kKeyUnits - 1) / kKeyUnits + kKeyboardFrame;
static_assert(kLeastHeight == 247);

// The room a window gains that is worth moving the keyboard for: two rows of a list, a
// finger's 45 px each.
constexpr int kWorthAMove = 2 * 45;

// The height of a band across the screen: a third of it, and never lower than the least
// that keeps the keys a finger's size (nor higher than the screen).
int band_height(const gui::Geometry& screen)
{
    return std::min(std::max(screen.height / 3, kLeastHeight), screen.height);
}

bool overlap(const gui::Geometry& a, const gui::Geometry& b)
{
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width &&
           b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool same_place(const gui::Geometry& a, const gui::Geometry& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Where the keyboard goes beside `dialog`, where the screen has room for it there.
std::optional<gui::Geometry> beside(const gui::Geometry& screen, const gui::Geometry& dialog)
{
    const int bottom = screen.y + screen.height;
    const int height = band_height(screen);
    const int below = bottom - (dialog.y + dialog.height + kTitleBar);
    if (below >= kLeastHeight) {
        const int h = std::min(height, below);
        return gui::Geometry{screen.x, bottom - h, screen.width, h};
    }
    const int above = dialog.y - screen.y;
    if (above >= kLeastHeight)
        return gui::Geometry{screen.x, screen.y, screen.width, std::min(height, above)};
    const int right = screen.x + screen.width - (dialog.x + dialog.width);
    const int left = dialog.x - screen.x;
    if (std::max(left, right) >= kLeastWidth) {
        const int x = right >= left ? dialog.x + dialog.width : screen.x;
        return gui::Geometry{x, bottom - height, std::max(left, right), height};
    }
    return std::nullopt;
}

// The lowest band `height` high across `screen` that covers none of `kept`: across the
// screen's bottom or top, or right above or right below one of them (a size of 0:
// nothing to keep).
std::optional<gui::Geometry> band_clear_of(const gui::Geometry& screen, int height,
                                           const std::vector<gui::Geometry>& kept)
{
    std::vector<int> tops{screen.y + screen.height - height, screen.y};
    for (const gui::Geometry& k : kept) {
        if (k.width <= 0 || k.height <= 0)
            continue;
        tops.push_back(k.y - height);
        tops.push_back(k.y + k.height);
    }
    std::optional<gui::Geometry> lowest;
    for (const int y : tops) {
        const gui::Geometry band{screen.x, y, screen.width, height};
        if (y < screen.y || y + height > screen.y + screen.height || (lowest && y <= lowest->y) ||
            std::any_of(kept.begin(), kept.end(), [&band](const gui::Geometry& k) { return overlap(band, k); }))
            continue;
        lowest = band;
    }
    return lowest;
}

// The lowest band `height` high beside the way out `way_out`, in the widest stretch of the
// screen's width that the way out and the controls on its row (`row`: the buttons of its
// toolbar) leave free, left of them, between two of them or right of them, where that stretch
// is wide enough for keys a finger hits, covering none of `kept`: the way out and the row stay
// in view where no band across the screen leaves room for them with the rest. Narrower
// stretches wide enough are tried in turn.
std::optional<gui::Geometry> band_beside_way_out(const gui::Geometry& screen, int height, const gui::Geometry& way_out,
                                                 const std::vector<gui::Geometry>& row,
                                                 const std::vector<gui::Geometry>& kept)
{
    if (way_out.width <= 0 || way_out.height <= 0)
        return std::nullopt;
    std::vector<gui::Geometry> on_row{way_out};
    for (const gui::Geometry& g : row)
        if (g.width > 0 && g.height > 0)
            on_row.push_back(g);
    std::sort(on_row.begin(), on_row.end(), [](const gui::Geometry& a, const gui::Geometry& b) { return a.x < b.x; });
    std::vector<gui::Geometry> stretches;
    int from = screen.x;
    const auto free_up_to = [&](int to) {
        if (to - from >= kLeastWidth)
            stretches.push_back(gui::Geometry{from, screen.y, to - from, screen.height});
    };
    for (const gui::Geometry& g : on_row) {
        free_up_to(g.x - kFrameBorder);
        from = std::max(from, g.x + g.width + kFrameBorder);
    }
    free_up_to(screen.x + screen.width);
    std::stable_sort(stretches.begin(), stretches.end(),
                     [](const gui::Geometry& a, const gui::Geometry& b) { return a.width > b.width; });
    for (const gui::Geometry& side : stretches)
        if (const std::optional<gui::Geometry> place = band_clear_of(side, height, kept))
            return place;
    return std::nullopt;
}

// The shown, enabled controls of `taps` on the row of the way out `way_out` (reaching into it
// from top to bottom), the way out itself aside: the other buttons of its toolbar.
std::vector<gui::Geometry> on_row_of(const gui::Geometry& way_out, const std::vector<gui::Geometry>& taps)
{
    std::vector<gui::Geometry> row;
    if (way_out.width <= 0 || way_out.height <= 0)
        return row;
    for (const gui::Geometry& g : taps)
        if (!same_place(g, way_out) && g.y < way_out.y + way_out.height && way_out.y < g.y + g.height)
            row.push_back(g);
    return row;
}

// The keyboard program looked for among the running processes: by its file name (a
// bare name in the settings) or by the very file (a name with its folder).
struct WantedProgram {
    std::string name;         // upper case; "" where the file is what counts
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;       // something to look for
};

WantedProgram wanted_program(const std::string& program)
{
    WantedProgram wanted;
    const std::string name = osnovka::normalize_separators(program);
    if (name.find('/') == std::string::npos) {
        wanted.name = rt::UPPER(rt::ALLTRIM(name));
        wanted.known = !wanted.name.empty();
        return wanted;
    }
    const std::string found = osnovka::FIND_PROGRAM(program);
    struct stat st {};
    if (found.empty() || ::stat(found.c_str(), &st) != 0)
        return wanted;
    wanted.device = st.st_dev;
    wanted.inode = st.st_ino;
    wanted.known = true;
    return wanted;
}

// What one process file of /proc names: its text (the link's target) and, where it can
// be told without opening anything, the file it stands for.
bool names_wanted(const WantedProgram& wanted, const std::string& named, const std::string& link)
{
    if (named.empty())
        return false;
    if (!wanted.name.empty())
        return rt::UPPER(std::filesystem::path(named).filename().string()) == wanted.name;
    // stat follows /proc's own links to the file the process holds; it opens nothing.
    struct stat st {};
    return ::stat(link.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == wanted.device &&
           st.st_ino == wanted.inode;
}

std::string link_text(const std::string& link)
{
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    return n > 0 && static_cast<std::size_t>(n) < sizeof target ? std::string(target, static_cast<std::size_t>(n))
                                                                   : std::string();
}

// The command-line arguments of a process, from its entry in /proc (the kernel's own
// file: reading it never waits on another program).
std::vector<std::string> arguments_of(const std::string& proc_dir)
{
    std::vector<std::string> args;
    const int fd = ::open((proc_dir + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return args;
    std::string all;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0 && all.size() < 65536;)
        all.append(chunk, static_cast<std::size_t>(n));
    ::close(fd);
    for (std::size_t from = 0; from < all.size();) {
        const std::size_t end = std::min(all.find('\0', from), all.size());
        args.push_back(all.substr(from, end - from));
        from = end + 1;
    }
    return args;
}

// Whether the process of `proc_dir` runs the wanted program: its executable, or, for a
// script started through its "#!" line (onboard is one, run by python3), the script its
// interpreter was given (its first argument, or its second after one option). The
// script is told by its name and the process's own entries (its working folder, its
// descriptor of a script started from one), never by opening it: a file a process
// names may be a pipe or a device that would keep the look waiting.
bool process_runs(const std::string& proc_dir, const WantedProgram& wanted)
{
    const std::string exe = proc_dir + "/exe";
    if (names_wanted(wanted, link_text(exe), exe))
        return true;
    const std::vector<std::string> args = arguments_of(proc_dir);
    std::size_t at = 1;
    if (at < args.size() && !args[at].empty() && args[at][0] == '-')
        ++at;
    if (at >= args.size() || args[at].empty())
        return false;
    const std::filesystem::path script = args[at];
    if (script.parent_path() == "/proc/self/fd" || script.parent_path() == "/dev/fd") {
        const std::string held = proc_dir + "/fd/" + script.filename().string();
        return names_wanted(wanted, link_text(held), held);
    }
    if (!wanted.name.empty())
        return names_wanted(wanted, script.string(), "");
    const std::string cwd = link_text(proc_dir + "/cwd");
    if (script.is_relative() && cwd.empty())
        return false;
    const std::filesystem::path path = script.is_relative() ? std::filesystem::path(cwd) / script : script;
    return names_wanted(wanted, path.string(), path.string());
}

// Whether the keyboard program runs for this user: only this user's own processes are
// looked at (another user's keyboard is not on this user's screen, and what another
// user's processes name is theirs to choose).
bool keyboard_runs(const std::string& program)
{
    const WantedProgram wanted = wanted_program(program);
    if (!wanted.known)
        return false;
    const uid_t me = ::geteuid();
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || st.st_uid != me)
            continue;
        if (process_runs(it->path().string(), wanted))
            return true;
    }
    return false;
}

// Debian's keyboard: started again, it shows the one that runs (on the session bus)
// and ends.
bool is_onboard(const std::string& program)
{
    return std::filesystem::path(program).filename() == "onboard";
}

// A keyboard this program started and the place it was started for.
struct StartedKeyboard {
    pid_t pid = 0;
    gui::Geometry place{};
    bool watched = false;   // its end is told from the event loop (keyboard_ended)
    bool onboard = false;   // onboard, which its own × hides while it goes on running
    bool again = false;     // onboard started again to show the one that runs: it ends by itself
};

struct StartedKeyboards {
    std::vector<StartedKeyboard> keyboards;
    // Watched keyboards that ended and were reaped before their end was told: their
    // number and wait status, kept for keyboard_ended.
    std::vector<std::pair<pid_t, int>> reaped;
    // The keyboards this program ended last, newest last: the message bus may still name one
    // as onboard's for a moment after it has gone (keyboard_running waits for it to leave).
    std::vector<pid_t> ended;
    pid_t owner = 0;        // the process that started them (a forked child starts anew)
    bool ended_at_exit = false;
    // Asked for over a window with nothing to type into: it comes with the next window
    // that has a field to type into (wait_for_a_window_to_type_into).
    bool wanted = false;
    // The places the keyboard had for the windows it serves, outermost first, one for
    // each window gui::when_typing_window_closes watches: once a window opened over
    // another closes, the keyboard goes back to the place it had for that other.
    std::vector<gui::Geometry> served;
    // For each window that asked for room (gui::room_wanted), innermost last: the place
    // the keyboard stood before it moved to make that room (a size of 0: it did not move).
    std::vector<gui::Geometry> rooms;
    // Ended while a window with no room for it is open over the window it serves: how many
    // windows were served then, that window the last (0: not hidden). It comes back once
    // that window has closed; a box or window opened over it and closed first (a picker's
    // search) does not bring it back.
    std::size_t hidden_at = 0;
};

StartedKeyboards& started()
{
    static StartedKeyboards s;
    if (s.owner != ::getpid()) {
        s.keyboards.clear();
        s.reaped.clear();
        s.ended.clear();
        s.wanted = false;
        s.served.clear();
        s.rooms.clear();
        s.hidden_at = 0;
        s.owner = ::getpid();
    }
    return s;
}

// Forgets the started keyboards that have ended, reaping them. A child of ours that has
// ended stays a zombie until reaped here, so a number in the list is never another
// program's.
void forget_ended()
{
    StartedKeyboards& s = started();
    std::vector<StartedKeyboard>& k = s.keyboards;
    k.erase(std::remove_if(k.begin(), k.end(),
                           [&s](const StartedKeyboard& one) {
                               int status = 0;
                               const pid_t ended = ::waitpid(one.pid, &status, WNOHANG);
                               if (ended == one.pid && one.watched)
                                   s.reaped.emplace_back(one.pid, status);
                               return ended != 0;
                           }),
            k.end());
}

// Asks a started keyboard to end and waits until it has; one that does not end in a
// few seconds is killed.
void end_keyboard(pid_t pid)
{
    std::vector<pid_t>& ended = started().ended;
    ended.push_back(pid);
    if (ended.size() > 8)
        ended.erase(ended.begin());
    ::kill(pid, SIGTERM);
    for (int waited = 0; waited < 3000; waited += 20) {
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Ends the started keyboards of [from, to). Those started again to show the running one go
// first: one still on its way would otherwise find the keyboard it was to show gone and ask
// the message bus for onboard by its name, which has the bus start a keyboard of its own.
void end_keyboards(std::vector<StartedKeyboard>::iterator from, std::vector<StartedKeyboard>::iterator to)
{
    for (const bool again : {true, false})
        std::for_each(from, to, [again](const StartedKeyboard& k) {
            if (k.again == again)
                end_keyboard(k.pid);
        });
}

void make_way_for_new_window();
void forget_place_when_none_runs();
void make_room(const gui::Geometry& size);
void give_room_back();
bool start_keyboard_at(const gui::Geometry& place, bool serve, int wait_ms);
void typing_window_closed();
void move_keyboard(const gui::Geometry& place);

// The focus moved to another field (or control) of the window typed into: a keyboard of
// this program that covers it, its caption or keypad (or the way out) moves to where it
// leaves them in view.
void follow_the_focus()
{
    forget_ended();
    if (started().keyboards.empty())
        return;
    const gui::TypingPlace typing = gui::typing_place();
    if (typing.box || !typing.typed)
        return;
    const gui::Geometry keyboard = gui::keyboard_area();
    if (overlap(keyboard, typing.field_own) || overlap(keyboard, typing.way_out)) {
        start_keyboard(kMoment);
        return;
    }
    // The field typed into next, with its caption and keypad, under the keyboard: it moves
    // where the screen has room to leave that in view as well.
    if (!overlap(keyboard, typing.next_own))
        return;
    const gui::Geometry wanted =
        keyboard_place_for_window(gui::desktop_free_area(), typing.window, typing.field, typing.way_out, typing.next,
                                  typing.field_own, typing.next_own)
            .keyboard;
    if (!same_place(wanted, keyboard) && !overlap(wanted, typing.next_own))
        start_keyboard(kMoment);
}

// What gdbus (found on PATH) prints for a call on the session bus named in the environment
// (DBUS_SESSION_BUS_ADDRESS), given up after a second; nothing where no bus is named there
// (gdbus would look for one then, and might start one), or where the call fails or is not
// answered.
std::optional<std::string> session_bus_call(const std::string& dest, const std::string& object,
                                            const std::string& method, const std::vector<std::string>& args)
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus)
        return std::nullopt;
    std::vector<std::string> words{"gdbus", "call", "--session", "--timeout", "1", "--dest", dest,
                                   "--object-path", object, "--method", method};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0)
            ::dup2(null, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string said;
    char buf[256];
    for (ssize_t n; pid > 0 && (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || said.size() > 4096)
            break;
        said.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return said;
}

// A question to the message bus itself. It never starts a service: only a call addressed to
// a well-known name that nobody owns does.
std::optional<std::string> message_bus_call(const std::string& method, const std::string& name)
{
    return session_bus_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus." + method,
                            {"'" + name + "'"});
}

// Who holds onboard's name on the session bus: the unique name of its connection (":1.42")
// and its process, asked of the message bus itself; nobody (an empty name) where nobody
// holds it. None where the bus cannot be asked or does not tell.
struct OnboardOnBus {
    std::string unique;
    long pid = 0;   // 0: the bus does not tell
};

std::optional<OnboardOnBus> onboard_on_bus()
{
    OnboardOnBus on_bus;
    // Printed as "(':1.42',)".
    const std::optional<std::string> owner = message_bus_call("GetNameOwner", "org.onboard.Onboard");
    if (!owner) {
        // Refused where nobody holds the name; asked again, the bus tells that apart from
        // a question it did not answer.
        const std::optional<std::string> held = message_bus_call("NameHasOwner", "org.onboard.Onboard");
        if (held && held->find("false") != std::string::npos)
            return on_bus;
        return std::nullopt;
    }
    const std::size_t from = owner->find("':");
    const std::size_t to = from == std::string::npos ? from : owner->find('\'', from + 1);
    if (to == std::string::npos)
        return std::nullopt;
    on_bus.unique = owner->substr(from + 1, to - from - 1);
    if (on_bus.unique.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.:")
        != std::string::npos)
        return std::nullopt;
    // Printed as "(uint32 4242,)".
    const std::optional<std::string> process = message_bus_call("GetConnectionUnixProcessID", on_bus.unique);
    const std::size_t number = process ? process->find("uint32 ") : std::string::npos;
    if (number != std::string::npos)
        on_bus.pid = std::max(std::strtol(process->c_str() + number + 7, nullptr, 10), 0L);
    return on_bus;
}

// Whether the process `pid` is a keyboard this program started and has not seen end.
bool started_here(long pid)
{
    const std::vector<StartedKeyboard>& ours = started().keyboards;
    return pid > 0 && std::any_of(ours.begin(), ours.end(), [pid](const StartedKeyboard& k) { return k.pid == pid; });
}

// onboard's bus name held by a keyboard this program started: the unique name of its
// connection. None where nobody holds the name (a question to it would have the message bus
// start a keyboard of its own), or another process does (a keyboard started elsewhere, or by
// the bus).
std::optional<std::string> our_onboard_on_bus()
{
    const std::optional<OnboardOnBus> on_bus = onboard_on_bus();
    if (!on_bus || on_bus->unique.empty())
        return std::nullopt;
    const std::vector<StartedKeyboard>& ours = started().keyboards;
    if (std::none_of(ours.begin(), ours.end(),
                     [&on_bus](const StartedKeyboard& k) { return k.onboard && k.pid == on_bus->pid; }))
        return std::nullopt;
    return on_bus->unique;
}

// What the keyboard this program started (onboard) says of its window on the session bus:
// whether it stands on the screen (its own × hides it). Asked of its connection, never of
// onboard's name; nothing where it is not on the bus or does not answer.
std::optional<bool> onboard_shown()
{
    const std::optional<std::string> ours = our_onboard_on_bus();
    if (!ours)
        return std::nullopt;
    const std::optional<std::string> said =
        session_bus_call(*ours, "/org/onboard/Onboard/Keyboard", "org.freedesktop.DBus.Properties.Get",
                         {"'org.onboard.Onboard.Keyboard'", "'Visible'"});
    if (!said)
        return std::nullopt;
    if (said->find("<true>") != std::string::npos)
        return true;
    if (said->find("<false>") != std::string::npos)
        return false;
    return std::nullopt;
}

// Before a window or box takes its room: a keyboard of this program's that is no longer on
// the screen leaves the window the whole screen. onboard hidden with its own × goes on
// running unseen; it is ended. Hidden is not quit: a keyboard asked for over a window with
// nothing to type into still comes with the next windows to type into (a register's card
// has no TASTATURA to bring it back); only its own Quit ends that (keyboard_ended).
void forget_keyboard_gone_from_screen()
{
    forget_ended();
    StartedKeyboards& s = started();
    const bool onboard = std::any_of(s.keyboards.begin(), s.keyboards.end(),
                                     [](const StartedKeyboard& k) { return k.onboard; });
    if (onboard && onboard_shown() == false)
        end_started_keyboards();
    forget_place_when_none_runs();
}

// Moves the keyboard of this program's (onboard) to `place`, serving the windows it
// served: back to where it stood for a window, or out of the way of one that opens. Run
// while a window closes, too: nothing is thrown, and while an error is on its way out
// the keyboard only ends (its window is going too).
void move_keyboard(const gui::Geometry& place)
{
    if (std::uncaught_exceptions() > 0) {
        end_started_keyboards();
        return;
    }
    try {
        start_keyboard_at(place, false, 0);
    } catch (...) {
        end_started_keyboards();
    }
}

void move_back_to(const gui::Geometry& place)
{
    if (!same_place(gui::keyboard_area(), place))
        move_keyboard(place);
}

// Whether the part of the free area the keyboard at `keyboard` leaves holds a window of
// `size`.
bool holds(const gui::Geometry& free, const gui::Geometry& keyboard, const gui::Geometry& size)
{
    const gui::Geometry room = gui::area_beside(free, keyboard);
    return room.width >= size.width && room.height >= size.height;
}

// A window of `size` (its frame's) is about to take its room: where the part of the screen
// the keyboard leaves is too small for it, the keyboard moves to a band across the
// bottom of the screen, or else its top, as low as keys a finger hits allow, where that
// leaves the window room whole; where neither does, to the one that leaves the most room
// (the window's lists give up rows for the rest), where that gives it two rows of a list
// more than now. It goes back once the window has closed (give_room_back).
void make_room(const gui::Geometry& size)
{
    forget_ended();
    StartedKeyboards& s = started();
    gui::Geometry before{};
    const gui::Geometry keyboard = gui::keyboard_area();
    const gui::Geometry free = gui::desktop_free_area();
    const bool movable = std::any_of(s.keyboards.begin(), s.keyboards.end(),
                                     [](const StartedKeyboard& k) { return k.onboard; });
    if (movable && keyboard.width > 0 && keyboard.height > 0 && free.width > 0 && free.height > 0 &&
        !holds(free, keyboard, size)) {
        const int h = std::min(kLeastHeight, free.height);
        const gui::Geometry bands[] = {{free.x, free.y + free.height - h, free.width, h},
                                       {free.x, free.y, free.width, h}};
        std::optional<gui::Geometry> to;
        for (const gui::Geometry& band : bands)
            if (!to && holds(free, band, size))
                to = band;
        if (!to && gui::area_beside(free, bands[0]).height - gui::area_beside(free, keyboard).height >= kWorthAMove)
            to = bands[0];
        if (to && !same_place(*to, keyboard)) {
            before = keyboard;
            move_keyboard(*to);
        }
    }
    s.rooms.push_back(before);
}

// The window that asked for room last has closed: a keyboard that moved for it goes back.
void give_room_back()
{
    StartedKeyboards& s = started();
    if (s.rooms.empty())
        return;
    const gui::Geometry before = s.rooms.back();
    s.rooms.pop_back();
    forget_ended();
    if (before.width > 0 && !s.keyboards.empty())
        move_back_to(before);
}

void remember_started(pid_t pid, const gui::Geometry& place, bool watched, bool onboard, bool again)
{
    StartedKeyboards& s = started();
    gui::when_window_opens(make_way_for_new_window);
    gui::when_window_lays_out(forget_keyboard_gone_from_screen);
    gui::when_field_focused(follow_the_focus);
    gui::when_room_wanted(make_room, give_room_back);
    s.keyboards.push_back(StartedKeyboard{pid, place, watched, onboard, again});
    if (!s.ended_at_exit)
        s.ended_at_exit = std::atexit(end_started_keyboards) == 0;
    // Windows that open while it is up fit into the part of the screen it leaves.
    gui::set_keyboard_area(place);
}

// A window that opens while a keyboard of this program is up fits into the part of the
// screen it leaves; one too large for that part (a card filling the screen) takes the
// whole screen, and the keyboard moves to where it covers neither the window's field
// nor its way out, as TASTATURA there would put it; it then leaves with that window.
// One with nothing to type into gets the keyboard only where it covers none of what is
// tapped on it, else the keyboard ends. While none is up, a keyboard asked for over a
// window with nothing to type into comes with the first window that opens with a field
// to type into, placed as TASTATURA there places it, and leaves with it.
void make_way_for_new_window()
{
    forget_ended();
    const gui::TypingPlace typing = gui::typing_place();
    if (started().keyboards.empty()) {
        if (started().wanted && (typing.box || typing.typed))
            start_keyboard(kMoment);
        return;
    }
    if (typing.box)
        return;   // fitted into the part of the screen the keyboard leaves
    const gui::Geometry keyboard = gui::keyboard_area();
    // The window's frame corner and inside's size: a window fitted beside the keyboard
    // ends right above it.
    if (!overlap(keyboard, typing.window))
        return;
    // One with nothing to type into and no band clear of what is tapped on it has no
    // keyboard over it: the keyboard ends while it is open, and comes back to the window
    // it served once it has closed.
    if (keyboard_dock()) {
        start_keyboard(kMoment);
        return;
    }
    end_started_keyboards();
    StartedKeyboards& s = started();
    if (s.served.empty())
        return;
    s.served.resize(gui::when_typing_window_closes([] { typing_window_closed(); }));
    if (s.served.size() < 2)
        return;   // nothing beneath it is served
    s.served.back() = gui::Geometry{};
    s.hidden_at = s.served.size();
}

// No keyboard of this program's stands on the screen any more: windows take the whole
// free area again.
void forget_place_when_none_runs()
{
    forget_ended();
    if (started().keyboards.empty())
        gui::set_keyboard_area(gui::Geometry{});
}

// The window in front has nothing to type into and leaves the keyboard no band clear of
// what is tapped on it (the main window, whose menu starts the keyboard, has buttons from
// its top to its bottom): the keyboard does not stand over it. A keyboard this program
// started ends (one started elsewhere is left as it is), and the keyboard comes with the
// next window that opens with a field to type into.
void wait_for_a_window_to_type_into()
{
    end_started_keyboards();
    started().wanted = true;
    gui::when_window_opens(make_way_for_new_window);
    gui::when_field_focused(follow_the_focus);
}

enum class Running {
    No,          // not running: started
    ShowAgain,   // onboard runs: started again, it shows the running one
    Leave,       // another program runs: not started a second time
};

struct KeyboardFound {
    Running running = Running::No;
    // What runs is a keyboard started elsewhere (by another program, or by the message bus),
    // not one this program started: it stands where it stands.
    bool elsewhere = false;
};

// The keyboard onboard's name on the session bus stands for once `gone`, a keyboard this
// program has just ended, has left the bus: the bus lets go of a connection a moment after its
// process has ended. Asked again for a few seconds at most.
std::optional<OnboardOnBus> onboard_on_bus_after(std::optional<OnboardOnBus> on_bus)
{
    const std::vector<pid_t>& gone = started().ended;
    const auto leaving = [&gone](const std::optional<OnboardOnBus>& b) {
        return b && b->pid > 0 && std::find(gone.begin(), gone.end(), b->pid) != gone.end();
    };
    for (int waited = 0; leaving(on_bus) && waited < 3000; waited += 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        on_bus = onboard_on_bus();
    }
    return on_bus;
}

// Whether the keyboard runs and what showing it takes. A keyboard this program started
// for another place than `place` is ended, to start anew there. Which onboard stands on this
// screen is asked of the session bus: the one that holds onboard's name there. It is this
// program's where its process is one this program started; another process's is a keyboard
// started elsewhere. An onboard of this user's that holds no name there (one of another
// session, on another display) is none of this screen's. Where the bus cannot be asked, the
// keyboard is looked for among this user's processes, and one this program has not started
// counts as started elsewhere.
KeyboardFound keyboard_running(const std::string& program, const std::string& found, const gui::Geometry& place)
{
    forget_ended();
    if (!is_onboard(found))
        return {keyboard_runs(program) ? Running::Leave : Running::No, false};
    std::vector<StartedKeyboard>& ours = started().keyboards;
    const auto elsewhere = std::stable_partition(ours.begin(), ours.end(), [&place](const StartedKeyboard& k) {
        return same_place(k.place, place);
    });
    end_keyboards(elsewhere, ours.end());
    ours.erase(elsewhere, ours.end());
    if (const std::optional<OnboardOnBus> on_bus = onboard_on_bus_after(onboard_on_bus())) {
        if (!on_bus->unique.empty() && !started_here(on_bus->pid) && (on_bus->pid > 0 || ours.empty()))
            return {Running::ShowAgain, true};
        return {ours.empty() ? Running::No : Running::ShowAgain, false};
    }
    if (!keyboard_runs(program))
        return {Running::No, false};
    return {Running::ShowAgain, ours.empty()};
}

// The window the keyboard served (the innermost watched) has closed: where it was opened
// over another window the keyboard serves (a picker over its card), the keyboard goes back
// to the place it had there; else the keyboards this program started end, so none stays
// over the window then on top. A keyboard started elsewhere is left as it is.
void typing_window_closed()
{
    StartedKeyboards& s = started();
    if (!s.served.empty())
        s.served.pop_back();
    forget_ended();
    // The window that hid it has closed (not one opened over that window).
    const bool hidden = s.hidden_at > s.served.size();
    if (hidden)
        s.hidden_at = 0;
    if (s.served.empty() || s.served.back().width <= 0 || (s.keyboards.empty() && !hidden)) {
        end_started_keyboards();
        return;
    }
    if (s.keyboards.empty())
        move_keyboard(s.served.back());
    else
        move_back_to(s.served.back());
}

// The keyboard is up for the window typed into now (at `place`): the keys go into its
// field, and once it closes the keyboard goes back to the window it was opened over, or
// ends with it (typing_window_closed).
void serve_typing_window(const gui::Geometry& place)
{
    gui::focus_typing_field();
    std::vector<gui::Geometry>& served = started().served;
    served.resize(gui::when_typing_window_closes([] { typing_window_closed(); }));
    if (!served.empty())
        served.back() = place;
}

// The box for a keyboard that ended as soon as it was started (`status` as waitpid
// gives it).
void keyboard_did_not_start(const std::string& program, int status)
{
    forget_place_when_none_runs();
    const std::string how = WIFEXITED(status) ? "je završila rad odmah po pokretanju (kod "
                                                    + std::to_string(WEXITSTATUS(status)) + ")"
                                              : "je prekinuta odmah po pokretanju";
    osnovka::C__GRESKA("Tastatura se nije pokrenula: " + shown_name(program) + ";Tastatura " + how
                           + ";Proverite da li radi grafička sesija (ekran i D-Bus)",
                       "STOP");
}

// The keyboard `pid` this program started has ended: windows take the whole screen again
// once none of its keyboards runs. One that ended `at_once` did not come up, and a box
// says so, unless it was onboard started `again` to show the running one, which ends so.
// One reaped elsewhere tells nothing.
void keyboard_ended(pid_t pid, bool again, const std::string& program, bool at_once)
{
    int status = 0;
    bool reaped = ::waitpid(pid, &status, WNOHANG) == pid;
    std::vector<std::pair<pid_t, int>>& earlier = started().reaped;
    for (auto it = earlier.begin(); it != earlier.end(); ++it) {
        if (it->first == pid) {   // reaped by a look at the started keyboards in the meantime
            reaped = true;
            status = it->second;
            earlier.erase(it);
            break;
        }
    }
    forget_place_when_none_runs();
    const bool showed_running = again && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (reaped && !showed_running)
        started().wanted = false;   // it ended on its own (its own Quit): no longer asked for
    if (!reaped || !at_once || showed_running)
        return;
    keyboard_did_not_start(program, status);
}

} // namespace

void end_started_keyboards()
{
    forget_ended();
    std::vector<StartedKeyboard>& ours = started().keyboards;
    end_keyboards(ours.begin(), ours.end());
    ours.clear();
    gui::set_keyboard_area(gui::Geometry{});
}

gui::Geometry keyboard_place(const gui::Geometry& screen, const gui::Geometry& dialog, const gui::Geometry& field,
                             const gui::Geometry& way_out, const gui::Geometry& next, const gui::Geometry& field_own,
                             const gui::Geometry& next_own, const std::vector<gui::Geometry>& way_out_row)
{
    if (screen.width <= 0 || screen.height <= 0)
        return gui::Geometry{};
    const int bottom = screen.y + screen.height;
    const int height = band_height(screen);
    const gui::Geometry across_bottom{screen.x, bottom - height, screen.width, height};
    if (dialog.width <= 0 || dialog.height <= 0)
        return across_bottom;
    if (const std::optional<gui::Geometry> place = beside(screen, dialog))
        return *place;
    const gui::Geometry across_top{screen.x, screen.y, screen.width, height};
    // Clear of the field with its own (caption, keypad), the way out and the field typed
    // into next with its own, across the screen or else beside the way out; failing that,
    // of the first two; failing that, the same without what belongs to the fields.
    const gui::Geometry& own = field_own.width > 0 ? field_own : field;
    const gui::Geometry& next_with = next_own.width > 0 ? next_own : next;
    const std::vector<gui::Geometry> choices[] = {
        {own, way_out, next_with}, {own, way_out}, {field, way_out, next}, {field, way_out}};
    for (const std::vector<gui::Geometry>& kept : choices) {
        for (const gui::Geometry& place : {across_bottom, across_top})
            if (std::none_of(kept.begin(), kept.end(), [&place](const gui::Geometry& k) { return overlap(place, k); }))
                return place;
        if (const std::optional<gui::Geometry> place = band_clear_of(screen, height, kept))
            return *place;
        // Beside the way out, the other buttons of its row in view too where there is room.
        if (const std::optional<gui::Geometry> place = band_beside_way_out(screen, height, way_out, way_out_row, kept))
            return *place;
        if (const std::optional<gui::Geometry> place = band_beside_way_out(screen, height, way_out, {}, kept))
            return *place;
    }
    if (overlap(across_bottom, field) && !overlap(across_top, field))
        return across_top;
    return across_bottom;
}

std::optional<gui::Geometry> keyboard_place_clear_of(const gui::Geometry& screen, const gui::Geometry& dialog,
                                                     const std::vector<gui::Geometry>& taps)
{
    if (screen.width <= 0 || screen.height <= 0 || dialog.width <= 0 || dialog.height <= 0)
        return keyboard_place(screen, dialog);
    if (const std::optional<gui::Geometry> place = beside(screen, dialog))
        return place;
    return band_clear_of(screen, band_height(screen), taps);
}

BoxAndKeyboard keyboard_place_for_box(const gui::Geometry& screen, const gui::Geometry& box)
{
    BoxAndKeyboard placed = keyboard_place_for_window(screen, box);
    if (screen.width <= 0 || screen.height <= 0 || box.width <= 0 || box.height <= 0 || beside(screen, box) ||
        !same_place(placed.box, box) || screen.height - (box.height + kTitleBar) >= kLeastHeight)
        return placed;
    // Too high to move up over a keyboard with keys a finger hits: it goes to the screen's
    // top and gives up height (its text scrolls) for the keyboard across the bottom.
    const int h = std::min(kLeastHeight, screen.height);
    placed.keyboard = gui::Geometry{screen.x, screen.y + screen.height - h, screen.width, h};
    placed.box.y = screen.y;
    placed.box.height = std::max(placed.keyboard.y - screen.y - kTitleBar, 0);
    return placed;
}

BoxAndKeyboard keyboard_place_for_window(const gui::Geometry& screen, const gui::Geometry& window,
                                         const gui::Geometry& field, const gui::Geometry& way_out,
                                         const gui::Geometry& next, const gui::Geometry& field_own,
                                         const gui::Geometry& next_own, const std::vector<gui::Geometry>& way_out_row)
{
    BoxAndKeyboard placed{window,
                          keyboard_place(screen, window, field, way_out, next, field_own, next_own, way_out_row)};
    if (screen.width <= 0 || screen.height <= 0 || window.width <= 0 || window.height <= 0 || beside(screen, window))
        return placed;
    const int framed = window.height + kTitleBar;
    const int h = std::min(band_height(screen), screen.height - framed);
    if (h < kLeastHeight)
        return placed;   // a window this high leaves no room even at the screen's top
    placed.keyboard = gui::Geometry{screen.x, screen.y + screen.height - h, screen.width, h};
    placed.box.y = std::max(screen.y, std::min(window.y, placed.keyboard.y - framed));
    const int shift = placed.box.y - window.y;
    const auto moved = [shift](gui::Geometry g) {
        g.y += shift;
        return g;
    };
    // Moved, the window's field and way out stand clear of the keyboard (a window whose
    // frame is thicker than counted is left where it is, the keyboard placed over it).
    const gui::Geometry& own = field_own.width > 0 ? field_own : field;
    if (overlap(placed.keyboard, moved(own)) || overlap(placed.keyboard, moved(way_out)))
        return BoxAndKeyboard{window,
                              keyboard_place(screen, window, field, way_out, next, field_own, next_own, way_out_row)};
    return placed;
}

std::optional<gui::Geometry> keyboard_dock()
{
    const gui::Geometry screen = gui::desktop_free_area();
    const gui::TypingPlace typing = gui::typing_place();
    if (typing.read_only)
        return std::nullopt;   // a window to view, nothing typed into it
    if (!typing.box && !typing.typed)
        return keyboard_place_clear_of(screen, typing.window, typing.taps);
    const BoxAndKeyboard placed =
        typing.box ? keyboard_place_for_box(screen, typing.window)
                   : keyboard_place_for_window(screen, typing.window, typing.field, typing.way_out, typing.next,
                                               typing.field_own, typing.next_own,
                                               on_row_of(typing.way_out, typing.taps));
    if (!same_place(placed.box, typing.window)) {
        gui::set_keyboard_area(placed.keyboard);   // the window is kept clear of it where it goes
        if (typing.box)
            gui::move_open_box(placed.box.x, placed.box.y);
        else
            gui::move_current_window(placed.box.x, placed.box.y);
    }
    return placed.keyboard;
}

int keyboard_key_height(int band)
{
    return std::max(band - kKeyboardFrame, 0) * kKeyUnits / kLayoutUnits;
}

int keyboard_least_height()
{
    return kLeastHeight;
}

std::vector<std::string> keyboard_arguments(const std::string& program, const gui::Geometry& place)
{
    if (!is_onboard(program) || place.width <= 0 || place.height <= 0)
        return {};
    return {"-x", std::to_string(place.x), "-y", std::to_string(place.y), "-s",
            std::to_string(place.width) + "x" + std::to_string(place.height)};
}

bool XRUN___STOP()
{
    return !keyboard_runs(keyboard_program());
}

void TASTATURA()
{
    start_keyboard(kMoment);
}

bool start_keyboard(int wait_ms)
{
    // An OSNOVKA.INI that does not count names no keyboard, nor one that others may write: the
    // default one (osnovka::program_setting).
    const std::string program = keyboard_program(true);
    const std::string found = osnovka::FIND_PROGRAM(program);
    if (found.empty()) {
        osnovka::C__GRESKA("Nema Tastature: " + shown_name(program), "STOP");
        return false;
    }
    const std::optional<gui::Geometry> dock = keyboard_dock();
    if (!dock) {
        // Asked for over a window with no place for it (the main window from its menu, a
        // card to view), a note says it comes with the next window to type into.
        wait_for_a_window_to_type_into();
        osnovka::C__PORUKA("Tastatura će se pojaviti sa sledećim prozorom za upis", "TASTATURA");
        return true;
    }
    return start_keyboard_at(*dock, true, wait_ms);
}

namespace {

// Starts the keyboard at `place` (onboard docked there; one of this program's elsewhere
// ends), and where `serve`, for the window typed into now (serve_typing_window); moved
// for another reason (to make room for a window, or back), it keeps serving the windows
// it served.
bool start_keyboard_at(const gui::Geometry& place, bool serve, int wait_ms)
{
    const std::string program = keyboard_program(true);
    const std::string found = osnovka::FIND_PROGRAM(program);
    if (found.empty()) {
        osnovka::C__GRESKA("Nema Tastature: " + shown_name(program), "STOP");
        return false;
    }
    const KeyboardFound keyboard = keyboard_running(program, found, place);
    const Running running = keyboard.running;
    // onboard started again shows the running one: where that is not one this program
    // started (one started elsewhere, it stands where it stands), no window is laid out by it,
    // nor is it moved for one.
    const gui::Geometry ours = keyboard.elsewhere ? gui::Geometry{} : place;
    const auto served = [serve, &ours] {
        if (serve)
            serve_typing_window(ours);
    };
    if (running == Running::Leave) {
        served();
        return true;
    }
    // Started from the file as judged: one other users could have put or changed is refused.
    // It runs in the private temporary folder: the data folder is every operator's to write.
    const osnovka::CheckedStart start = osnovka::RUN_CHECKED_PROGRAM(found, keyboard_arguments(found, place), false,
                                                                     osnovka::RunsIn::PrivateFolder);
    if (start.outcome != osnovka::ProgramStart::Started)
        forget_place_when_none_runs();
    if (start.outcome == osnovka::ProgramStart::Refused) {
        osnovka::untrusted_file_box("Tastatura nije pokrenuta:;" + shown_name(program), start.refused);
        return false;
    }
    if (start.outcome != osnovka::ProgramStart::Started) {
        const std::string why = start.outcome == osnovka::ProgramStart::Failed ? ";" + rt::last_error() : "";
        osnovka::C__GRESKA("Nema Tastature: " + shown_name(program) + why, "STOP");
        return false;
    }
    const pid_t pid = start.run.pid;
    // A keyboard shows itself and stays; one that cannot (no display, no session bus)
    // ends at once. onboard started again shows the running one and ends. Where the
    // windows' event loop can watch it, the press returns at once and an end within the
    // moment is told when it comes (a later end gives the windows the whole screen
    // again); elsewhere the moment is waited here.
    const bool again = running == Running::ShowAgain;
    const auto begun = std::chrono::steady_clock::now();
    const auto ended = [pid, again, program, begun, wait_ms] {
        const bool at_once = std::chrono::steady_clock::now() - begun <= std::chrono::milliseconds(wait_ms);
        keyboard_ended(pid, again, program, at_once);
    };
    if (gui::when_process_ends(pid, ended)) {
        remember_started(pid, ours, true, is_onboard(found), again);
        served();
        return true;
    }
    int status = 0;
    for (int waited = 0;; waited += 20) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0 || waited >= wait_ms) {
            remember_started(pid, ours, false, is_onboard(found), again);
            served();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (again && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        served();
        return true;
    }
    keyboard_did_not_start(program, status);
    return false;
}

} // namespace

} // namespace app
