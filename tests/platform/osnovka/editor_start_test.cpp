// The text editor that OSNOVKA.INI names is a program as any other: root's own OSNOVKA.INI
// naming a program another user put there (by its path, or by a bare name found on PATH)
// does not start it; a program that counts starts with its arguments as they are.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/temp.h"
#include "platform/osnovka/viewer.h"
#include "runtime/process_state.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ProgramFolder;

// PATH with `folder` first, for the test's length.
class PathFirst {
public:
    explicit PathFirst(const fs::path& folder)
    {
        const char* old = std::getenv("PATH");
        saved_ = old ? old : "";
        ::setenv("PATH", (folder.string() + ":" + saved_).c_str(), 1);
    }
    ~PathFirst() { ::setenv("PATH", saved_.c_str(), 1); }
    PathFirst(const PathFirst&) = delete;
    PathFirst& operator=(const PathFirst&) = delete;

private:
    std::string saved_;
};

// A program that writes its arguments, one a line, into `out`.
std::string argument_writer(const fs::path& out)
{
    return "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + out.string() + "'; done\n";
}

std::string text_of(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EditorStart, AnotherUsersEditorIsNotStartedAndTheTextIsShown)
{
    const passwd* user = ::getpwuid(test_support::kOtherUserId);
    if (user == nullptr)
        GTEST_SKIP() << "no user " << test_support::kOtherUserId << " to own the editor";
    const std::string other = user->pw_name;
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    ProgramFolder folder;
    folder.write("log.txt", "red\r\n");
    const std::string file = osnovka::GDE_EXE() + "\\log.txt";
    // A folder every user may put files in, as /tmp is.
    ASSERT_EQ(::chmod(folder.dir().c_str(), 0755), 0);
    const fs::path shared = folder.dir() / "deljeno";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path ran = folder.dir() / "their-editor-ran";
    ASSERT_EQ(test_support::own_file_of_other_user(shared / "editor", argument_writer(ran), 0755), 0);
    PathFirst path(shared);

    const struct {
        const char* editor;   // as root's own OSNOVKA.INI names it
        fs::path found;
    } cases[] = {
        {"", shared / "editor"},           // by its path
        {"editor", shared / "editor"},     // a bare name, found on PATH
    };
    for (const auto& c : cases) {
        const std::string editor = *c.editor ? std::string(c.editor) : c.found.string();
        SCOPED_TRACE(editor);
        ASSERT_TRUE(osnovka::INI_WRITE("C", "SISTEM", "editor", editor));
        gui::Script script;
        EXPECT_TRUE(osnovka::LISTAJ(file, "", false));
        EXPECT_FALSE(fs::exists(ran)) << "their program ran";
        ASSERT_EQ(script.boxes().size(), 2u);
        EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
        ASSERT_GE(script.boxes()[0].lines.size(), 3u);
        EXPECT_EQ(script.boxes()[0].lines[0], "Program za pregled teksta nije pokrenut:");
        EXPECT_EQ(script.boxes()[0].lines[1], editor);
        EXPECT_EQ(script.boxes()[0].lines[2], c.found.string() + ": program pripada korisniku " + other);
        const std::vector<std::string>& lines = script.boxes()[0].lines;
        EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
                  (std::vector<std::string>{"Neka ga root ukloni:", "sudo rm -- '" + c.found.string() + "'",
                                            "Zatim root na to ime postavlja svoj program, koji samo root sme da menja."}));
        EXPECT_EQ(script.boxes()[1].lines, (std::vector<std::string>{"red"})) << "the text in the library's viewer";
    }
}

// An editor of root's own, by its path or found on PATH, starts with a copy of the file as
// its one argument, blanks and all.
TEST(EditorStart, TrustedEditorStartsWithItsArguments)
{
    ProgramFolder folder;
    folder.write("dnevnik smene.txt", "red\r\n");
    const std::string file = osnovka::GDE_EXE() + "\\dnevnik smene.txt";
    const fs::path bin = folder.dir() / "bin";
    fs::create_directory(bin);
    const fs::path out = folder.dir() / "editor.args";
    std::ofstream(bin / "urednik") << argument_writer(out);
    fs::permissions(bin / "urednik", fs::perms::owner_all);
    PathFirst path(bin);
    for (const std::string& editor : {(bin / "urednik").string(), std::string("urednik")}) {
        SCOPED_TRACE(editor);
        fs::remove(out);
        ASSERT_TRUE(osnovka::INI_WRITE("C", "SISTEM", "editor", editor));
        gui::Script script;
        ASSERT_TRUE(osnovka::LISTAJ(file, "", false));
        EXPECT_TRUE(script.boxes().empty());
        // The editor is not waited for: the test waits for the child it started.
        ASSERT_FALSE(rt::proc().started_children.empty());
        const int pid = rt::proc().started_children.back();
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Its one argument is a copy of the file, under its own name, in the private folder.
        const std::string given = text_of(out);
        const fs::path copy = given.substr(0, given.size() - 1);
        EXPECT_EQ(given.back(), '\n');
        EXPECT_EQ(copy.filename(), "dnevnik smene.txt");
        EXPECT_EQ(copy.parent_path().parent_path(), osnovka::tmp_folder()) << given;
        EXPECT_EQ(text_of(copy), "red\r\n");
    }
}

} // namespace
