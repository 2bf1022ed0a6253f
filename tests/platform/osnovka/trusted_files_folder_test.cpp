// A file of the program folder counts only when others cannot put it there by a rename: the
// folder belongs to this user or root and others cannot rename in it (not writable by
// them, or sticky).
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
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

// Every folder from the root down counts, not only the one holding the file: a safe folder
// inside a parent others may change (or that belongs to another user) can be renamed away
// and replaced, so its files count for nothing; the box names the first such folder. A link
// on the way, or one to the file, is followed and its target's way judged the same.
TEST(TrustedFilesFolder, EveryFolderOfTheWayCounts)
{
    ProgramFolder top;
    const fs::path parent = top.dir() / "parent";
    const fs::path program = parent / "program";
    fs::create_directories(program);
    top.write("parent/program/adm", "x");
    ASSERT_EQ(::chmod((program / "adm").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    const fs::path other = top.dir() / "other";   // a second way, reached by links
    fs::create_directories(other);
    fs::create_directory_symlink(program, other / "to-program");
    fs::create_symlink(program / "adm", other / "adm.link");
    const std::string other_owns = ": folder pripada drugom korisniku;"
                                   "Folder programa treba da pripada korisniku ovog računara ili root-u.";
    const bool root = ::geteuid() == 0;
    const struct {
        unsigned parent_rights;
        bool parent_other_owner;
        bool counts;
    } cases[] = {
        {0755, false, true}, {01777, false, true}, {0777, false, false}, {0775, false, false}, {0755, true, false},
    };
    for (const auto& c : cases) {
        if (c.parent_other_owner && !root)
            continue;
        SCOPED_TRACE(std::to_string(c.parent_rights) + (c.parent_other_owner ? " other owner" : ""));
        ASSERT_EQ(::chmod(parent.c_str(), c.parent_rights), 0);
        ASSERT_EQ(::chown(parent.c_str(), c.parent_other_owner ? 4242 : ::geteuid(), ::getegid()), 0);
        for (const fs::path& file : {program / "adm", other / "to-program" / "adm", other / "adm.link"}) {
            SCOPED_TRACE(file.string());
            const std::string reason = osnovka::untrusted_file(file);
            if (c.counts)
                EXPECT_EQ(reason, "");
            else if (c.parent_other_owner)
                EXPECT_EQ(reason, parent.string() + other_owns);
            else
                EXPECT_TRUE(refused_for_folder(reason, parent)) << reason;
        }
    }
    ASSERT_EQ(::chown(parent.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chmod(parent.c_str(), 0755), 0);

    // A folder of the way that only looks safe through a link: the link's own folder counts.
    ASSERT_EQ(::chmod(other.c_str(), 0777), 0);
    EXPECT_TRUE(refused_for_folder(osnovka::untrusted_file(other / "to-program" / "adm"), other));
    ASSERT_EQ(::chmod(other.c_str(), 0755), 0);

    // Links that lead round in a circle end the walk with the system's reason.
    fs::create_symlink(other / "loop-b", other / "loop-a");
    fs::create_symlink(other / "loop-a", other / "loop-b");
    EXPECT_EQ(osnovka::untrusted_file(other / "loop-a"),
              (other / "loop-a").string() + ": " + std::strerror(ELOOP));
}

// Another user renames a safe program folder away from a parent anyone may change and puts
// another folder of this user's, one that holds a marker (an old copy of the program
// folder, say), in its place: every file of both is this user's, and still the marker does
// not count.
TEST(TrustedFilesFolder, AProgramFolderSwappedByAnotherUserDoesNotCount)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    ProgramFolder top;
    ASSERT_EQ(::chmod(top.dir().c_str(), 0755), 0);
    const fs::path parent = top.dir() / "parent";
    const fs::path program = parent / "program";
    fs::create_directories(program);
    top.write("parent/program.old/adm", "x");
    ASSERT_EQ(::chmod((parent / "program.old" / "adm").c_str(), 0644), 0);
    ASSERT_EQ(::chmod((parent / "program.old").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(parent.c_str(), 0777), 0);
    ASSERT_EQ(test_support::rename_as_other_user(program, parent / "away"), 0);
    ASSERT_EQ(test_support::rename_as_other_user(parent / "program.old", program), 0);
    const std::string reason = osnovka::untrusted_file(program / "adm");
    EXPECT_TRUE(refused_for_folder(reason, parent)) << reason;
}

} // namespace
