// Navigation, field access, append, delete, pack, zap, commit and record locks.
#include "test_dbf_support.h"

#include <map>

#include <fcntl.h>
#include <unistd.h>

#include "runtime/filelock.h"
#include "runtime/text.h"
#include "support/file_size_limit.h"

using namespace dbf_test;

namespace {

class DbfRecords : public TableTest {
protected:
    // KUPON1 with n records: NAZIV_ "R<i>", KOL_ i; the even ones deleted.
    void make_table(int n)
    {
        ASSERT_TRUE(rt::DBCREATE("KUPON1", small_structure()));
        ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false}));
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("NAZIV_", "R" + std::to_string(i));
            rt::FIELDPUT("KOL_", double(i));
            if (i % 2 == 0)
                rt::DBDELETE();
        }
        rt::DBCLOSEAREA();
    }
    static double kol() { return rt::as_number(rt::FIELDGET("KOL_")); }
};

rt::UseOptions child_alias() { return {.alias = "CHILD"}; }

} // namespace

TEST_F(DbfRecords, NavigationVisitsEveryRecordAndStopsAtThePhantom)
{
    make_table(5);
    ASSERT_TRUE(rt::USE("KUPON1"));
    EXPECT_EQ(rt::RECCOUNT(), 5u);
    EXPECT_EQ(rt::LASTREC(), 5u);
    EXPECT_EQ(rt::RECNO(), 1u);
    EXPECT_FALSE(rt::BOF_());

    std::vector<double> seen;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        seen.push_back(kol());
    EXPECT_EQ(seen, (std::vector<double>{1, 2, 3, 4, 5}));   // deleted records too
    EXPECT_EQ(rt::RECNO(), 6u);
    EXPECT_EQ(rt::FIELDGET("NAZIV_"), rt::Value(std::string(20, ' ')));   // the phantom reads blank
    EXPECT_EQ(rt::FIELDGET("KOL_"), rt::Value(0.0));
    rt::FIELDPUT("KOL_", 99.0);   // writes to the phantom do nothing
    rt::DBSKIP();
    EXPECT_TRUE(rt::EOF_());
    rt::DBSKIP(-1);   // from EOF back to the last record
    EXPECT_EQ(rt::RECNO(), 5u);

    rt::DBGOTOP();
    rt::DBSKIP(-1);
    EXPECT_TRUE(rt::BOF_());
    EXPECT_EQ(rt::RECNO(), 1u);
    rt::DBSKIP(3);
    EXPECT_EQ(rt::RECNO(), 4u);
    EXPECT_TRUE(rt::DELETED());
    rt::DBSKIP(-2);
    EXPECT_EQ(rt::RECNO(), 2u);
    rt::DBGOBOTTOM();
    EXPECT_EQ(rt::RECNO(), 5u);
    rt::DBGOTO(3);
    EXPECT_EQ(kol(), 3.0);
    rt::DBGOTO(77);
    EXPECT_TRUE(rt::EOF_());
    EXPECT_EQ(rt::RECNO(), 6u);
    rt::DBGOTO(0);
    EXPECT_TRUE(rt::EOF_());
}

TEST_F(DbfRecords, EmptyTableIsAtBothEnds)
{
    make_table(0);
    ASSERT_TRUE(rt::USE("KUPON1"));
    EXPECT_TRUE(rt::EOF_());
    EXPECT_TRUE(rt::BOF_());
    EXPECT_EQ(rt::RECNO(), 1u);
    rt::DBGOBOTTOM();
    EXPECT_TRUE(rt::EOF_());
    rt::DBSKIP(-1);
    EXPECT_TRUE(rt::BOF_());
    EXPECT_EQ(rt::COUNT(), 0);
}

