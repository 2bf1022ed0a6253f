// The KUPON1 program started from a scratch program folder, driven by a script file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RunOutput {
    int code = -1;
    std::string out;
    std::string log;
};

class Kupon1Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("kupon_e2e_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root_);
        program_ = root_ / "program";
        fs::create_directories(program_);
        fs::copy_file(fs::path(KUPON_BINARY_DIR) / "bin" / "KUPON1", program_ / "KUPON1");
        fs::permissions(program_ / "KUPON1", fs::perms::owner_all, fs::perm_options::add);
    }
    void script(const std::string& steps) { std::ofstream(root_ / "run.script") << steps; }
    fs::path data() const { return program_ / "FIRME" / "FIRMA-01" / "2001"; }
    void TearDown() override { fs::remove_all(root_); }

    RunOutput run(const std::string& arguments = "")
    {
        const std::string log = (root_ / "gui.log").string();
        const std::string command = "cd '" + root_.string() + "' && KUPON_PASSWORDS='" + (root_ / "pw").string()
                                    + "' KUPON_GUI_LOG='" + log + "' ./program/KUPON1 --gui-script run.script " + arguments + " 2>&1";
        RunOutput r;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return r;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            r.out.append(buffer, n);
        const int status = ::pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        r.log = text.str();
        return r;
    }
    fs::path root_, program_;
};

TEST_F(Kupon1Startup, WithoutTheClientFilesTheProgramStopsWithTheirList)
{
    script("");
    const RunOutput r = run();
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.log.find("ADS SERVER: Nedostaju programi za rad"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find((program_ / "adsloc32.dll").string()), std::string::npos) << r.log;
    EXPECT_FALSE(fs::exists(program_ / "FIRME"));
}

TEST_F(Kupon1Startup, AFirstStartOffersANewDatabaseAndEndsOnNo)
{
    std::ofstream(program_ / "ADSNO");
    script("answer no STOP | CRATE NEW DATABASE\n");
    const RunOutput r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("START PROGRAMA..."), std::string::npos) << r.log;
    for (const char* table : {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
        EXPECT_TRUE(fs::exists(data() / table)) << table;
    EXPECT_FALSE(fs::exists(data() / "MASHINE.DBF"));
}

TEST_F(Kupon1Startup, ANewDemoDatabaseThenTheMainWindow)
{
    std::ofstream(program_ / "ADSNO");
    script("answer yes STOP | CRATE NEW DATABASE\n");
    RunOutput r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("BAZA PODATAKA JE OBNOVLJENA - RESTARTUJTE PROGRAM"), std::string::npos) << r.log;
    for (const char* table : {"MASHINE.DBF", "RADNICI.DBF", "NALOZI.DBF", "ZASTOJI.DBF", "SP_ROBE.DBF"})
        EXPECT_TRUE(fs::exists(data() / table)) << table;

    script("dialog LOC | KUPON*\npress KRAJ\n");
    r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("FORMIRANA SMENA RUKOVAOCA MAŠINAMA"), std::string::npos) << r.log;
    EXPECT_TRUE(fs::exists(data() / "SMENA.DBF"));
    std::ifstream ini(program_ / "KUPON1.INI");
    std::stringstream text;
    text << ini.rdbuf();
    EXPECT_NE(text.str().find("cOznaka___masine=WDC-001"), std::string::npos) << text.str();
}

TEST_F(Kupon1Startup, SetPasswordStoresOnlyAHashAndStartsNothing)
{
    script("password \"NOVA ŠIFRA ZA NIVO 5\" tajna-5\npassword \"NOVA ŠIFRA ZA NIVO 5\" tajna-5\n");
    RunOutput r = run("--set-password 5");
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    std::ifstream in(root_ / "pw");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("5=$argon2id$", 0), 0u) << text.str();
    EXPECT_EQ(text.str().find("tajna-5"), std::string::npos);
    EXPECT_FALSE(fs::exists(program_ / "FIRME"));

    script("");
    r = run("--set-password");
    EXPECT_EQ(r.code, 2) << r.out;
}

} // namespace
