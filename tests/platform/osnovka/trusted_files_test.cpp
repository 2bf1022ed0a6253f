// Files of the program folder that grant rights or name a program count only when no other
// user can have put or changed them; the editor that an OSNOVKA.INI of another user names
// is not run.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/trusted_files.h"
#include "platform/osnovka/viewer.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ProgramFolder;

// An owner that is neither the test's user nor root, known to the user database.
constexpr uid_t kOtherUser = test_support::kOtherUserId;

// The reason a file is refused for, with its remedy; "" when `why` is.
std::string refused(const fs::path& file, const std::string& why)
{
    return why.empty() ? "" : file.string() + ": " + why + ";Ovaj fajl sme da menja samo korisnik ovog računara ili root.";
}

// A file counts when it belongs to this user or root and only its owner may write it; a
// link is judged by its own owner and then by the file it leads to.
TEST(TrustedFiles, OwnerAndWriteRightsDecide)
{
    ProgramFolder folder;
    const fs::path dir = folder.dir();
    const bool root = ::geteuid() == 0;   // only root can give a file to another user
    const struct {
        const char* name;
        unsigned rights;
        bool other_owner;
        const char* refused;
    } cases[] = {
        {"own", 0644, false, ""},
        {"own-private", 0600, false, ""},
        {"own-run", 0755, false, ""},
        {"group-writable", 0664, false, "fajl mogu da menjaju i drugi korisnici"},
        {"world-writable", 0646, false, "fajl mogu da menjaju i drugi korisnici"},
        {"all-rights", 02777, false, "fajl mogu da menjaju i drugi korisnici"},
        {"other-user", 0644, true, "fajl pripada drugom korisniku"},
        {"other-user-private", 0600, true, "fajl pripada drugom korisniku"},
    };
    for (const auto& c : cases) {
        // Group-writable alone: the group is another's (the owner's own group writes as the
        // owner, see trusted_files_folder_test.cpp).
        const bool others_group = (c.rights & S_IWGRP) && !(c.rights & S_IWOTH);
        if ((c.other_owner || others_group) && !root)
            continue;
        SCOPED_TRACE(c.name);
        folder.write(c.name, "x");
        const fs::path file = dir / c.name;
        ASSERT_EQ(::chmod(file.c_str(), c.rights), 0);
        if (c.other_owner) {
            ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherUser), 0);
        } else if (others_group) {
            ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), kOtherUser), 0);
        }
        EXPECT_EQ(osnovka::untrusted_file(file), refused(file, c.refused));

        // A link of this user's to the file is judged by the file.
        const fs::path link = dir / (std::string(c.name) + ".link");
        fs::create_symlink(file, link);
        EXPECT_EQ(osnovka::untrusted_file(link), refused(link, c.refused));
    }
    EXPECT_EQ(osnovka::untrusted_file(dir / "absent"), "");
    fs::create_symlink(dir / "absent", dir / "dangling");
    EXPECT_EQ(osnovka::untrusted_file(dir / "dangling"), "");
    if (root) {   // a link another user planted counts for nothing, whatever it leads to
        ASSERT_EQ(::lchown((dir / "own.link").c_str(), kOtherUser, kOtherUser), 0);
        EXPECT_EQ(osnovka::untrusted_file(dir / "own.link"), refused(dir / "own.link", "fajl pripada drugom korisniku"));
    }
}

// The editor that an OSNOVKA.INI others can write names is not run: the file is ignored whole,
// a box names it and why, and the text is shown in the library's viewer. Our own writes of
// OSNOVKA.INI leave it to its owner.
TEST(TrustedFiles, EditorNamedInAnIniOthersCanWriteIsNotRun)
{
    ProgramFolder folder;
    folder.write("log.txt", "red\r\n");
    const std::string file = osnovka::GDE_EXE() + "\\log.txt";
    const fs::path ran = folder.dir() / "editor-ran";
    const fs::path editor = folder.dir() / "editor.sh";
    std::ofstream(editor) << "#!/bin/sh\ntouch '" << ran.string() << "'\n";
    fs::permissions(editor, fs::perms::owner_all);
    gui::Script script;
    ASSERT_TRUE(osnovka::INI_WRITE("C", "SISTEM", "editor", editor.string()));
    EXPECT_EQ(fs::status(osnovka::OSNOVKA_INI()).permissions() & (fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
    EXPECT_EQ(osnovka::read_settings().editor, editor.string());

    ASSERT_EQ(::chmod(osnovka::OSNOVKA_INI().c_str(), 0666), 0);
    EXPECT_EQ(osnovka::read_settings().editor, "");
    EXPECT_TRUE(osnovka::LISTAJ(file, "", true));
    EXPECT_FALSE(fs::exists(ran));
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
    const std::vector<std::string> lines = script.boxes()[0].lines;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"Podešavanja iz ovog fajla se ne koriste,",
                                        "program radi sa podrazumevanim i ne upisuje ih u taj fajl:",
                                        osnovka::OSNOVKA_INI().string() + ": fajl mogu da menjaju i drugi korisnici",
                                        "Ovaj fajl sme da menja samo korisnik ovog računara ili root."}));
    EXPECT_EQ(script.boxes()[1].lines, (std::vector<std::string>{"red"}));
}

} // namespace
