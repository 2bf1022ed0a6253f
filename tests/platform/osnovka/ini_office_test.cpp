// What one operator of an office stores the next can change: settings files written in an
// office folder keep the group and its write. Anywhere else a settings file written anew has
// its rights from the first byte, never loosened later. A byte-order mark, the temporaries of
// a killed write and a sticky folder shared by several users each behave as a user expects.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/office_users.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/settings_text.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

struct stat stat_of(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st;
}

// A key written as the operator, then read back: the value, or why not.
std::string stored_as(const Viewer& viewer, const std::string& key, const std::string& value)
{
    return as_viewer(viewer, [&]() -> std::string {
        gui::Script script;
        osnovka::proc().refused_shown.clear();
        if (!osnovka::INI_WRITE("C", "SISTEM", key, value))
            return "not stored: " + (script.boxes().empty() ? std::string() : script.boxes()[0].text());
        const std::string read = rt::as_text(osnovka::INI_READ("C", "SISTEM", key));
        return script.boxes().empty() ? read : "box: " + script.boxes()[0].text();
    });
}

using IniOffice = OfficeFolder;

// A program folder of this user's own, for any user.
class IniFile : public ::testing::Test {
protected:
    void TearDown() override { ::umask(mask_); }

    ProgramFolder folder_;
    fs::path program_ = folder_.dir();
    mode_t mask_ = ::umask(022);
};

// Three operators take turns storing settings in the office folder, under either umask: each
// reads what the others stored, and the file keeps the office group and its write (and gives
// users outside the group nothing).
TEST_F(IniOffice, WhatOneOperatorStoresTheNextCanChange)
{
    for (const mode_t folder : {02775, 0775}) {
        for (const mode_t mask : {022, 002}) {
            SCOPED_TRACE(std::to_string(folder) + " umask " + std::to_string(mask));
            ASSERT_EQ(::chown(office_.c_str(), 0, kOffice), 0);
            ASSERT_EQ(::chmod(office_.c_str(), folder), 0);
            fs::remove(office_ / "OSNOVKA.INI");
            ::umask(mask);
            EXPECT_EQ(stored_as(kAnaViews, "smena", "2"), "2");
            EXPECT_EQ(stored_as(kBorisViews, "smena", "3"), "3");
            EXPECT_EQ(stored_as(kAnaViews, "datum", "01.02.2026"), "01.02.2026");
            const struct stat st = stat_of(office_ / "OSNOVKA.INI");
            EXPECT_EQ(st.st_uid, kAna);
            EXPECT_EQ(st.st_gid, kOffice);
            EXPECT_EQ(st.st_mode & 07777, 0660u) << "nothing for users outside the group";
            EXPECT_EQ(as_viewer(kBorisViews, [] { return rt::as_text(osnovka::INI_READ("C", "SISTEM", "smena")); }),
                      "3");
            // Root counts only what root owns: the members' file is not used by root.
            gui::Script script;
            osnovka::proc().refused_shown.clear();
            EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "SISTEM", "smena")), "");
            ASSERT_EQ(script.boxes().size(), 1u);
            EXPECT_NE(script.boxes()[0].text().find("Startujte programe kao operater"), std::string::npos);
        }
    }
}

// Outside an office the file written anew has its rights before its first byte and keeps
// them: no change of rights once it has its name, only its owner may write it, the old
// file's read rights are kept.
TEST_F(IniFile, ElsewhereRightsAreFinalFromTheFirstByte)
{
    ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
    const fs::path ini = program_ / "OSNOVKA.INI";
    const struct {
        mode_t mask;
        mode_t old;   // 0: no file before
        mode_t rights;
    } cases[] = {{002, 0, 0644}, {022, 0, 0644}, {077, 0, 0600}, {002, 0600, 0600}, {002, 0640, 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.mask) + " old " + std::to_string(c.old));
        fs::remove(ini);
        if (c.old) {
            std::ofstream(ini) << "[SISTEM]\r\n";
            ASSERT_EQ(::chmod(ini.c_str(), c.old), 0);
        }
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, program_.c_str(), IN_ATTRIB | IN_MODIFY | IN_MOVED_TO), 0);
        ::umask(c.mask);
        gui::Script script;
        EXPECT_TRUE(osnovka::INI_WRITE("C", "SISTEM", "smena", std::string("2")));
        ::umask(022);
        EXPECT_EQ(stat_of(ini).st_mode & 07777, c.rights);
        // The events in order: the temporary's rights are given before it is written, and the
        // file is not changed once it has its name.
        std::vector<std::string> events;
        alignas(inotify_event) char buf[8192];
        for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
            for (char* at = buf; at < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                const std::string name = e->len ? e->name : "";
                const char* what = (e->mask & IN_ATTRIB) ? "rights" : (e->mask & IN_MODIFY) ? "write" : "named";
                const std::string seen = std::string(what) + (name == "OSNOVKA.INI" ? " file" : " temporary");
                if (events.empty() || events.back() != seen)
                    events.push_back(seen);
                at += sizeof(inotify_event) + e->len;
            }
        }
        ::close(watch);
        EXPECT_EQ(events, (std::vector<std::string>{"rights temporary", "write temporary", "named file"}));
        EXPECT_TRUE(script.boxes().empty());
    }
}

