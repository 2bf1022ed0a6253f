// A file of the program folder counts only when others cannot put it there by a rename: the
// folder belongs to this user or root and others cannot rename in it (not writable by
// them, or sticky). For root a sticky folder others may write is not enough: they add names
// to it, and one of root's own files moved in from a folder they may write would be taken
// for a marker root put there.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/trusted_files.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ProgramFolder;

constexpr gid_t kOtherGroup = test_support::kOtherUserId;

bool refused_for_folder(const std::string& reason, const fs::path& dir)
{
    return reason.rfind(dir.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove;", 0) == 0
        && reason.find(";chmod +t -- '" + dir.string() + "';") != std::string::npos
        && reason.find(";chmod go-w -- '" + dir.string() + "'") != std::string::npos;
}

// Root's folder given to a group, that the group may write and is not sticky, is an office
// whose members rename files: root's own files there do not count for root either, and root
// is told to start the programs as an operator.
bool refused_for_root_in_office(const std::string& reason, const fs::path& dir)
{
    return reason.rfind(dir.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove;", 0) == 0
        && reason.find(": root u njemu koristi samo svoje fajlove;Startujte programe kao operater") != std::string::npos;
}

// Root's own file in a folder others may add names to, sticky or not (the folder named first).
bool refused_for_root_names_added(const std::string& reason, const fs::path& dir)
{
    return reason.rfind(dir.string() + ": " + osnovka::kNamesAdded + ";", 0) == 0;
}

// A file of this user's, that only they may write, counts by the rights of its folder.
TEST(TrustedFilesFolder, AFolderOthersCanRenameInMakesNoFileCount)
{
    ProgramFolder folder;
    const fs::path dir = folder.dir();
    folder.write("adm", "x");
    ASSERT_EQ(::chmod((dir / "adm").c_str(), 0644), 0);
    // The folder's group is the other user's (their primary group): its members are others.
    const bool shared_group = ::geteuid() == 0 && ::chown(dir.c_str(), static_cast<uid_t>(-1), kOtherGroup) == 0;
    const struct {
        unsigned rights;
        bool counts;
    } cases[] = {
        {0700, true}, {0755, true}, {0775, false}, {0757, false}, {0777, false}, {01777, true}, {01775, true},
    };
    for (const auto& c : cases) {
        if ((c.rights & S_IWGRP) && !(c.rights & S_IWOTH) && !shared_group)
            continue;   // this user's own group may be theirs alone: see the group test below
        SCOPED_TRACE(std::to_string(c.rights));
        ASSERT_EQ(::chmod(dir.c_str(), c.rights), 0);
        const std::string reason = osnovka::untrusted_file(dir / "adm");
        // Root's folder given to a group is an office (see trusted_files_office_test.cpp).
        if (c.counts && (c.rights & S_ISVTX) && ::geteuid() == 0)
            EXPECT_TRUE(refused_for_root_names_added(reason, dir)) << reason;
        else if (c.counts)
            EXPECT_EQ(reason, "");
        else if (c.rights == 0775 && shared_group)
            EXPECT_TRUE(refused_for_root_in_office(reason, dir)) << reason;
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
    if (::geteuid() == 0)
        EXPECT_TRUE(refused_for_root_names_added(osnovka::untrusted_file(dir / "adm.link"), open.dir()));
    else
        EXPECT_EQ(osnovka::untrusted_file(dir / "adm.link"), "");
    ASSERT_EQ(::chmod(open.dir().c_str(), 0755), 0);
    EXPECT_EQ(osnovka::untrusted_file(dir / "adm.link"), "");

    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the folder to another user";
    ASSERT_EQ(::chown(dir.c_str(), test_support::kOtherUserId, kOtherGroup), 0);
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
    // Root's own marker in the sticky folder does not count either: the other user adds names
    // there, and moves in a file of root's from a folder they may write. It counts once only
    // root makes names in the folder.
    folder.write("adm", "x");
    ASSERT_EQ(::chmod((dir / "adm").c_str(), 0644), 0);
    const std::string reason = osnovka::untrusted_file(dir / "adm");
    EXPECT_TRUE(refused_for_root_names_added(reason, dir)) << reason;
    EXPECT_NE(reason.find(";chmod go-w -- '" + dir.string() + "'"), std::string::npos) << reason;
    // What the sticky bit does not stop: root's own file, from a folder the other user may
    // write, moved in under a marker's name that was not there.
    ProgramFolder theirs;
    ASSERT_EQ(::chmod(theirs.dir().c_str(), 0777), 0);
    theirs.write("izvestaj.log", "log");
    ASSERT_EQ(::chmod((theirs.dir() / "izvestaj.log").c_str(), 0644), 0);
    ASSERT_EQ(test_support::rename_as_other_user(theirs.dir() / "izvestaj.log", dir / "dbfcontrol"), 0);
    EXPECT_TRUE(refused_for_root_names_added(osnovka::untrusted_file(dir / "dbfcontrol"), dir));
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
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
        // Writable by its group alone: the group is the other user's, not the owner's own.
        const bool others_group = c.parent_rights == 0775;
        if ((c.parent_other_owner || others_group) && !root)
            continue;
        SCOPED_TRACE(std::to_string(c.parent_rights) + (c.parent_other_owner ? " other owner" : ""));
        ASSERT_EQ(::chmod(parent.c_str(), c.parent_rights), 0);
        ASSERT_EQ(::chown(parent.c_str(), c.parent_other_owner ? test_support::kOtherUserId : ::geteuid(),
                          others_group ? kOtherGroup : ::getegid()),
                  0);
        for (const fs::path& file : {program / "adm", other / "to-program" / "adm", other / "adm.link"}) {
            SCOPED_TRACE(file.string());
            const std::string reason = osnovka::untrusted_file(file);
            if (c.counts)
                EXPECT_EQ(reason, "");
            else if (others_group && root)   // root's office the members rename files in
                EXPECT_TRUE(refused_for_root_in_office(reason, parent)) << reason;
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

// Under umask 0002 every user's folders and files are group-writable, their group being the
// user's own private group: that group is the owner alone, as the owner's other rights are.
// A group with another member, or that is another user's primary group too, is not.
TEST(TrustedFilesFolder, APrivateGroupIsItsOwnersOwn)
{
    using osnovka::UserEntry;
    const std::vector<UserEntry> users = {
        {"root", 0, 0}, {"ana", 1000, 1000}, {"ana2", 1000, 1000}, {"boris", 1001, 1001},
        {"cica", 1002, 100}, {"dule", 1003, 100}, {"ena", 1004, 1005},
    };
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        std::vector<std::string> members;
        bool own;
    } cases[] = {
        {"the owner's private group", 1000, 1000, {}, true},
        {"the owner named as its member", 1000, 1000, {"ana"}, true},
        {"the owner under another name of their user id", 1000, 1000, {"ana2"}, true},
        {"root's own group", 0, 0, {}, true},
        {"another member", 1000, 1000, {"boris"}, false},
        {"the owner and another member", 1000, 1000, {"ana", "boris"}, false},
        {"another user's private group", 1000, 1001, {}, false},
        {"shared as primary group", 1002, 100, {}, false},
        {"another user's primary group and the owner's supplementary", 1004, 1001, {"ena"}, false},
        {"the owner's primary group, shared as primary group", 1002, 100, {"cica"}, false},
        {"a group that is nobody's primary group", 1003, 50, {"dule"}, false},
        {"an owner the user database does not know", 2000, 2000, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(osnovka::owners_private_group(c.owner, c.group, c.members, users), c.own);
    }
    // A user whose primary group is another's private one makes it shared.
    EXPECT_FALSE(osnovka::owners_private_group(1000, 1000, {}, {{"ana", 1000, 1000}, {"ivo", 1009, 1000}}));
}

// Whether this user's primary group is theirs alone in the user database of this computer.
bool own_group_is_private()
{
    const struct passwd* me = ::getpwuid(::geteuid());
    const struct group* group = me ? ::getgrgid(me->pw_gid) : nullptr;
    if (!group)
        return false;
    const std::string name = me->pw_name;
    const gid_t gid = me->pw_gid;
    for (char** m = group->gr_mem; *m; ++m)
        if (name != *m)
            return false;
    ::setpwent();
    bool alone = true;
    while (const struct passwd* user = ::getpwent())
        alone = alone && (user->pw_uid == ::geteuid() || user->pw_gid != gid);
    ::endpwent();
    return alone;
}

// The folders and files a clone makes under umask 0002 (0775, 0664) count with the owner's
// own group, not with the other user's group; world-writable ones do not (sticky folders do,
// but not for root).
TEST(TrustedFilesFolder, GroupWritableCountsWithTheOwnersOwnGroupOnly)
{
    if (!own_group_is_private())
        GTEST_SKIP() << "this user's primary group is shared on this computer";
    const bool root = ::geteuid() == 0;   // only root can give the group to another user
    ProgramFolder folder;
    const fs::path dir = folder.dir();
    const fs::path sub = dir / "FIRME";
    fs::create_directory(sub);
    folder.write("FIRME/dbfcontrol", "");
    const fs::path file = sub / "dbfcontrol";
    const char* const file_reason = "fajl mogu da menjaju i drugi korisnici";
    const struct {
        const char* name;
        unsigned folder_rights;
        unsigned file_rights;
        bool other_users_group;
        bool counts;
        bool folder_refused;   // else the file is named
    } cases[] = {
        {"0775 folder, 0664 file, own group", 0775, 0664, false, true, false},
        {"0770 folder, 0660 file, own group", 0770, 0660, false, true, false},
        {"0755 folder, 0644 file", 0755, 0644, false, true, false},
        {"0775 folder of root's, another group: an office the members rename in", 0775, 0644, true, false, true},
        {"0664 file, the other user's group", 0755, 0664, true, false, false},
        {"01775 folder, the other user's group", 01775, 0644, true, true, false},
        {"0777 folder", 0777, 0644, false, false, true},
        {"0757 folder", 0757, 0644, false, false, true},
        {"01777 folder", 01777, 0664, false, true, false},
        {"0666 file", 0775, 0666, false, false, false},
    };
    for (const auto& c : cases) {
        if (c.other_users_group && !root)
            continue;
        SCOPED_TRACE(c.name);
        const gid_t group = c.other_users_group ? kOtherGroup : ::getegid();
        ASSERT_EQ(::chown(sub.c_str(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(::chmod(sub.c_str(), c.folder_rights), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.file_rights), 0);
        const std::string reason = osnovka::untrusted_file(file);
        // Root counts nothing in a sticky folder others may add names to.
        if (c.counts && root && (c.folder_rights & S_ISVTX))
            EXPECT_TRUE(refused_for_root_names_added(reason, sub)) << reason;
        else if (c.counts)
            EXPECT_EQ(reason, "");
        else if (c.folder_refused && c.other_users_group)
            EXPECT_TRUE(refused_for_root_in_office(reason, sub)) << reason;
        else if (c.folder_refused)
            EXPECT_TRUE(refused_for_folder(reason, sub)) << reason;
        else
            EXPECT_EQ(reason.substr(0, reason.find(';')), file.string() + ": " + file_reason);
    }
}

} // namespace
