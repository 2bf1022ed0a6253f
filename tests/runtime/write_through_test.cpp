// Nothing standing at the name of a table, an index, a journal or a print file is written
// through: a symbolic link, a second name of another file (hard link), a pipe or a folder put
// there by another user is refused with a text naming the file, and the file it leads to
// stays as it was byte for byte. A whole-file write (a copy, a text file) makes a new file
// and renames it over the name: the name gets the new file, what stood there is not written.
#include "test_dbf_support.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/printer.h"
#include "runtime/text.h"

using namespace dbf_test;

namespace {

enum class Planted { Link, SecondName, Pipe, Folder };

const char* name_of(Planted p)
{
    switch (p) {
    case Planted::Link: return "a symbolic link to the victim";
    case Planted::SecondName: return "a second name of the victim";
    case Planted::Pipe: return "a pipe";
    case Planted::Folder: return "a folder";
    }
    return "";
}

// The words of the refusal of each planted thing.
const char* refusal_of(Planted p)
{
    switch (p) {
    case Planted::Link: return "SIMBOLIČKA VEZA";
    case Planted::SecondName: return "VIŠE IMENA";
    case Planted::Pipe:
    case Planted::Folder: return "";   // told in the words of each operation
    }
    return "";
}

class WriteThrough : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        victim_ = dir_ / "ZRTVA.BIN";
        // The victim is a table of its own, so that an open through a link would take it.
        ASSERT_TRUE(rt::DBCREATE(victim_.string(), small_structure()));
        ASSERT_TRUE(rt::USE(victim_.string(), {.alias = "", .shared = false}));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", std::string("samo za roota"));
        rt::DBCLOSEAREA();
        ::chmod(victim_.c_str(), 0600);
        victim_bytes_ = read_file(victim_);
    }
    void plant(Planted p, const fs::path& at)
    {
        std::error_code ec;
        fs::remove(at, ec);
        switch (p) {
        case Planted::Link: ASSERT_EQ(::symlink(victim_.c_str(), at.c_str()), 0); break;
        case Planted::SecondName: ASSERT_EQ(::link(victim_.c_str(), at.c_str()), 0); break;
        case Planted::Pipe: ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); break;
        case Planted::Folder: ASSERT_TRUE(fs::create_directory(at)); break;
        }
    }
    // The victim unchanged and the planted thing still where it was, of its kind.
    void expect_untouched(Planted p, const fs::path& at)
    {
        EXPECT_EQ(read_file(victim_), victim_bytes_) << "the victim unchanged";
        struct stat st {};
        ASSERT_EQ(::lstat(at.c_str(), &st), 0) << at;
        switch (p) {
        case Planted::Link: EXPECT_TRUE(S_ISLNK(st.st_mode)) << "not replaced"; break;
        case Planted::SecondName: EXPECT_EQ(st.st_nlink, 2u) << "not replaced"; break;
        case Planted::Pipe: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
        case Planted::Folder: EXPECT_TRUE(S_ISDIR(st.st_mode)); break;
        }
    }
    // T.DBF with three records and its index TX.NTX.
    static void make_indexed_table()
    {
        ASSERT_TRUE(rt::DBCREATE("T", small_structure())) << rt::last_error();
        ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
        for (const char* name : {"PRVI", "DRUGI", "TRECI"}) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("NAZIV_", std::string(name));
        }
        ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "TX")) << rt::last_error();
        rt::DBCLOSEAREA();
    }
    fs::path victim_;
    std::string victim_bytes_;
};

constexpr Planted kAll[] = {Planted::Link, Planted::SecondName, Planted::Pipe, Planted::Folder};

} // namespace