// In the sticky folder every user may write, a user cannot replace root's own settings file
// (only root may write it): the box says that only root changes it and how, once per start,
// with the office as the remedy for several users, and the file stays as it was.
TEST_F(IniOffice, ASecondUserOfAStickyFolderIsToldOnceAndLedToTheOffice)
{
    ASSERT_EQ(::chmod(office_.c_str(), 01777), 0);
    const fs::path ini = office_ / "KUPON1.INI";
    std::ofstream(ini, std::ios::binary) << "[KUPON]\r\nsmena=1\r\n";
    ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
    const std::string file = osnovka::GDE_EXE() + "\\KUPON1.INI";
    const std::string told = as_viewer(kCicaViews, [&]() -> std::string {
        gui::Script script;
        for (int i = 0; i < 3; ++i)
            if (osnovka::INI_WRITE("C", "KUPON", "smena", std::string("2"), file))
                return "stored";
        if (rt::as_text(osnovka::INI_READ("C", "KUPON", "smena", file)) != "1")
            return "changed";
        return script.boxes().size() == 1 ? script.boxes()[0].text() : std::to_string(script.boxes().size()) + " boxes";
    });
    EXPECT_EQ(told.rfind("NEUSPEO UPIS U INI FAJL:", 0), 0u) << told;
    EXPECT_NE(told.find(ini.string() + ": ova podešavanja menja samo root"), std::string::npos) << told;
    EXPECT_NE(told.find("\nsudoedit '" + ini.string() + "'\n"), std::string::npos) << told;
    EXPECT_NE(told.find("(na primer kupon)"), std::string::npos) << told;
    EXPECT_NE(told.find("\nbash scripts/office-layout.sh kupon '" + office_.string() + "'"), std::string::npos) << told;
    EXPECT_EQ(bytes_of(ini), "[KUPON]\r\nsmena=1\r\n");
}

// A file saved with a UTF-8 byte-order mark: its first section is read, and a write keeps the
// mark where it was.
TEST_F(IniFile, AByteOrderMarkIsReadPast)
{
    const fs::path ini = program_ / "OSNOVKA.INI";
    std::ofstream(ini, std::ios::binary) << "\xEF\xBB\xBF[SISTEM]\r\neditor=vi\r\n[PROZORI]\r\nWINMENU=1\r\n";
    ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "SISTEM", "editor")), "vi");
    ASSERT_TRUE(osnovka::INI_WRITE("C", "SISTEM", "usb_drajv", std::string("E")));
    EXPECT_EQ(bytes_of(ini), "\xEF\xBB\xBF[SISTEM]\r\neditor=vi\r\nusb_drajv=E\r\n[PROZORI]\r\nWINMENU=1\r\n");
}

// What a killed write left beside a settings file is removed the first time the program looks
// at the file; a temporary of a writer still running is left alone.
TEST_F(IniFile, TemporariesOfAKilledWriteAreRemovedAtTheNextStart)
{
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string pid = std::to_string(gone);
    const fs::path left[] = {program_ / (".KUPON1.INI." + pid + ".0.tmp"), program_ / (".OSNOVKA.INI." + pid + ".3.tmp")};
    const fs::path running = program_ / (".KUPON1.INI." + std::to_string(::getpid()) + ".0.tmp");
    for (const fs::path& file : {left[0], left[1], running})
        std::ofstream(file) << "[KUPON]\r\nsme";
    osnovka::proc().ini_cleaned.clear();
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "KUPON", "smena", osnovka::GDE_EXE() + "\\KUPON1.INI")), "");
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "SISTEM", "editor")), "");
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_FALSE(fs::exists(left[1]));
    EXPECT_TRUE(fs::exists(running));
}