TEST_F(DbfRecords, FilterAppliesToSkipAndScans)
{
    make_table(6);
    ASSERT_TRUE(rt::USE("KUPON1"));
    rt::DBSETFILTER([] { return !rt::DELETED(); });
    std::vector<double> seen;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        seen.push_back(kol());
    EXPECT_EQ(seen, (std::vector<double>{1, 3, 5}));
    rt::DBGOBOTTOM();
    EXPECT_EQ(kol(), 5.0);
    rt::DBSKIP(-1);
    EXPECT_EQ(kol(), 3.0);
    EXPECT_EQ(rt::COUNT(), 3);
    EXPECT_EQ(rt::COUNT([] { return kol() > 2; }), 2);

    EXPECT_TRUE(rt::LOCATE([] { return kol() >= 2; }));
    EXPECT_EQ(kol(), 3.0);
    EXPECT_TRUE(rt::FOUND());
    rt::DBSKIP(0);
    EXPECT_FALSE(rt::FOUND());   // a move clears it
    EXPECT_TRUE(rt::LOCATE([] { return kol() >= 2; }));
    EXPECT_TRUE(rt::CONTINUE());
    EXPECT_EQ(kol(), 5.0);
    EXPECT_FALSE(rt::CONTINUE());
    EXPECT_TRUE(rt::EOF_());
    EXPECT_FALSE(rt::FOUND());

    rt::DBSETFILTER([] { return false; });
    rt::DBGOTOP();
    EXPECT_TRUE(rt::EOF_());
    rt::DBCLEARFILTER();
    rt::DBGOTOP();
    EXPECT_EQ(kol(), 1.0);
    EXPECT_FALSE(rt::LOCATE([] { return kol() > 100; }));
}

TEST_F(DbfRecords, FieldsByNameByPositionAndByAlias)
{
    make_table(2);
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "SIFARNIK1"}));
    EXPECT_EQ(rt::FCOUNT(), 4);
    EXPECT_EQ(rt::FIELDNAME(2), "KOL_");
    EXPECT_EQ(rt::FIELDNAME(9), "");
    EXPECT_EQ(rt::FIELDPOS("datum_"), 3);
    EXPECT_EQ(rt::FIELDPOS("NEMA"), 0);
    EXPECT_EQ(rt::FIELDGET(2), rt::Value(1.0));
    EXPECT_TRUE(rt::is_nil(rt::FIELDGET(9)));
    EXPECT_THROW(rt::FIELDGET("NEMA"), rt::Error);

    ASSERT_TRUE(rt::RLOCK());
    rt::FIELDPUT(1, std::string("Đurđevak šećer"));
    rt::FIELDPUT("DATUM_", rt::Date::from_ymd(2026, 2, 28));
    rt::FIELDPUT("AKTIVAN_", true);
    rt::DBUNLOCK();

    rt::SELECT(0);
    ASSERT_TRUE(rt::USE("SMENA", {.alias = ""}) || (rt::DBCREATE("SMENA", small_structure()) && rt::USE("SMENA")));
    EXPECT_EQ(rt::FIELDGET("SIFARNIK1", "NAZIV_"), rt::Value(std::string("Đurđevak šećer      ")));
    rt::FIELDPUT("SIFARNIK1", "KOL_", 7.5);
    EXPECT_EQ(rt::ALIAS(), "SMENA");
    EXPECT_EQ(rt::FIELDGET("SIFARNIK1", "KOL_"), rt::Value(7.5));

    rt::SELECT("SIFARNIK1");
    std::vector<rt::Value> row = rt::SCATTER();
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[2], rt::Value(rt::Date::from_ymd(2026, 2, 28)));
    EXPECT_EQ(row[3], rt::Value(true));
    rt::DBGOTO(2);
    row[1] = rt::Value{};   // a nil entry leaves its field alone
    rt::GATHER(row);
    EXPECT_EQ(rt::FIELDGET("NAZIV_"), rt::Value(std::string("Đurđevak šećer      ")));
    EXPECT_EQ(rt::FIELDGET("KOL_"), rt::Value(2.0));
    // A value that does not fit refuses the whole array.
    row[1] = 1e15;
    row[0] = std::string("changed");
    EXPECT_THROW(rt::GATHER(row), rt::Error);
    EXPECT_EQ(rt::FIELDGET("NAZIV_"), rt::Value(std::string("Đurđevak šećer      ")));

    try {
        rt::FIELDPUT("KOL_", 1e12);
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("KOL_"), std::string::npos);
    }
    EXPECT_THROW(rt::FIELDPUT("KOL_", std::string("12")), rt::Error);
    EXPECT_THROW(rt::FIELDPUT("NAZIV_", 12.0), rt::Error);
}

