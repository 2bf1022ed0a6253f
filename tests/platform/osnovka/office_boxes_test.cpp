// What root must do to an entry of an office, a box gives as the office's own tool's command,
// whole: the tool of the program folder, its act and the entry's absolute path, quoted so that
// the shell takes them as they are (a quote in a name too), nothing to fill in, no comment on
// the line. No line of such a box has root chmod, chgrp, chown or rm a path the members may
// lead elsewhere. Where the tool is not root's in the program folder, the box says so and names
// no file for root to run.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/foreign_file_box.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/office_tool.h"
#include "platform/osnovka/office_users.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/settings_text.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/error.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

std::vector<std::string> lines_of(const std::string& text, char end = '\n')
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t next = std::min(text.find(end, at), text.size());
        lines.push_back(text.substr(at, next - at));
        at = next + 1;
    }
    return lines;
}

// The words the shell makes of a command line.
std::vector<std::string> words_of(const std::string& line)
{
    const std::string command = "printf '%s\\n' " + line;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out)
        return {"<popen>"};
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;)
        text.append(buf, n);
    ::pclose(out);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return lines_of(text);
}

void set_owner(const fs::path& path, uid_t owner, gid_t group, mode_t mode)
{
    ASSERT_EQ(::lchown(path.c_str(), owner, group), 0);
    if (!fs::is_symlink(path)) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
}

void put(const fs::path& file, const std::string& text, uid_t owner, gid_t group, mode_t mode)
{
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << text;
    set_owner(file, owner, group, mode);
}

