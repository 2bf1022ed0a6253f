// Several programs writing one table: commits of shared appends, appenders beside a program
// that packs the table by rewriting and renaming it, and indexes a killed writer left behind.
// Writers are forked processes driven by iteration counts; every check is on the data.
#include "test_dbf_support.h"

#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <sched.h>

#include "runtime/files.h"
#include "runtime/ntx.h"
#include "runtime/text.h"

using namespace dbf_test;

// The C library's open, interposed for this test program: once armed for a file name, the
// next open of that file is followed at once by `rewrite` (run in another process), which
// lands the rewrite exactly between an opener's open and its lock.
namespace {

std::string armed_name;
std::function<void()> rewrite;

int open_then_rewrite(const char* name, int fd)
{
    if (fd >= 0 && !armed_name.empty() && fs::path(name).filename() == armed_name) {
        armed_name.clear();
        rewrite();
    }
    return fd;
}

// The system's own open or open64 (by symbol name) with the mode a creating open
// carries, then the rewrite hook.
int forward_open(const char* symbol, const char* name, int flags, va_list ap)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE))
        mode = static_cast<mode_t>(va_arg(ap, int));
    using Open = int (*)(const char*, int, ...);
    const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, symbol));
    return open_then_rewrite(name, real(name, flags, mode));
}

// The same for an open in a folder opened before (openat, openat64).
int forward_openat(const char* symbol, int folder, const char* name, int flags, va_list ap)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE))
        mode = static_cast<mode_t>(va_arg(ap, int));
    using OpenAt = int (*)(int, const char*, int, ...);
    const OpenAt real = reinterpret_cast<OpenAt>(::dlsym(RTLD_NEXT, symbol));
    return open_then_rewrite(name, real(folder, name, flags, mode));
}

} // namespace

extern "C" int openat(int folder, const char* name, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const int fd = forward_openat("openat", folder, name, flags, ap);
    va_end(ap);
    return fd;
}

extern "C" int openat64(int folder, const char* name, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const int fd = forward_openat("openat64", folder, name, flags, ap);
    va_end(ap);
    return fd;
}

extern "C" int open(const char* name, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const int fd = forward_open("open", name, flags, ap);
    va_end(ap);
    return fd;
}

extern "C" int open64(const char* name, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const int fd = forward_open("open64", name, flags, ap);
    va_end(ap);
    return fd;
}

namespace {

class DbfWriters : public TableTest {};

rt::Structure writer_structure()
{
    return {{"WRITER_", 'N', 2, 0}, {"SEQ_", 'N', 8, 0}, {"V_", 'N', 6, 0}, {"TXT_", 'C', 30, 0}};
}

// Opens the table, waiting while another program holds it the other way.
bool use_waiting(const std::string& file, bool shared, long tries = 2000000)
{
    for (long i = 0; i < tries; ++i) {
        if (rt::USE(file, {.alias = "", .shared = shared}))
            return true;
        if (rt::last_error().find("zauzeta") == std::string::npos)
            return false;
        ::sched_yield();
    }
    return false;
}

int seq_of() { return int(rt::as_number(rt::FIELDGET("SEQ_"))); }

// Forks writers 1..n, each running body(its number) and exiting with its result (4 when it
// throws); returns their process ids.
std::vector<pid_t> fork_writers(int n, const std::function<int(int)>& body)
{
    std::vector<pid_t> pids;
    for (int w = 1; w <= n; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int rc = 4;
            try {
                rc = body(w);
            } catch (...) {
            }
            ::_exit(rc);
        }
        pids.push_back(pid);
    }
    return pids;
}

// Waits for every forked writer; true when each ended with exit code 0.
bool all_exit_cleanly(const std::vector<pid_t>& pids)
{
    bool clean = true;
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << pid << " status " << status;
        clean = clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return clean;
}

// One writer of table T with its index: appends records with keys of its own and changes
// every second record's key (out of the index and in again). 0 when all went through.
int append_and_change_keys(int w, int per_writer)
{
    if (!rt::USE("T") || !rt::SET_INDEX({"T"}))
        return 2;
    for (int i = 1; i <= per_writer; ++i) {
        if (!rt::DBAPPEND())
            return 3;
        rt::FIELDPUT("NAZIV_", "A" + std::to_string(w) + "-" + std::to_string(i));
        rt::FIELDPUT("KOL_", double(w));
        rt::DBCOMMIT();
        rt::DBUNLOCK();
        if (i % 2 == 0 && rt::RLOCK()) {
            rt::FIELDPUT("NAZIV_", "B" + std::to_string(w) + "-" + std::to_string(i));
            rt::DBCOMMIT();
            rt::DBUNLOCK();
        }
    }
    rt::DBCLOSEALL();
    return 0;
}

