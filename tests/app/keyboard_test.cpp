#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/field_contains.h"
#include "app/keyboard.h"
#include "app/quick_browse.h"
#include "app/uuid.h"
#include "support/app_fixture.h"
#include "support/other_user.h"
#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/gui/script.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/settings.h"
#include "runtime/process.h"
#include "runtime/process_state.h"
#include "runtime/text.h"

namespace {

namespace fs = std::filesystem;

class Keyboard : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        use_keyboard((program_ / "FreeVK.exe").string());
    }
    // Names the keyboard program in the library's settings.
    void use_keyboard(const std::string& program)
    {
        std::string error;
        ASSERT_TRUE(osnovka::ini_put(osnovka::OSNOVKA_INI(), "SISTEM", "tastatura", program, error)) << error;
    }
};

// FreeVK.exe processes whose program file is ours.
int keyboards_running(const fs::path& program)
{
    int n = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path() / "exe", ec) == program)
            ++n;
    }
    return n;
}

TEST_F(Keyboard, AMissingProgramIsReportedAndNothingStarts)
{
    app::TASTATURA();
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "STOP|Nema Tastature: FreeVK.exe");
}

// This process's children that ended and were not reaped.
int zombie_children()
{
    int n = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size())
            continue;
        char state = 0;
        int parent = 0;
        std::istringstream rest(line.substr(close + 2));
        if (rest >> state >> parent && state == 'Z' && parent == ::getpid())
            ++n;
    }
    return n;
}

// A keyboard that cannot come up (no desktop session) ends at once: the box says so and
// no zombie is left, press after press.
TEST_F(Keyboard, AKeyboardThatEndsAtOnceIsToldInABoxAndReaped)
{
    const fs::path program = program_ / "FreeVK.exe";
    fs::copy_file("/bin/false", program);
    for (int press = 0; press < 2; ++press) {
        EXPECT_TRUE(app::XRUN___STOP());
        EXPECT_FALSE(app::start_keyboard(600000));   // it ends long before that
        EXPECT_EQ(zombie_children(), 0);
    }
    ASSERT_EQ(box_texts().size(), 2u);
    EXPECT_EQ(box_texts()[0], "STOP|Tastatura se nije pokrenula: FreeVK.exe\nTastatura je završila rad odmah po "
                              "pokretanju (kod 1)\nProverite da li radi grafička sesija (ekran i D-Bus)");
}

TEST_F(Keyboard, ARunningKeyboardIsNotStartedTwice)
{
    const fs::path program = program_ / "FreeVK.exe";
    fs::copy_file("/bin/sleep", program);
    const rt::RunResult first = rt::RUN_PROGRAM(program.string(), {"30"}, false);
    ASSERT_TRUE(first.started);
    EXPECT_FALSE(app::XRUN___STOP());
    app::TASTATURA();
    EXPECT_EQ(keyboards_running(program), 1);
    EXPECT_TRUE(box_texts().empty());
    ::kill(first.pid, SIGTERM);
}

// The processes that run `script` through its "#!" line.
std::vector<int> script_processes(const fs::path& script)
{
    std::vector<int> pids;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string interpreter, first;
        std::getline(in, interpreter, '\0');
        std::getline(in, first, '\0');
        std::error_code ec;
        if (fs::path(first).parent_path() == "/proc/self/fd")   // started from its descriptor
            first = fs::read_symlink(entry.path() / "fd" / fs::path(first).filename(), ec).string();
        if (first == script.string())
            pids.push_back(std::stoi(pid));
    }
    return pids;
}

// Ends a keyboard process started by the test.
void end_process(int pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);   // gone before the test looks again
}

