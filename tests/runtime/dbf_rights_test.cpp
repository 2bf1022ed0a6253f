// A table or index written anew in place of an existing file keeps that file's rights: a
// data folder shared by a group stays writable for the group after a pack, a re-made
// table or a rebuilt index.
#include "test_dbf_support.h"

#include <sys/stat.h>

#include "runtime/error.h"

using namespace dbf_test;

namespace {

class DbfRights : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        old_mask_ = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(old_mask_);
        TableTest::TearDown();
    }
    mode_t old_mask_ = 0;
};

mode_t rights_of(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// T.DBF with three records, the second deleted.
void make_table()
{
    ASSERT_TRUE(rt::DBCREATE("T", small_structure())) << rt::last_error();
    ASSERT_TRUE(rt::USE("T", {.shared = false})) << rt::last_error();
    for (const char* name : {"PRVI", "DRUGI", "TRECI"}) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", std::string(name));
    }
    rt::DBGOTO(2);
    rt::DBDELETE();
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "TX")) << rt::last_error();
    rt::DBCLOSEAREA();
}

} // namespace

TEST_F(DbfRights, FilesWrittenAnewKeepTheRightsOfTheFilesTheyReplace)
{
    const struct {
        const char* what;
        const char* file;
        std::function<bool()> run;
    } cases[] = {
        {"pack", "T.DBF",
         [] { return rt::USE("T", {.shared = false}) && rt::PACK() && rt::RECCOUNT() == 2; }},
        {"zap", "T.DBF", [] { return rt::USE("T", {.shared = false}) && rt::ZAP() && rt::RECCOUNT() == 0; }},
        {"table made again over it", "T.DBF", [] { return rt::DBCREATE("T", small_structure()); }},
        {"copied over", "T.DBF",
         [] {
             if (!rt::USE("T") || !rt::COPY_TO("U"))
                 return false;
             rt::DBCLOSEAREA();
             return rt::USE("U") && rt::COPY_TO("T");
         }},
        {"index built anew in shared use", "TX.NTX",
         [] { return rt::USE("T", {.shared = true}) && rt::INDEX_ON("NAZIV_", "TX"); }},
        {"index built anew in exclusive use", "TX.NTX",
         [] { return rt::USE("T", {.shared = false}) && rt::INDEX_ON("NAZIV_", "TX"); }},
    };
    for (const auto& c : cases) {
        make_table();
        ASSERT_EQ(::chmod(c.file, 0660), 0);
        EXPECT_TRUE(c.run()) << c.what << ": " << rt::last_error();
        rt::DBCLOSEALL();
        EXPECT_EQ(rights_of(c.file), 0660u) << c.what;
        for (const char* f : {"T.DBF", "TX.NTX", "U.DBF"})
            fs::remove(f);
    }

    // A file made where there was none gets what the umask leaves, as any file the user makes.
    make_table();
    EXPECT_EQ(rights_of("T.DBF"), 0644u);
    EXPECT_EQ(rights_of("TX.NTX"), 0644u);
}
