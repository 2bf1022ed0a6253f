// Navigation in a work area: top, bottom, go to, skip, EOF and BOF, in natural order or in
// the controlling index order, through the filter. Deleted records are visited like others.
// Every move clears the found flag of the last locate or seek. In shared use only the steps
// of a skip may take records from the block a scan read; top, bottom, go to and a skip of
// nothing read the file again.
#include "runtime/workarea_state.h"

namespace rt {

namespace {

bool ordered(const WorkArea& a) { return a.order > 0 && a.order <= static_cast<int>(a.orders.size()); }

std::uint32_t first_of(WorkArea& a) { return ordered(a) ? order_first(a) : (record_count(a) > 0 ? 1 : 0); }
std::uint32_t last_of(WorkArea& a) { return ordered(a) ? order_last(a) : record_count(a); }

std::uint32_t next_of(WorkArea& a)
{
    if (ordered(a))
        return order_next(a);
    // The count is read again (shared use: others append) only at the known end.
    if (a.recno + 1 <= a.table.header.count)
        return a.recno + 1;
    return a.recno + 1 <= record_count(a) ? a.recno + 1 : 0;
}

std::uint32_t prev_of(WorkArea& a)
{
    if (ordered(a))
        return order_prev(a);
    return a.recno > 1 ? a.recno - 1 : 0;
}

// Loads recno and moves on in one direction until the filter accepts a record.
void settle(WorkArea& a, std::uint32_t recno, bool forward)
{
    record_load(a, recno);
    while (!a.eof && !nav_filter_ok(a)) {
        const std::uint32_t n = forward ? next_of(a) : prev_of(a);
        record_load(a, n);
    }
}

void go_bottom(WorkArea& a)
{
    record_flush(a);
    dbf_drop_block(a.table);
    a.found = false;
    settle(a, last_of(a), false);
    a.bof = a.eof;
}

} // namespace

bool nav_filter_ok(WorkArea& a)
{
    if (!a.filter)
        return true;
    AreaKeeper keep;
    tables().current = a.number;
    return a.filter();
}

void nav_top(WorkArea& a)
{
    record_flush(a);
    dbf_drop_block(a.table);
    a.found = false;
    settle(a, first_of(a), true);
    a.bof = a.eof;
}

void nav_skip(WorkArea& a, long n)
{
    record_flush(a);
    a.found = false;
    if (n == 0) {
        dbf_drop_block(a.table);
        if (!a.eof)
            record_load(a, a.recno);
        return;
    }
    a.bof = false;
    if (n > 0) {
        for (long i = 0; i < n && !a.eof; ++i)
            settle(a, next_of(a), true);
        return;
    }
    for (long i = 0; i < -n; ++i) {
        if (a.eof) {
            go_bottom(a);
            if (a.eof)
                return;
            continue;
        }
        const std::uint32_t here = a.recno;
        settle(a, prev_of(a), false);
        if (a.eof) {   // ran off the beginning: stay on the first record, BOF
            record_load(a, here);
            nav_top(a);
            a.bof = true;
            return;
        }
    }
}

void DBGOTOP() { nav_top(current_area("DBGOTOP")); }
void DBGOBOTTOM() { go_bottom(current_area("DBGOBOTTOM")); }

void DBGOTO(std::uint32_t recno)
{
    WorkArea& a = current_area("DBGOTO");
    dbf_drop_block(a.table);
    a.found = false;
    record_load(a, recno);
    a.bof = a.eof && a.table.header.count == 0;
}

void DBSKIP(long n) { nav_skip(current_area("DBSKIP"), n); }

bool EOF_()
{
    WorkArea* a = current_area_or_null();
    return a ? a->eof : false;
}

bool BOF_()
{
    WorkArea* a = current_area_or_null();
    return a ? a->bof : false;
}

std::uint32_t RECNO()
{
    WorkArea* a = current_area_or_null();
    return a ? a->recno : 0;
}

std::uint32_t RECCOUNT()
{
    WorkArea* a = current_area_or_null();
    return a ? record_count(*a) : 0;
}

std::uint32_t LASTREC() { return RECCOUNT(); }

std::vector<std::uint32_t> VIEW_RECNOS()
{
    WorkArea& a = current_area("VIEW_RECNOS");
    record_flush(a);
    std::vector<std::uint32_t> out;
    if (a.filter) {
        const std::uint32_t keep = a.recno;
        for (nav_top(a); !a.eof; nav_skip(a, 1))
            out.push_back(a.recno);
        a.found = false;
        record_load(a, keep);
        return out;
    }
    if (!ordered(a)) {
        const std::uint32_t count = record_count(a);
        out.reserve(count);
        for (std::uint32_t r = 1; r <= count; ++r)
            out.push_back(r);
        return out;
    }
    return a.orders[static_cast<std::size_t>(a.order - 1)].ntx->recnos_in_order();
}

} // namespace rt