// Table T of ten records keyed K1001..K1010 with its index T.NTX, closed.
void make_indexed_ten()
{
    ASSERT_TRUE(rt::DBCREATE("T", small_structure()));
    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", "K" + std::to_string(1000 + i));
    }
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "T"));
    rt::DBCLOSEAREA();
}

} // namespace

// Two areas append in turn; the one that commits last must not take back the other's record.
TEST_F(DbfWriters, SharedCommitsNeverLowerTheRecordCount)
{
    ASSERT_TRUE(rt::DBCREATE("W", writer_structure()));
    ASSERT_TRUE(rt::USE("W", {.alias = "A"}));
    ASSERT_TRUE(rt::USE("W", {.alias = "B"}));
    rt::SELECT("A");
    ASSERT_TRUE(rt::DBAPPEND());
    rt::SELECT("B");
    ASSERT_TRUE(rt::DBAPPEND());
    rt::FIELDPUT("SEQ_", 2.0);
    rt::DBCOMMIT();
    rt::DBUNLOCK();
    rt::SELECT("A");
    rt::FIELDPUT("SEQ_", 1.0);
    rt::DBCOMMIT();
    rt::DBUNLOCK();
    EXPECT_EQ(u32(read_file("W.DBF"), 4), 2u);

    ASSERT_TRUE(rt::DBAPPEND());   // lands after both
    EXPECT_EQ(rt::RECNO(), 3u);
    rt::FIELDPUT("SEQ_", 3.0);
    rt::DBCOMMIT();
    rt::DBUNLOCK();
    rt::SELECT("B");
    std::vector<int> seqs;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        seqs.push_back(seq_of());
    EXPECT_EQ(seqs, (std::vector<int>{1, 2, 3}));
}

// Another program rewrites the table (pack, zap, create anew: a new file renamed over it;
// or a swap that renames the old one away and a new one in) just after this one opened the
// name and before it took its lock. The open must end up on
// the new file: what it appends is in the table afterwards.
TEST_F(DbfWriters, AnOpenRacingARewriteHoldsTheNewFile)
{
    const struct {
        const char* what;
        std::function<bool()> rewrite;
        std::uint32_t records_after;   // of the three records, one deleted, and the append
    } cases[] = {
        {"pack", [] { return rt::PACK(); }, 3},
        {"zap", [] { return rt::ZAP(); }, 1},
        {"create", [] { return rt::DBCLOSEAREA(), rt::DBCREATE("W", writer_structure()); }, 1},
        {"swap", [] {
             rt::DBCLOSEAREA();
             return rt::DBCREATE("WNEW", writer_structure()) && rt::FRENAME("W.DBF", "W.OLD") &&
                    rt::FRENAME("WNEW.DBF", "W.DBF");
         }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rt::DBCREATE("W", writer_structure()));
        ASSERT_TRUE(rt::USE("W", {.alias = "", .shared = false}));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("SEQ_", double(i));
            if (i == 2)
                rt::DBDELETE();
        }
        rt::DBCLOSEAREA();

        bool rewritten = false;
        rewrite = [&] {
            rewritten = in_child([&] { return rt::USE("W", {.alias = "", .shared = false}) && c.rewrite() ? 0 : 1; }) == 0;
        };
        armed_name = "W.DBF";
        ASSERT_TRUE(rt::USE("W")) << rt::last_error();
        ASSERT_TRUE(rewritten);
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("SEQ_", 9.0);
        rt::DBCOMMIT();
        rt::DBUNLOCK();
        rt::DBCLOSEAREA();

        ASSERT_TRUE(rt::USE("W", {.alias = "", .shared = false}));
        EXPECT_EQ(rt::RECCOUNT(), c.records_after);
        rt::DBGOBOTTOM();
        EXPECT_EQ(seq_of(), 9);
        rt::DBCLOSEAREA();
    }
}