// The office as its layout leaves it, with a data folder whose name holds a quote.
class OfficeBoxes : public LaidOutOffice {
protected:
    void SetUp() override
    {
        LaidOutOffice::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const fs::path& folder : {office_ / "FIRME", data_}) {
            fs::create_directory(folder);
            set_owner(folder, 0, kOffice, 02770);
        }
    }

    // A box as Boris's start shows it (the boxes `act` showed, one a line, and what it gave
    // back, each line of a reason a line), from the data folder.
    std::string boris_sees(const std::function<std::string()>& act) const
    {
        return as_viewer(kBorisViews, [&] {
            if (::chdir(data_.c_str()) != 0)
                return std::string("<chdir>");
            gui::Script script;
            osnovka::proc().refused_shown.clear();
            osnovka::proc().ini_cleaned.clear();
            std::string seen;
            for (const std::string& line : lines_of(act(), ';'))
                seen += line + "\n";
            for (const gui::BoxRecord& box : script.boxes())
                seen += box.text() + "\n";
            return seen;
        });
    }
    fs::path data_ = office_ / "FIRME" / "FIRMA'01";
    fs::path ini_ = office_ / "OSNOVKA.INI";
    fs::path kupon1_ = office_ / "KUPON1.INI";
    fs::path open_ = office_ / "FIRME" / "OTVOREN";

    // Each case starts from the office without what the cases put in it.
    void clear() const
    {
        for (const char* name : {"OSNOVKA.INI", "KUPON1.INI", ".OSNOVKA.INI.kopija", "xfont.exe", "shema.png",
                                 "SP_ROBE.DBF", "RADNICI.DBF"})
            fs::remove(office_ / name);
        fs::remove(data_ / "MASHINE.DBF");
        fs::remove_all(open_);
    }

    // One box of the office.
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<std::string()> act;   // as Boris, in the data folder
        std::vector<std::pair<std::string, fs::path>> tool;   // the tool's acts the box gives, on what
        bool sudoedit;   // root then writes its choice into the file with sudoedit
    };

    std::vector<Case> cases()
    {
        const fs::path table = data_ / "MASHINE.DBF";
        const fs::path program = office_ / "xfont.exe";
        const fs::path document = office_ / "shema.png";
        const fs::path copy = office_ / ".OSNOVKA.INI.kopija";
        const fs::path link = office_ / "SP_ROBE.DBF";
        const fs::path stray = office_ / "RADNICI.DBF";
        const std::string kupon1 = osnovka::GDE_EXE() + "\\KUPON1.INI";
        return {
            {"a member's table closed to the group, named by the data folder",
             [=] {
                 fs::remove(table);
                 ASSERT_TRUE(rt::DBCREATE(table.string(), {{"IME", 'C', 10, 0}}));
                 set_owner(table, kAna, kOffice, 0600);
             },
             [] {
                 if (rt::USE("MASHINE.DBF", {.alias = "MAS", .shared = true}))
                     return std::string("opened");
                 osnovka::S_NET("");
                 return std::string();
             },
             {{"open", table}},
             false},
            {"root's own settings closed to the group",
             [this] { put(ini_, "[SISTEM]\r\narhiva=/srv\r\n", 0, 0, 0600); },
             [this] {
                 try {
                     osnovka::stop_if_ini_unreadable(ini_);
                 } catch (const osnovka::QuitProgram&) {
                 }
                 return std::string();
             },
             {{"open", ini_}},
             false},
            {"a member's settings the group may not write, in the sticky folder",
             [this] { put(kupon1_, "[KUPON]\r\nsmena=1\r\n", kAna, kOffice, 0644); },
             [=] { return osnovka::INI_WRITE("C", "KUPON", "smena", std::string("2"), kupon1) ? "stored" : ""; },
             {{"open", kupon1_}},
             false},
            {"settings others may write: not read at all",
             [this] { put(kupon1_, "[KUPON]\r\nsmena=1\r\n", kAna, kOffice, 0666); },
             [=] { return rt::as_text(osnovka::INI_READ("C", "KUPON", "smena", kupon1)); },
             {{"remove", kupon1_}},
             true},
            {"the shared settings naming an editor",
             [this] { put(ini_, "[SISTEM]\r\neditor=/bin/sh\r\narhiva=/srv\r\n", 0, kOffice, 0664); },
             [] { return osnovka::program_setting(osnovka::ProgramKey::Editor, true); },
             {{"settings", ini_}},
             true},
            {"an unknown user's settings of another group",
             [this] { put(kupon1_, "[KUPON]\r\nsmena=1\r\n", kUnknown, kUnknown, 0644); },
             [=] { return rt::as_text(osnovka::INI_READ("C", "KUPON", "smena", kupon1)); },
             {{"remove", kupon1_}},
             true},
            {"another member's program",
             [=] { put(program, "#!/bin/sh\n", kAna, kOffice, 0755); },
             [=] { return osnovka::check_program(program).refused(); },
             {{"remove", program}},
             false},
            {"another member's document",
             [=] { put(document, "PNG", kAna, kOffice, 0664); },
             [=] { return osnovka::check_document(document).refused(); },
             {{"remove", document}},
             false},
            {"a member's copy beside root's own settings",
             [=, this] {
                 put(ini_, "[SISTEM]\r\narhiva=/srv\r\n", 0, kOffice, 0644);
                 put(copy, whole_copy("[SISTEM]\r\narhiva=/x\r\n"), kAna, kOffice, 0660);
             },
             [] { return rt::as_text(osnovka::INI_READ("C", "SISTEM", "arhiva")); },
             {{"remove", copy}},
             false},
            {"another member's link at a table's name in the sticky folder",
             [=] {
                 fs::remove(link);
                 fs::create_symlink("/etc/shadow", link);
                 set_owner(link, kAna, kOffice, 0);
             },
             [=] {
                 rt::set_last_error("NA MESTU TABELE JE VEZA: " + link.string(), rt::ErrorKind::Foreign);
                 osnovka::FOREIGN_FILE_BOX(link, "TABELA SP_ROBE");
                 return std::string();
             },
             {{"remove", link}},
             false},
            {"an outsider's file at a table's name in the sticky folder",
             [=] { put(stray, "x", kCica, kCicasGroup, 0644); },
             [=] {
                 rt::set_last_error("DATOTEKA PRIPADA DRUGOM KORISNIKU (cica), PROGRAM NE PIŠE U NJU: " + stray.string(),
                                    rt::ErrorKind::Foreign);
                 osnovka::FOREIGN_FILE_BOX(stray, "TABELA RADNICI");
                 return std::string();
             },
             {{"remove", stray}},
             false},
            {"root's folder below the office that others may write",
             [this] {
                 fs::create_directory(open_);
                 set_owner(open_, 0, 0, 0777);
                 put(open_ / "KUPON1.INI", "[KUPON]\r\n", kAna, kOffice, 0664);
             },
             [this] { return osnovka::untrusted_file(open_ / "KUPON1.INI"); },
             {},
             false},
        };
    }
};