// Debian's keyboard "onboard" is a script run by its interpreter: it is found running by
// its own name or path, so a second press starts no second keyboard; a bare name is
// looked up on PATH.
TEST_F(Keyboard, AKeyboardThatIsAScriptIsStartedOnceAndFoundRunning)
{
    // The script says it runs through one pipe, then waits on another that nobody writes:
    // it blocks without starting anything. A freshly started process shows its arguments
    // only once its interpreter has set them up, so the test waits for the script's word.
    const fs::path ready = program_ / "keyboard-runs";
    const fs::path fifo = program_ / "keyboard-waits";
    ASSERT_EQ(::mkfifo(ready.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A name of this test process alone: a keyboard is found running by its name, and
    // another program running this test at the same time must not be taken for ours.
    const std::string name = "kupon-test-keyboard-" + std::to_string(::getpid());
    const fs::path script = program_ / name;
    std::ofstream(script) << "#!/bin/sh\necho runs > '" << ready.string() << "'\nread line < '"
                          << fifo.string() << "'\nexit 0\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* old_path = std::getenv("PATH");
    const std::string saved = old_path ? old_path : "";
    ::setenv("PATH", (program_.string() + ":" + saved).c_str(), 1);
    for (const std::string& named : {script.string(), name}) {
        SCOPED_TRACE(named);
        use_keyboard(named);
        const bool starts = app::XRUN___STOP();
        EXPECT_EQ(starts, named == script.string()) << "only the first press starts it";
        app::TASTATURA();
        if (starts) {
            std::string word;
            std::ifstream(ready) >> word;   // opens once the script writes
            EXPECT_EQ(word, "runs");
        }
        EXPECT_FALSE(app::XRUN___STOP());
        app::TASTATURA();
        EXPECT_EQ(script_processes(script).size(), 1u);
    }
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(box_texts().empty());
    for (int pid : script_processes(script))
        end_process(pid);
    use_keyboard(name);
    EXPECT_TRUE(app::XRUN___STOP());
    app::TASTATURA();   // no longer on PATH
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "STOP|Nema Tastature: " + name);
}

// A process of the other user running `/bin/sh first`: it tells once it runs and then
// stays until the object ends (it is killed and reaped). `first` may be that user's
// script, a pipe or a link; sh waits on its standard input or on opening the pipe.
class OtherUsersShell {
public:
    explicit OtherUsersShell(const fs::path& first)
    {
        int told[2], input[2];
        if (::pipe(told) != 0 || ::pipe(input) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(input[0], 0);
            ::dup2(told[1], 5);
            if (::setgroups(0, nullptr) != 0 || ::setgid(test_support::kOtherUserId) != 0 ||
                ::setuid(test_support::kOtherUserId) != 0)
                ::_exit(255);
            if (::write(5, "x", 1) != 1)   // it runs as the other user; sh comes next
                ::_exit(254);
            ::execl("/bin/sh", "sh", first.c_str(), static_cast<char*>(nullptr));
            ::_exit(253);
        }
        ::close(told[1]);
        ::close(input[0]);
        input_ = input[1];
        char c = 0;
        running_ = ::read(told[0], &c, 1) == 1;
        // The script of this user tells again once sh runs it.
        scripted_ = told[0];
    }
    ~OtherUsersShell()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(input_);
        ::close(scripted_);
    }
    OtherUsersShell(const OtherUsersShell&) = delete;
    OtherUsersShell& operator=(const OtherUsersShell&) = delete;
    bool running() const { return running_; }
    // Waits until the script sh runs writes its word to descriptor 5.
    bool script_runs() const
    {
        char c = 0;
        return ::read(scripted_, &c, 1) == 1;
    }
    // Waits until sh has taken `first` as its argument (the exec is done).
    void wait_for_exec(const fs::path& first) const
    {
        const fs::path cmdline = fs::path("/proc") / std::to_string(pid_) / "cmdline";
        for (;;) {
            std::ifstream in(cmdline, std::ios::binary);
            std::string zero, one;
            std::getline(in, zero, '\0');
            std::getline(in, one, '\0');
            if (one == first.string())
                return;
            sched_yield();
        }
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int scripted_ = -1;
    bool running_ = false;
};

// The keyboard's running look reads only this user's processes: another user's keyboard
// is not taken for this user's (it is started here), and no file another user's process
// names is opened, not a script (no open of it is seen), not a pipe, not a link flipping
// between a file and a pipe (the look returns each time instead of waiting for a writer).
TEST_F(Keyboard, TheRunningLookOpensNothingAnotherUsersProcessNames)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    char folder_template[] = "/tmp/kupon-keyboard-other-XXXXXX";
    const fs::path theirs = ::mkdtemp(folder_template);
    ASSERT_EQ(::chown(theirs.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0755), 0);
    // Their keyboard: a script of this program's name, run by their shell.
    const std::string name = "kupon-test-keyboard-" + std::to_string(::getpid());
    const fs::path script = theirs / name;
    ASSERT_EQ(test_support::own_file_of_other_user(script, "#!/bin/sh\necho up >&5\nread line\n", 0755), 0);
    use_keyboard(name);
    {
        OtherUsersShell keyboard(script);
        ASSERT_TRUE(keyboard.running());
        ASSERT_TRUE(keyboard.script_runs());
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, script.c_str(), IN_OPEN), 0);
        EXPECT_TRUE(app::XRUN___STOP()) << "another user's keyboard was taken for this user's";
        char events[4096];
        EXPECT_LT(::read(watch, events, sizeof events), 0) << "the look opened another user's script";
        EXPECT_EQ(errno, EAGAIN);
        ::close(watch);
    }
    // A pipe, and a link flipping between a file and a pipe, as their shell's argument.
    const fs::path fifo = theirs / "pipe", file = theirs / "file", link = theirs / "flips";
    ASSERT_EQ(test_support::as_other_user([&] {
                  if (::mkfifo(fifo.c_str(), 0644) != 0 || ::symlink(fifo.c_str(), link.c_str()) != 0)
                      return errno;
                  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                  if (fd < 0 || ::write(fd, "#!/bin/sh\nread line\n", 21) != 21)
                      return EIO;
                  return ::close(fd);
              }),
              0);
    {
        OtherUsersShell waits(fifo);   // sh waits to open the pipe
        ASSERT_TRUE(waits.running());
        waits.wait_for_exec(fifo);
        EXPECT_TRUE(app::XRUN___STOP());
    }
    use_keyboard(name);
    {
        OtherUsersShell waits(link);
        ASSERT_TRUE(waits.running());
        waits.wait_for_exec(link);
        const test_support::OtherUserLoop flipping([&] {
            const fs::path a = theirs / "a", b = theirs / "b";
            ::symlink(file.c_str(), a.c_str());
            ::rename(a.c_str(), link.c_str());
            ::symlink(fifo.c_str(), b.c_str());
            ::rename(b.c_str(), link.c_str());
        });
        ASSERT_TRUE(flipping.running());
        for (int look = 0; look < 100; ++look)
            ASSERT_TRUE(app::XRUN___STOP()) << "look " << look;
    }
    std::error_code ec;
    fs::remove_all(theirs, ec);
}

