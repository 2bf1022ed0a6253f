// The first start of each operator in an office folder (root's, given to their group) makes
// the operator's folder and SERVER.DBF with the office group and its write, and they count at
// once and at every start after, under either umask; root's own are root's alone. Outside an office a user's first start
// under umask 0002 with a shared primary group works too. A program folder the user may not
// write is said to be read-only.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/office_users.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program_folder.h"
#include "platform/vuzuzozuv/database.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Two starts of the operator (named `user`): "" when both found their address without a box,
// else what went wrong.
std::string two_starts(const Viewer& viewer, const char* user)
{
    return as_viewer(viewer, [&]() -> std::string {
        ::setenv("USER", user, 1);
        gui::Script script;
        for (int start = 0; start < 2; ++start) {
            vuzuzozuv::proc() = {};
            vuzuzozuv::proc().mode = "LOC";
            osnovka::proc().refused_shown.clear();
            if (!vuzuzozuv::__DB_PUT())
                return "start " + std::to_string(start) + ": "
                       + (script.boxes().empty() ? std::string("no box") : script.boxes()[0].text());
            rt::DBCLOSEALL();
        }
        return script.boxes().empty() ? "" : script.boxes()[0].text();
    });
}

mode_t rights_of(const fs::path& path, uid_t& owner, gid_t& group)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    owner = st.st_uid;
    group = st.st_gid;
    return st.st_mode & 07777;
}

// The program folder is "kupon" of the fixture.
class OfficeStart : public OfficeFolder {
protected:
    const fs::path& program_ = office_;
};

TEST_F(OfficeStart, EachOperatorsFirstStartMakesWhatCountsForTheOffice)
{
    for (const auto& [mask, office] : {std::pair<mode_t, mode_t>{022, 02775}, {002, 02775}, {022, 03775}, {002, 03775}}) {
        SCOPED_TRACE("umask " + std::to_string(mask) + " office " + std::to_string(office));
        fs::remove_all(program_);
        fs::create_directory(program_);
        ASSERT_EQ(::chown(program_.c_str(), 0, kOffice), 0);
        ASSERT_EQ(::chmod(program_.c_str(), office), 0);
        ::umask(mask);
        EXPECT_EQ(two_starts(kAnaViews, "ana"), "");
        EXPECT_EQ(two_starts(kBorisViews, "boris"), "");
        for (const auto& [user, uid] : {std::pair{"ana", kAna}, std::pair{"boris", kBoris}}) {
            SCOPED_TRACE(user);
            uid_t owner = 0;
            gid_t group = 0;
            EXPECT_EQ(rights_of(program_ / user, owner, group), 02770u);
            EXPECT_EQ(owner, uid);
            EXPECT_EQ(group, kOffice);
            EXPECT_EQ(rights_of(program_ / user / "SERVER.DBF", owner, group), 0660u);
            EXPECT_EQ(owner, uid);
            EXPECT_EQ(group, kOffice);
        }
        // The data folder the first start made is the office's too.
        for (const fs::path& made : {program_ / "FIRME", program_ / "FIRME" / "FIRMA-01", program_ / "FIRME" / "FIRMA-01" / "2001"}) {
            uid_t owner = 0;
            gid_t group = 0;
            EXPECT_EQ(rights_of(made, owner, group), 02770u) << made;
            EXPECT_EQ(group, kOffice) << made;
        }
        // Root's own start there makes root's own, which only root may write (its folder too),
        // where no member renames files: in the sticky program folder. In one where the members
        // may, root is told to start the programs as an operator.
        const std::string root_starts = two_starts(kRootViews, "root");
        if (!(office & S_ISVTX)) {
            EXPECT_NE(root_starts.find("Startujte programe kao operater"), std::string::npos) << root_starts;
            continue;
        }
        EXPECT_EQ(root_starts, "");
        uid_t owner = 1;
        gid_t group = 0;
        EXPECT_EQ(rights_of(program_ / "root", owner, group), 02750u);
        EXPECT_EQ(owner, 0u);
        EXPECT_EQ(group, kOffice);
        EXPECT_EQ(rights_of(program_ / "root" / "SERVER.DBF", owner, group), 0640u);
        EXPECT_EQ(owner, 0u);
    }
}

