// The password option on a terminal: the typed password never echoes, the terminal
// gets its echo back, and the option stores a password only when both entries match.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <future>
#include <string>

#include <gtest/gtest.h>

#include "platform/osnovka/passwords.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/terminal.h"

namespace {

using testing_support::ProgramFolder;

// Reads what is waiting on fd, waiting up to `ms` for the first bytes and until
// `until` (when given) has arrived.
std::string drain(int fd, int ms, const std::string& until = "")
{
    std::string got;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // poll waits up to ms before every read, so the wait starts again after each batch; a
        // timeout or poll error returns what has come so far.
        if (::poll(&p, 1, ms) <= 0)
            return got;
        char buf[256];
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A read of 0 (other side closed) or an error also ends the loop.
        if (n <= 0)
            return got;
        got.append(buf, static_cast<std::size_t>(n));
        // The search runs over everything gathered, so `until` is found even when it arrives split
        // across reads.
        if (!until.empty() && got.find(until) != std::string::npos)
            return got;
    }
}

// A pseudo terminal: the test types on the master side, the prompt reads the slave.
struct Pty {
    int master = -1;
    int slave = -1;
    Pty()
    {
        // On any failure of posix_openpt, grantpt or unlockpt, slave stays -1, which each test
        // checks first; O_NOCTTY keeps the pty from becoming the test's controlling terminal.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty()
    {
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
    bool echo() const
    {
        termios t{};
        // A failing tcgetattr also reports no echo.
        return ::tcgetattr(slave, &t) == 0 && (t.c_lflag & ECHO) != 0;
    }
};

TEST(TerminalPrompt, TypedSecretDoesNotEchoAndTheEchoComesBack)
{
    Pty pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo terminal";
    ASSERT_TRUE(pty.echo());

    // read_secret_line blocks on the slave, so it runs on its own thread while the test types on
    // the master.
    auto typed = std::async(std::launch::async,
                            [&] { return osnovka::read_secret_line(pty.slave, pty.slave, "Šifra: "); });
    std::string shown = drain(pty.master, 5000, "Šifra: ");   // the prompt comes once the echo is off
    ASSERT_NE(shown.find("Šifra: "), std::string::npos);
    // The literal is split after \x7f so the hex escape does not take in the following "a".
    const std::string keys = "tajnš\x7f" "a-17\r";   // a mistyped letter taken back, Enter as CR
    ASSERT_EQ(::write(pty.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    std::optional<std::string> secret = typed.get();
    // Whatever the prompt printed after the keys is gathered too, and "tajna" must appear nowhere
    // in it.
    shown += drain(pty.master, 200);

    ASSERT_TRUE(secret);
    // DEL took back the whole "š", giving "tajn" + "a-17"; the CR ends the line and is not part of
    // the secret.
    EXPECT_EQ(*secret, "tajna-17");
    EXPECT_EQ(shown.find("tajna"), std::string::npos) << shown;
    EXPECT_TRUE(pty.echo()) << "the terminal's echo is restored";
}

TEST(TerminalPrompt, CtrlCCancelsAndGivesTheEchoBack)
{
    Pty pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo terminal";
    auto typed = std::async(std::launch::async,
                            [&] { return osnovka::read_secret_line(pty.slave, pty.slave, "Šifra: "); });
    drain(pty.master, 5000, "Šifra: ");
    // \x03 is Ctrl-C: the read gives an empty optional, and the echo must still be back.
    ASSERT_EQ(::write(pty.master, "taj\x03", 4), 4);
    EXPECT_FALSE(typed.get());
    EXPECT_TRUE(pty.echo());
}

// Lines from a pipe (input redirected), the output through another pipe.
struct Pipes {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    Pipes(const std::string& typed)
    {
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        // The typed text sits in the pipe before the call, and closing the write end makes the
        // reader see end of input right after it.
        if (::write(in[1], typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
            return;
        ::close(in[1]);
        in[1] = -1;
    }
    ~Pipes()
    {
        for (int fd : {in[0], in[1], out[0], out[1]})
            if (fd >= 0)
                ::close(fd);
    }
    std::string said()
    {
        ::close(out[1]);
        out[1] = -1;
        return drain(out[0], 200);
    }
};

class PasswordOnTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // KUPON_PASSWORDS points the password store at a file in this test's own folder.
        file_ = folder_.dir() / "passwords";
        ::setenv("KUPON_PASSWORDS", file_.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("KUPON_PASSWORDS"); }

    ProgramFolder folder_;
    std::filesystem::path file_;
};

TEST_F(PasswordOnTerminal, StoresOnlyWhenBothEntriesMatch)
{
    struct Case {
        const char* name;
        const char* typed;
        int level;
        int code;
        const char* says;
    };
    // Cases run in order and level 5 is checked after each, so it stays without a password until
    // the last case; the "same" case also shows CRLF line ends read as the same password.
    const Case cases[] = {
        {"different", "prva-1\ndruga-2\n", 5, 1, "NE POKLAPAJU"},
        {"input_ends", "samo-jedna\n", 5, 1, "NIJE PROMENJENA"},
        {"no_input", "", 5, 1, "NIJE PROMENJENA"},
        {"no_such_level", "", 4, 1, "NEMA ŠIFRU"},
        {"same", "ista-33\r\nista-33\r\n", 5, 0, "JE UPISANA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipes io(c.typed);
        EXPECT_EQ(osnovka::set_password_on_terminal(c.level, io.in[0], io.out[1]), c.code);
        std::string said = io.said();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        for (const char* secret : {"prva-1", "druga-2", "samo-jedna", "ista-33"})
            EXPECT_EQ(said.find(secret), std::string::npos) << said;
        EXPECT_EQ(osnovka::password_is_set(5), c.code == 0);
    }
    EXPECT_TRUE(osnovka::check_password(5, "ista-33"));
}

TEST_F(PasswordOnTerminal, WithoutAWindowTheOptionAsksOnTheTerminal)
{
    // No script and no backend installed: the option reads standard input, here a pipe.
    Pipes io("od-pipa\nod-pipa\n");
    // Standard input and error are duplicated first so they can be put back after the option reads
    // and prompts through the pipes.
    int saved_in = ::dup(STDIN_FILENO);
    int saved_err = ::dup(STDERR_FILENO);
    ::dup2(io.in[0], STDIN_FILENO);
    ::dup2(io.out[1], STDERR_FILENO);
    std::optional<int> code = osnovka::SET_PASSWORD_OPTION({"KUPON1", "--set-password", "6"});
    ::dup2(saved_in, STDIN_FILENO);
    ::dup2(saved_err, STDERR_FILENO);
    ::close(saved_in);
    ::close(saved_err);

    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(osnovka::check_password(6, "od-pipa"));
    std::string said = io.said();
    EXPECT_NE(said.find("PONOVITE NOVU ŠIFRU"), std::string::npos) << said;
    EXPECT_EQ(said.find("od-pipa"), std::string::npos) << said;
}

} // namespace
