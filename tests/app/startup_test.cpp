/*
 * Drives the program's start through its phases. APPSYS picks the mode from marker files in the
 * program folder and checks the server client files. DBESYS sets the default database engine. MAIN
 * repeats a pass around the main window hook for as long as the hook asks for a restart. The
 * fixture resets the shared app::proc() and vuzuzozuv::proc() state around each test, keeping the
 * latter's mode, and each test calls APPSYS before DBESYS or MAIN. Results are read from that
 * state, from the boxes the script recorded, from the current folder and from the files made under
 * the program folder.
 */
#include <gtest/gtest.h>

#include "reports/reports_state.h"
#include "app/process.h"
#include "app/startup.h"
#include "support/app_fixture.h"
#include "platform/osnovka/ini.h"
#include "platform/vuzuzozuv/database.h"
#include "platform/vuzuzozuv/process.h"
#include "runtime/errhandler.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

class Startup : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        app::proc() = {};
        // The mode survives the reset below and is put back in TearDown, so later tests run in the
        // same mode they started with.
        saved_mode_ = vuzuzozuv::proc().mode;
        vuzuzozuv::proc() = {};
    }
    void TearDown() override
    {
        vuzuzozuv::proc() = {};
        vuzuzozuv::proc().mode = saved_mode_;
        app::proc() = {};
        // Puts the default engine back, since a server-mode test leaves it at ADSDBE.
        rt::DBESETDEFAULT("DBFNTX");
        DataFolderTest::TearDown();
    }
    // Writes an empty file in the program folder, because only the presence of a marker is used
    // here.
    void marker(const std::string& name) { rt::MEMOWRIT((program_ / name).string(), ""); }

    // Server mode with the server "SERVER" whose root \\SERVER\KORENDIR is mapped to a
    // local folder holding FIRME/FIRMA-01/2001; start-up run up to MAIN. The root.
    fs::path server_mode_on_a_mapped_root()
    {
        marker("ADSNO");
        marker("ADS");
        // The name written to server.net comes back as Server_DRIVE in the server-mode test.
        rt::MEMOWRIT((program_ / "server.net").string(), "SERVER");
        const fs::path korendir = root_ / "korendir";
        fs::create_directories(korendir / "FIRME" / "FIRMA-01" / "2001");
        std::string error;
        // Maps the UNC root under PUTANJE to the local folder, so server mode finds
        // FIRME/FIRMA-01/2001 there.
        EXPECT_TRUE(osnovka::ini_put(program_ / "OSNOVKA.INI", "PUTANJE", "\\\\SERVER\\KORENDIR",
                                     korendir.string(), error))
            << error;
        app::APPSYS();
        app::DBESYS();
        return korendir;
    }
    std::string saved_mode_;
};

TEST_F(Startup, MissingClientFilesAreListedInOrderAndEndTheProgram)
{
    // Only three of the client files are made, so the rest are reported missing.
    for (const char* present : {"adslocal.cfg", "ansi.chr", "ads.ini"})
        marker(present);
    EXPECT_TRUE(app_test::quits([] { app::APPSYS(); }));
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& box = script().boxes()[0];
    EXPECT_EQ(box.kind, gui::BoxKind::RuntimeMessage);
    EXPECT_EQ(box.title, "ADS SERVER: Nedostaju programi za rad ");
    const std::vector<std::string> expected = {
        "* Error:                 ", "Database Engine ADSDBE not loaded!", "Nepotpun Client Engine i ALS Engine",
        "nedostaju fajlovi:", " ", (program_ / "adsloc32.dll").string(), (program_ / "ace32.dll").string(),
        (program_ / "axcws32.dll").string(), (program_ / "extend.chr").string()};
    // The box may hold more lines than these, so only its opening lines are compared.
    ASSERT_GE(box.lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(box.lines.begin(), box.lines.begin() + expected.size()), expected);
}

