/*
 * Test helpers that build a table from a compact field list and read its records or structure back
 * through the runtime's work-area calls. Each helper holds an rt::AreaKeeper, opens the file under
 * an alias of its own and closes that area before returning, with failures reported through gtest.
 */
#include "support/app_fixture.h"

#include <sstream>

namespace app_test {

rt::Structure parse_structure(const std::string& text)
{
    rt::Structure s;
    std::istringstream in(text);
    std::string item;
    // Items split on ';', so "NAME C 10 0;QTY N 5 2" gives two fields; an item without all four
    // parts is skipped.
    while (std::getline(in, item, ';')) {
        std::istringstream f(item);
        rt::FieldDef d;
        if (f >> d.name >> d.type >> d.len >> d.dec)
            s.push_back(d);
    }
    return s;
}

void make_table(const std::string& file, const rt::Structure& s,
                const std::vector<std::vector<rt::Value>>& rows)
{
    rt::AreaKeeper keep;
    // An ASSERT failing here returns from make_table at once, leaving later rows unappended.
    ASSERT_TRUE(rt::DBCREATE(file, s)) << rt::last_error();
    rt::UseOptions opt;
    opt.alias = "MAKE";
    opt.shared = false;
    ASSERT_TRUE(rt::USE(file, opt)) << rt::last_error();
    for (const auto& row : rows) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::GATHER(row);
    }
    rt::DBCOMMIT();
    rt::DBCLOSEAREA();
}

std::vector<std::vector<rt::Value>> read_rows(const std::string& file)
{
    rt::AreaKeeper keep;
    std::vector<std::vector<rt::Value>> rows;
    rt::UseOptions opt;
    opt.alias = "READBACK";
    opt.readonly = true;   // only read: also a table of two names (an archive copy, see FILE_LINK)
    if (!rt::USE(file, opt)) {
        ADD_FAILURE() << "cannot open " << file << ": " << rt::last_error();
        // A non-fatal failure is recorded and empty rows returned, so the test goes on.
        return rows;
    }
    // An empty table yields no rows.
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        rows.push_back(rt::SCATTER());
    rt::DBCLOSEAREA();
    return rows;
}

rt::Structure structure_of(const std::string& file)
{
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "STRUCTOF";
    opt.readonly = true;
    if (!rt::USE(file, opt)) {
        ADD_FAILURE() << "cannot open " << file << ": " << rt::last_error();
        return {};
    }
    rt::Structure s = rt::DBSTRUCT();
    rt::DBCLOSEAREA();
    return s;
}

} // namespace app_test