// Whether the line is a command that changes an entry by its path (with sudo or without).
bool changes_by_path(const std::string& line)
{
    const std::string command = line.rfind("sudo ", 0) == 0 ? line.substr(5) : line;
    for (const char* word : {"chmod ", "chgrp ", "chown ", "rm ", "install ", "mv "})
        if (command.rfind(word, 0) == 0)
            return true;
    return false;
}

// Whether the line is a command for root: only the tool's, or sudoedit of the file root makes
// its own, may stand in an office box.
bool roots_command(const std::string& line)
{
    return line.rfind("sudo ", 0) == 0 || line.rfind("sudoedit ", 0) == 0 || changes_by_path(line);
}

TEST_F(OfficeBoxes, EachBoxGivesRootTheToolsLineWhole)
{
    install_office_tool(office_);
    const fs::path tool = office_ / "office-layout";
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        clear();
        c.setup();
        if (HasFatalFailure())
            return;
        const std::string seen = boris_sees(c.act);
        const std::vector<std::string> lines = lines_of(seen);
        for (const auto& [act, path] : c.tool) {
            // Once: a box that names the removal already does not give it again.
            const std::vector<std::string> words{"sudo", tool.string(), "--" + act, path.string()};
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.rfind("sudo ", 0) == 0 && words_of(l) == words; }),
                      1)
                << act << " " << path << "\n" << seen;
        }
        // The table named by the data folder is named by its absolute path on a line of its own.
        if (!c.tool.empty() && c.tool[0].first == "open" && c.tool[0].second.parent_path() == data_) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.tool[0].second.string()), lines.end()) << seen;
        }
        if (!c.tool.empty()) {
            const fs::path file = c.tool.back().second;
            EXPECT_EQ(std::find(lines.begin(), lines.end(), "sudoedit '" + file.string() + "'") != lines.end(), c.sudoedit)
                << seen;
        }
        EXPECT_NE(seen, "") << "no box";
        for (const std::string& line : lines) {
            EXPECT_FALSE(changes_by_path(line)) << line << "\n" << seen;
            if (roots_command(line) && line.rfind("sudoedit ", 0) != 0) {
                const std::vector<std::string> words = words_of(line);
                ASSERT_EQ(words.size(), 4u) << line;
                EXPECT_EQ(words[1], tool.string()) << line;
            }
        }
        EXPECT_EQ(seen.find('<'), std::string::npos) << seen;
    }
}

