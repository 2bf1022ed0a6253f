// Record locks of a work area: tried once, held across processes through the record bytes
// of the table file, nested per area, released by area.
#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/workarea_state.h"

namespace rt {

namespace {

bool lock_one(WorkArea& a, std::uint32_t recno)
{
    auto it = a.locks.find(recno);
    if (it != a.locks.end()) {
        ++it->second;
        return true;
    }
    if (!a.table.exclusive && !lock_record(a.table.fd, recno, a.table.fd_writable)) {
        // Held by another program (waiting helps), or refused by the file system (it does not).
        if (lock_refused_by_system())
            set_last_error(std::string(kLocksRefused) + " (" + std::strerror(errno) + "): " + a.table.path.string());
        else
            set_last_error("Zapis je zaključan: " + a.table.path.string(), ErrorKind::Busy);
        return false;
    }
    a.locks[recno] = 1;
    // Records read before the lock are read again from the file from now on.
    dbf_drop_block(a.table);
    // Another process may have changed the record before we held it: read it again.
    if (recno == a.recno && !a.eof && !a.dirty)
        record_load(a, recno);
    return true;
}

void unlock_one(WorkArea& a, std::uint32_t recno)
{
    if (!a.table.exclusive)
        unlock_record(a.table.fd, recno);
    a.locks.erase(recno);
}

} // namespace

void locks_release(WorkArea& a)
{
    if (a.table.fd >= 0 && !a.table.exclusive)
        for (const auto& [recno, count] : a.locks)
            unlock_record(a.table.fd, recno);
    a.locks.clear();
}

bool RLOCK()
{
    WorkArea& a = current_area("RLOCK");
    if (a.eof)
        return false;
    return lock_one(a, a.recno);
}

bool DBRLOCK(std::uint32_t recno)
{
    WorkArea& a = current_area("DBRLOCK");
    if (recno == 0 || recno > record_count(a))
        return false;
    return lock_one(a, recno);
}

bool DBUNLOCK()
{
    WorkArea* a = current_area_or_null();
    if (!a)
        return false;
    record_flush(*a);
    for (auto it = a->locks.begin(); it != a->locks.end();) {
        const auto lock = it++;   // unlock_one erases it
        if (--lock->second == 0)
            unlock_one(*a, lock->first);
    }
    return true;
}

void DBRUNLOCK(std::uint32_t recno)
{
    WorkArea& a = current_area("DBRUNLOCK");
    auto it = a.locks.find(recno);
    if (it == a.locks.end())
        return;
    if (--it->second > 0)
        return;
    if (recno == a.recno)
        record_flush(a);
    unlock_one(a, recno);
}

bool ISLOCKED(std::uint32_t recno)
{
    WorkArea* a = current_area_or_null();
    return a && a->locks.count(recno) > 0;
}

} // namespace rt