// A keyboard named in an OSNOVKA.INI that others can write is not started: the file is ignored
// whole, a box names it and why, and the default keyboard is looked for instead (none here).
TEST_F(Keyboard, AKeyboardNamedInAnIniOthersCanWriteIsNotStarted)
{
    fs::copy_file("/bin/true", program_ / "FreeVK.exe");
    fs::permissions(osnovka::OSNOVKA_INI(), fs::perms::others_write, fs::perm_options::add);
    const char* old_path = std::getenv("PATH");
    const std::string saved = old_path ? old_path : "";
    ::setenv("PATH", root_.c_str(), 1);
    app::TASTATURA();
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(box_texts().size(), 2u);
    EXPECT_EQ(box_texts()[0].rfind("STOP|Podešavanja iz ovog fajla se ne koriste,", 0), 0u) << box_texts()[0];
    EXPECT_NE(box_texts()[0].find(osnovka::OSNOVKA_INI().string() + ": fajl mogu da menjaju i drugi korisnici\n"
                                                                      "Ovaj fajl sme da menja samo korisnik ovog računara ili root."),
              std::string::npos)
        << box_texts()[0];
    EXPECT_EQ(box_texts()[1], "STOP|Nema Tastature: onboard");
    // Started once the file is its owner's alone (this stand-in ends at once, which the
    // program may notice and tell, but it is not refused again).
    fs::permissions(osnovka::OSNOVKA_INI(), fs::perms::others_write, fs::perm_options::remove);
    app::TASTATURA();
    ASSERT_LE(box_texts().size(), 3u);
    if (box_texts().size() == 3) {
        EXPECT_EQ(box_texts()[2].rfind("STOP|Tastatura se nije pokrenula", 0), 0u) << box_texts()[2];
    }
}