// A box gives --open by the rule the tool applies: for each entry below, as root judges it (its
// bytes read), office_opening says what the office's tool (scripts/program_folder.py) then does
// with the line: it opens it, shows it first (refusing, with the line that opens what it showed),
// or refuses it.
TEST_F(OfficeBoxes, TheBoxesJudgeAnOpeningAsTheToolDoes)
{
    install_office_tool(office_);
    using osnovka::Opening;
    const auto table = [](uid_t owner, gid_t group, mode_t mode) {
        return [=](const fs::path& path) {
            ASSERT_TRUE(rt::DBCREATE(path.string(), {{"IME", 'C', 10, 0}}));
            set_owner(path, owner, group, mode);
        };
    };
    const auto text = [](const std::string& bytes, uid_t owner, gid_t group, mode_t mode) {
        return [=](const fs::path& path) { put(path, bytes, owner, group, mode); };
    };
    const auto folder = [](uid_t owner, gid_t group, mode_t mode) {
        return [=](const fs::path& path) {
            fs::create_directory(path);
            set_owner(path, owner, group, mode);
        };
    };
    const std::string lock_line = "KUPON.LCK napravljen dok radna lista KUPON1.DBF nije imala kupone, datoteka 12\r\n";
    const struct {
        const char* name;
        fs::path path;
        std::function<void(const fs::path&)> make;
        Opening how;
    } cases[] = {
        {"a member's table closed to the group", data_ / "A.DBF", table(kAna, kOffice, 0600), Opening::ShowsFirst},
        {"a member's table the group reads", data_ / "A.DBF", table(kAna, kOffice, 0640), Opening::Opens},
        {"root's table its own group reads, not the office's", data_ / "B.DBF", table(0, 0, 0640), Opening::ShowsFirst},
        {"root's table the office's group reads", data_ / "B.DBF", table(0, kOffice, 0640), Opening::Opens},
        {"root's table only root may read", data_ / "C.DBF", table(0, kOffice, 0600), Opening::Never},
        {"a member's file at a table's name that is none", data_ / "D.DBF", text("notes\n", kAna, kOffice, 0600),
         Opening::Never},
        {"a member's file at an index's name that is none", data_ / "D.NTX", text("notes\n", kAna, kOffice, 0600),
         Opening::Never},
        {"the lock file as the programs write it", data_ / "KUPON.LCK", text(lock_line, kAna, kOffice, 0600),
         Opening::Opens},
        {"a member's file at the lock file's name", data_ / "KUPON.LCK", text("notes\n", kAna, kOffice, 0600),
         Opening::Never},
        {"an outsider's table", data_ / "E.DBF", table(kCica, kCicasGroup, 0600), Opening::Never},
        {"a member's settings at a name the programs read", kupon1_, text("[KUPON]\r\n", kAna, kOffice, 0600),
         Opening::ShowsFirst},
        {"a member's settings the group reads", kupon1_, text("[KUPON]\r\n", kAna, kOffice, 0640), Opening::Opens},
        {"another member's file at a settings name that is none", kupon1_, text("moje beleške\n", kAna, kOffice, 0600),
         Opening::Never},
        {"a member's report settings in the data", data_ / "KORENDIR.INI",
         text("\xEF\xBB\xBF; izveštaji\r\n[IZVESTAJ]\r\n  PUTANJA = x\r\n\r\n", kAna, kOffice, 0600), Opening::ShowsFirst},
        {"root's own settings the operators cannot read", ini_, text("[SISTEM]\r\n", 0, 0, 0600), Opening::ShowsFirst},
        {"root's file at a settings name no program reads", office_ / "NOTES.INI", text("secret\n", 0, 0, 0600),
         Opening::Never},
        {"a member's folder in the data", data_ / "ZATVOREN", folder(kAna, kOffice, 0700), Opening::Opens},
        {"root's folder only root may enter", data_ / "ROOTS", folder(0, kOffice, 0700), Opening::Never},
        {"root's folder at the top that is none of the office's", office_ / "ALATI", folder(0, kOffice, 0750),
         Opening::Never},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(c.path);
        if (HasFatalFailure())
            return;
        const osnovka::OfficeOpening judged = osnovka::office_opening(c.path);
        EXPECT_EQ(judged.how, c.how) << judged.what;
        const std::string command = "/usr/bin/python3 -I " + osnovka::shell_path(KUPON_SOURCE_DIR "/scripts/program_folder.py")
                                    + " office --open " + osnovka::shell_path(c.path) + " 2>&1";
        FILE* run = ::popen(command.c_str(), "r");
        ASSERT_NE(run, nullptr);
        std::string said;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, run)) > 0;)
            said.append(buf, n);
        const int status = ::pclose(run);
        const bool opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        const bool shown = said.find(" --seen ") != std::string::npos;
        EXPECT_EQ(opened, judged.how == Opening::Opens) << said;
        EXPECT_EQ(shown, judged.how == Opening::ShowsFirst) << said;
        fs::remove_all(c.path);
    }
}

