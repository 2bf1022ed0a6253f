// The server library: server location, this user's data folder, the mode switch-over.
#include <stdlib.h>

#include <ostream>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/program_folder.h"
#include "platform/vuzuzozuv/database.h"
#include "platform/vuzuzozuv/server.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"
#include "support/log_watch.h"

namespace {

using testing_support::ProgramFolder;

class ServerLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* u = std::getenv("USER"))
            saved_user_ = u;
        ::setenv("USER", "operater", 1);
        vuzuzozuv::proc() = {};
        vuzuzozuv::proc().mode = "LOC";
    }
    void TearDown() override
    {
        rt::DBCLOSEALL();
        ::setenv("USER", saved_user_.c_str(), 1);
        vuzuzozuv::proc() = {};
    }

    // The stored address of SERVER.DBF.
    std::string stored_address()
    {
        rt::AreaKeeper keep;
        EXPECT_TRUE(rt::USE(vuzuzozuv::server_table(), {.alias = "SRV", .shared = true}));
        rt::DBGOTOP();
        std::string a = rt::ALLTRIM(rt::as_text(rt::FIELDGET("DB_ADRESA_")));
        rt::DBCLOSEAREA();
        return a;
    }
    void store_address(const std::string& address)
    {
        ASSERT_TRUE(rt::FOLDER_CREATE(vuzuzozuv::user_folder()));
        ASSERT_TRUE(rt::DBCREATE(vuzuzozuv::server_table(), {{"DB_ADRESA_", 'C', 254, 0}}));
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE(vuzuzozuv::server_table(), {.alias = "SRV", .shared = false}));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("DB_ADRESA_", address);
        rt::DBCLOSEAREA();
    }

    ProgramFolder folder_;
    std::string saved_user_;
};

TEST_F(ServerLibrary, ServerDriveIsTheTrimmedFirstLineOfServerNet)
{
    EXPECT_EQ(vuzuzozuv::SERVER_DRIVE(), "");
    folder_.write("server.net", "  SERVER01 \r\ndrugi red\r\n");
    EXPECT_EQ(vuzuzozuv::SERVER_DRIVE(), "SERVER01");
    EXPECT_EQ(vuzuzozuv::server_root("SERVER01"), "\\\\SERVER01\\KORENDIR");
    folder_.write("OSNOVKA.INI", "[APPSYS]\r\ndatabase=4\r\n");
    EXPECT_EQ(vuzuzozuv::server_root("\\\\SERVER01\\"), "\\\\SERVER01\\KORENDIR4");
}

TEST_F(ServerLibrary, FirstStartMakesAndEntersTheProgramFoldersOwnDataFolder)
{
    ASSERT_TRUE(vuzuzozuv::__DB_PUT());
    std::string expected = osnovka::GDE_EXE() + "\\FIRME\\FIRMA-01\\2001";
    EXPECT_EQ(vuzuzozuv::DB_adresa(), expected);
    EXPECT_EQ(stored_address(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(folder_.dir() / "FIRME/FIRMA-01/2001"));

    vuzuzozuv::__BAZA();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder_.dir() / "FIRME/FIRMA-01/2001"));
    EXPECT_EQ(osnovka::GDE_SAM(), expected);
}

TEST_F(ServerLibrary, StoredNetworkAddressIsEnteredThroughTheMappingAndKeptAsText)
{
    folder_.write("OSNOVKA.INI", "[PUTANJE]\r\n\\\\R7\\KUPON=" + (folder_.dir() / "r7").string() + "\r\n");
    std::filesystem::create_directories(folder_.dir() / "r7/FIRME/FIRMA-03/2001");
    store_address("\\\\R7\\KUPON\\FIRME\\FIRMA-03\\2001");

    ASSERT_TRUE(vuzuzozuv::__DB_PUT());
    vuzuzozuv::__BAZA();
    EXPECT_EQ(osnovka::GDE_SAM(), "\\\\R7\\KUPON\\FIRME\\FIRMA-03\\2001");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder_.dir() / "r7/FIRME/FIRMA-03/2001"));
}

