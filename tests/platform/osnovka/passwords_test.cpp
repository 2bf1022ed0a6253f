// Administrator passwords: set, accept, refuse, unset level; only a hash on disk.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/program_folder.h"

namespace {

using testing_support::ProgramFolder;

// Each test gets a fresh ProgramFolder, and KUPON_PASSWORDS points the password functions at
// config/kupon/passwords inside it; the test at 229 reads that same relative path. TearDown unsets
// the variable so the PasswordFile test below sees the environment without it.
class Passwords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Neither the file nor its folder exists yet: RefusesOtherLevelsAndEmptyPasswords shows a
        // refused set_password leaves no file, and the mask test shows set_password makes the
        // folder.
        file_ = folder_.dir() / "config" / "kupon" / "passwords";
        ::setenv("KUPON_PASSWORDS", file_.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("KUPON_PASSWORDS"); }

    ProgramFolder folder_;
    std::filesystem::path file_;
};

TEST_F(Passwords, SetPasswordIsAcceptedAndAWrongOneRefused)
{
    std::string error;
    // The password has a non-ASCII letter, and the second answer at 189 differs from it only by
    // the case of its first letter, so the check must be exact and case-sensitive.
    ASSERT_TRUE(osnovka::set_password(5, "Tajna-5 šifra", error)) << error;

    gui::Script script;
    // Answers are used in order: the right password, the lower-case variant, then a cancel. verify
    // at 195 fails if any queued answer was left unused.
    script.answer_password("administrator --- ON", "Tajna-5 šifra")
        .answer_password("administrator --- ON", "tajna-5 šifra")
        .cancel("administrator --- ON");
    EXPECT_TRUE(osnovka::C__SIFRA(5, "administrator --- ON"));
    EXPECT_FALSE(osnovka::C__SIFRA(5, "administrator --- ON"));
    EXPECT_FALSE(osnovka::C__SIFRA(5, "administrator --- ON"));   // cancelled: no further box
    script.verify();

    const auto& b = script.boxes();
    // Four boxes: the first password box, the second password box, the error for the wrong answer,
    // and the third password box that was cancelled. The cancel adds no error box.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].kind, gui::BoxKind::Password);
    EXPECT_EQ(b[0].text(), "UPIŠITE ŠIFRU NIVOA 5") << "the box names the level it asks for";
    EXPECT_EQ(b[1].kind, gui::BoxKind::Password);
    EXPECT_EQ(b[2].kind, gui::BoxKind::Error);
    EXPECT_EQ(b[2].text(), "POGREŠNA ŠIFRA");
    EXPECT_EQ(b[3].kind, gui::BoxKind::Password);
}

TEST_F(Passwords, LevelWithoutPasswordRefusesWithoutAsking)
{
    std::string error;
    // Only level 5 has a password. Levels 3 and 6 show an error naming the level instead of
    // asking, and check_password refuses them even with level 5's password.
    ASSERT_TRUE(osnovka::set_password(5, "pet", error));
    gui::Script script;   // no password answer: a password box would fail the test
    EXPECT_FALSE(osnovka::C__SIFRA(3));
    EXPECT_FALSE(osnovka::C__SIFRA(6, "SLANJE"));
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
    EXPECT_EQ(script.boxes()[0].lines[0], "ŠIFRA ZA NIVO 3 NIJE POSTAVLJENA");
    EXPECT_EQ(script.boxes()[1].lines[0], "ŠIFRA ZA NIVO 6 NIJE POSTAVLJENA");
    EXPECT_FALSE(osnovka::check_password(3, ""));
    EXPECT_FALSE(osnovka::check_password(6, "pet"));
}

