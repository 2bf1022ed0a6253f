#pragma once
// A budget of the test's own for the waits for what another program holds (rt::busy_budget),
// while it lives: the environment variable the program reads, restored after.
#include <cstdlib>
#include <string>

namespace test_support {

class BusyBudget {
public:
    explicit BusyBudget(const char* ms)
    {
        if (const char* was = std::getenv("KUPON_BUSY_WAIT_MS")) {
            was_ = was;
            had_ = true;
        }
        ::setenv("KUPON_BUSY_WAIT_MS", ms, 1);
    }
    ~BusyBudget()
    {
        if (had_)
            ::setenv("KUPON_BUSY_WAIT_MS", was_.c_str(), 1);
        else
            ::unsetenv("KUPON_BUSY_WAIT_MS");
    }
    BusyBudget(const BusyBudget&) = delete;
    BusyBudget& operator=(const BusyBudget&) = delete;

private:
    std::string was_;
    bool had_ = false;
};

} // namespace test_support