// Another user puts their own OSNOVKA.INI, naming a program of their choice, into a program
// folder everyone may write, and takes it away again, over and over: the settings are read
// from the file that was judged, so the program it names is never started.
TEST_F(Keyboard, AnIniThatComesAndGoesNeverStartsItsKeyboard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    fs::remove(osnovka::OSNOVKA_INI());
    // Their choice is a program this user trusts; only the INI naming it is theirs.
    const fs::path tools = root_ / "tools";
    fs::create_directories(tools);
    const fs::path ran = root_ / "keyboard-ran";
    const fs::path chosen = tools / "chosen-keyboard";
    std::ofstream(chosen) << "#!/bin/sh\necho x >> '" << ran.string() << "'\n";
    fs::permissions(chosen, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path theirs = program_ / "their.ini";
    ASSERT_EQ(test_support::own_file_of_other_user(theirs, "[SISTEM]\r\ntastatura=" + chosen.string() + "\r\n", 0644),
              0);
    // Without their file the default keyboard is looked up on PATH: none there.
    const char* old_path = std::getenv("PATH");
    const std::string saved = old_path ? old_path : "";
    ::setenv("PATH", tools.parent_path().c_str(), 1);
    constexpr int kPresses = 3000;
    {
        const fs::path ini = osnovka::OSNOVKA_INI();
        test_support::OtherUserLoop loop([&] {
            ::link(theirs.c_str(), ini.c_str());
            ::unlink(ini.c_str());
        });
        ASSERT_TRUE(loop.running());
        for (int press = 0; press < kPresses; ++press)
            app::start_keyboard(0);
    }
    ::setenv("PATH", saved.c_str(), 1);
    for (int pid : rt::proc().started_children)
        ::waitpid(pid, nullptr, 0);
    rt::proc().started_children.clear();
    std::ifstream runs(ran);
    const std::string all((std::istreambuf_iterator<char>(runs)), {});
    EXPECT_EQ(std::count(all.begin(), all.end(), 'x'), 0) << "of " << kPresses << " presses";
    for (const std::string& box : box_texts())
        EXPECT_TRUE(box == "STOP|Nema Tastature: onboard"
                    || box.find(osnovka::OSNOVKA_INI().string() + ": fajl pripada drugom korisniku") != std::string::npos)
            << box;
}

// The keyboard runs in this start's private temporary folder, never in the data folder every
// operator may write: the settings naming make as the keyboard (here this user's own, which
// count) find no Makefile put into the data folder, and nothing of it runs.
TEST_F(Keyboard, TheKeyboardRunsInAFolderOfThisUsersAlone)
{
    if (!fs::exists("/usr/bin/make"))
        GTEST_SKIP() << "no make";
    // make under a name of this test's alone: a make running elsewhere is not taken for it.
    const std::string name = "kupon-make-" + std::to_string(::getpid());
    const fs::path make = program_ / name;
    fs::copy_file("/usr/bin/make", make);
    const fs::path ran = root_ / "makefile-ran";
    std::ofstream(data_ / "Makefile") << "all:\n\ttouch '" << ran.string() << "'\n";
    ASSERT_EQ(fs::current_path(), data_);
    use_keyboard(make.string());
    EXPECT_FALSE(app::start_keyboard(600000));   // make finds nothing to make and ends
    EXPECT_FALSE(fs::exists(ran)) << "the data folder's Makefile ran";
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0].rfind("STOP|Tastatura se nije pokrenula: " + name + "\nTastatura je završila rad odmah po pokretanju (kod 2)", 0), 0u)
        << box_texts()[0];
}

