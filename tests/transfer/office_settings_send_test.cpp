// An operator's send into a production computer's program folder that is itself an office
// (root's, sticky, the operators' group may write it): root's shared settings KUPON1.INI
// cannot be renamed over there, so they arrive as the programs write shared settings, in
// place under the settings' lock after a whole copy beside them; program files stay root's
// to send.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/osnovka/office_users.h"
#include "platform/osnovka/trusted_files.h"
#include "transfer/program_files.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

class OfficeSettingsSend : public transfer_test::TransferTest {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "an office's folders and its operators need root";
        mask_ = ::umask(022);   // the scratch folders open to the operators
        TransferTest::SetUp();
        saved_ = osnovka::set_user_database(office_users());
        configure({7});
        make_folders({7});
        // The production computer's program folder laid out as an office: root's, the group's
        // to write, sticky.
        ASSERT_EQ(::chown(production_root(7).c_str(), 0, kOffice), 0);
        ASSERT_EQ(::chmod(production_root(7).c_str(), 03775), 0);
    }
    void TearDown() override
    {
        if (::geteuid() != 0)
            return;
        osnovka::set_user_database(saved_);
        TransferTest::TearDown();
        ::umask(mask_);
    }

    // Root's file at `file` with the group and rights given.
    static void roots_file(const fs::path& file, const std::string& bytes, gid_t group, mode_t rights)
    {
        write(file, bytes);
        ASSERT_EQ(::chown(file.c_str(), 0, group), 0);
        ASSERT_EQ(::chmod(file.c_str(), rights), 0);
    }
    // One send of `fajl` by the operator ana; the boxes it showed.
    std::vector<std::string> sent_by_ana(const std::string& fajl)
    {
        const std::string boxes = as_viewer(kAnaViews, [&] {
            transfer::salji_EXE(transfer::proc().folders.office_folder[6], transfer::proc().folders.R_folder[6], true,
                                true, fajl);
            std::string joined;
            for (const std::string& box : box_texts())
                joined += box + '\x1e';
            return joined;
        });
        std::vector<std::string> out;
        for (std::size_t at = 0, end; (end = boxes.find('\x1e', at)) != std::string::npos; at = end + 1)
            out.push_back(boxes.substr(at, end - at));
        if (out.empty())
            out.push_back(boxes);
        return out;
    }
    std::set<std::string> names_in_production_folder() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(production_root(7)))
            names.insert(e.path().filename().string());
        return names;
    }

    osnovka::UserDatabase saved_;
    mode_t mask_ = 022;
};

struct stat stat_of(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st;
}

// Root's shared settings, the group's to write: the office's text arrives whole, written into
// the very file (same inode, owner, group and rights), and nothing is left beside it.
TEST_F(OfficeSettingsSend, SharedSettingsArriveWrittenInPlace)
{
    const std::string office_text = "[KUPON]\r\nsmena=2\r\n[SISTEM]\r\ntastatura=onboard\r\n";
    roots_file(office() / "KUPON1.INI", office_text, 0, 0644);
    const fs::path target = production_root(7) / "KUPON1.INI";
    roots_file(target, "[KUPON]\r\nstaro=1\r\nduže od novog podešavanja, da se vidi da je skraćen\r\n", kOffice, 0664);
    const struct stat before = stat_of(target);

    EXPECT_EQ(sent_by_ana("KUPON1.INI"), (std::vector<std::string>{"OK|KUPON1.INI\nPodaci su preneti"}));

    EXPECT_EQ(read(target), office_text);
    const struct stat after = stat_of(target);
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, kOffice);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(names_in_production_folder(), (std::set<std::string>{"FIRME", "KUPON1.INI"}));
    EXPECT_EQ(as_viewer(kAnaViews, [&] { return osnovka::untrusted_file(target); }), "")
        << "still counts for the operators";
}

// Where the operator may not write the settings either (root's alone), nothing is written:
// the box says why, the old settings stay whole and no temporary is left. The operator's send
// of the program is refused as before, with the box that says who installs new versions.
TEST_F(OfficeSettingsSend, WhatTheOperatorMayNotWriteStaysWhole)
{
    roots_file(office() / "KUPON1.INI", "[KUPON]\r\nnovo=1\r\n", 0, 0644);
    const fs::path target = production_root(7) / "KUPON1.INI";
    const std::string old_text = "[KUPON]\r\nstaro=1\r\n";
    roots_file(target, old_text, 0, 0644);

    const std::vector<std::string> boxes = sent_by_ana("KUPON1.INI");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("STOP|KUPON1.INI\nPrenos podataka nije uspeo:\nGREŠKA PRI UPISU: " + target.string(), 0),
              0u)
        << boxes[0];
    EXPECT_EQ(read(target), old_text);
    EXPECT_EQ(stat_of(target).st_mode & 07777, 0644u);
    EXPECT_EQ(names_in_production_folder(), (std::set<std::string>{"FIRME", "KUPON1.INI"}));

    const std::string program = transfer::main_program_file();
    roots_file(office() / program, "#!/bin/sh\necho new\n", 0, 0755);
    roots_file(production_root(7) / program, "#!/bin/sh\necho old\n", 0, 0755);
    const std::vector<std::string> refused = sent_by_ana(program);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("STOP|" + program + "\nNova verzija nije preneta:\nPrenos je pokrenuo korisnik ", 0), 0u)
        << refused[0];
    EXPECT_NE(refused[0].find("\nNove verzije programa instalira samo administrator (root)."), std::string::npos)
        << refused[0];
    EXPECT_EQ(read(production_root(7) / program), "#!/bin/sh\necho old\n");
    EXPECT_EQ(names_in_production_folder(), (std::set<std::string>{"FIRME", "KUPON1.INI", program}));
}

} // namespace
