// Scans of a work area: locate and continue, count, filter. All go through the filter and
// the controlling order, as skip does.
#include "runtime/workarea_state.h"

namespace rt {

namespace {

bool search_on(WorkArea& a)
{
    while (!a.eof && !a.locate())
        nav_skip(a, 1);
    a.found = !a.eof;
    return a.found;
}

} // namespace

bool LOCATE(const Condition& cond)
{
    WorkArea& a = current_area("LOCATE");
    a.locate = cond;
    a.found = false;
    if (!cond)
        return false;
    nav_top(a);
    return search_on(a);
}

bool CONTINUE()
{
    WorkArea& a = current_area("CONTINUE");
    a.found = false;
    if (!a.locate || a.eof)
        return false;
    nav_skip(a, 1);
    return search_on(a);
}

bool FOUND()
{
    WorkArea* a = current_area_or_null();
    return a && a->found;
}

long COUNT(const Condition& cond)
{
    WorkArea& a = current_area("COUNT");
    long n = 0;
    for (nav_top(a); !a.eof; nav_skip(a, 1))
        if (!cond || cond())
            ++n;
    return n;
}

void DBSETFILTER(const Condition& cond) { current_area("DBSETFILTER").filter = cond; }
void DBCLEARFILTER() { current_area("DBCLEARFILTER").filter = nullptr; }

} // namespace rt
