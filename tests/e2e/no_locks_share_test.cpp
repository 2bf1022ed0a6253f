// KUPON1 on a data folder whose share offers no locks: a library loaded into the program makes
// every lock asked of a file in the data folder fail as such a share refuses it. The program
// does not work there unlocked: a box names the folder and what a share must offer, and the
// program ends with nothing of the folder written.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <sys/stat.h>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

// Every file of a folder, below it too, by its name: its bytes and when they were last written.
std::map<std::string, std::string> folder_state(const fs::path& folder)
{
    std::map<std::string, std::string> state;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0)
            continue;
        const std::string written = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        state[fs::relative(e.path(), folder).string()] =
            written + (S_ISREG(st.st_mode) ? " " + e2e::read_text(e.path()) : std::string(" folder"));
    }
    return state;
}

class NoLocksShare : public e2e::ProgramRun {};

TEST_F(NoLocksShare, TheProgramSaysWhatAShareMustOfferAndEndsWithNothingWritten)
{
    const RunOutput made = make_demo_database();
    ASSERT_EQ(made.code, 0) << made.out << made.log;
    ASSERT_TRUE(fs::is_regular_file(data() / "KUPON.LCK"));
    const auto before = folder_state(data());

    script("");
    environment_ = "LD_PRELOAD='" KUPON_NO_LOCKS_SHIM "' ASAN_OPTIONS=verify_asan_link_order=0 KUPON_NO_LOCKS_ROOT='"
                   + fs::canonical(data()).string() + "'";
    const RunOutput r = run();
    environment_.clear();

    EXPECT_EQ(r.code, 0) << r.out << r.log;
    const std::size_t box = r.log.find("box error [ZAKLJUČAVANJE NIJE MOGUĆE] (G3) FOLDER PODATAKA SE NE MOŽE ZAKLJUČATI: | "
                                    + fs::canonical(data()).string() + " | ");
    ASSERT_NE(box, std::string::npos) << r.log;
    const std::string said = r.log.substr(box);
    for (const char* part : {"NFS sa lockd ili NFSv4", "SMB sa uključenim zaključavanjem", "KUPON.LCK"})
        EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
    EXPECT_EQ(r.log.find("dialog [LOC | KUPON SISTEM"), std::string::npos) << "worked on unlocked:\n" << r.log;
    EXPECT_EQ(r.log.find("ČEKANJE NA DRUGI PROGRAM"), std::string::npos) << r.log;
    EXPECT_EQ(folder_state(data()), before) << r.log;
}

// A table whose locks the file system refuses (the archive alone here; the folder's lock file
// takes its locks): the start says so at once, with no wait for another program and no word of
// one using the table.
TEST_F(NoLocksShare, ATableWhoseLocksTheFileSystemRefusesIsToldAtOnce)
{
    const RunOutput made = make_demo_database();
    ASSERT_EQ(made.code, 0) << made.out << made.log;
    script("dialog LOC | KUPON*\npress KRAJ\n");
    environment_ = "LD_PRELOAD='" KUPON_NO_LOCKS_SHIM "' ASAN_OPTIONS=verify_asan_link_order=0 KUPON_NO_LOCKS_ROOT='"
                   + (fs::canonical(data()) / "KUPON2.DBF").string() + "'";
    const RunOutput r = run();
    environment_.clear();
    EXPECT_NE(r.log.find("SISTEM DATOTEKA ODBIJA ZAKLJUČAVANJE"), std::string::npos) << r.out << r.log;
    EXPECT_NE(r.log.find("KUPON2.DBF"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("busy-wait"), std::string::npos) << "waited as for another program:\n" << r.log;
    EXPECT_EQ(r.log.find("KORISTI DRUGI PROGRAM"), std::string::npos) << r.log;
}

} // namespace
