// A file of the office closed to an operator by its rights (a member's own table that only she
// may read, root's own settings that only root may read): the box names its owner and rights,
// says what it is (closed, not read-only), and gives the command that opens it: the office's
// tool's for root (a chmod of root's would follow a link a member put on the way), which opens
// a file closed to the reader only if it is the table its name says, and shows root's own
// settings to root before it opens them; the owner's own where she reads it.
#include <sys/stat.h>
#include <unistd.h>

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

class ClosedFiles : public LaidOutOffice {
protected:
    void SetUp() override
    {
        LaidOutOffice::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            install_office_tool(office_);
    }
};

TEST_F(ClosedFiles, AMembersTableClosedToTheGroupIsNamedAndOpenedByRootsTool)
{
    const fs::path data = office_ / "FIRME";
    fs::create_directory(data);
    ASSERT_EQ(::chown(data.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(data.c_str(), 02770), 0);
    const fs::path table = data / "RADNICI.DBF";
    ASSERT_TRUE(rt::DBCREATE(table.string(), {{"IME", 'C', 10, 0}}));
    ASSERT_EQ(::chown(table.c_str(), kAna, kOffice), 0);
    ASSERT_EQ(::chmod(table.c_str(), 0600), 0);
    const auto opened_by = [&](const Viewer& viewer) {
        return as_viewer(viewer, [&] {
            gui::Script script;
            if (rt::USE(table.string(), {.alias = "RAD", .shared = true})) {
                rt::DBCLOSEALL();
                return std::string("opened");
            }
            osnovka::S_NET("");
            return script.boxes().empty() ? std::string("<no box>") : script.boxes()[0].text();
        });
    };
    const std::string box = opened_by(kBorisViews);
    EXPECT_NE(box.find("\nVlasnik je fajl zatvorio za ovog korisnika (vlasnik ana, grupa 60000, prava -rw-------):\n"
                       + table.string() + "\nNeka root prvo pogleda šta sadrži, pa ga otvori grupi operatera 60000 (alat pokazuje sadržaj i daje"
                         " komandu koja ga otvara, samo ako je to zaista tabela):\n"
                       + tool_line(office_, "open", table)),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("SAMO ZA ČITANJE"), std::string::npos) << box;

    // Closed to herself too (she took her write away): she opens it herself.
    ASSERT_EQ(::chmod(table.c_str(), 0400), 0);
    const std::string hers = opened_by(kAnaViews);
    EXPECT_NE(hers.find("\nFajl je za ovog korisnika samo za čitanje (vlasnik ana, grupa 60000, prava -r--------):\n"
                        + table.string() + "\nOtvorite ga sebi:\nchmod u+rw -- '" + table.string() + "'"),
              std::string::npos)
        << hers;
    EXPECT_EQ(hers.find("sudo"), std::string::npos) << hers;
}

TEST_F(ClosedFiles, RootsOwnSettingsClosedToTheGroupNameRootAndTheToolsLine)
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
                       + "\nNeka root prvo pogleda šta sadrži, pa ga otvori grupi operatera 60000 za čitanje (alat pokazuje"
                         " sadržaj i daje komandu koja ga otvara):\n"
                       + tool_line(office_, "open", ini)
                       + "\nZatim ponovo startujte program."),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("Uklonite"), std::string::npos) << box;
}

} // namespace