// Appenders (also replacing their earlier records and adding deleted ones) run beside a
// program that packs the table again and again. Every record a writer committed is there
// exactly once at the end, with the value it last committed.
TEST_F(DbfWriters, AppendersBesideAPackerLoseNothing)
{
    ASSERT_TRUE(rt::DBCREATE("W", writer_structure()));
    const int writers = 3, iterations = 300, packs = 120;
    std::vector<pid_t> pids;
    for (int w = 1; w <= writers; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int rc = 0;
            try {
                std::map<int, int> committed;   // seq -> value
                int refused = 0;                // appends refused (none expected)
                for (int i = 1; i <= iterations && rc == 0; ++i) {
                    if (!use_waiting("W", true)) {
                        rc = 2;
                        break;
                    }
                    if (!rt::DBAPPEND()) {
                        ++refused;
                        rt::DBCLOSEAREA();
                        continue;
                    }
                    rt::FIELDPUT("WRITER_", double(w));
                    rt::FIELDPUT("SEQ_", double(i));
                    rt::FIELDPUT("TXT_", "pisac " + std::to_string(w) + " slog " + std::to_string(i));
                    rt::DBCOMMIT();
                    rt::DBUNLOCK();
                    committed[i] = 0;
                    if (i % 3 == 0 && rt::DBAPPEND()) {   // a record that a pack removes
                        rt::FIELDPUT("WRITER_", double(w));
                        rt::FIELDPUT("SEQ_", -1.0);
                        rt::DBDELETE();
                        rt::DBCOMMIT();
                        rt::DBUNLOCK();
                    }
                    if (i % 4 == 0) {   // replace an earlier record of this writer
                        const int target = 1 + (i * 7) % i;
                        if (rt::LOCATE([&] { return rt::as_number(rt::FIELDGET("WRITER_")) == w && seq_of() == target; })
                            && rt::RLOCK()) {
                            const int v = committed[target] + 1;
                            rt::FIELDPUT("V_", double(v));
                            rt::DBCOMMIT();
                            rt::DBUNLOCK();
                            committed[target] = v;
                        }
                    }
                    rt::DBCLOSEAREA();
                }
                std::ofstream log("W" + std::to_string(w) + ".LOG");
                log << refused << '\n';
                for (const auto& [seq, v] : committed)
                    log << seq << ' ' << v << '\n';
            } catch (...) {
                rc = 4;
            }
            ::_exit(rc);
        }
        pids.push_back(pid);
    }
    const pid_t packer = ::fork();
    if (packer == 0) {
        int rc = 0;
        for (int k = 0; k < packs && rc == 0; ++k) {
            if (!use_waiting("W", false))
                rc = 2;
            else if (!rt::PACK())
                rc = 3;
            rt::DBCLOSEALL();
        }
        ::_exit(rc);
    }
    pids.push_back(packer);
    ASSERT_TRUE(all_exit_cleanly(pids));

    // What the table holds against what the writers committed.
    std::map<std::pair<int, int>, std::vector<int>> found;   // (writer, seq) -> values
    int foreign = 0;
    ASSERT_TRUE(rt::USE("W", {.alias = "", .shared = false}));
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        if (rt::DELETED())
            continue;
        const int w = int(rt::as_number(rt::FIELDGET("WRITER_")));
        if (w < 1 || w > writers || seq_of() < 1)
            ++foreign;
        else
            found[{w, seq_of()}].push_back(int(rt::as_number(rt::FIELDGET("V_"))));
    }
    int committed = 0, lost = 0, doubled = 0, wrong = 0, refused = 0;
    for (int w = 1; w <= writers; ++w) {
        std::ifstream log("W" + std::to_string(w) + ".LOG");
        int seq = 0, v = 0, r = 0;
        log >> r;
        refused += r;
        while (log >> seq >> v) {
            ++committed;
            const auto it = found.find({w, seq});
            if (it == found.end())
                ++lost;
            else if (it->second.size() > 1)
                ++doubled;
            else if (it->second.front() != v)
                ++wrong;
        }
    }
    EXPECT_EQ(refused, 0) << "appends refused";
    EXPECT_EQ(committed + refused, writers * iterations);
    EXPECT_EQ(lost, 0) << "of " << committed << " committed records";
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(wrong, 0) << "records without their last committed value";
    EXPECT_EQ(foreign, 0) << "records nobody committed";
    EXPECT_EQ(static_cast<int>(found.size()), committed - lost);
    std::cout << "[ figures  ] committed " << committed << ", refused " << refused << ", lost " << lost << ", doubled " << doubled
              << ", stale values " << wrong << "\n";
}

