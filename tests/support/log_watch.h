#pragma once
// The GUI log of the scripted backend, watched line by line: the first line with a given text
// runs an action (such as another program letting go once the wait box is shown), so a test
// follows the progress the program under test reports, never a clock.
#include <cstdio>
#include <functional>
#include <streambuf>
#include <string>
#include <utility>

namespace test_support {

class LogWatch : public std::streambuf {
public:
    LogWatch(std::string text, std::function<void()> seen) : text_(std::move(text)), seen_(std::move(seen)) {}
    std::string all;

protected:
    int overflow(int c) override
    {
        if (c == EOF)
            return 0;
        all += static_cast<char>(c);
        if (c == '\n' && seen_ && all.find(text_) != std::string::npos) {
            // Taken first: the action may write to the log itself.
            const std::function<void()> seen = std::move(seen_);
            seen_ = nullptr;
            seen();
        }
        return c;
    }

private:
    std::string text_;
    std::function<void()> seen_;
};

} // namespace test_support