// The reported attack: the index of a list is rebuilt when the list opens (in exclusive use,
// where it lies), and the start opens tables with their indexes in shared use.
TEST_F(WriteThrough, AnIndexNameTakenIsRefusedNotRebuiltThroughNorReplaced)
{
    const struct {
        const char* what;
        bool exclusive;
        std::function<bool()> run;
    } operations[] = {
        {"rebuilt in exclusive use (in place)", true, [] { return rt::INDEX_ON("NAZIV_", "TX"); }},
        {"rebuilt in shared use (new file)", false, [] { return rt::INDEX_ON("NAZIV_", "TX"); }},
        {"opened in exclusive use", true, [] { return rt::SET_INDEX({"TX"}); }},
        {"opened in shared use", false, [] { return rt::SET_INDEX({"TX"}); }},
    };
    make_indexed_table();
    for (const Planted p : kAll) {
        for (const auto& op : operations) {
            SCOPED_TRACE(std::string(name_of(p)) + ", " + op.what);
            plant(p, dir_ / "TX.NTX");
            ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = !op.exclusive})) << rt::last_error();
            EXPECT_FALSE(op.run());
            const std::string error = rt::last_error();
            EXPECT_NE(error.find("TX.NTX"), std::string::npos) << error;
            EXPECT_NE(error.find(refusal_of(p)), std::string::npos) << error;
            rt::DBCLOSEAREA();
            expect_untouched(p, dir_ / "TX.NTX");
        }
    }
}

TEST_F(WriteThrough, ATableNameTakenIsRefusedForWritingAndForANewTable)
{
    const struct {
        const char* what;
        std::function<bool()> run;
    } operations[] = {
        {"opened in exclusive use (for a pack or zap)", [] { return rt::USE("T", {.alias = "", .shared = false}); }},
        {"opened in shared use", [] { return rt::USE("T", {.alias = "", .shared = true}); }},
        {"made anew", [] { return rt::DBCREATE("T", small_structure()); }},
    };
    for (const Planted p : kAll) {
        for (const auto& op : operations) {
            SCOPED_TRACE(std::string(name_of(p)) + ", " + op.what);
            plant(p, dir_ / "T.DBF");
            EXPECT_FALSE(op.run());
            const std::string error = rt::last_error();
            EXPECT_NE(error.find("T.DBF"), std::string::npos) << error;
            EXPECT_NE(error.find(refusal_of(p)), std::string::npos) << error;
            rt::DBCLOSEALL();
            expect_untouched(p, dir_ / "T.DBF");
        }
    }
}

// A second name given on purpose (an archive kept under its dated name and as the copy, see
// FILE_LINK) is read, copied, erased and replaced by a swap as before; only a write is refused.
// A swap stopped right after the old table got its second name is completed at the next try.
TEST_F(WriteThrough, AFileOfTwoNamesMadeByFileLinkIsReadCopiedAndSwappedButNotWritten)
{
    make_indexed_table();
    ASSERT_GT(rt::FILE_COPY("T.DBF", "DATIRANA.DBF"), 0u);
    ASSERT_TRUE(rt::FILE_LINK("DATIRANA.DBF", "KOPIJA.DBF")) << rt::last_error();
    ASSERT_TRUE(rt::USE("KOPIJA", {.alias = "", .shared = true, .readonly = true})) << rt::last_error();
    EXPECT_EQ(rt::LASTREC(), 3u);
    rt::DBCLOSEAREA();
    EXPECT_GT(rt::FILE_COPY("KOPIJA.DBF", "NOVA.DBF"), 0u) << rt::last_error();
    EXPECT_FALSE(rt::USE("KOPIJA", {.alias = "", .shared = true}));
    EXPECT_NE(rt::last_error().find("VIŠE IMENA"), std::string::npos) << rt::last_error();

    ASSERT_TRUE(rt::FILE_SWAP("NOVA.DBF", "T.DBF", "KOPIJA.DBF")) << rt::last_error();
    ASSERT_GT(rt::FILE_COPY("DATIRANA.DBF", "NOVA.DBF"), 0u);
    ASSERT_EQ(::unlink("KOPIJA.DBF"), 0);
    ASSERT_EQ(::link("T.DBF", "KOPIJA.DBF"), 0);   // the stopped swap
    ASSERT_TRUE(rt::FILE_SWAP("NOVA.DBF", "T.DBF", "KOPIJA.DBF")) << rt::last_error();
    for (const char* table : {"T", "KOPIJA", "DATIRANA"}) {
        EXPECT_TRUE(rt::USE(table, {.alias = "", .shared = false})) << table << ": " << rt::last_error();
        rt::DBCLOSEAREA();
    }
}