// An index left from before a pack (125 entries for 84 records) is built again when the
// table is open exclusive and refused in shared use; so is one that lacks a record a killed
// appender left. A record another program is still appending does not count as missing.
TEST_F(DbfWriters, StaleIndexesAreRebuiltOrRefused)
{
    ASSERT_TRUE(rt::DBCREATE("T", small_structure()));
    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    for (int i = 1; i <= 125; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", "K" + std::to_string(1000 + i));
        if (i % 3 == 0)
            rt::DBDELETE();
    }
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "T"));
    const std::string before_pack = read_file("T.NTX");
    ASSERT_TRUE(rt::PACK());
    ASSERT_EQ(rt::RECCOUNT(), 84u);
    rt::DBCLOSEAREA();
    write_file("T.NTX", before_pack);   // killed after the table was packed

    // Refused in shared use, then built again in exclusive use (left open with the index).
    const auto refused_then_rebuilt = [] {
        ASSERT_TRUE(rt::USE("T"));
        EXPECT_FALSE(rt::SET_INDEX({"T"}));
        EXPECT_NE(rt::last_error().find("T.NTX"), std::string::npos) << rt::last_error();
        rt::DBCLOSEAREA();
        ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
        ASSERT_TRUE(rt::SET_INDEX({"T"})) << rt::last_error();
    };
    refused_then_rebuilt();
    EXPECT_TRUE(rt::DBSEEK(std::string("K1124")));
    EXPECT_EQ(rt::as_text(rt::FIELDGET("NAZIV_")), rt::PADR("K1124", 20));
    EXPECT_FALSE(rt::DBSEEK(std::string("K1123")));   // packed away
    rt::DBCLOSEAREA();
    EXPECT_EQ(rt::ntx_verify("T.NTX"), 84u);

    // A record appended without its key, as by an appender killed before the index update.
    ASSERT_TRUE(rt::USE("T"));
    ASSERT_TRUE(rt::DBAPPEND());
    rt::FIELDPUT("NAZIV_", std::string("K2000"));
    rt::DBCOMMIT();
    rt::DBUNLOCK();
    rt::DBCLOSEAREA();
    refused_then_rebuilt();
    EXPECT_TRUE(rt::DBSEEK(std::string("K2000")));
    rt::DBCLOSEAREA();

    // Another program in the middle of an append: its record is not yet indexed, and locked.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        char c = 0;
        const bool ok = rt::USE("T") && rt::SET_INDEX({"T"}) && rt::DBAPPEND();
        c = ok ? 1 : 0;
        if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1)
            ::_exit(3);
        rt::FIELDPUT("NAZIV_", std::string("K3000"));
        rt::DBCOMMIT();
        rt::DBUNLOCK();
        rt::DBCLOSEALL();
        ::_exit(ok ? 0 : 2);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 1);
    ASSERT_TRUE(rt::USE("T"));
    EXPECT_TRUE(rt::SET_INDEX({"T"})) << rt::last_error();
    ASSERT_EQ(::write(done[1], &c, 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(rt::DBSEEK(std::string("K3000")));
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
}

// The key count an open checks is kept per index file and reused while the file stays as it
// was counted: a change made through another handle in place (same file, same size, even the
// same last-change time, as a coarse clock of a shared folder gives it) is counted again.
TEST_F(DbfWriters, AnIndexChangedInPlaceIsCountedAgain)
{
    make_indexed_ten();
    ASSERT_TRUE(rt::USE("T"));
    ASSERT_TRUE(rt::SET_INDEX({"T"})) << rt::last_error();
    rt::DBCLOSEAREA();

    // An entry for a record the table does not have, as an appender killed between its index
    // update and its record count leaves one.
    const auto size = fs::file_size("T.NTX");
    const auto changed = fs::last_write_time("T.NTX");
    rt::NtxFile::open("T.NTX")->insert("K9999", 11);
    fs::last_write_time("T.NTX", changed);
    ASSERT_EQ(fs::file_size("T.NTX"), size);

    ASSERT_TRUE(rt::USE("T"));
    EXPECT_FALSE(rt::SET_INDEX({"T"}));
    EXPECT_NE(rt::last_error().find("11"), std::string::npos) << rt::last_error();
    rt::DBCLOSEAREA();
    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::SET_INDEX({"T"})) << rt::last_error();   // built again
    EXPECT_FALSE(rt::DBSEEK(std::string("K9999")));
    rt::DBCLOSEAREA();
    EXPECT_EQ(rt::ntx_verify("T.NTX"), 10u);
}