TEST_F(ServerLibrary, UnreachableStoredFolderEndsTheProgramWithAMessage)
{
    store_address("\\\\R9\\KUPON\\FIRME\\FIRMA-01\\2001");
    std::filesystem::path before = std::filesystem::current_path();
    ASSERT_TRUE(vuzuzozuv::__DB_PUT());
    gui::Script script;
    EXPECT_THROW(vuzuzozuv::__BAZA(), osnovka::QuitProgram);
    EXPECT_EQ(std::filesystem::current_path(), before) << "no silent fallback to another folder";
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
    EXPECT_EQ(script.boxes()[0].lines[1], "\\\\R9\\KUPON\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(stored_address(), "\\\\R9\\KUPON\\FIRME\\FIRMA-01\\2001") << "the address is not rewritten";
}

TEST_F(ServerLibrary, AddressIsReadWhileAnotherProgramReadsItAndAHeldTableIsSaid)
{
    store_address("\\\\R7\\KUPON\\FIRME\\FIRMA-02\\2001");
    {
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE(vuzuzozuv::server_table(), {.alias = "DRUGI", .shared = true}));
        EXPECT_TRUE(vuzuzozuv::__DB_PUT());
        EXPECT_EQ(vuzuzozuv::DB_adresa(), "\\\\R7\\KUPON\\FIRME\\FIRMA-02\\2001");
        rt::DBCLOSEAREA();
    }
    rt::AreaKeeper keep;
    ASSERT_TRUE(rt::USE(vuzuzozuv::server_table(), {.alias = "DRUGI", .shared = false}));
    const test_support::BusyBudget budget("1500");
    gui::Script script;
    EXPECT_FALSE(vuzuzozuv::__DB_PUT());
    rt::DBCLOSEAREA();
    ASSERT_EQ(script.waits().size(), 1u);
    EXPECT_EQ(script.waits()[0].lines.at(1), "SERVER.DBF (ADRESA BAZE PODATAKA)");
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
    EXPECT_NE(script.boxes()[0].text().find("SERVER.DBF"), std::string::npos) << script.boxes()[0].text();
    EXPECT_EQ(script.boxes()[0].text().find("Obrisati"), std::string::npos) << "a busy table is not to be deleted";
}

// Another program keeps SERVER.DBF past the quiet moment: the wait box names it, and once that
// program lets go (told when the box is shown) the start reads its address with no other box.
TEST_F(ServerLibrary, AServerTableHeldLongerShowsTheWaitBoxAndIsReadOnceLetGo)
{
    store_address("\\\\R7\\KUPON\\FIRME\\FIRMA-02\\2001");
    test_support::HeldUntilTried holder(vuzuzozuv::server_table(), false, 1000000);
    ASSERT_TRUE(holder.holding());
    gui::Script script;
    test_support::LogWatch watch("box busy-wait", [&] { holder.let_go_after_tries(); });
    std::ostream log(&watch);
    script.set_log(&log);
    EXPECT_TRUE(vuzuzozuv::__DB_PUT());
    script.set_log(nullptr);
    EXPECT_EQ(vuzuzozuv::DB_adresa(), "\\\\R7\\KUPON\\FIRME\\FIRMA-02\\2001");
    EXPECT_TRUE(script.boxes().empty()) << watch.all;
    ASSERT_EQ(script.waits().size(), 1u) << watch.all;
    EXPECT_EQ(script.waits()[0].kind, gui::BoxKind::BusyWait);
    EXPECT_EQ(script.waits()[0].lines.at(1), "SERVER.DBF (ADRESA BAZE PODATAKA)");
}

// Another program holds SERVER.DBF for a moment (it reads it, or a first start writes it): the
// start waits for it and finds its address; a first start stores its address once the holder
// lets go.
TEST_F(ServerLibrary, AServerTableHeldForAMomentIsWaitedFor)
{
    for (const bool first_start : {false, true}) {
        SCOPED_TRACE(first_start ? "first start" : "stored address");
        std::filesystem::remove_all(folder_.dir() / "operater");
        if (first_start) {
            ASSERT_TRUE(rt::FOLDER_CREATE(vuzuzozuv::user_folder()));
            ASSERT_TRUE(rt::DBCREATE(vuzuzozuv::server_table(), {{"DB_ADRESA_", 'C', 254, 0}}));
        } else {
            store_address("\\\\R7\\KUPON\\FIRME\\FIRMA-02\\2001");
        }
        const std::string expected = first_start ? osnovka::GDE_EXE() + "\\FIRME\\FIRMA-01\\2001"
                                                 : "\\\\R7\\KUPON\\FIRME\\FIRMA-02\\2001";
        test_support::HeldUntilTried holder(vuzuzozuv::server_table(), false, 2);
        ASSERT_TRUE(holder.holding());
        gui::Script script;
        EXPECT_TRUE(vuzuzozuv::__DB_PUT());
        EXPECT_TRUE(holder.let_go_after_tries()) << "the start did not meet the held table";
        EXPECT_EQ(vuzuzozuv::DB_adresa(), expected);
        EXPECT_EQ(stored_address(), expected);
        EXPECT_TRUE(script.boxes().empty()) << script.boxes()[0].text();
    }
}