TEST_F(DbfRecords, ReadOnlyOpenRefusesWrites)
{
    make_table(1);
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = true, .readonly = true}));
    EXPECT_THROW(rt::FIELDPUT("KOL_", 2.0), rt::Error);
    EXPECT_THROW(rt::DBDELETE(), rt::Error);
    EXPECT_FALSE(rt::DBAPPEND());
    EXPECT_NE(rt::last_error().find("KUPON1.DBF"), std::string::npos);
}

TEST_F(DbfRecords, AppendDeletePackAndZap)
{
    make_table(6);
    ASSERT_TRUE(rt::USE("KUPON1"));
    EXPECT_FALSE(rt::PACK());   // shared: refused
    EXPECT_EQ(rt::RECCOUNT(), 6u);
    rt::DBCLOSEAREA();

    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false}));
    rt::DBGOTO(3);
    rt::DBDELETE();
    EXPECT_TRUE(rt::DELETED());
    rt::DBRECALL();
    EXPECT_FALSE(rt::DELETED());
    ASSERT_TRUE(rt::DBAPPEND());
    EXPECT_EQ(rt::RECNO(), 7u);
    EXPECT_EQ(rt::RECCOUNT(), 7u);
    EXPECT_FALSE(rt::EOF_());
    rt::FIELDPUT("KOL_", 7.0);
    ASSERT_TRUE(rt::PACK());
    EXPECT_EQ(rt::RECCOUNT(), 4u);
    std::vector<double> seen;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        seen.push_back(kol());
    EXPECT_EQ(seen, (std::vector<double>{1, 3, 5, 7}));
    rt::DBCLOSEAREA();
    EXPECT_EQ(fs::directory_iterator(dir_) == fs::directory_iterator(), false);
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false}));
    EXPECT_EQ(rt::RECCOUNT(), 4u);
    ASSERT_TRUE(rt::ZAP());
    EXPECT_EQ(rt::RECCOUNT(), 0u);
    EXPECT_TRUE(rt::EOF_());
    rt::DBCLOSEAREA();
    const std::string b = read_file("KUPON1.DBF");
    EXPECT_EQ(u32(b, 4), 0u);
    EXPECT_EQ(b.size(), u16(b, 8) + 1u);
}

TEST_F(DbfRecords, SharedAreasSeeEachOthersCommittedWork)
{
    make_table(1);
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "A"}));
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "B"}));
    rt::SELECT("A");
    ASSERT_TRUE(rt::DBAPPEND());
    EXPECT_TRUE(rt::ISLOCKED(2));   // a shared append locks the new record
    rt::FIELDPUT("KOL_", 42.0);
    rt::DBCOMMIT();
    rt::SELECT("B");
    EXPECT_EQ(rt::RECCOUNT(), 2u);
    rt::DBGOTO(2);
    EXPECT_EQ(kol(), 42.0);
    EXPECT_FALSE(rt::RLOCK());   // A still holds it
    rt::SELECT("A");
    rt::DBUNLOCK();
    rt::SELECT("B");
    EXPECT_TRUE(rt::RLOCK());
    rt::FIELDPUT("KOL_", 43.0);
    rt::DBUNLOCK();
    rt::SELECT("A");
    ASSERT_TRUE(rt::RLOCK());   // locking reads the record again
    EXPECT_EQ(kol(), 43.0);
}

