// The demo of `scripts/run.sh`, laid out by scripts/make-demo.sh: a clone made under umask
// 0002 (each user with a private group, Debian's default for ordinary users) generates
// its demo database, and a generation that fails leaves nothing that keeps the next run
// from generating it.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;

class DemoGeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("kupon_demo_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        demo_ = root_ / "demo";
    }
    void TearDown() override { fs::remove_all(root_); }

    // One run of the script under the umask, with the programs of `build`; its exit code,
    // its output in `out`.
    int make_demo(const fs::path& build, const std::string& umask, std::string& out)
    {
        const fs::path log = root_ / "make-demo.out";
        const std::string command = "umask " + umask + " && bash '" + std::string(KUPON_SOURCE_DIR)
                                    + "/scripts/make-demo.sh' '" + build.string() + "' '" + demo_.string() + "' >'"
                                    + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        out = e2e::read_text(log) + e2e::read_text(demo_ / "demo-generation.log");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path data() const { return demo_ / "FIRME" / "FIRMA-01" / "2001"; }
    bool generated() const
    {
        std::error_code ec;
        return fs::file_size(data() / "RADNICI.DBF", ec) > 32 && fs::file_size(data() / "KUPON2.DBF", ec) > 32
            && !fs::exists(demo_ / "dbfcontrol");
    }

    fs::path root_, demo_;
};

// Under umask 0002 the demo's folders are 0775 and its request file 0664, their group the
// owner's own: the request counts and the database is generated; the next run keeps it.
TEST_F(DemoGeneration, AClonesDemoUnderUmask0002IsGenerated)
{
    std::string out;
    ASSERT_EQ(make_demo(KUPON_BINARY_DIR, "0002", out), 0) << out;
    struct stat st {};
    ASSERT_EQ(::stat(data().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0775u);
    EXPECT_TRUE(generated()) << out;
    EXPECT_EQ(out.find("nije prihvaćen"), std::string::npos) << out;

    const auto written = fs::last_write_time(data() / "KUPON2.DBF");
    ASSERT_EQ(make_demo(KUPON_BINARY_DIR, "0002", out), 0) << out;
    EXPECT_EQ(fs::last_write_time(data() / "KUPON2.DBF"), written);
}

// A first try whose program fails after writing part of the data; the next run with the
// real programs generates the whole database.
TEST_F(DemoGeneration, AFailedGenerationIsTriedAgainWhole)
{
    const fs::path broken = root_ / "broken-build";
    fs::create_directories(broken / "bin");
    std::ofstream(broken / "bin" / "KUPON1")
        << "#!/bin/sh\necho half > FIRME/FIRMA-01/2001/RADNICI.DBF\necho 'the generation failed' >&2\nexit 3\n";
    fs::permissions(broken / "bin" / "KUPON1", fs::perms::owner_all, fs::perm_options::add);
    std::string out;
    EXPECT_NE(make_demo(broken, "0022", out), 0) << out;
    EXPECT_FALSE(fs::exists(data() / "RADNICI.DBF")) << out;

    ASSERT_EQ(make_demo(KUPON_BINARY_DIR, "0022", out), 0) << out;
    EXPECT_TRUE(generated()) << out;
}

} // namespace