// Under umask 0002 with a primary group other users share, a user's first start in the
// sticky program folder everyone may write works, and so does every start after.
TEST_F(OfficeStart, AFirstStartUnderUmask0002WithASharedGroupCounts)
{
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    ::umask(002);
    EXPECT_EQ(two_starts(kCicaViews, "cica"), "");
    uid_t owner = 0;
    gid_t group = 0;
    EXPECT_EQ(rights_of(program_ / "cica", owner, group), 0755u);
    EXPECT_EQ(rights_of(program_ / "cica" / "SERVER.DBF", owner, group), 0644u);
    EXPECT_EQ(owner, kCica);
}

// Root's start in the office over a user folder "root" an operator made: the start closes
// with the box that names that folder, though a box about a settings file of the same office
// (for the same reason of the whole folder) was shown before it.
TEST_F(OfficeStart, RootsStartClosesWithItsOwnBoxAfterAnotherFilesBox)
{
    ASSERT_EQ(::chown(program_.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 02775), 0);
    ASSERT_EQ(as_viewer(kAnaViews,
                        [&]() -> std::string {
                            const fs::path own = program_ / "root";
                            return ::mkdir(own.c_str(), 02775) == 0 ? "" : std::strerror(errno);
                        }),
              "");
    const fs::path settings = program_ / "KUPON1.INI";
    std::ofstream(settings) << "[KUPON]\r\nsmena=2\r\n";
    ASSERT_EQ(::chown(settings.c_str(), kAna, kOffice), 0);
    ASSERT_EQ(::chmod(settings.c_str(), 0664), 0);
    const char* const user = ::getenv("USER");
    const std::string was = user ? user : "";
    ::setenv("USER", "root", 1);
    gui::Script script;
    vuzuzozuv::proc() = {};
    vuzuzozuv::proc().mode = "LOC";
    osnovka::proc().refused_shown.clear();
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "KUPON", "smena", osnovka::GDE_EXE() + "\\KUPON1.INI")), "");
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_FALSE(vuzuzozuv::__DB_PUT());
    rt::DBCLOSEALL();
    if (user)
        ::setenv("USER", was.c_str(), 1);
    else
        ::unsetenv("USER");
    ASSERT_EQ(script.boxes().size(), 2u);
    const std::string told = script.boxes()[1].text();
    EXPECT_NE(told.find("ADRESA BAZE PODATAKA NIJE UZETA U OBZIR"), std::string::npos) << told;
    EXPECT_NE(told.find((program_ / "root").string() + ": "), std::string::npos) << told;
    EXPECT_FALSE(fs::exists(program_ / "root" / "SERVER.DBF"));
}

// An operator made root's user folder (in any case of letters) with a SERVER.DBF of theirs before
// root's first start: root's start closes with the box that names that folder, its owner and
// the office's tool's command that removes it; nothing of root's is written there.
TEST_F(OfficeStart, RootsFolderTakenByAnOperatorIsNamedWithTheCommandThatRemovesIt)
{
    ASSERT_EQ(::chown(program_.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 03775), 0);
    install_office_tool(program_);
    const fs::path theirs = program_ / "ROOT";
    ASSERT_EQ(as_viewer(kAnaViews,
                        [&]() -> std::string {
                            if (::mkdir(theirs.c_str(), 02770) != 0)
                                return std::strerror(errno);
                            std::ofstream(theirs / "SERVER.DBF") << "";
                            return "";
                        }),
              "");
    const std::string told = two_starts(kRootViews, "root");
    EXPECT_NE(told.find("ADRESA BAZE PODATAKA NIJE UZETA U OBZIR"), std::string::npos) << told;
    EXPECT_NE(told.find(theirs.string() + ": folder pripada drugom korisniku (ana)"), std::string::npos) << told;
    EXPECT_NE(told.find("\n" + tool_line(program_, "remove", theirs)), std::string::npos) << told;
    EXPECT_EQ(fs::file_size(theirs / "SERVER.DBF"), 0u);
    EXPECT_FALSE(fs::exists(program_ / "root"));
}