// A record appended with its values is on disk whole from the moment it exists: another
// reader (or a kill before any commit) never sees it blank. A value that does not fit adds
// nothing; otherwise it is like a plain append (current, locked in shared use).
TEST_F(DbfRecords, AnAppendWithValuesNeverShowsABlankRecord)
{
    make_table(1);
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "A"}));
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "B"}));
    rt::SELECT("A");
    ASSERT_TRUE(rt::DBAPPEND({std::string("NOVI"), 7.0, rt::STOD("20250102"), true}));
    EXPECT_EQ(rt::RECNO(), 2u);
    EXPECT_TRUE(rt::ISLOCKED(2));
    EXPECT_EQ(kol(), 7.0);
    rt::SELECT("B");   // no commit yet
    rt::DBGOTO(2);
    EXPECT_EQ(rt::as_text(rt::FIELDGET("NAZIV_")), rt::PADR("NOVI", 20));
    EXPECT_EQ(kol(), 7.0);
    EXPECT_TRUE(rt::as_logical(rt::FIELDGET("AKTIVAN_")));

    rt::SELECT("A");
    rt::DBUNLOCK();
    // Nil entries stay blank, extra entries are skipped; a number too wide refuses the append.
    ASSERT_TRUE(rt::DBAPPEND({rt::Nil{}, 8.0, rt::Nil{}, rt::Nil{}, std::string("extra")}));
    EXPECT_EQ(rt::as_text(rt::FIELDGET("NAZIV_")), std::string(20, ' '));
    EXPECT_FALSE(rt::DBAPPEND({std::string("PREVELIK"), 1e15}));
    EXPECT_NE(rt::last_error().find("ne staje"), std::string::npos) << rt::last_error();
    rt::DBCOMMIT();
    EXPECT_EQ(rt::RECCOUNT(), 3u);
}

TEST_F(DbfRecords, RecordLocksNestAndHoldAcrossProcesses)
{
    make_table(3);
    ASSERT_TRUE(rt::USE("KUPON1"));
    rt::DBGOTO(2);
    ASSERT_TRUE(rt::RLOCK());
    ASSERT_TRUE(rt::RLOCK());   // nested
    const auto child_locks = [](std::uint32_t recno) {
        return in_child([recno] {
            if (!rt::USE("KUPON1", child_alias()))
                return 2;
            return rt::DBRLOCK(recno) ? 1 : 0;
        });
    };
    EXPECT_EQ(child_locks(2), 0);
    EXPECT_EQ(child_locks(3), 1);
    rt::DBUNLOCK();
    EXPECT_TRUE(rt::ISLOCKED(2));
    EXPECT_EQ(child_locks(2), 0);
    rt::DBUNLOCK();
    EXPECT_FALSE(rt::ISLOCKED(2));
    EXPECT_EQ(child_locks(2), 1);

    // One record's unlock counts down its own nesting and leaves the others held.
    ASSERT_TRUE(rt::DBRLOCK(3));
    ASSERT_TRUE(rt::DBRLOCK(3));
    ASSERT_TRUE(rt::DBRLOCK(1));
    rt::DBRUNLOCK(3);
    EXPECT_EQ(child_locks(3), 0);
    rt::DBRUNLOCK(3);
    EXPECT_FALSE(rt::ISLOCKED(3));
    EXPECT_EQ(child_locks(3), 1);
    EXPECT_EQ(child_locks(1), 0);
    rt::DBUNLOCK();

    // A lock is tried once: a refused one says so at once. The child says when it holds
    // the lock and keeps it until it is killed.
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const char c = rt::USE("KUPON1", child_alias()) && rt::DBRLOCK(1) ? 1 : 0;
        if (::write(held[1], &c, 1) == 1)
            for (;;)
                ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    ASSERT_EQ(c, 1);
    rt::DBGOTO(1);
    EXPECT_FALSE(rt::RLOCK());
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(held[0]);
    ::close(held[1]);
    EXPECT_TRUE(rt::RLOCK());   // the killed holder's lock is gone
}

// A shared append that cannot be written leaves no append in progress behind: the record
// number it would have had can be locked by another program.
TEST_F(DbfRecords, AFailedSharedAppendLeavesItsRecordUnlocked)
{
    make_table(3);
    ASSERT_TRUE(rt::USE("KUPON1"));
    const std::uint64_t size = fs::file_size(dir_ / "KUPON1.DBF");
    // The file may not grow: the write of the new record fails.
    bool appended = false;
    {
        const test_support::FileSizeLimit limit(size);
        appended = rt::DBAPPEND();
    }
    EXPECT_FALSE(appended);
    const fs::path table = dir_ / "KUPON1.DBF";
    EXPECT_EQ(in_child([&table] {
                  const int fd = ::open(table.c_str(), O_RDWR);
                  return fd >= 0 && rt::lock_record(fd, 4) ? 1 : 0;
              }),
              1);
    EXPECT_EQ(rt::RECCOUNT(), 3u);
}