TEST_F(Startup, MarkersChooseTheModeAndTheDefaultEngine)
{
    // The cases share one fixture, so markers build up: the second case adds ADS to the ADSNO
    // already written. Both cases load FOXCDX and DBFNTX, and only the default engine differs.
    const struct { std::vector<const char*> markers; const char* mode; const char* engine; } cases[] = {
        {{"ADSNO"}, "LOC", "DBFNTX"},
        {{"ADSNO", "ADS"}, "ADS", "ADSDBE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        for (const char* m : c.markers)
            marker(m);
        app::APPSYS();
        app::DBESYS();
        EXPECT_EQ(app::proc().startup.APLIKACIJA, c.mode);
        EXPECT_EQ(rt::DBESETDEFAULT(), c.engine);
        EXPECT_TRUE(rt::DBE_IS_LOADED("FOXCDX"));
        EXPECT_TRUE(rt::DBE_IS_LOADED("DBFNTX"));
    }
    // ADSNO is present in both cases, so no box is shown.
    EXPECT_TRUE(box_texts().empty());   // ADSNO: the missing client files are not checked
}

TEST_F(Startup, AllClientFilesPresentStartsWithoutTheMarker)
{
    // With every client file present and no ADSNO, the check passes silently and the mode is still
    // LOC, because ADS is absent.
    for (const std::string& f : app::ads_client_files())
        marker(f);
    app::APPSYS();
    EXPECT_EQ(app::proc().startup.APLIKACIJA, "LOC");
    EXPECT_TRUE(script().boxes().empty());
}

TEST_F(Startup, TheStartNotice)
{
    app::INIT3();
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::WaitOpen);
    EXPECT_EQ(script().boxes()[0].text(), "START PROGRAMA...");
}

TEST_F(Startup, MainRepeatsWhileTheWindowAsksForARestartClosingEachPass)
{
    marker("ADSNO");
    app::APPSYS();
    app::DBESYS();
    std::vector<std::string> folders;
    int passes = 0;
    // The hook returns true to ask for another pass. With ++passes < 3, the first two passes give
    // 1 and 2 (true) and the third gives 3 (false), so MAIN runs three passes. Each pass leaves
    // LEFTOVER open, and the next pass checks that MAIN closed it.
    app::proc().hooks.main_window = [&] {
        EXPECT_FALSE(rt::USED("LEFTOVER")) << "a table of the earlier pass is still open";
        folders.push_back(fs::current_path().string());
        app_test::make_table("T.DBF", app_test::parse_structure("A_ C 1 0"));
        rt::UseOptions opt;
        opt.alias = "LEFTOVER";
        EXPECT_TRUE(rt::USE("T", opt));
        return ++passes < 3;
    };
    EXPECT_EQ(app::MAIN({"a", "b"}), app::HookResult::Done);
    EXPECT_EQ(passes, 3);
    for (const gui::BoxRecord& b : script().boxes())   // a restart shows no start notice again
        EXPECT_NE(b.kind, gui::BoxKind::WaitOpen);
    EXPECT_FALSE(rt::USED("LEFTOVER"));
    ASSERT_EQ(folders.size(), 3u);
    // The first pass already runs inside the data folder that MAIN made under the program folder.
    EXPECT_EQ(fs::path(folders[0]), fs::canonical(program_ / "FIRME" / "FIRMA-01" / "2001"));
    EXPECT_FALSE(app::proc().startup.cUser.empty());
}

// A program folder under a Cyrillic user name: its path cannot be stored in SERVER.DBF
// and read back, so the first start refuses it before anything is stored.
TEST_F(Startup, AProgramFolderCodePage1250CannotHoldIsRefusedBeforeAnythingIsStored)
{
    // A Cyrillic folder name. MAIN quits before the window hook, shows one Error box naming the
    // folder on its second line, and writes neither SERVER.DBF nor FIRME.
    const fs::path folder = root_ / "Корисник" / "program";
    fs::create_directories(folder);
    osnovka::set_program_folder(folder);
    rt::MEMOWRIT((folder / "ADSNO").string(), "");
    app::APPSYS();
    bool window = false;
    app::proc().hooks.main_window = [&] {
        window = true;
        return false;
    };
    EXPECT_TRUE(app_test::quits([] { app::MAIN(); }));
    EXPECT_FALSE(window);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::Error);
    EXPECT_EQ(script().boxes()[0].lines.at(1), folder.string());
    EXPECT_FALSE(fs::exists(folder / "SERVER.DBF"));
    EXPECT_FALSE(fs::exists(folder / "FIRME"));
    // Serbian letters are held by the code page: such a folder starts as any other.
    const fs::path serbian = root_ / "Đorđe Šćekić" / "program";
    // The Serbian Latin folder runs MAIN again on the same state without a new APPSYS. The hook
    // returns false, so there is a single pass.
    fs::create_directories(serbian);
    osnovka::set_program_folder(serbian);
    rt::MEMOWRIT((serbian / "ADSNO").string(), "");
    EXPECT_EQ(app::MAIN(), app::HookResult::Done);
    EXPECT_TRUE(window);
    EXPECT_TRUE(fs::exists(serbian / "FIRME" / "FIRMA-01" / "2001"));
}