TEST_F(Passwords, OnlyASaltedHashIsStoredInAPrivateFile)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "arhiva2026", error));
    ASSERT_TRUE(osnovka::set_password(6, "arhiva2026", error));
    // Setting level 3 again replaces its line and leaves level 6 alone. Level 3 stays on the first
    // line, which the prefix check at 232 relies on.
    ASSERT_TRUE(osnovka::set_password(3, "nova-arhiva", error));   // replaces level 3 only

    std::string text = folder_.read("config/kupon/passwords");
    EXPECT_EQ(text.find("arhiva2026"), std::string::npos);
    EXPECT_EQ(text.find("nova-arhiva"), std::string::npos);
    EXPECT_EQ(text.rfind("3=$argon2id$", 0), 0u) << text;
    EXPECT_NE(text.find("\n6=$argon2id$"), std::string::npos);
    // h3 is everything after "3=" up to the first newline, which is level 3's whole stored hash.
    // Searching from offset 3 checks that this text appears nowhere else in the file.
    std::string h3 = text.substr(2, text.find('\n') - 2);
    EXPECT_EQ(text.find(h3, 3), std::string::npos) << "same password, different salt";

    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    // Only the owner's read and write bits may be set; any group or other bit fails.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(osnovka::check_password(3, "nova-arhiva"));
    EXPECT_FALSE(osnovka::check_password(3, "arhiva2026"));
    EXPECT_TRUE(osnovka::check_password(6, "arhiva2026"));
}

// Many desktops give their users the file mask 002: the folder made for the first
// password must still be one the program itself accepts afterwards.
TEST_F(Passwords, TheFolderMadeForTheFileIsPrivateUnderAGroupWritableMask)
{
    // The 002 mask is restored before the ASSERT, so a failing set_password cannot leave the mask
    // changed for later tests.
    const mode_t saved = ::umask(002);
    std::string error;
    const bool set = osnovka::set_password(5, "pet", error);
    ::umask(saved);
    ASSERT_TRUE(set) << error;

    struct stat st {};
    ASSERT_EQ(::stat(file_.parent_path().c_str(), &st), 0);
    // No group or other bits on the folder made for the file. An empty password_file_refusal shows
    // the program accepts the folder it made itself, and both reading and a further write still
    // work.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    EXPECT_EQ(osnovka::password_file_refusal(), "");
    EXPECT_TRUE(osnovka::check_password(5, "pet"));
    EXPECT_TRUE(osnovka::set_password(6, "šest", error)) << error;
}