TEST_F(DbfRecords, ExclusiveAppendsAreBufferedButCommittedOnDemand)
{
    make_table(0);
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false}));
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("KOL_", double(i));
    }
    rt::DBCOMMIT();
    const std::string b = read_file("KUPON1.DBF");
    EXPECT_EQ(u32(b, 4), 10u);
    EXPECT_EQ(b.size(), u16(b, 8) + 10u * u16(b, 10) + 1);
    EXPECT_EQ(b.back(), '\x1A');
    rt::DBGOTO(10);
    EXPECT_EQ(kol(), 10.0);

    // Commit all writes what every area buffered.
    ASSERT_TRUE(rt::DBCREATE("KUPON2", small_structure()));
    rt::SELECT(0);
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::DBAPPEND());
    rt::SELECT("KUPON1");
    ASSERT_TRUE(rt::DBAPPEND());
    rt::DBCOMMITALL();
    EXPECT_EQ(u32(read_file("KUPON1.DBF"), 4), 11u);
    EXPECT_EQ(u32(read_file("KUPON2.DBF"), 4), 1u);
}

TEST_F(DbfRecords, ProcessesAppendingTogetherLoseNoRecord)
{
    make_table(0);
    const int per_child = 300;
    std::vector<pid_t> pids;
    for (int c = 1; c <= 3; ++c) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (!rt::USE("KUPON1", child_alias()))
                ::_exit(2);
            for (int i = 1; i <= per_child; ++i) {
                if (!rt::DBAPPEND())
                    ::_exit(3);
                rt::FIELDPUT("NAZIV_", "C" + std::to_string(c));
                rt::FIELDPUT("KOL_", double(i));
                rt::DBUNLOCK();
            }
            rt::DBCLOSEALL();
            ::_exit(0);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(rt::USE("KUPON1"));
    EXPECT_EQ(rt::RECCOUNT(), 3u * per_child);
    std::map<std::string, int> last;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const std::string who = rt::as_text(rt::FIELDGET("NAZIV_")).substr(0, 2);
        EXPECT_EQ(kol(), last[who] + 1.0) << who << " at " << rt::RECNO();   // each writer's records in order
        last[who] = int(kol());
    }
    EXPECT_EQ(last.size(), 3u);
    for (const auto& [who, n] : last)
        EXPECT_EQ(n, per_child) << who;
}

TEST_F(DbfRecords, ProgramEndingWithoutCloseStillWritesItsRecords)
{
    make_table(0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        rt::USE("KUPON1", {.alias = "", .shared = false});
        for (int i = 1; i <= 50; ++i) {
            rt::DBAPPEND();
            rt::FIELDPUT("KOL_", double(i));
        }
        std::exit(0);   // no close: the runtime's end writes the buffered records
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(rt::USE("KUPON1"));
    EXPECT_EQ(rt::RECCOUNT(), 50u);
    rt::DBGOBOTTOM();
    EXPECT_EQ(kol(), 50.0);
}

// An exclusive area reads its records from a mapping of the file: what the area itself
// rewrites, appends, packs and zaps must show in its next reads and in an index built then.
TEST_F(DbfRecords, ExclusiveReadsFollowTheAreasOwnRewritesAppendsPackAndZap)
{
    make_table(6);
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false}));
    const auto naziv = [] { return rt::ALLTRIM(rt::as_text(rt::FIELDGET("NAZIV_"))); };
    const auto all = [&] {
        std::vector<std::string> seen;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            seen.push_back(naziv() + "/" + std::to_string(static_cast<int>(kol())));
        return seen;
    };
    EXPECT_EQ(all().size(), 6u);

    rt::DBGOTO(3);
    rt::FIELDPUT("NAZIV_", "TREĆI");
    rt::DBGOTO(5);   // the rewrite of record 3 reaches the file here
    rt::DBGOTO(3);
    EXPECT_EQ(naziv(), "TREĆI");
    for (int i = 7; i <= 9; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", "R" + std::to_string(i));
        rt::FIELDPUT("KOL_", double(i));
    }
    rt::DBCOMMIT();
    rt::DBGOTO(8);
    rt::FIELDPUT("KOL_", 80.0);
    rt::DBCOMMIT();
    EXPECT_EQ(all(), (std::vector<std::string>{"R1/1", "R2/2", "TREĆI/3", "R4/4", "R5/5", "R6/6", "R7/7", "R8/80",
                                               "R9/9"}));
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "KUPON1N"));
    EXPECT_TRUE(rt::DBSEEK("TREĆI"));
    EXPECT_EQ(rt::RECNO(), 3u);
    EXPECT_TRUE(rt::DBSEEK("R8"));
    EXPECT_EQ(kol(), 80.0);
    rt::DBCLEARINDEX();

    ASSERT_TRUE(rt::PACK());   // 2, 4 and 6 were deleted
    EXPECT_EQ(all(), (std::vector<std::string>{"R1/1", "TREĆI/3", "R5/5", "R7/7", "R8/80", "R9/9"}));
    rt::DBGOTO(2);
    rt::FIELDPUT("KOL_", 30.0);
    rt::DBCOMMIT();
    rt::DBGOTO(1);
    rt::DBGOTO(2);
    EXPECT_EQ(kol(), 30.0);

    ASSERT_TRUE(rt::ZAP());
    EXPECT_TRUE(all().empty());
    ASSERT_TRUE(rt::DBAPPEND());
    rt::FIELDPUT("NAZIV_", "NOVI");
    rt::DBCOMMIT();
    EXPECT_EQ(all(), (std::vector<std::string>{"NOVI/0"}));
    rt::DBCLOSEAREA();

    // Another area opening the table afterwards reads what the file holds.
    ASSERT_TRUE(rt::USE("KUPON1"));
    EXPECT_EQ(all(), (std::vector<std::string>{"NOVI/0"}));
}