// The program folder's own data folder: its address is stored only once the folder is there,
// and one stored by a start stopped before it made the folder is made by the next start. Any
// other address is never made; a data folder that is not there is named with what mends it.
TEST_F(ServerLibrary, TheOwnDataFolderIsThereBeforeItsAddressIsKept)
{
    const std::filesystem::path own = folder_.dir() / "FIRME/FIRMA-01/2001";
    const std::string own_address = osnovka::GDE_EXE() + "\\FIRME\\FIRMA-01\\2001";
    // A folder that cannot be made (a file stands at FIRME): nothing is stored.
    folder_.write("FIRME", "");
    ASSERT_TRUE(vuzuzozuv::__DB_PUT());
    EXPECT_EQ(stored_address(), "");
    {
        gui::Script script;
        EXPECT_THROW(vuzuzozuv::__BAZA(), osnovka::QuitProgram);
        ASSERT_EQ(script.boxes().size(), 1u);
        const std::string told = script.boxes()[0].text();
        EXPECT_NE(told.find("Folder baze podataka ne postoji"), std::string::npos) << told;
        EXPECT_NE(told.find(vuzuzozuv::server_table()), std::string::npos) << told;
    }
    std::filesystem::remove(folder_.dir() / "FIRME");
    // Stored by an earlier start (in another case of letters), the folder never made.
    std::filesystem::remove_all(folder_.dir() / "operater");
    store_address(rt::UPPER(own_address) + "\\");
    ASSERT_TRUE(vuzuzozuv::__DB_PUT());
    EXPECT_TRUE(std::filesystem::is_directory(own));
    vuzuzozuv::__BAZA();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(own));
    // Another firm's folder is not made: the box says what mends it.
    std::filesystem::remove_all(folder_.dir() / "operater");
    store_address(osnovka::GDE_EXE() + "\\FIRME\\FIRMA-02\\2001");
    ASSERT_TRUE(vuzuzozuv::__DB_PUT());
    gui::Script script;
    EXPECT_THROW(vuzuzozuv::__BAZA(), osnovka::QuitProgram);
    EXPECT_FALSE(std::filesystem::exists(folder_.dir() / "FIRME/FIRMA-02"));
    ASSERT_EQ(script.boxes().size(), 1u);
    const std::string told = script.boxes()[0].text();
    EXPECT_NE(told.find("Vratite ga na ovo mesto"), std::string::npos) << told;
    EXPECT_NE(told.find(own_address), std::string::npos) << told;
}

TEST_F(ServerLibrary, RefusedUserNameStopsBeforeAnyFolderIsMade)
{
    ::setenv("USER", "../drugi", 1);
    EXPECT_THROW(vuzuzozuv::__DB_PUT(), rt::Error);
    EXPECT_FALSE(std::filesystem::exists(folder_.dir().parent_path() / "drugi"));
}

