// A file of the program folder counts only when others cannot put it there by a rename: the
// folder belongs to this user or root and others cannot rename in it (not writable by
// them, or sticky).
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/trusted_files.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ProgramFolder;

bool refused_for_folder(const std::string& reason, const fs::path& dir)
{
    return reason.rfind(dir.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove;", 0) == 0
        && reason.find("chmod +t " + dir.string()) != std::string::npos
        && reason.find("chmod go-w " + dir.string()) != std::string::npos;
}

// A file of this user's, that only they may write, counts by the rights of its folder.
TEST(TrustedFilesFolder, AFolderOthersCanRenameInMakesNoFileCount)
{
    ProgramFolder folder;
    const fs::path dir = folder.dir();
    folder.write("adm", "x");
    ASSERT_EQ(::chmod((dir / "adm").c_str(), 0644), 0);
    const struct {
        unsigned rights;
        bool counts;
    } cases[] = {
        {0700, true}, {0755, true}, {0775, false}, {0757, false}, {0777, false}, {01777, true}, {01775, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rights));
        ASSERT_EQ(::chmod(dir.c_str(), c.rights), 0);
        const std::string reason = osnovka::untrusted_file(dir / "adm");
        if (c.counts)
            EXPECT_EQ(reason, "");
        else
            EXPECT_TRUE(refused_for_folder(reason, dir)) << reason;
    }
    ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);

    // A link of this user's in a safe folder is judged by the folder its target lies in too.
    ProgramFolder open;
    open.write("adm", "x");
    ASSERT_EQ(::chmod((open.dir() / "adm").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(open.dir().c_str(), 0777), 0);
    fs::create_symlink(open.dir() / "adm", dir / "adm.link");
    EXPECT_TRUE(refused_for_folder(osnovka::untrusted_file(dir / "adm.link"), open.dir()));
    ASSERT_EQ(::chmod(open.dir().c_str(), 01777), 0);
    EXPECT_EQ(osnovka::untrusted_file(dir / "adm.link"), "");

    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the folder to another user";
    ASSERT_EQ(::chown(dir.c_str(), 4242, 4242), 0);
    EXPECT_EQ(osnovka::untrusted_file(dir / "adm"),
              dir.string() + ": folder pripada drugom korisniku;"
                             "Folder programa treba da pripada korisniku ovog računara ili root-u.");
}

// Another user renames this user's own log to the marker's name: the owner is right, the
// folder lets anyone rename, so it does not count. A sticky folder refuses that rename, and
// a file the other user makes there is theirs.
TEST(TrustedFilesFolder, AnotherUsersRenameCountsOnlyWhereTheFolderAllowsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    ProgramFolder folder;
    const fs::path dir = folder.dir();
    const auto own_log = [&] {
        folder.write("demo-generation.log", "log");
        ASSERT_EQ(::chmod((dir / "demo-generation.log").c_str(), 0644), 0);
    };

    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    own_log();
    ASSERT_EQ(test_support::rename_as_other_user(dir / "demo-generation.log", dir / "adm"), 0);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "adm").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid()) << "the renamed file is still this user's";
    EXPECT_TRUE(refused_for_folder(osnovka::untrusted_file(dir / "adm"), dir));
    ASSERT_TRUE(fs::remove(dir / "adm"));

    ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
    own_log();
    EXPECT_EQ(test_support::rename_as_other_user(dir / "demo-generation.log", dir / "xfont.exe"), EPERM);
    EXPECT_FALSE(fs::exists(dir / "xfont.exe"));
    ASSERT_EQ(test_support::plant_as_other_user(dir / "xfont.exe"), 0);
    EXPECT_EQ(osnovka::untrusted_file(dir / "xfont.exe"),
              (dir / "xfont.exe").string()
                  + ": fajl pripada drugom korisniku;Ovaj fajl sme da menja samo korisnik ovog računara ili root.");
    // This user's own marker in the sticky folder counts.
    folder.write("adm", "x");
    ASSERT_EQ(::chmod((dir / "adm").c_str(), 0644), 0);
    EXPECT_EQ(osnovka::untrusted_file(dir / "adm"), "");
}

} // namespace