// A journal: a rewrite of a record crossing a page of the file goes through it.
TEST_F(WriteThrough, AJournalNameTakenRefusesTheRewrite)
{
    const fs::path journal = dir_ / ".TORN.DBF.jnl";
    for (const Planted p : kAll) {
        SCOPED_TRACE(name_of(p));
        make_torn_table();
        plant(p, journal);
        const std::string error = rewrite_crossing_a_page(false);
        EXPECT_NE(error.find(journal.string()), std::string::npos) << "refused, the journal named: " << error;
        expect_untouched(p, journal);
        ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = true}));
        rt::DBGOTO(2);
        EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET(1))), "0") << "not written without the journal";
        rt::DBCLOSEAREA();
        std::error_code ec;
        fs::remove(journal, ec);
        fs::remove("TORN.DBF");
    }
}

TEST_F(WriteThrough, APrintFileNameTakenIsRefused)
{
    for (const Planted p : kAll) {
        SCOPED_TRACE(name_of(p));
        plant(p, dir_ / "LISTA.TXT");
        EXPECT_FALSE(rt::PRINTER_OPEN("LISTA.TXT", 0));
        EXPECT_NE(rt::last_error().find("LISTA.TXT"), std::string::npos) << rt::last_error();
        rt::PRINTER_CLOSE();
        expect_untouched(p, dir_ / "LISTA.TXT");
    }
    // An ordinary file is written over as before.
    fs::remove(dir_ / "LISTA.TXT");
    write_file(dir_ / "LISTA.TXT", "staro staro staro");
    ASSERT_TRUE(rt::PRINTER_OPEN("LISTA.TXT", 0)) << rt::last_error();
    rt::PRINTER_LINE("novo");
    rt::PRINTER_CLOSE();
    EXPECT_EQ(read_file(dir_ / "LISTA.TXT").find("staro"), std::string::npos);
}

// A copy or a text file is written as a new file renamed over the name: a link or a second
// name there is replaced, never written through, and the new file has a new file's rights
// (the owner's write alone, whatever the umask allows); a folder there is refused.
TEST_F(WriteThrough, ACopyOrTextTargetTakenIsReplacedNotWrittenThrough)
{
    write_file(dir_ / "IZVOR.TXT", "nov sadrzaj");
    ::chmod((dir_ / "IZVOR.TXT").c_str(), 0644);
    const mode_t old_mask = ::umask(002);
    const struct {
        const char* what;
        std::function<bool()> run;
    } operations[] = {
        {"FILE_COPY", [] { return rt::FILE_COPY("IZVOR.TXT", "CILJ.TXT") > 0; }},
        {"FILE_COPY_PLAIN", [] { return rt::FILE_COPY_PLAIN("IZVOR.TXT", "CILJ.TXT") > 0; }},
        {"MEMOWRIT", [] { return rt::MEMOWRIT("CILJ.TXT", "nov sadrzaj"); }},
    };
    for (const Planted p : kAll) {
        for (const auto& op : operations) {
            SCOPED_TRACE(std::string(name_of(p)) + ", " + op.what);
            plant(p, dir_ / "CILJ.TXT");
            if (p == Planted::Folder) {
                EXPECT_FALSE(op.run());
                EXPECT_NE(rt::last_error().find("FOLDER"), std::string::npos) << rt::last_error();
                expect_untouched(p, dir_ / "CILJ.TXT");
                continue;
            }
            EXPECT_TRUE(op.run()) << rt::last_error();
            EXPECT_EQ(read_file(victim_), victim_bytes_) << "the victim unchanged";
            struct stat st {};
            ASSERT_EQ(::lstat((dir_ / "CILJ.TXT").c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_nlink, 1u);
            EXPECT_EQ(st.st_mode & 07777, 0644u) << std::oct << (st.st_mode & 07777);
            EXPECT_EQ(read_file(dir_ / "CILJ.TXT"), "nov sadrzaj");
        }
    }
    ::umask(old_mask);
}
