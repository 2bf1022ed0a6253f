// A file of the office closed to an operator by its rights (a member's own table that only she
// may read, root's own settings that only root may read): the box names its owner and rights,
// says what it is (closed, not read-only), and gives a command the operator can run. Root runs
// the commands word for word: the operator then works, and the file is still its owner's.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/office_users.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;

using namespace testing_support;

// Runs, as root, each line of the box that starts with "sudo " (without it), as a shell would;
// false when one of them fails.
bool follow(const std::string& box)
{
    std::size_t at = 0;
    while (at < box.size()) {
        const std::size_t end = std::min(box.find('\n', at), box.size());
        const std::string line = box.substr(at, end - at);
        at = end + 1;
        if (line.rfind("sudo ", 0) == 0 && std::system(line.substr(5).c_str()) != 0)
            return false;
    }
    return true;
}

std::string owner_and_mode(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? std::to_string(st.st_uid) + " " + std::to_string(st.st_mode & 07777) : "?";
}

class ClosedFiles : public LaidOutOffice {};

TEST_F(ClosedFiles, AMembersTableClosedToTheGroupIsNamedAndOpenedByRoot)
{
    const fs::path data = office_ / "FIRME";
    fs::create_directory(data);
    ASSERT_EQ(::chown(data.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(data.c_str(), 02770), 0);
    const fs::path table = data / "RADNICI.DBF";
    ASSERT_TRUE(rt::DBCREATE(table.string(), {{"IME", 'C', 10, 0}}));
    ASSERT_EQ(::chown(table.c_str(), kAna, kOffice), 0);
    ASSERT_EQ(::chmod(table.c_str(), 0600), 0);
    const auto opened_by_boris = [&] {
        return as_viewer(kBorisViews, [&] {
            gui::Script script;
            if (rt::USE(table.string(), {.alias = "RAD", .shared = true})) {
                rt::DBCLOSEALL();
                return std::string("opened");
            }
            osnovka::S_NET("");
            return script.boxes().empty() ? std::string("<no box>") : script.boxes()[0].text();
        });
    };
    const std::string box = opened_by_boris();
    EXPECT_NE(box.find("\nVlasnik je fajl zatvorio za ovog korisnika (vlasnik ana, grupa 60000, prava -rw-------):\n"
                       + table.string() + "\nNeka ga root otvori grupi operatera 60000:\nsudo chmod g+rw -- '"
                       + table.string() + "'"),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("SAMO ZA ČITANJE"), std::string::npos) << box;

    ASSERT_TRUE(follow(box)) << box;
    EXPECT_EQ(opened_by_boris(), "opened");
    EXPECT_EQ(owner_and_mode(table), std::to_string(kAna) + " " + std::to_string(0660)) << "still hers";
}

TEST_F(ClosedFiles, RootsOwnSettingsClosedToTheGroupNameRootAndARemedyWithSudo)
{
    const fs::path ini = office_ / "OSNOVKA.INI";
    top_.write("kupon/OSNOVKA.INI", "[SISTEM]\r\narhiva=/srv/arhiva\r\n");
    ASSERT_EQ(::chown(ini.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(ini.c_str(), 0600), 0);
    const auto started_by_boris = [&] {
        return as_viewer(kBorisViews, [&] {
            gui::Script script;
            osnovka::proc().refused_shown.clear();
            try {
                osnovka::stop_if_ini_unreadable(ini);
            } catch (const osnovka::QuitProgram&) {
                return script.boxes().empty() ? std::string("<no box>") : script.boxes()[0].text();
            }
            return script.boxes().empty() ? rt::as_text(osnovka::INI_READ("C", "SISTEM", "arhiva")) : std::string("<box>");
        });
    };
    const std::string box = started_by_boris();
    EXPECT_NE(box.find("(vlasnik root, grupa 0, prava -rw-------):\n" + ini.string()
                       + "\nNeka ga root otvori grupi operatera 60000:\nsudo chgrp 60000 -- '" + ini.string()
                       + "'\nsudo chmod g+r -- '" + ini.string() + "'\nZatim ponovo startujte program."),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("Uklonite"), std::string::npos) << box;

    ASSERT_TRUE(follow(box)) << box;
    EXPECT_EQ(started_by_boris(), "/srv/arhiva");
    EXPECT_EQ(owner_and_mode(ini), "0 " + std::to_string(0640)) << "root's own settings, only root writes them";
}

} // namespace
