#include "platform/osnovka/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/gui/boxes.h"

namespace osnovka {

namespace {

// Turns the echo of a terminal off for its lifetime (nothing for a pipe or a file).
// The line is then read key by key: Ctrl+C arrives as a key instead of ending the
// process (so the terminal never stays without its echo) and cancels, the erase key
// takes back one character, Ctrl+D on an empty line ends the input.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd)
    {
        if (!::isatty(fd) || ::tcgetattr(fd, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL | ISIG | ICANON));
        quiet.c_cc[VMIN] = 1;
        quiet.c_cc[VTIME] = 0;
        active_ = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (active_)
            ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool active() const { return active_; }
    // The terminal's own keys, while they come as characters.
    bool is_key(char c, int which) const
    {
        return active_ && saved_.c_cc[which] != 0 && c == static_cast<char>(saved_.c_cc[which]);
    }

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

} // namespace

std::optional<std::string> read_secret_line(int in_fd, int out_fd, const std::string& prompt)
{
    std::string line;
    bool ended = false;
    bool cancelled = false;
    bool echo_was_off = false;
    {
        EchoOff quiet(in_fd);
        echo_was_off = quiet.active();
        write_all(out_fd, prompt);   // a failed prompt leaves the read to tell
        for (;;) {
            char c = 0;
            ssize_t n = ::read(in_fd, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            if (quiet.is_key(c, VINTR)) {
                cancelled = true;
                break;
            }
            if (quiet.is_key(c, VEOF) && line.empty())
                break;
            if (quiet.is_key(c, VERASE) || (quiet.active() && c == '\b')) {
                while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
                    line.pop_back();   // the rest of a letter such as "š"
                if (!line.empty())
                    line.pop_back();
                continue;
            }
            if (c == '\n' || (quiet.active() && c == '\r')) {
                ended = true;
                break;
            }
            line += c;
        }
    }
    if (echo_was_off)
        write_all(out_fd, "\n");   // the typed Enter did not show
    if (cancelled || (!ended && line.empty())) {
        std::fill(line.begin(), line.end(), '\0');
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool write_all(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void write_terminal_message(int out_fd, const std::string& text)
{
    std::string out;
    for (const std::string& l : gui::split_message(text))
        out += l + "\n";
    write_all(out_fd, out);   // nowhere to say it; the caller's result still tells
}

} // namespace osnovka