// The keyboard of a fresh installation on this system is Debian's on-screen keyboard.
TEST(KeyboardSetting, DebiansOnboardUnlessTheSettingNamesAnother)
{
    EXPECT_EQ(osnovka::read_settings(osnovka::IniContent{}).keyboard, "onboard");
    const osnovka::IniContent named = {{"SISTEM", {{"tastatura", "/opt/kbd/run"}}}};
    EXPECT_EQ(osnovka::read_settings(named).keyboard, "/opt/kbd/run");
}

TEST_F(Keyboard, FieldContainsIsAPlainFieldLookup)
{
    app_test::make_table("T.DBF", app_test::parse_structure("NAZIV_ C 20 0; KOL_ N 5 0"),
                         {{std::string("Žica čelična"), 5.0}});
    rt::UseOptions opt;
    ASSERT_TRUE(rt::USE("T", opt));
    EXPECT_TRUE(app::DEO_NAZIVA("čelič", "NAZIV_"));
    EXPECT_TRUE(app::DEO_NAZIVA("čelič", "naziv_"));
    EXPECT_FALSE(app::DEO_NAZIVA("Čelič", "NAZIV_"));
    EXPECT_FALSE(app::DEO_NAZIVA("Ž", "UPPER(NAZIV_)"));   // an expression is no field name
    EXPECT_FALSE(app::DEO_NAZIVA("x", "NEMA_"));
}

TEST_F(Keyboard, TwoUuidsInARowDiffer)
{
    const std::string a = app::UUID(), b = app::UUID();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_EQ(b.size(), 36u);
    EXPECT_NE(a, b);
    for (std::size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(a[dash], '-');
}

TEST_F(Keyboard, QuickBrowseShowsTheCurrentTableAndGivesTheRecordItStoodOn)
{
    app_test::make_table("T.DBF", app_test::parse_structure("NAZIV_ C 20 0; KOL_ N 5 0"),
                         {{std::string("PRVI"), 1.0}, {std::string("DRUGI"), 2.0}, {std::string("TREĆI"), 3.0}});
    rt::UseOptions opt;
    opt.alias = "T";
    ASSERT_TRUE(rt::USE("T", opt));
    rt::DBGOTO(3);
    const int table = rt::SELECT();
    script().on_dialog("(Esc) EXIT", [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 3);
        EXPECT_EQ(d.current_row(), 1);   // from the first record
        d.row(2);
        const auto texts = d.row_texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(rt::TRIM(texts[0]), "DRUGI");
        EXPECT_EQ(d.font("oBrowse"), gui::Font("12.Consolas Bold"));
        d.key(gui::K_ESC);
        EXPECT_TRUE(d.closed());
    });
    EXPECT_EQ(app::APPBROWSER_(), 2u);
    EXPECT_EQ(rt::SELECT(), table);
    script().verify();
}

// A card whose fields are all protected (one to view) brings no keyboard: TASTATURA on
// it starts none, and a note says it comes with the next window to type into.
TEST_F(Keyboard, ACardToViewBringsNoKeyboardAndItsTastaturaSaysWhenItComes)
{
    const fs::path marker = program_ / "started";
    const fs::path program = program_ / "onboard";
    std::ofstream(program) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    use_keyboard(program.string());
    std::string text = "KOTUR";
    gui::GetList card;
    card.push_back(gui::Element{.kind = gui::DCGET, .row = 1, .col = 1, .width = 20, .link = gui::link(text),
                                .id = "oField"});
    card.push_back(gui::Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 3, .col = 1, .width = 12,
                                .action = [] { app::start_keyboard(0); }});
    gui::Script script;
    script.on_dialog("VIDI", [](gui::Dialog& d) {
        d.press("TASTATURA");
        d.close();
    });
    gui::DialogOptions options;
    options.title = "VIDI";
    options.protect = [] { return true; };
    gui::DC_READGUI(card, options);
    ASSERT_EQ(script.boxes().size(), 1U);
    EXPECT_EQ(script.boxes()[0].title, "TASTATURA");
    EXPECT_EQ(script.boxes()[0].text(), "Tastatura će se pojaviti sa sledećim prozorom za upis");
    app::end_started_keyboards();
    EXPECT_FALSE(fs::exists(marker)) << "a keyboard was started for a card to view";
    script.verify();
}

} // namespace