// An operator puts a link (to a folder of hers, or to nothing) or a FIFO at root's user folder's
// name: root's start closes with a box that names what stands there, its owner, and the office's
// tool's command that removes that name (never what a link leads to); nothing is made through it.
TEST_F(OfficeStart, ALinkOrFifoAtRootsFolderNameIsNamedWithTheCommandThatRemovesIt)
{
    ASSERT_EQ(::chown(program_.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 03775), 0);
    install_office_tool(program_);
    const fs::path at = program_ / "root";
    const fs::path hers = program_ / "ana";
    const struct {
        const char* what;
        const char* kind;
    } cases[] = {{"link", "veza (symlink) na "}, {"dangling", "veza (symlink) na "}, {"fifo", "imenovana cev (FIFO)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(hers);
        fs::remove(at);
        const std::string what = c.what;
        ASSERT_EQ(as_viewer(kAnaViews,
                            [&]() -> std::string {
                                if (what == "link" && ::mkdir(hers.c_str(), 02770) != 0)
                                    return std::strerror(errno);
                                const int made = what == "fifo" ? ::mkfifo(at.c_str(), 0660) : ::symlink(hers.c_str(), at.c_str());
                                return made == 0 ? "" : std::strerror(errno);
                            }),
                  "");
        const std::string told = two_starts(kRootViews, "root");
        EXPECT_NE(told.find("ADRESA BAZE PODATAKA NIJE UZETA U OBZIR"), std::string::npos) << told;
        EXPECT_NE(told.find(at.string() + ": na mestu foldera korisnika stoji " + c.kind), std::string::npos) << told;
        EXPECT_NE(told.find(" korisnika ana\n"), std::string::npos) << told;
        EXPECT_NE(told.find("\n" + tool_line(program_, "remove", at)), std::string::npos) << told;
        EXPECT_FALSE(fs::exists(hers / "SERVER.DBF"));
        struct stat st {};
        ASSERT_EQ(::lstat(at.c_str(), &st), 0);
        EXPECT_FALSE(S_ISDIR(st.st_mode));
    }
    fs::remove(at);
}

// A link at an operator's user folder's name is never that folder, whoever made it and wherever
// it leads: another member's link to a folder of the operator's own elsewhere (or to root's
// folder of root's alone), and the operator's own link. The start is refused with a box naming
// the link, its owner and the command that removes it; nothing is made through it.
TEST_F(OfficeStart, ALinkAtAUserFoldersNameIsNeverThatFolder)
{
    ASSERT_EQ(::chown(program_.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 03775), 0);
    install_office_tool(program_);
    const fs::path at = program_ / "boris";
    const fs::path his = top_.dir() / "boris-own";
    const fs::path roots = top_.dir() / "roots-own";
    fs::create_directory(his);
    fs::create_directory(roots);
    ASSERT_EQ(::chown(his.c_str(), kBoris, 60102), 0);
    ASSERT_EQ(::chmod(his.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(roots.c_str(), 0700), 0);
    const struct {
        const Viewer* maker;
        fs::path target;
    } cases[] = {{&kAnaViews, his}, {&kAnaViews, roots}, {&kBorisViews, his}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.maker->name) + " -> " + c.target.string());
        fs::remove(at);
        ASSERT_EQ(as_viewer(*c.maker,
                            [&]() -> std::string {
                                return ::symlink(c.target.c_str(), at.c_str()) == 0 ? "" : std::strerror(errno);
                            }),
                  "");
        const std::string told = two_starts(kBorisViews, "boris");
        EXPECT_NE(told.find("ADRESA BAZE PODATAKA NIJE UZETA U OBZIR"), std::string::npos) << told;
        EXPECT_NE(told.find(at.string() + ": na mestu foldera korisnika stoji veza (symlink) na " + c.target.string()
                            + " korisnika " + c.maker->name + "\n"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("\n" + tool_line(program_, "remove", at)), std::string::npos) << told;
        EXPECT_FALSE(fs::exists(c.target / "SERVER.DBF"));
    }
    fs::remove(at);
}

// An operator root removed comes back under her name, a new account of another number: her old
// user folder (of a number nobody has now, the office's group) refuses her start, and the box
// gives root the office's layout with her name, which sets the old folder aside and makes hers.
// Another operator's folder at her name goes by the office's tool. Nothing is made in either.
TEST_F(OfficeStart, AnOperatorWhoCameBackIsGivenTheLayoutThatMakesHerFolder)
{
    const fs::path hers = program_ / "ana";
    for (const mode_t office : {03775, 02775}) {
        SCOPED_TRACE(office);
        ASSERT_EQ(::chown(program_.c_str(), 0, kOffice), 0);
        ASSERT_EQ(::chmod(program_.c_str(), office), 0);
        install_office_tool(program_);
        fs::remove_all(hers);
        fs::create_directory(hers);
        std::ofstream(hers / "SERVER.DBF") << "";
        for (const fs::path& p : {hers, hers / "SERVER.DBF"})
            ASSERT_EQ(::chown(p.c_str(), kUnknown, kOffice), 0);
        ASSERT_EQ(::chmod(hers.c_str(), 02770), 0);
        const std::string told = two_starts(kAnaViews, "ana");
        EXPECT_NE(told.find(hers.string() + ": folder pripada drugom korisniku (60009)"), std::string::npos) << told;
        EXPECT_NE(told.find("\nfolder je ostao od korisnika kog više nema na ovom računaru\nraspored kancelarije ga"
                            " sklanja u stranu i pravi novi folder korisnika ana\nneka root pokrene raspored, pa ponovo"
                            " startujte program:\nsudo '"
                            + (program_ / "office-layout").string() + "' 60000 '" + program_.string() + "' 'ana'"),
                  std::string::npos)
            << told;
        EXPECT_EQ(told.find("rm "), std::string::npos) << told;
        EXPECT_EQ(fs::file_size(hers / "SERVER.DBF"), 0u);

        // Boris's folder at her name, in the sticky office only he or root removes.
        ASSERT_EQ(::chown(hers.c_str(), kBoris, kOffice), 0);
        const std::string his = two_starts(kAnaViews, "ana");
        EXPECT_NE(his.find(hers.string() + ": folder pripada drugom korisniku (boris)"), std::string::npos) << his;
        if (office & S_ISVTX) {
            EXPECT_NE(his.find("\n" + tool_line(program_, "remove", hers)), std::string::npos) << his;
        } else {
            EXPECT_NE(his.find("obrišite ga ili ga preimenujte"), std::string::npos) << his;
        }
        EXPECT_EQ(his.find("office-layout' 60000"), std::string::npos) << his;
    }
}

// A user outside the office group is told the group and how to join it at the first start too,
// and nothing is made for them.
TEST_F(OfficeStart, AnOutsidersFirstStartNamesTheGroupAndHowToJoinIt)
{
    ASSERT_EQ(::chown(program_.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 03775), 0);
    const std::string told = two_starts(kCicaViews, "cica");
    EXPECT_NE(told.find(program_.string() + ": folder je dat grupi operatera 60000, a ovaj korisnik nije njen član"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("usermod -aG 60000 cica"), std::string::npos) << told;
    EXPECT_EQ(told.find("zatražite pravo upisa"), std::string::npos) << told;
    EXPECT_FALSE(fs::exists(program_ / "cica"));
}

// Several users in a sticky folder, no office: another user made this user's folder before
// the first start. Only its owner or root may remove it there, so the box asks root to, with
// the command; in a folder the user may change, the user is told to remove it.
TEST_F(OfficeStart, AUserFolderAnotherUserMadeIsLeftToRootWithTheCommand)
{
    for (const mode_t rights : {01777, 0777}) {
        SCOPED_TRACE(rights);
        fs::remove_all(program_ / "cica");
        ASSERT_EQ(::chmod(program_.c_str(), rights), 0);
        ASSERT_EQ(as_viewer(kAnaViews,
                            [&]() -> std::string {
                                const fs::path theirs = program_ / "cica";
                                return ::mkdir(theirs.c_str(), 0755) == 0 ? "" : std::strerror(errno);
                            }),
                  "");
        const std::string told = two_starts(kCicaViews, "cica");
        EXPECT_NE(told.find((program_ / "cica").string() + ": folder pripada drugom korisniku (ana)"), std::string::npos)
            << told;
        const std::string command = "sudo rm -r -- '" + (program_ / "cica").string() + "'";
        EXPECT_EQ(told.find(command) != std::string::npos, (rights & S_ISVTX) != 0) << told;
        EXPECT_EQ(told.find("obrišite ga ili ga preimenujte") != std::string::npos, !(rights & S_ISVTX)) << told;
    }
}

// A program folder this user may not write: the box says it is read-only for them, not that
// other programs hold the table.
TEST_F(OfficeStart, AProgramFolderThatMayNotBeWrittenIsSaidToBeReadOnly)
{
    ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
    const std::string told = two_starts(kCicaViews, "cica");
    EXPECT_NE(told.find("NE MOGU DA NAPRAVIM FOLDER: " + (program_ / "cica").string()), std::string::npos) << told;
    EXPECT_NE(told.find("samo za čitanje"), std::string::npos) << told;
    EXPECT_EQ(told.find("Zatvorite druge KUPON programe"), std::string::npos) << told;
}

} // namespace