TEST_F(Startup, WithoutAMainWindowMainEndsAfterOnePass)
{
    marker("ADSNO");
    app::APPSYS();
    // With no main window hook, MAIN returns NotBuilt after one pass, yet the data folder is made,
    // so folder setup comes before the hook.
    EXPECT_EQ(app::MAIN(), app::HookResult::NotBuilt);
    EXPECT_TRUE(fs::exists(program_ / "FIRME" / "FIRMA-01" / "2001"));
}

TEST_F(Startup, InServerModeEveryPassClosesItsConnectionBeforeTheNext)
{
    const fs::path korendir = server_mode_on_a_mapped_root();
    ASSERT_EQ(app::proc().startup.APLIKACIJA, "ADS");
    std::vector<bool> open_in_pass;
    int passes = 0;
    // Records whether the server session is open in each pass. Two passes both find it open, and
    // after MAIN the session and the report disconnect hook are both gone.
    app::proc().hooks.main_window = [&] {
        const auto& session = app::proc().startup.oSession;
        open_in_pass.push_back(session && session->open);
        return ++passes < 2;
    };
    EXPECT_EQ(app::MAIN(), app::HookResult::Done);
    EXPECT_EQ(open_in_pass, (std::vector<bool>{true, true}));
    EXPECT_FALSE(app::proc().startup.oSession.has_value());
    EXPECT_FALSE(reports::proc().disconnect_session) << "no hook outlives its pass";
    EXPECT_EQ(app::proc().startup.Server_DRIVE, "SERVER");
    EXPECT_EQ(fs::current_path(), fs::canonical(korendir / "FIRME" / "FIRMA-01" / "2001"));
}

TEST_F(Startup, AReportEngineThatCannotBeLoadedClosesTheServerConnectionFirst)
{
    server_mode_on_a_mapped_root();
    bool closed_by_hook = false;
    // Calling the report disconnect hook inside the pass must clear oSession itself. Returning
    // false then ends MAIN, which still reports Done.
    app::proc().hooks.main_window = [&] {
        EXPECT_TRUE(app::proc().startup.oSession.has_value());
        if (!reports::proc().disconnect_session) {
            ADD_FAILURE() << "no disconnect hook in server mode";
            return false;
        }
        reports::proc().disconnect_session();   // as the report binding does on a failed load
        closed_by_hook = !app::proc().startup.oSession.has_value();
        return false;
    };
    EXPECT_EQ(app::MAIN(), app::HookResult::Done);
    EXPECT_TRUE(closed_by_hook);
}

} // namespace

namespace {

// Another user of a shared (sticky, open to all) program folder: their marker ADS is as though
// absent, and a user folder they made first ends the program before any data folder is entered
// or anything is written there.
TEST_F(Startup, AnotherUsersMarkerAndUserFolderChooseNothing)
{
    // Acting as another owner needs root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    marker("ADSNO");
    // Mode 01777 makes the program folder writable by all, with the sticky bit set, as a shared
    // folder would be.
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    // An ADS marker owned by another user counts as absent: the mode stays LOC, and one box names
    // the file and its owner.
    ASSERT_EQ(test_support::own_file_of_other_user(program_ / "ADS", "", 0644), 0);
    app::APPSYS();
    EXPECT_EQ(app::proc().startup.APLIKACIJA, "LOC");
    EXPECT_EQ(vuzuzozuv::mode(), "LOC");
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_NE(box_texts()[0].find((program_ / "ADS").string() + ": fajl pripada drugom korisniku"), std::string::npos)
        << box_texts()[0];

    const fs::path user = vuzuzozuv::user_folder();
    // The user folder is made first by the other user, so MAIN quits while still in data_ and
    // writes nothing into that folder or under the program folder.
    ASSERT_EQ(test_support::as_other_user([&] { return ::mkdir(user.c_str(), 0755) == 0 ? 0 : errno; }), 0);
    app::proc().hooks.main_window = [] {
        ADD_FAILURE() << "no main window over their data";
        return false;
    };
    EXPECT_TRUE(app_test::quits([] { app::MAIN(); }));
    EXPECT_EQ(fs::current_path(), fs::canonical(data_));
    EXPECT_TRUE(fs::is_empty(user)) << "nothing written into their folder";
    EXPECT_FALSE(fs::exists(program_ / "FIRME"));
    ASSERT_EQ(box_texts().size(), 2u);
    EXPECT_NE(box_texts()[1].find(user.string() + ": folder pripada drugom korisniku"), std::string::npos)
        << box_texts()[1];
}

} // namespace