// Without the tool in the program folder, or with a member's file at its name, no box names a
// file for root to run: each says that the tool is not installed as root's.
TEST_F(OfficeBoxes, WithoutRootsToolTheBoxSaysSo)
{
    const fs::path tool = office_ / "office-layout";
    const std::string missing = "(alat office-layout nije instaliran kao root-ov u " + office_.string()
                                + ": neka root ponovo instalira programe, scripts/install.sh)";
    for (const char* at : {"nothing", "a member's program"}) {
        SCOPED_TRACE(at);
        fs::remove(tool);
        if (std::string(at) != "nothing")
            put(tool, "#!/bin/sh\n", kAna, kOffice, 0755);
        for (const Case& c : cases()) {
            SCOPED_TRACE(c.name);
            clear();
            c.setup();
            if (HasFatalFailure())
                return;
            const std::string seen = boris_sees(c.act);
            const std::vector<std::string> lines = lines_of(seen);
            EXPECT_EQ(std::count(lines.begin(), lines.end(), missing), c.tool.empty() ? 0 : 1) << missing << "\n" << seen;
            for (const std::string& line : lines)
                EXPECT_FALSE(roots_command(line)) << line << "\n" << seen;
        }
    }
}

// The office's tool counts only as root's regular file of one name in the program folder that
// only root may write: for any other the line says it is not installed. A path in the office is
// named whole, from the current folder, as the shell takes it.
TEST(OfficeTool, OnlyRootsOwnToolIsNamedAndItsPathIsWhole)
{
    ProgramFolder folder;
    const fs::path tool = folder.dir() / "office-layout";
    const std::string missing = "(alat office-layout nije instaliran kao root-ov u " + folder.dir().string()
                                + ": neka root ponovo instalira programe, scripts/install.sh)";
    const bool root = ::geteuid() == 0;
    enum class At { Nothing, File, Link };
    const struct {
        const char* what;
        At at;
        mode_t mode;
        bool root_only;     // the case needs root to be made
        bool named;
    } cases[] = {
        {"nothing there", At::Nothing, 0, false, false},
        {"this user's own program", At::File, 0755, false, root},
        {"a link to root's program", At::Link, 0, false, false},
        {"root's, the group may write it", At::File, 0775, true, false},
        {"root's, others may write it", At::File, 0757, true, false},
    };
    const fs::path entry = "FIRME/it's here/../MASHINE.DBF";
    ASSERT_EQ(::chdir(folder.dir().c_str()), 0);
    // An office's program folder (root's, the group's to write): the tool acts only in an office.
    if (root) {
        ASSERT_EQ(::chown(folder.dir().c_str(), 0, kOffice), 0);
        ASSERT_EQ(::chmod(folder.dir().c_str(), 03775), 0);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.root_only && !root)
            continue;
        fs::remove(tool);
        if (c.at == At::Link)
            fs::create_symlink("/bin/true", tool);
        else if (c.at == At::File)
            put(tool, "#!/bin/sh\n", ::geteuid(), ::getegid(), c.mode);
        const std::string line = osnovka::office_tool_line(osnovka::OfficeAct::Remove, entry);
        if (!c.named) {
            EXPECT_EQ(line, missing);
            continue;
        }
        EXPECT_EQ(words_of(line), (std::vector<std::string>{"sudo", tool.string(), "--remove",
                                                            (folder.dir() / "FIRME" / "MASHINE.DBF").string()}))
            << line;
    }
    // A quote in a name reaches the shell as it is.
    EXPECT_EQ(words_of("x " + osnovka::shell_path(folder.dir() / "it's" / "")),
              (std::vector<std::string>{"x", (folder.dir() / "it's").string()}));
}

} // namespace