TEST_F(Passwords, RefusesOtherLevelsAndEmptyPasswords)
{
    std::string error;
    // Level 4 and an empty password are refused before anything is written, so the file is never
    // created.
    EXPECT_FALSE(osnovka::set_password(4, "x", error));
    EXPECT_FALSE(osnovka::set_password(5, "", error));
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(Passwords, SetPasswordCommandAsksTwice)
{
    gui::Script script;
    // Four answers serve two commands of two boxes each. The first pair differs, so it returns 1
    // and stores nothing. The second pair matches, so it returns 0. Level 2 returns 1 without
    // asking, which verify confirms because no answer is left over.
    script.answer_password("NOVA ŠIFRA ZA NIVO 5", "prva")
        .answer_password("NOVA ŠIFRA ZA NIVO 5", "druga")
        .answer_password("NOVA ŠIFRA ZA NIVO 5", "ista")
        .answer_password("NOVA ŠIFRA ZA NIVO 5", "ista");
    EXPECT_EQ(osnovka::SET_PASSWORD_COMMAND(5), 1);   // the two do not match
    EXPECT_FALSE(osnovka::password_is_set(5));
    EXPECT_EQ(osnovka::SET_PASSWORD_COMMAND(5), 0);
    EXPECT_TRUE(osnovka::check_password(5, "ista"));
    EXPECT_EQ(osnovka::SET_PASSWORD_COMMAND(2), 1);   // no such level: nothing asked
    script.verify();
    // No box of any kind may contain the password text, including the confirmation prompts.
    for (const gui::BoxRecord& box : script.boxes())
        EXPECT_EQ(box.text().find("ista"), std::string::npos) << "a password is never shown";
}

// A file another user could have written counts for nothing: no password is asked or
// accepted from it and none is stored into it; the refusal names the file.
TEST_F(Passwords, AFileOrFolderOthersMayWriteOrALinkIsRefused)
{
    namespace fs = std::filesystem;
    // spoil makes the file or folder unsafe and mend undoes it. named is the path the second line
    // of the refusal must start with, followed by ": ".
    struct Case {
        const char* what;
        fs::path named;   // what the refusal names
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    // config/kupon, made by set_password at 319.
    const fs::path folder = file_.parent_path();
    const fs::path real = folder_.dir() / "real-passwords";
    const std::vector<Case> cases = {
        {"file writable by all", file_, [&] { fs::permissions(file_, fs::perms(0666)); },
         [&] { fs::permissions(file_, fs::perms(0600)); }},
        {"file writable by the group", file_, [&] { fs::permissions(file_, fs::perms(0620)); },
         [&] { fs::permissions(file_, fs::perms(0600)); }},
        {"folder writable by all", folder, [&] { fs::permissions(folder, fs::perms(0777)); },
         [&] { fs::permissions(folder, fs::perms(0700)); }},
        {"file is a symbolic link", file_,
         [&] {
             // The link points at the real, intact file, so only being a link can cause the
             // refusal.
             fs::rename(file_, real);
             fs::create_symlink(real, file_);
         },
         [&] {
             fs::remove(file_);
             fs::rename(real, file_);
         }},
    };
    std::string error;
    // The password is set once. Each mend restores a valid file, which 335 checks, so every case
    // starts from the same good state.
    ASSERT_TRUE(osnovka::set_password(5, "pet", error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        // A fresh script per case, so the box count and index 0 refer to this case only.
        gui::Script script;   // no password answer: a password box would fail the test
        EXPECT_FALSE(osnovka::C__SIFRA(5, "administrator --- OFF"));
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
        EXPECT_EQ(script.boxes()[0].lines.at(0), "FAJL SA ŠIFRAMA NIJE BEZBEDAN");
        EXPECT_EQ(script.boxes()[0].lines.at(1).rfind(c.named.string() + ": ", 0), 0u)
            << script.boxes()[0].lines.at(1);
        EXPECT_FALSE(osnovka::check_password(5, "pet"));
        EXPECT_FALSE(osnovka::password_is_set(5));
        // Storing is refused as well, and the error text says the file is not safe.
        EXPECT_FALSE(osnovka::set_password(6, "šest", error));
        EXPECT_NE(error.find("nije bezbedan"), std::string::npos) << error;
        c.mend();
        // After mend the old password works again, so the refusal neither erased nor rewrote the
        // file.
        EXPECT_TRUE(osnovka::check_password(5, "pet"));
    }
}

} // namespace

namespace {

TEST(PasswordOption, OnlyTheOptionRunsTheCommand)
{
    gui::Script script;
    // Without the option the call returns false. The option alone, or with level 55, returns 2.
    // The two calls together leave two boxes, the first an error.
    EXPECT_FALSE(osnovka::SET_PASSWORD_OPTION({"KUPON1", "T"}));
    EXPECT_EQ(osnovka::SET_PASSWORD_OPTION({"KUPON1", "--set-password"}), 2);
    EXPECT_EQ(osnovka::SET_PASSWORD_OPTION({"KUPON1", "--set-password", "55"}), 2);
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
}

} // namespace

namespace {

TEST(PasswordFile, WithoutHomeTheAccountsHomeIsUsedNeverTheCurrentFolder)
{
    // Saved records whether each variable was set at all, so a variable that was absent is left
    // absent rather than restored as empty.
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    // All three variables are cleared, so password_file must find a home without them. They are
    // put back right after the call, before any expectation runs.
    for (const char* name : {"KUPON_PASSWORDS", "XDG_CONFIG_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
        ::unsetenv(name);
    }
    std::filesystem::path file = osnovka::password_file();
    for (const Saved& s : saved)
        if (s.set)
            ::setenv(s.name, s.value.c_str(), 1);
    // An empty path is allowed when no home is found. Otherwise the path must be absolute, so it
    // never depends on the current folder.
    EXPECT_TRUE(file.empty() || file.is_absolute()) << file;
    if (!file.empty()) {
        EXPECT_EQ(file.filename(), "passwords");
    }
}

} // namespace