// The office as its layout leaves it: the program folder is sticky (only a file's owner renames
// or removes it), the shared settings files are root's and the group may write them. The
// operators cannot rename over them, so each write goes into the file itself; the file stays
// root's, keeps its rights and its place, and the next operator reads what the last stored.
class StickyOffice : public LaidOutOffice {
protected:
    void SetUp() override
    {
        LaidOutOffice::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        shared("KUPON1.INI", "[KUPON]\r\nsmena=1\r\n");
    }
    void shared(const char* name, const std::string& text, uid_t owner = 0)
    {
        std::ofstream(office_ / name, std::ios::binary) << text;
        ASSERT_EQ(::chown((office_ / name).c_str(), owner, kOffice), 0);
        ASSERT_EQ(::chmod((office_ / name).c_str(), 0664), 0);
    }
    // Stores a key of the file as the operator; "" or what went wrong.
    std::string store(const Viewer& viewer, const std::string& file, const std::string& key, const std::string& value)
    {
        return as_viewer(viewer, [&]() -> std::string {
            gui::Script script;
            osnovka::proc().refused_shown.clear();
            if (!osnovka::INI_WRITE("C", "KUPON", key, value, osnovka::GDE_EXE() + "\\" + file))
                return script.boxes().empty() ? "not stored" : script.boxes()[0].text();
            return script.boxes().empty() ? "" : script.boxes()[0].text();
        });
    }
    std::string read(const Viewer& viewer, const std::string& file, const std::string& key)
    {
        return as_viewer(viewer, [&] {
            return rt::as_text(osnovka::INI_READ("C", "KUPON", key, osnovka::GDE_EXE() + "\\" + file));
        });
    }
    fs::path copy_of(const char* name) const { return office_ / ("." + std::string(name) + ".kopija"); }
};

TEST_F(StickyOffice, OperatorsWriteRootsAndOneAnothersSettingsInPlace)
{
    const fs::path ini = office_ / "KUPON1.INI";
    const ino_t inode = stat_of(ini).st_ino;
    EXPECT_EQ(store(kAnaViews, "KUPON1.INI", "smena", "2"), "");
    EXPECT_EQ(store(kBorisViews, "KUPON1.INI", "datum", "01.02.2026"), "");
    EXPECT_EQ(read(kAnaViews, "KUPON1.INI", "datum"), "01.02.2026");
    EXPECT_EQ(read(kBorisViews, "KUPON1.INI", "smena"), "2");
    EXPECT_EQ(bytes_of(ini), "[KUPON]\r\nsmena=2\r\ndatum=01.02.2026\r\n");
    const struct stat st = stat_of(ini);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, kOffice);
    EXPECT_EQ(st.st_mode & 07777, 0664u);

    // A file one operator made first, the other changes.
    EXPECT_EQ(store(kBorisViews, "KORENDIR.INI", "pdf", "B.PDF"), "");
    EXPECT_EQ(stat_of(office_ / "KORENDIR.INI").st_uid, kBoris);
    EXPECT_EQ(store(kAnaViews, "KORENDIR.INI", "pdf", "A.PDF"), "");
    EXPECT_EQ(read(kBorisViews, "KORENDIR.INI", "pdf"), "A.PDF");
    EXPECT_EQ(stat_of(office_ / "KORENDIR.INI").st_uid, kBoris);
    // Nothing is left beside them.
    for (const fs::directory_entry& entry : fs::directory_iterator(office_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "KUPON1.INI" || name == "KORENDIR.INI") << name;
    }
}