// A large table read whole by an exclusive area keeps its map after the close for the next
// open of the same file. The closed table holds no lock, and every later open sees the file
// as it is: changed in place, replaced by another file of the same length, or shortened.
TEST_F(DbfRecords, AReopenedLargeTableSeesTheFileAsItIsNow)
{
    constexpr int N = 30000;   // 42-byte records: past a megabyte
    ASSERT_TRUE(rt::DBCREATE("KUPON1", small_structure()));
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false}));
    for (int i = 1; i <= N; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", "R" + std::to_string(i));
        rt::FIELDPUT("KOL_", double(i));
    }
    rt::DBCLOSEAREA();
    const auto naziv = [] { return rt::ALLTRIM(rt::as_text(rt::FIELDGET("NAZIV_"))); };
    const auto read_whole = [] {
        ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false})) << rt::last_error();
        ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "KUPON1N"));
    };

    read_whole();
    rt::DBCLOSEALL();
    // Another area changes a record shared: the closed table left no lock behind.
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "OTHER"})) << rt::last_error();
    rt::DBGOTO(5);
    ASSERT_TRUE(rt::RLOCK());
    rt::FIELDPUT("NAZIV_", "PROMENJEN");
    rt::DBCOMMIT();
    rt::DBCLOSEALL();
    read_whole();
    EXPECT_TRUE(rt::DBSEEK("PROMENJEN"));
    EXPECT_EQ(rt::RECNO(), 5u);
    rt::DBCLOSEALL();

    // Replaced by another file of the same length: record 7 differs in it.
    const fs::path table = dir_ / "KUPON1.DBF";
    std::string bytes = read_file(table);
    const std::size_t header_len = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
    bytes.replace(header_len + 6 * 42 + 1, 8, "ZAMENJEN");
    write_file(dir_ / "NEW.DBF", bytes);
    fs::rename(dir_ / "NEW.DBF", table);
    read_whole();
    EXPECT_TRUE(rt::DBSEEK("ZAMENJEN"));
    EXPECT_EQ(rt::RECNO(), 7u);
    rt::DBCLOSEALL();

    // Shortened in place by a program that ignores our locks.
    fs::resize_file(table, header_len + 10 * 42);
    read_whole();
    EXPECT_EQ(rt::RECCOUNT(), 10u);
    rt::DBGOTO(10);
    EXPECT_EQ(naziv(), "R10");
    rt::DBCLOSEALL();
}
