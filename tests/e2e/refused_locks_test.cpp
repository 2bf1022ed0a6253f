// KUPON1 where the file system refuses the locks of a ticket table (a library loaded into the
// program makes them fail as such a share refuses them): the refusal is told at once for what it
// is, never as a damaged table, nor as a table another program holds after a wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

class RefusedLocks : public e2e::ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        const RunOutput made = make_demo_database();
        ASSERT_EQ(made.code, 0) << made.out << made.log;
    }
    // One run of `steps` with every lock of `table` refused, but those of the byte `but_byte`
    // when one is given; a short budget for any wait, so that a wait for another program
    // would end soon and be told.
    RunOutput run_refused(const std::string& table, const std::string& steps, const std::string& but_byte = "")
    {
        script(steps);
        environment_ = "LD_PRELOAD='" KUPON_NO_LOCKS_SHIM "' ASAN_OPTIONS=verify_asan_link_order=0 KUPON_BUSY_WAIT_MS=300"
                       " KUPON_NO_LOCKS_ROOT='"
                       + (fs::canonical(data()) / table).string() + "'"
                       + (but_byte.empty() ? "" : " KUPON_NO_LOCKS_BUT_BYTE=" + but_byte);
        const RunOutput r = run();
        environment_.clear();
        return r;
    }
};

// Each ticket table's locks refused at a start: the table-not-available box says the file
// system refuses them, and no box calls the archive damaged or the table another program's.
TEST_F(RefusedLocks, ATicketTableWhoseLocksAreRefusedAtAStartIsNeverCalledDamaged)
{
    for (const char* table : {"KUPON0.DBF", "KUPON1.DBF", "KUPON2.DBF"}) {
        SCOPED_TRACE(table);
        const RunOutput r = run_refused(table, "dialog LOC | KUPON*\npress KRAJ\n");
        const std::size_t told = r.log.find("SISTEM DATOTEKA ODBIJA ZAKLJUČAVANJE");
        ASSERT_NE(told, std::string::npos) << r.out << r.log;
        EXPECT_NE(r.log.find(table, told), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("OŠTEĆEN"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("busy-wait"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("zauzet"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("KORISTI DRUGI PROGRAM"), std::string::npos) << r.log;
    }
}

// The working list's table opens (its share byte is locked as asked) but its append and record
// locks are refused: the list's opening says the file system refuses them, without waiting as
// for another program's append and without calling the table busy.
TEST_F(RefusedLocks, AnAppendLockRefusedIsToldAtOnce)
{
    const std::string share_byte = "2147483632";   // where every open of a table locks
    const RunOutput r = run_refused("KUPON1.DBF",
                                    "dialog LOC | KUPON*\n"
                                    "press KUPONI - UPIS U KUPONE\n"
                                    "dialog LOC | KUPON*\n"
                                    "press KRAJ\n",
                                    share_byte);
    const std::size_t told = r.log.find("SISTEM DATOTEKA ODBIJA ZAKLJUČAVANJE");
    ASSERT_NE(told, std::string::npos) << r.out << r.log;
    EXPECT_NE(r.log.find("KUPON1.DBF", told), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("zauzet"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("KORISTI DRUGI PROGRAM"), std::string::npos) << r.log;
}

} // namespace