// Programs appending to one table and changing their records' keys at the same time, with
// the table's index open: every update of the shared index lands, none overwrites another.
TEST_F(DbfWriters, SharedIndexUpdatesOfSeveralProgramsAllLand)
{
    ASSERT_TRUE(rt::DBCREATE("T", small_structure()));
    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "T"));
    rt::DBCLOSEAREA();
    const int writers = 3, per_writer = 200;
    const std::vector<pid_t> pids = fork_writers(writers, [](int w) {
        return append_and_change_keys(w, per_writer);
    });
    ASSERT_TRUE(all_exit_cleanly(pids));

    EXPECT_EQ(rt::ntx_verify("T.NTX"), std::size_t(writers * per_writer));
    ASSERT_TRUE(rt::USE("T"));
    ASSERT_EQ(rt::RECCOUNT(), std::uint32_t(writers * per_writer));
    ASSERT_TRUE(rt::SET_INDEX({"T"})) << rt::last_error();
    int missing = 0;
    for (std::uint32_t r = 1; r <= rt::RECCOUNT(); ++r) {
        rt::DBGOTO(r);
        const std::string key = rt::TRIM(rt::as_text(rt::FIELDGET("NAZIV_")));
        if (!rt::DBSEEK(key) || rt::RECNO() != r)
            ++missing;
    }
    EXPECT_EQ(missing, 0) << "records the index does not find";
}

// Programs that open the shared index and walk it while others append and change keys: no
// open is refused as a stale or damaged index and every walk sees the keys in order, however
// the writers' page rewrites fall between the readers' reads.
TEST_F(DbfWriters, SharedOpensAndWalksBesideIndexWritersAreNeverRefused)
{
    ASSERT_TRUE(rt::DBCREATE("T", small_structure()));
    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    for (int i = 1; i <= 300; ++i) {   // a tree of several levels from the start
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", "C" + std::to_string(100000 + i * 7 % 307));
    }
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "T"));
    rt::DBCLOSEAREA();

    int started[2], go[2], stop[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::fcntl(stop[0], F_SETFL, O_NONBLOCK), 0);

    // Readers: open, walk, close, until told to stop; what went wrong goes to their log.
    const int readers = 2;
    const std::vector<pid_t> reader_pids = fork_writers(readers, [&](int r) {
        int opens = 0, refused = 0, disorder = 0, thrown = 0;
        std::string first_error;
        for (char c = 0;;) {
            if (opens == 1 && ::write(started[1], &c, 1) != 1)
                return 5;
            if (::read(stop[0], &c, 1) == 1)
                break;
            ++opens;
            if (!rt::USE("T") || !rt::SET_INDEX({"T"})) {
                ++refused;
                if (first_error.empty())
                    first_error = rt::last_error();
                rt::DBCLOSEALL();
                continue;
            }
            try {
                // The first 300 records never change: the walk meets each of them once, in
                // key order, wherever the writers' entries go meanwhile.
                std::string before;
                int stable = 0;
                for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
                    if (rt::RECNO() > 300)
                        continue;
                    const std::string key = rt::as_text(rt::FIELDGET("NAZIV_"));
                    if (key <= before)
                        ++disorder;
                    before = key;
                    ++stable;
                }
                if (stable != 300)
                    ++disorder;
            } catch (const rt::Error& e) {
                ++thrown;
                if (first_error.empty())
                    first_error = e.what();
            }
            rt::DBCLOSEALL();
        }
        std::ofstream("R" + std::to_string(r) + ".LOG") << opens << ' ' << refused << ' ' << disorder << ' '
                                                         << thrown << ' ' << first_error;
        return 0;
    });
    char c = 0;
    for (int r = 0; r < readers; ++r)
        ASSERT_EQ(::read(started[0], &c, 1), 1);

    const int writers = 3, per_writer = 150;
    const std::vector<pid_t> writer_pids = fork_writers(writers, [&](int w) {
        char g = 0;
        if (::read(go[0], &g, 1) != 1)
            return 5;
        return append_and_change_keys(w, per_writer);
    });
    for (int w = 0; w < writers; ++w)
        ASSERT_EQ(::write(go[1], &c, 1), 1);
    ASSERT_TRUE(all_exit_cleanly(writer_pids));
    for (int r = 0; r < readers; ++r)
        ASSERT_EQ(::write(stop[1], &c, 1), 1);
    ASSERT_TRUE(all_exit_cleanly(reader_pids));

    int all_opens = 0, all_refused = 0;
    for (int r = 1; r <= readers; ++r) {
        std::ifstream log("R" + std::to_string(r) + ".LOG");
        int opens = 0, refused = 0, disorder = 0, thrown = 0;
        log >> opens >> refused >> disorder >> thrown;
        all_opens += opens;
        all_refused += refused;
        std::string first_error;
        std::getline(log, first_error);
        EXPECT_GT(opens, 0);
        EXPECT_EQ(refused, 0) << "reader " << r << " of " << opens << " opens:" << first_error;
        EXPECT_EQ(disorder, 0) << "reader " << r;
        EXPECT_EQ(thrown, 0) << "reader " << r << ":" << first_error;
    }
    std::cout << "[ figures  ] shared opens and walks " << all_opens << ", refused " << all_refused << std::endl;
    EXPECT_EQ(rt::ntx_verify("T.NTX"), std::size_t(300 + writers * per_writer));
    for (int fd : {started[0], started[1], go[0], go[1], stop[0], stop[1]})
        ::close(fd);
}

