// An office: root gives the program folder to a group of operators. For a member, what root,
// the member or another member owns there counts, and the group may write it; a user outside
// the group gets nothing the members chose; root counts only its own files, and only in a
// folder where nobody else makes names (not the office's sticky program folder), with a box
// per file and start that tells to start the programs as an operator. The operators here are made-up users
// of a user database of the test's own (the children drop to their numbers).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/checked_program.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/office_users.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/trusted_files.h"

namespace {

namespace fs = std::filesystem;

using namespace testing_support;

// The reason `file` is refused for, as `viewer` runs the check ("" when it counts).
std::string judged_by(const Viewer& viewer, const fs::path& file)
{
    return as_viewer(viewer, [&] { return osnovka::untrusted_file(file); });
}

class Office : public OfficeFolder {
protected:
    void SetUp() override
    {
        OfficeFolder::SetUp();
        if (!IsSkipped())
            give(office_, 0, kOffice, 02775);
    }

    static void give(const fs::path& path, uid_t owner, gid_t group, mode_t mode)
    {
        ASSERT_EQ(::lchown(path.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    fs::path file(const std::string& name, uid_t owner, gid_t group, mode_t mode, const fs::path& in = {})
    {
        const fs::path path = (in.empty() ? office_ : in) / name;
        top_.write(path.lexically_relative(top_.dir()).string(), "[SISTEM]\r\n");
        give(path, owner, group, mode);
        return path;
    }

};

std::string first_line(const std::string& reason) { return reason.substr(0, reason.find(';')); }

TEST_F(Office, WhatCountsForMembersOutsidersAndRoot)
{
    const struct {
        const char* name;
        mode_t folder;   // the office folder's rights (root:kOffice)
        const Viewer& viewer;
        uid_t owner;
        gid_t group;
        mode_t rights;
        const char* refused;   // the reason's first line after the file's name; "" counts
    } cases[] = {
        {"root's file, a member", 02775, kAnaViews, 0, 0, 0644, ""},
        {"the member's own, group-writable", 02775, kAnaViews, kAna, kOffice, 0664, ""},
        {"another member's (named in the group)", 02775, kAnaViews, kBoris, kOffice, 0664, ""},
        {"another member's (by primary group)", 02775, kBorisViews, kAna, kOffice, 0660, ""},
        {"an outsider's", 02775, kAnaViews, kCica, kCicasGroup, 0644, "fajl pripada drugom korisniku"},
        {"a member's that others may write", 02775, kAnaViews, kBoris, kOffice, 0666,
         "fajl mogu da menjaju i drugi korisnici"},
        {"a member's that another group may write", 02775, kAnaViews, kBoris, kCicasGroup, 0664,
         "fajl mogu da menjaju i drugi korisnici"},
        {"sticky office, another member's", 03775, kAnaViews, kBoris, kOffice, 0664, ""},
        {"sticky office open to all, another member's", 01777, kAnaViews, kBoris, kOffice, 0664, ""},
        {"root's own where the group may not write, root", 02755, kRootViews, 0, kOffice, 0644, ""},
        {"a member's, root", 03775, kRootViews, kAna, kOffice, 0644, "fajl pripada drugom korisniku"},
        {"root's own that the group may write, root", 03775, kRootViews, 0, kOffice, 0664,
         "fajl mogu da menjaju i drugi korisnici"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        give(office_, 0, kOffice, c.folder);
        const fs::path path = file("OSNOVKA.INI", c.owner, c.group, c.rights);
        const std::string reason = judged_by(c.viewer, path);
        if (*c.refused == '\0') {
            EXPECT_EQ(reason, "");
            continue;
        }
        EXPECT_EQ(first_line(reason), path.string() + ": " + c.refused) << reason;
        if (c.viewer.uid == 0) {   // root is told the remedy for the whole office
            EXPECT_NE(reason.find(";" + office_.string() + ": folder je dat grupi operatera 60000: root u njemu koristi "
                                  "samo svoje fajlove;Startujte programe kao operater, član grupe 60000."),
                      std::string::npos)
                << reason;
        }
    }
}

// Root counts its own files only where no member could have moved them there: in a folder
// where nobody else makes names. In one the members may rename files in, a member renames root's
// log to a marker's name, or moves root's SERVER.DBF from another folder into root's user
// folder; into a sticky one the group may write a member moves a file of root's from a folder
// the member may write, under a name that was not there (a marker). Root's user folder, root's
// alone, counts in the sticky office: nobody but root can take its name.
TEST_F(Office, RootCountsItsOwnOnlyWhereNoMemberRenamesFiles)
{
    const fs::path user = office_ / "root";
    fs::create_directory(user);
    const std::string renamed = ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove";
    const std::string added = std::string(": ") + osnovka::kNamesAdded;
    const struct {
        const char* name;
        mode_t office;   // the program folder (root:kOffice)
        mode_t user;     // root's user folder in it (root:kOffice)
        const char* refused_folder;   // the folder named first; "" counts
        const std::string& why;
    } cases[] = {
        {"sticky office, root's folder the group may not write", 03775, 02755, "", renamed},
        {"sticky office, root's folder sticky", 03775, 03775, "kupon/root", added},
        {"office the members rename in", 02775, 02755, "kupon", renamed},
        {"sticky office, root's folder the members rename in", 03775, 02775, "kupon/root", renamed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        give(office_, 0, kOffice, c.office);
        give(user, 0, kOffice, c.user);
        const fs::path marker = file("adm", 0, kOffice, 0644);
        const fs::path table = file("SERVER.DBF", 0, kOffice, 0644, user);
        const std::string reason = judged_by(kRootViews, table);
        const std::string refused_marker = judged_by(kRootViews, marker);
        EXPECT_NE(refused_marker.find("Startujte programe kao operater, član grupe 60000."), std::string::npos)
            << refused_marker;
        if (*c.refused_folder == '\0') {
            EXPECT_EQ(reason, "");
            continue;
        }
        const fs::path folder = top_.dir() / c.refused_folder;
        EXPECT_EQ(first_line(reason), folder.string() + c.why) << reason;
        EXPECT_NE(reason.find("Startujte programe kao operater, član grupe 60000."), std::string::npos) << reason;
        // The members work on as before.
        EXPECT_EQ(judged_by(kAnaViews, table), "");
    }
}

// A user outside the group is refused the office folder itself: its group may put files there.
// A folder others may write without the sticky bit is no office at all.
TEST_F(Office, OutsidersGetNothingAndAnOpenFolderIsNoOffice)
{
    const fs::path roots = file("adm", 0, 0, 0644);
    for (const fs::path& path : {roots, file("dbfcontrol", kAna, kOffice, 0664)}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(judged_by(kCicaViews, path),
                  office_.string() + ": folder je dat grupi operatera 60000, a ovaj korisnik nije njen član;"
                                     "Programe u ovom folderu pokreću članovi grupe:;usermod -aG 60000 cica;"
                                     "Zatim se korisnik ponovo prijavi.");
    }
    give(office_, 0, kOffice, 0777);
    EXPECT_EQ(first_line(judged_by(kAnaViews, roots)),
              office_.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove");
}

// Folders below the office count for members as its files do: another member's user folder
// with the group's write, not an outsider's.
TEST_F(Office, FoldersBelowTheOfficeCountForMembers)
{
    const fs::path boris = office_ / "boris";
    fs::create_directory(boris);
    give(boris, kBoris, kOffice, 02775);
    const fs::path table = file("SERVER.DBF", kBoris, kOffice, 0664, boris);
    EXPECT_EQ(judged_by(kAnaViews, table), "");
    EXPECT_EQ(judged_by(kBorisViews, table), "");

    give(boris, kCica, kOffice, 02775);
    EXPECT_EQ(first_line(judged_by(kAnaViews, table)), boris.string() + ": folder pripada drugom korisniku");
    give(boris, kBoris, kCicasGroup, 02775);
    EXPECT_EQ(first_line(judged_by(kAnaViews, table)),
              boris.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove");
}

// Root starting in an office is told about each of the members' files it meets, once per
// file and what the box says, however often it meets them; a box about one file never stands
// for another's, though the reason is the same for the whole folder. The programs go on with
// root's own.
TEST_F(Office, RootIsToldOfEachMembersFileOncePerStartToStartAsAnOperator)
{
    give(office_, 0, kOffice, 03775);   // as the office layout leaves it
    gui::Script script;
    osnovka::proc().refused_shown.clear();
    for (const char* name : {"OSNOVKA.INI", "KUPON1.INI", "adm"})
        file(name, kAna, kOffice, 0664);
    const std::string kupon1 = osnovka::GDE_EXE() + "\\KUPON1.INI";
    const std::string marker = osnovka::untrusted_file(office_ / "adm");
    ASSERT_NE(marker, "");
    std::size_t after_first = 0;
    for (int look = 0; look < 2; ++look) {
        // The settings files read and written, the marker looked at: none is used.
        EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "SISTEM", "editor")), "");
        EXPECT_FALSE(osnovka::INI_WRITE("C", "KUPON", "smena", std::string("2"), kupon1));
        EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "KUPON", "smena", kupon1)), "");
        osnovka::untrusted_file_box_once("Administratorska ovlašćenja nisu uključena:", marker);
        if (look == 0)
            after_first = script.boxes().size();
    }
    // Nor does root's own program there: the members may add names to the folder.
    EXPECT_EQ(first_line(osnovka::untrusted_file(file("xfont.exe", 0, kOffice, 0755))),
              office_.string() + ": " + osnovka::kNamesAdded);
    EXPECT_EQ(script.boxes().size(), after_first) << "the second look showed no box";
    for (const char* name : {"OSNOVKA.INI", "KUPON1.INI", "adm"}) {
        SCOPED_TRACE(name);
        const auto named = std::find_if(script.boxes().begin(), script.boxes().end(), [&](const gui::BoxRecord& b) {
            return b.text().find((office_ / name).string() + ": ") != std::string::npos;
        });
        ASSERT_NE(named, script.boxes().end());
        EXPECT_NE(named->text().find("Startujte programe kao operater, član grupe 60000."), std::string::npos);
    }
}

// What a program starts from the office's program folder (the letter converter, say) runs in
// the starter's account: it counts only when root's or the starter's own and only its owner may
// write it. Another member's program never counts, though the same member's settings do.
TEST_F(Office, AProgramCountsOnlyWhenRootsOrTheStartersOwn)
{
    install_office_tool(office_);
    const std::string remedy = ";Program koji ovaj program pokreće mora da pripada root-u ili ovom korisniku, i samo "
                               "njegov vlasnik sme da ga menja.;Neka ga root ukloni:;";
    const struct {
        const char* name;
        mode_t folder;   // the program folder (root:kOffice)
        const Viewer& viewer;
        uid_t owner;
        gid_t group;
        mode_t rights;
        const char* refused;   // the reason's first line after the program's name; "" counts
    } cases[] = {
        {"root's", 03775, kAnaViews, 0, 0, 0755, ""},
        {"root's, the office's group", 03775, kAnaViews, 0, kOffice, 0755, ""},
        {"the starter's own", 03775, kAnaViews, kAna, kOffice, 0755, ""},
        {"another member's", 03775, kBorisViews, kAna, kOffice, 0755, "program pripada korisniku ana"},
        {"another member's, group-writable", 03775, kAnaViews, kBoris, kOffice, 0775,
         "program pripada korisniku boris"},
        {"the starter's own, the office may write it", 03775, kAnaViews, kAna, kOffice, 0775,
         "program mogu da menjaju i drugi korisnici (vlasnik ana)"},
        {"root's, the office may write it", 03775, kBorisViews, 0, kOffice, 0775,
         "program mogu da menjaju i drugi korisnici (vlasnik root)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        give(office_, 0, kOffice, c.folder);
        const fs::path path = file("xfont.exe", c.owner, c.group, c.rights);
        const std::string reason =
            as_viewer(c.viewer, [&] { return osnovka::check_program(path).refused(); });
        if (*c.refused == '\0') {
            EXPECT_EQ(reason, "");
            continue;
        }
        EXPECT_EQ(reason, path.string() + ": " + c.refused + remedy + tool_line(office_, "remove", path)
                              + ";Zatim root na to ime postavlja svoj program, koji samo root sme da menja.");
        // As a settings file, a marker, the same file still counts for a member.
        if (c.owner != 0 && c.rights == 0775) {
            EXPECT_EQ(judged_by(c.viewer, path), "");
        }
    }

    // A program below the office where the members swap names (the data, a user folder) is
    // no program either, though root's.
    const fs::path data = office_ / "FIRME";
    fs::create_directory(data);
    give(office_, 0, kOffice, 03775);
    give(data, 0, kOffice, 02770);
    const fs::path below = file("xfont.exe", 0, 0, 0755, data);
    EXPECT_EQ(as_viewer(kAnaViews, [&] { return osnovka::check_program(below).refused(); }),
              data.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove;Program se pokreće samo"
                              " iz foldera u kome ga drugi ne mogu zameniti:;neka ga root postavi u folder programa "
                  + office_.string() + ".");
    EXPECT_EQ(judged_by(kAnaViews, below), "");
}

// Another member's converter, pressed for, is refused and never started; the starter's own
// one is started (it ends with 7).
TEST_F(Office, AnotherMembersProgramIsNeverStarted)
{
    give(office_, 0, kOffice, 03775);
    const fs::path program = office_ / "xfont.exe";
    top_.write("kupon/xfont.exe", "#!/bin/sh\nexit 7\n");
    const auto started = [&](const Viewer& viewer) {
        return as_viewer(viewer, [&] {
            const osnovka::CheckedStart start = osnovka::RUN_CHECKED_PROGRAM(program.string(), {}, true);
            if (start.outcome == osnovka::ProgramStart::Started)
                return "exit " + std::to_string(start.run.exit_code);
            return start.outcome == osnovka::ProgramStart::Refused ? first_line(start.refused) : std::string("?");
        });
    };
    give(program, kAna, kOffice, 0755);
    EXPECT_EQ(started(kBorisViews), program.string() + ": program pripada korisniku ana");
    EXPECT_EQ(started(kAnaViews), "exit 7");
    give(program, 0, 0, 0755);
    EXPECT_EQ(started(kBorisViews), "exit 7");
}

// An operator leaves: root removes her account, her files keep a number nobody has and the
// office's group. They count as what they were, a member's: no box at the others' starts, no
// story of a copied folder, and no box tells root to take over the office. An entry of an
// unknown user with another group is named with its owner and the command that removes it.
TEST_F(Office, ADepartedMembersFilesCountAsAMembers)
{
    give(office_, 0, kOffice, 03775);
    install_office_tool(office_);
    const fs::path user = office_ / "vesna";
    fs::create_directory(user);
    give(user, kUnknown, kOffice, 02770);
    const fs::path ini = file("OSNOVKA.INI", kUnknown, kOffice, 0664);
    const fs::path server = file("SERVER.DBF", kUnknown, kOffice, 0660, user);
    const fs::path program = file("xfont.exe", kUnknown, kOffice, 0775);
    const fs::path copied = file("KUPON1.INI", kUnknown, kUnknown, 0644);
    const std::string remove_copied = copied.string() + ": fajl pripada drugom korisniku;Vlasnik (60009) ne postoji na "
                                      "ovom računaru, a fajl nije grupe operatera 60000;Neka root ukloni fajl:;"
                                      + tool_line(office_, "remove", copied);
    const struct {
        const char* name;
        fs::path path;
        const char* check;   // "file", "program" or "settings" (its keys choosing a program)
        std::string refused;
    } cases[] = {
        {"her shared settings", ini, "file", ""},
        {"her user folder's file", server, "file", ""},
        {"her program, as a marker", program, "file", ""},
        {"her program, to start", program, "program",
         program.string() + ": program pripada korisniku 60009;Program koji ovaj program pokreće mora da pripada root-u ili "
                            "ovom korisniku, i samo njegov vlasnik sme da ga menja.;Neka ga root ukloni:;"
             + tool_line(office_, "remove", program)
             + ";Zatim root na to ime postavlja svoj program, koji samo root sme da menja."},
        {"her settings, choosing a program", ini, "settings",
         ini.string() + ": fajl pripada korisniku 60009"},
        {"an unknown user's of another group", copied, "file", remove_copied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string check = c.check;
        const std::string reason = as_viewer(kBorisViews, [&] {
            return check == "program"  ? osnovka::check_program(c.path).refused()
                   : check == "settings" ? osnovka::check_program_setting(c.path).refused()
                                         : osnovka::untrusted_file(c.path);
        });
        EXPECT_EQ(reason, c.refused);
        // Root is told to start the programs as an operator, never to take the office over.
        const std::string roots = osnovka::untrusted_file(c.path);
        EXPECT_EQ(roots.find("chown"), std::string::npos) << roots;
        EXPECT_EQ(roots.find(osnovka::kRestoredFolder), std::string::npos) << roots;
    }
    // The others' starts read her settings with no box.
    EXPECT_EQ(as_viewer(kAnaViews, [&] {
                  gui::Script script;
                  osnovka::proc().refused_shown.clear();
                  osnovka::ini_read(ini);
                  return std::to_string(script.boxes().size());
              }),
              "0");
}

// A program folder copied with cp -a from another computer: its files belong to a user unknown
// here. Each file's box names the one remedy for the whole folder, and no file's box is left
// out for another's.
TEST_F(Office, AFolderOfAnUnknownUserNamesOneRemedy)
{
    give(office_, 0, 0, 0755);
    gui::Script script;
    osnovka::proc().refused_shown.clear();
    for (const char* name : {"OSNOVKA.INI", "KUPON1.INI", "adm", "xfont.exe"}) {
        const std::string reason = osnovka::untrusted_file(file(name, kUnknown, kUnknown, 0644));
        EXPECT_EQ(reason, (office_ / name).string()
                              + ": fajl pripada drugom korisniku;Folder je prenet sa drugog računara: vlasnik (60009) "
                                "ovde ne postoji;Neka root odjednom preuzme ceo folder:;chown -R root:root -- '"
                              + office_.string() + "'");
        osnovka::untrusted_file_box_once("Nije uzeto u obzir:", reason);
        osnovka::untrusted_file_box_once("Nije uzeto u obzir:", reason);
    }
    EXPECT_EQ(script.boxes().size(), 4u);

    // The program folder itself copied so: the same remedy, for the folder.
    give(office_, kUnknown, kUnknown, 0755);
    EXPECT_EQ(osnovka::untrusted_file(office_ / "adm"),
              office_.string() + ": folder pripada drugom korisniku;Folder je prenet sa drugog računara: vlasnik (60009) "
                                 "ovde ne postoji;Neka root odjednom preuzme ceo folder:;chown -R root:root -- '"
                  + office_.string() + "'");
}

} // namespace
