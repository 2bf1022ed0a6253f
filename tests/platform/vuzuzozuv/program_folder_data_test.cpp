// What another local user puts into a shared program folder chooses no data: server.net
// and the marker ADS that they put there do not move the stored data address, and a user
// folder they made first or swapped in, with a SERVER.DBF naming their data, is refused
// whole: their data are not opened, nothing is written into their folders, the box says so.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/trusted_files.h"
#include "platform/vuzuzozuv/database.h"
#include "platform/vuzuzozuv/server.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramFolder;

// Every name under a folder with its size (a folder: -1), to see that nothing was written.
std::map<std::string, long long> contents(const fs::path& folder)
{
    std::map<std::string, long long> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out[it->path().string()] = it->is_directory() ? -1 : static_cast<long long>(it->file_size());
    return out;
}

class SharedProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "acting as a second local user needs root";
        if (const char* u = std::getenv("USER"))
            saved_user_ = u;
        ::setenv("USER", "operater", 1);
        vuzuzozuv::proc() = {};
        osnovka::proc().refused_shown.clear();
    }
    void TearDown() override
    {
        rt::DBCLOSEALL();
        if (!saved_user_.empty())
            ::setenv("USER", saved_user_.c_str(), 1);
        vuzuzozuv::proc() = {};
        osnovka::proc().refused_shown.clear();
    }

    // A SERVER.DBF naming `address`, written by this user under `table`.
    static void write_server_table(const fs::path& table, const std::string& address)
    {
        fs::create_directories(table.parent_path());
        ASSERT_TRUE(rt::DBCREATE(table.string(), {{"DB_ADRESA_", 'C', 254, 0}})) << rt::last_error();
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE(table.string(), {.alias = "SRV", .shared = false}));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("DB_ADRESA_", address);
        rt::DBCLOSEAREA();
    }
    static std::string stored_address(const fs::path& table)
    {
        rt::AreaKeeper keep;
        EXPECT_TRUE(rt::USE(table.string(), {.alias = "SRV", .shared = true}));
        rt::DBGOTOP();
        std::string a = rt::ALLTRIM(rt::as_text(rt::FIELDGET("DB_ADRESA_")));
        rt::DBCLOSEAREA();
        return a;
    }
    // The bytes of a SERVER.DBF naming `address` (made aside, for the other user to write).
    static std::string server_table_bytes(const fs::path& aside, const std::string& address)
    {
        write_server_table(aside / "SERVER.DBF", address);
        std::ifstream in(aside / "SERVER.DBF", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The other user's folder, with the rights given.
    static int folder_of_other_user(const fs::path& folder, mode_t rights)
    {
        return test_support::as_other_user([&] {
            if (::mkdir(folder.c_str(), rights) != 0)
                return errno;
            return ::chmod(folder.c_str(), rights) == 0 ? 0 : errno;
        });
    }

    std::string saved_user_;
};

TEST_F(SharedProgramFolder, PlantedServerNetAndAdsDoNotMoveTheStoredAddress)
{
    for (const mode_t rights : {01777, 0777}) {
        SCOPED_TRACE(rights);
        ProgramFolder folder;
        osnovka::proc().refused_shown.clear();
        const fs::path table = fs::path(vuzuzozuv::server_table());
        const std::string address = osnovka::GDE_EXE() + "\\FIRME\\FIRMA-03\\2001";
        write_server_table(table, address);
        folder.write("OSNOVKA.INI", "[PUTANJE]\r\n\\\\SRV=" + (folder.dir() / "srv").string() + "\r\n");
        fs::create_directories(folder.dir() / "srv/KORENDIR/FIRME/FIRMA-03/2001");
        ASSERT_EQ(::chmod(folder.dir().c_str(), rights), 0);
        ASSERT_EQ(test_support::own_file_of_other_user(folder.dir() / "ADS", "", 0644), 0);
        ASSERT_EQ(test_support::own_file_of_other_user(folder.dir() / "server.net", "SRV\r\n", 0644), 0);

        gui::Script script;
        vuzuzozuv::proc() = {};
        EXPECT_EQ(vuzuzozuv::mode(), "LOC") << "their marker is as though absent";
        EXPECT_EQ(vuzuzozuv::SERVER_DRIVE(), "") << "their server name is as though absent";
        EXPECT_FALSE(vuzuzozuv::NAPRAVI_PRELAZ_SA_LOC_NA_ADS());
        vuzuzozuv::proc().mode = "ADS";   // even in server mode their server name moves nothing
        EXPECT_FALSE(vuzuzozuv::NAPRAVI_PRELAZ_SA_LOC_NA_ADS());
        EXPECT_EQ(stored_address(table), address);

        std::string boxes;
        for (const gui::BoxRecord& b : script.boxes())
            boxes += b.text() + "\n";
        // Each reason said once: their files, or the folder where anyone may put them (one box
        // for both).
        if (rights == 01777) {
            for (const char* name : {"ADS", "server.net"})
                EXPECT_NE(boxes.find((folder.dir() / name).string() + ": fajl pripada drugom korisniku"),
                          std::string::npos)
                    << boxes;
            EXPECT_NE(boxes.find("NAZIV SERVERA (server.net) NIJE UZET U OBZIR"), std::string::npos) << boxes;
        }
        EXPECT_NE(boxes.find("OZNAKA RADA SA SERVEROM (ADS) NIJE UZETA U OBZIR"), std::string::npos) << boxes;
        EXPECT_NE(boxes.find(rights == 01777 ? (folder.dir() / "ADS").string() + ": fajl pripada drugom korisniku"
                                             : folder.dir().string() + ": u folderu i drugi korisnici"),
                  std::string::npos)
                << boxes;
    }
}

// The sound layout of the same folder: this user's own server.net and marker still count; for
// root they do not, as others add names to the folder (a file of root's moved in as "ADS").
TEST_F(SharedProgramFolder, OwnServerNetAndAdsInAStickyFolderStillMoveTheAddress)
{
    ProgramFolder folder;
    const fs::path table = fs::path(vuzuzozuv::server_table());
    write_server_table(table, osnovka::GDE_EXE() + "\\FIRME\\FIRMA-03\\2001");
    folder.write("OSNOVKA.INI", "[PUTANJE]\r\n\\\\SRV=" + (folder.dir() / "srv").string() + "\r\n");
    folder.write("ADS", "");
    folder.write("server.net", "SRV\r\n");
    ASSERT_EQ(::chmod(folder.dir().c_str(), 01777), 0);
    gui::Script script;
    if (::geteuid() == 0) {
        EXPECT_EQ(vuzuzozuv::mode(), "LOC");
        EXPECT_FALSE(vuzuzozuv::NAPRAVI_PRELAZ_SA_LOC_NA_ADS());
        EXPECT_EQ(stored_address(table), osnovka::GDE_EXE() + "\\FIRME\\FIRMA-03\\2001");
        ASSERT_FALSE(script.boxes().empty());
        EXPECT_NE(script.boxes()[0].text().find(folder.dir().string() + ": " + osnovka::kNamesAdded), std::string::npos)
            << script.boxes()[0].text();
        return;
    }
    EXPECT_EQ(vuzuzozuv::mode(), "ADS");
    EXPECT_TRUE(vuzuzozuv::NAPRAVI_PRELAZ_SA_LOC_NA_ADS());
    EXPECT_EQ(stored_address(table), "\\\\SRV\\KORENDIR\\FIRME\\FIRMA-03\\2001");
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(SharedProgramFolder, AUserFolderOfAnotherUsersIsRefusedAndNothingIsWrittenThere)
{
    enum class Way { MadeFirst, MadeFirstSticky, MadeFirstEmpty, Swapped };
    const struct {
        const char* name;
        mode_t program_rights;
        Way way;
    } cases[] = {
        {"made first", 01777, Way::MadeFirst},
        {"made first, sticky and open to all", 01777, Way::MadeFirstSticky},
        {"made first, without a table", 01777, Way::MadeFirstEmpty},
        {"swapped", 0777, Way::Swapped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        osnovka::proc().refused_shown.clear();
        vuzuzozuv::proc() = {};
        ASSERT_EQ(::chmod(folder.dir().c_str(), c.program_rights), 0);
        const fs::path mine = vuzuzozuv::user_folder();
        // Their data folder, with a table of theirs, and a SERVER.DBF naming it.
        const fs::path theirs = folder.dir() / "njihovo";
        ASSERT_EQ(folder_of_other_user(theirs, 0755), 0);
        ASSERT_EQ(test_support::own_file_of_other_user(theirs / "RADNICI.DBF", "njihovi radnici", 0644), 0);
        const fs::path aside = folder.dir() / "aside";
        const std::string bytes = server_table_bytes(aside, theirs.string());
        fs::remove_all(aside);
        if (c.way == Way::Swapped)   // this user's own folder and table, then taken away
            write_server_table(mine / "SERVER.DBF", osnovka::GDE_EXE() + "\\FIRME\\FIRMA-01\\2001");
        const fs::path user = c.way == Way::Swapped ? folder.dir() / "zamena" : mine;
        ASSERT_EQ(folder_of_other_user(user, c.way == Way::MadeFirstSticky ? 01777 : 0755), 0);
        if (c.way != Way::MadeFirstEmpty) {
            ASSERT_EQ(test_support::own_file_of_other_user(user / "SERVER.DBF", bytes, 0644), 0);
        }
        if (c.way == Way::Swapped) {
            ASSERT_EQ(test_support::rename_as_other_user(mine, folder.dir() / "staro"), 0);
            ASSERT_EQ(test_support::rename_as_other_user(user, mine), 0);
        }
        const auto before = contents(folder.dir());
        const fs::path cwd = fs::current_path();

        gui::Script script;
        EXPECT_FALSE(vuzuzozuv::__DB_PUT());
        EXPECT_EQ(vuzuzozuv::DB_adresa(), "") << "their address is not taken";
        EXPECT_EQ(contents(folder.dir()), before) << "nothing made or written in their folders";
        EXPECT_EQ(fs::current_path(), cwd);
        ASSERT_FALSE(script.boxes().empty());
        EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
        EXPECT_NE(script.boxes()[0].text().find("ADRESA BAZE PODATAKA NIJE UZETA U OBZIR"), std::string::npos)
            << script.boxes()[0].text();
        EXPECT_NE(script.boxes()[0].text().find(c.way == Way::Swapped ? folder.dir().string() : mine.string()),
                  std::string::npos)
            << script.boxes()[0].text();
        EXPECT_FALSE(vuzuzozuv::__DB_PUT());
        ASSERT_EQ(script.boxes().size(), 2u) << "a refusal that closes the program is told every time";
        EXPECT_EQ(script.boxes()[1].text(), script.boxes()[0].text());
    }
}

// The sound layouts: a root-owned sticky program folder (as /tmp) without a user folder: the
// first start makes this user's folder, its table and the data folder, and works.
TEST_F(SharedProgramFolder, FirstStartInAStickyProgramFolderMakesThisUsersOwnFolder)
{
    ProgramFolder folder;
    ASSERT_EQ(::chmod(folder.dir().c_str(), 01777), 0);
    gui::Script script;
    ASSERT_TRUE(vuzuzozuv::__DB_PUT());
    EXPECT_EQ(vuzuzozuv::DB_adresa(), osnovka::GDE_EXE() + "\\FIRME\\FIRMA-01\\2001");
    struct stat st {};
    ASSERT_EQ(::stat(vuzuzozuv::user_folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 022, 0u) << "only its owner may write the user folder";
    EXPECT_TRUE(vuzuzozuv::__DB_PUT()) << "and it counts at the next start";
    EXPECT_TRUE(script.boxes().empty());
}

} // namespace
