/*
 * Loops pwrite or pread until the whole range is done, retrying on EINTR and moving the pointer
 * and offset on by each partial count.
 */
#include "runtime/fdio.h"

#include <cerrno>
#include <unistd.h>

namespace rt {

bool pwrite_all(int fd, const void* data, std::size_t size, off_t at)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes also ends with false, so the loop never spins without progress.
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

std::size_t pread_all(int fd, void* data, std::size_t size, off_t at, bool& failed)
{
    char* p = static_cast<char*>(data);
    failed = false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, p + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        // Zero bytes means the end of the file: the count comes back short and failed stays false,
        // e.g. reading 100 bytes at offset 950 of a 1000-byte file returns 50.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace rt