// A record in the middle of the table without an entry, as a program killed between taking a
// changed key out and putting it back leaves it: refused in shared use while nobody holds the
// record, accepted while its writer holds it (the key is on its way back).
TEST_F(DbfWriters, ARecordWithoutAnEntryIsStaleUnlessItsWriterHoldsIt)
{
    make_indexed_ten();
    ASSERT_TRUE(rt::NtxFile::open("T.NTX")->remove(rt::PADR("K1005", 20), 5));

    ASSERT_TRUE(rt::USE("T", {.alias = "W"}));
    rt::DBGOTO(5);
    ASSERT_TRUE(rt::RLOCK());
    ASSERT_TRUE(rt::USE("T", {.alias = "R"}));
    EXPECT_TRUE(rt::SET_INDEX({"T"})) << rt::last_error();
    rt::DBCLOSEAREA();
    rt::SELECT("W");
    rt::DBUNLOCK();
    ASSERT_TRUE(rt::USE("T", {.alias = "R"}));
    EXPECT_FALSE(rt::SET_INDEX({"T"}));
    EXPECT_NE(rt::last_error().find("treba ga napraviti ponovo"), std::string::npos) << rt::last_error();
    rt::DBCLOSEALL();
}

// Two programs on one shared table. The first reads the records of a scan in blocks; the
// second, driven through pipes, changes every record once the first has read its block.
// Records the scan reads unlocked may show the file as it stood when the block was read;
// every record it locks is read again and shows the other program's last commit, so the
// scan's own changes (a count up under the lock) never write back a stale record. After
// the scan the table holds both programs' changes of every record.
TEST_F(DbfWriters, AScanReadInBlocksLocksFreshRecordsAndLosesNoChange)
{
    constexpr int records = 400;
    ASSERT_TRUE(rt::DBCREATE("S", small_structure()));
    ASSERT_TRUE(rt::USE("S", {.alias = "", .shared = false}));
    for (int i = 1; i <= records; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", "R" + std::to_string(i));
        rt::FIELDPUT("KOL_", 0.0);
    }
    rt::DBCLOSEAREA();

    int go[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    const std::vector<pid_t> other = fork_writers(1, [&](int) {
        ::close(go[1]);
        ::close(done[0]);
        char c = 0;
        if (::read(go[0], &c, 1) != 1 || !rt::USE("S"))
            return 2;
        for (std::uint32_t r = 1; r <= records; ++r) {
            rt::DBGOTO(r);
            if (!rt::RLOCK())
                return 3;
            rt::FIELDPUT("KOL_", rt::as_number(rt::FIELDGET("KOL_")) + 10);
            rt::DBCOMMIT();
            rt::DBUNLOCK();
        }
        rt::DBCLOSEALL();
        return ::write(done[1], "d", 1) == 1 ? 0 : 5;
    });
    ::close(go[0]);
    ::close(done[1]);

    ASSERT_TRUE(rt::USE("S"));
    rt::DBGOTOP();
    rt::DBSKIP();   // a step of the scan: its block is read now, before the other program writes
    ASSERT_EQ(rt::as_number(rt::FIELDGET("KOL_")), 0);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    char c = 0;
    ASSERT_EQ(::read(done[0], &c, 1), 1);   // every record changed and committed by the other
    int stale_unlocked = 0, stale_locked = 0;
    for (; !rt::EOF_(); rt::DBSKIP()) {
        if (rt::as_number(rt::FIELDGET("KOL_")) == 0)
            ++stale_unlocked;
        ASSERT_TRUE(rt::RLOCK());
        const double seen = rt::as_number(rt::FIELDGET("KOL_"));
        if (seen != 10)
            ++stale_locked;
        rt::FIELDPUT("KOL_", seen + 1);
        rt::DBCOMMIT();
        rt::DBUNLOCK();
    }
    EXPECT_GT(stale_unlocked, 0);   // the scan did read ahead in a block
    EXPECT_EQ(stale_locked, 0);
    EXPECT_TRUE(all_exit_cleanly(other));
    ::close(go[1]);
    ::close(done[0]);

    rt::DBGOTOP();   // read from the file again: every record holds both changes
    int both = 0;
    for (; !rt::EOF_(); rt::DBSKIP())
        both += rt::as_number(rt::FIELDGET("KOL_")) == (rt::RECNO() == 1 ? 10 : 11) ? 1 : 0;
    EXPECT_EQ(both, records);
}

// The length check of a table taken over from elsewhere, asked again and again while
// programs append to the table: it never takes the growing table for a cut one (the
// records are written before the count, and the check reads the count before the size).
TEST_F(DbfWriters, LengthCheckBesideAppendersNeverFindsATableCutShort)
{
    ASSERT_TRUE(rt::DBCREATE("T", small_structure()));
    int started[2], go[2], stop[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::fcntl(stop[0], F_SETFL, O_NONBLOCK), 0);

    const std::vector<pid_t> checker = fork_writers(1, [&](int) {
        int checks = 0, cut = 0;
        std::string first_error;
        for (char c = 0;;) {
            if (checks == 1 && ::write(started[1], &c, 1) != 1)
                return 5;
            if (::read(stop[0], &c, 1) == 1)
                break;
            ++checks;
            if (rt::TABLE_CUT_SHORT("T")) {
                ++cut;
                if (first_error.empty())
                    first_error = rt::last_error();
            }
        }
        std::ofstream("CHECKS.LOG") << checks << ' ' << cut << ' ' << first_error;
        return 0;
    });
    char c = 0;
    ASSERT_EQ(::read(started[0], &c, 1), 1);

    const int writers = 3, per_writer = 300;
    const std::vector<pid_t> writer_pids = fork_writers(writers, [&](int w) {
        char g = 0;
        if (::read(go[0], &g, 1) != 1 || !rt::USE("T"))
            return 5;
        for (int i = 1; i <= per_writer; ++i) {
            if (!rt::DBAPPEND())
                return 3;
            rt::FIELDPUT("NAZIV_", "A" + std::to_string(w) + "-" + std::to_string(i));
            rt::DBCOMMIT();
            rt::DBUNLOCK();
        }
        rt::DBCLOSEALL();
        return 0;
    });
    for (int w = 0; w < writers; ++w)
        ASSERT_EQ(::write(go[1], &c, 1), 1);
    ASSERT_TRUE(all_exit_cleanly(writer_pids));
    ASSERT_EQ(::write(stop[1], &c, 1), 1);
    ASSERT_TRUE(all_exit_cleanly(checker));

    std::ifstream log("CHECKS.LOG");
    int checks = 0, cut = 0;
    log >> checks >> cut;
    std::string first_error;
    std::getline(log, first_error);
    EXPECT_GT(checks, 0);
    EXPECT_EQ(cut, 0) << "of " << checks << " checks:" << first_error;
    std::cout << "[ figures  ] length checks beside appenders " << checks << ", taken for cut " << cut << std::endl;
    EXPECT_FALSE(rt::TABLE_CUT_SHORT("T"));
    ASSERT_TRUE(rt::USE("T"));
    EXPECT_EQ(rt::LASTREC(), std::uint32_t(writers * per_writer));
    rt::DBCLOSEAREA();
    for (int fd : {started[0], started[1], go[0], go[1], stop[0], stop[1]})
        ::close(fd);
}