TEST_F(ServerLibrary, SwitchOverMovesTheAddressToTheOtherModesRoot)
{
    folder_.write("server.net", "SRV\r\n");
    folder_.write("OSNOVKA.INI", "[APPSYS]\r\ndatabase=2\r\n[PUTANJE]\r\n\\\\SRV=" + (folder_.dir() / "srv").string()
                                     + "\r\n");
    std::filesystem::create_directories(folder_.dir() / "srv/KORENDIR2/FIRME/FIRMA-03/2001");
    store_address(osnovka::GDE_EXE() + "\\FIRME\\FIRMA-03\\2001");

    // Local mode: a local address stays.
    EXPECT_FALSE(vuzuzozuv::NAPRAVI_PRELAZ_SA_ADS_NA_LOC());

    // Server mode without a server name: nothing moves.
    vuzuzozuv::proc().mode = "ADS";
    folder_.write("server.net", "");
    EXPECT_FALSE(vuzuzozuv::NAPRAVI_PRELAZ_SA_LOC_NA_ADS());
    folder_.write("server.net", "SRV\r\n");

    // Server mode: the same firm and year under the chosen root.
    EXPECT_FALSE(vuzuzozuv::NAPRAVI_PRELAZ_SA_ADS_NA_LOC()) << "not this mode's switch-over";
    EXPECT_TRUE(vuzuzozuv::NAPRAVI_PRELAZ_SA_LOC_NA_ADS());
    EXPECT_EQ(stored_address(), "\\\\SRV\\KORENDIR2\\FIRME\\FIRMA-03\\2001");
    EXPECT_FALSE(vuzuzozuv::NAPRAVI_PRELAZ_SA_LOC_NA_ADS()) << "already there";
    ASSERT_TRUE(vuzuzozuv::__DB_PUT());
    vuzuzozuv::__BAZA();
    EXPECT_EQ(std::filesystem::current_path(),
              std::filesystem::canonical(folder_.dir() / "srv/KORENDIR2/FIRME/FIRMA-03/2001"));

    // Back in local mode: under the program folder again, made when missing.
    vuzuzozuv::proc().mode = "LOC";
    EXPECT_TRUE(vuzuzozuv::NAPRAVI_PRELAZ_SA_ADS_NA_LOC());
    EXPECT_EQ(stored_address(), osnovka::GDE_EXE() + "\\FIRME\\FIRMA-03\\2001");
    EXPECT_TRUE(std::filesystem::is_directory(folder_.dir() / "FIRME/FIRMA-03/2001"));
}

// A stored address whose firm or year part is "." or ".." would carry the switch-over out
// of the FIRME folder (into the program folder itself, or beside it): it is refused with
// a message and left as it is.
TEST_F(ServerLibrary, SwitchOverRefusesAFirmOrYearThatClimbsOutOfFirme)
{
    folder_.write("server.net", "SRV\r\n");
    folder_.write("OSNOVKA.INI", "[PUTANJE]\r\n\\\\SRV=" + (folder_.dir() / "srv").string() + "\r\n");
    const std::string cases[] = {
        "\\\\SRV\\KORENDIR\\FIRME\\..\\..",
        "\\\\SRV\\KORENDIR\\FIRME\\..\\IZVAN",
        "\\\\SRV\\KORENDIR\\FIRME\\FIRMA-01\\.",
    };
    for (const std::string& address : cases) {
        SCOPED_TRACE(address);
        rt::FERASE(vuzuzozuv::server_table());
        store_address(address);
        gui::Script script;
        EXPECT_FALSE(vuzuzozuv::NAPRAVI_PRELAZ_SA_ADS_NA_LOC());
        EXPECT_EQ(stored_address(), address);
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.dir() / "IZVAN"));
    EXPECT_FALSE(std::filesystem::exists(folder_.dir().parent_path() / "IZVAN"));
}

TEST_F(ServerLibrary, ConnectionOpensOnlyOnAReachableRoot)
{
    gui::Script script;
    vuzuzozuv::Connection none = vuzuzozuv::ADS__OPEN_KORENDIR("SRV", 0);
    EXPECT_FALSE(none.open);
    EXPECT_FALSE(vuzuzozuv::PROVERI_PRISTUP_SERVERU());
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);

    folder_.write("server.net", "SRV");
    folder_.write("OSNOVKA.INI", "[PUTANJE]\r\n\\\\SRV\\KORENDIR=" + (folder_.dir() / "k").string() + "\r\n");
    std::filesystem::create_directories(folder_.dir() / "k");
    vuzuzozuv::Connection session = vuzuzozuv::ADS__OPEN_KORENDIR(vuzuzozuv::SERVER_DRIVE(), 0);
    EXPECT_TRUE(session.open);
    EXPECT_EQ(session.root, "\\\\SRV\\KORENDIR");
    EXPECT_TRUE(vuzuzozuv::PROVERI_PRISTUP_SERVERU());
    vuzuzozuv::ADS__CLOSE_KORENDIR("SRV", session, 0);
    EXPECT_FALSE(session.open);
    EXPECT_EQ(script.boxes().size(), 2u);
}

} // namespace