// A writer killed between the copy and the end of its write leaves a complete copy and a file
// written in part: the copy is read in the file's place, and the next write finishes from it.
// A copy cut short is no write at all: the file is read as it is.
TEST_F(StickyOffice, AWriteKilledInTheMiddleIsFinishedFromItsCopy)
{
    const std::string whole = "[KUPON]\r\nsmena=2\r\n[SISTEM]\r\neditor=vi\r\n";
    shared("KUPON1.INI", whole.substr(0, 14));
    shared(".KUPON1.INI.kopija", whole_copy(whole), kBoris);
    EXPECT_EQ(read(kAnaViews, "KUPON1.INI", "smena"), "2");
    EXPECT_EQ(store(kAnaViews, "KUPON1.INI", "datum", "01.02.2026"), "");
    EXPECT_EQ(bytes_of(office_ / "KUPON1.INI"), "[KUPON]\r\nsmena=2\r\ndatum=01.02.2026\r\n[SISTEM]\r\neditor=vi\r\n");
    EXPECT_EQ(bytes_of(copy_of("KUPON1.INI")), "") << "boris's copy, emptied: the sticky folder keeps its name";
    EXPECT_EQ(read(kBorisViews, "KUPON1.INI", "datum"), "01.02.2026");

    for (const std::string& cut : {whole_copy(whole).substr(0, whole.size() + 5), whole,
                                   whole_copy(whole).replace(10, 1, "X")}) {
        SCOPED_TRACE(cut);
        shared("KUPON1.INI", "[KUPON]\r\nsmena=1\r\n");
        shared(".KUPON1.INI.kopija", cut, kBoris);
        EXPECT_EQ(read(kAnaViews, "KUPON1.INI", "smena"), "1");
    }
}

// A copy a kill left empty or cut short says nothing: the next start of its writer removes it
// at its first look at the file (another operator's it cannot remove in the sticky folder: it
// reads past it). A whole copy stays until a write finishes from it.
TEST_F(StickyOffice, ACopyThatIsNotWholeGoesAtItsWritersNextStart)
{
    const std::string whole = "[KUPON]\r\nsmena=2\r\n";
    for (const std::string& left : {std::string(), whole_copy(whole).substr(0, 12)}) {
        SCOPED_TRACE(left.size());
        shared(".KUPON1.INI.kopija", left, kAna);
        EXPECT_EQ(read(kBorisViews, "KUPON1.INI", "smena"), "1");
        EXPECT_TRUE(fs::exists(copy_of("KUPON1.INI"))) << "not boris's to remove";
        EXPECT_EQ(read(kAnaViews, "KUPON1.INI", "smena"), "1");
        EXPECT_FALSE(fs::exists(copy_of("KUPON1.INI")));
    }
    shared(".KUPON1.INI.kopija", whole_copy(whole), kAna);
    EXPECT_EQ(read(kAnaViews, "KUPON1.INI", "smena"), "2");
    EXPECT_TRUE(fs::exists(copy_of("KUPON1.INI")));
    // Her next write finishes from it and takes her copy away in one step: nothing is left.
    EXPECT_EQ(store(kAnaViews, "KUPON1.INI", "datum", "01.02.2026"), "");
    EXPECT_EQ(bytes_of(office_ / "KUPON1.INI"), "[KUPON]\r\nsmena=2\r\ndatum=01.02.2026\r\n");
    EXPECT_FALSE(fs::exists(copy_of("KUPON1.INI")));
}

// Two operators storing settings at the same moment both keep theirs: each reads and writes the
// file under its writers' lock, written in place (the sticky folder) or anew and renamed over
// it (a folder where the members may rename files).
TEST_F(StickyOffice, TwoOperatorsStoringAtOnceLoseNothing)
{
    for (const mode_t office : {03775, 02775}) {
        SCOPED_TRACE(office);
        ASSERT_EQ(::chmod(office_.c_str(), office), 0);
        shared("KUPON1.INI", "[KUPON]\r\nsmena=1\r\n");
        constexpr int kKeys = 25;
        std::vector<pid_t> children;
        for (const Viewer* viewer : {&kAnaViews, &kBorisViews}) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                const std::string done = as_viewer(*viewer, [&]() -> std::string {
                    gui::Script script;
                    for (int k = 0; k < kKeys; ++k)
                        if (!osnovka::INI_WRITE("C", std::string(viewer->name), "k" + std::to_string(k), std::to_string(k),
                                                osnovka::GDE_EXE() + "\\KUPON1.INI"))
                            return "failed";
                    return "ok";
                });
                ::_exit(done == "ok" ? 0 : 1);
            }
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string kept = as_viewer(kAnaViews, [&] {
            std::string missing;
            for (const char* name : {"ana", "boris"})
                for (int k = 0; k < kKeys; ++k)
                    if (rt::as_text(osnovka::INI_READ("C", name, "k" + std::to_string(k), osnovka::GDE_EXE() + "\\KUPON1.INI"))
                        != std::to_string(k))
                        missing += std::string(" ") + name + std::to_string(k);
            return missing;
        });
        EXPECT_EQ(kept, "");
    }
}

} // namespace
