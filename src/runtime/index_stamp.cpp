#include "runtime/index_stamp.h"

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

#include "runtime/ntx.h"

namespace rt {

namespace {

constexpr int kClockTries = 12;   // about a clock tick of the coarsest kernels, in 1 ms steps

std::int64_t ns_of(const struct timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

bool modified_ns(const std::filesystem::path& p, std::int64_t& ns)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return false;
    ns = ns_of(st.st_mtim);
    return true;
}

bool set_modified(const std::filesystem::path& p, const struct timespec& t)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, t};
    return ::utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
}

struct timespec plus_one_ns(std::int64_t ns)
{
    ++ns;
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

} // namespace

bool index_stamped_for(const std::filesystem::path& ntx, const std::filesystem::path& table)
{
    std::int64_t index_ns = 0, table_ns = 0;
    return modified_ns(ntx, index_ns) && modified_ns(table, table_ns) && index_ns == table_ns + 1;
}

// The index's time set to "now" and read back.
bool touched_ns(const std::filesystem::path& ntx, std::int64_t& ns)
{
    return set_modified(ntx, {0, UTIME_NOW}) && modified_ns(ntx, ns);
}

bool stamp_index_for(const std::filesystem::path& ntx, const std::filesystem::path& table)
{
    std::int64_t before = 0, table_ns = 0, first = 0, now = 0;
    // The table's time is read after its last write: a file system that gives a file whose
    // time was read a finer time at its next change (two changes of the index in a row get
    // two times) gives the table a time past this one at any later write. Otherwise the
    // clock must be seen past the table's time.
    if (!modified_ns(ntx, before) || !modified_ns(table, table_ns) || !touched_ns(ntx, first)
        || !touched_ns(ntx, now))
        return false;
    const bool fine_times = now > first;
    for (int i = 0; !fine_times && now <= table_ns && i < kClockTries; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!touched_ns(ntx, now))
            return false;
    }
    std::int64_t stamped = now;
    if (fine_times || now > table_ns)
        set_modified(ntx, plus_one_ns(table_ns));
    modified_ns(ntx, stamped);
    ntx_time_moved(ntx, before, stamped);
    return stamped == table_ns + 1;
}

} // namespace rt
