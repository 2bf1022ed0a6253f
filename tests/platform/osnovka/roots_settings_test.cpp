// An office after root follows the remedy the programs give: root makes the shared OSNOVKA.INI
// its own (root's, neither the group nor others may write it). What the programs keep there by
// themselves (the window's size, the text list's output kind) is not stored, with no box; what
// an operator asks to store there is refused with a box that names root and how root changes
// it. A complete copy a member left beside root's file changes nothing an operator reads, and is
// named once. A document handed to the desktop's opener is opened only when it is root's (or
// the operator's own) and only its owner may write it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/menu_services.h"
#include "platform/osnovka/office_users.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/settings_text.h"
#include "support/opener_here.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// The office as its layout leaves it (the program folder sticky, the group's to write), with
// root's OSNOVKA.INI made root's own as the box's remedy leaves it.
class RootsSettings : public LaidOutOffice {
protected:
    void put(const fs::path& file, const std::string& text, uid_t owner, gid_t group, mode_t mode)
    {
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << text;
        ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    }
    // Every box an operator's `act` showed, one a line, after what it gave back.
    static std::string as_operator(const Viewer& viewer, const std::function<std::string()>& act)
    {
        return as_viewer(viewer, [&] {
            gui::Script script;
            osnovka::proc().refused_shown.clear();
            osnovka::proc().ini_cleaned.clear();
            std::string seen = act() + "\n";
            for (const gui::BoxRecord& box : script.boxes())
                seen += "box: " + box.text() + "\n";
            for (const std::string& call : script.calls())
                seen += "call: " + call + "\n";
            return seen;
        });
    }

    fs::path ini_ = office_ / "OSNOVKA.INI";
    fs::path copy_ = office_ / ".OSNOVKA.INI.kopija";
    const std::string text_ = "[SISTEM]\r\ntastatura=/usr/bin/true\r\n[FASTREPORT]\r\nstampa_txt_fajla=TXT\r\n";
};

// Whatever its mode for others, and whichever group it has, root's own settings take no key the
// programs keep by themselves, silently, at every look; a setting the operator asks to store is
// refused with a box naming root and sudoedit (not another user by number, nor the layout, which
// would change nothing), once per start for the file. The file stays byte for byte as root
// wrote it.
TEST_F(RootsSettings, WhatTheProgramKeepsIsLeftQuietlyWhatIsAskedForIsRefusedTruly)
{
    const struct {
        gid_t group;
        mode_t mode;
    } files[] = {{kOffice, 0644}, {kOffice, 0640}, {0, 0644}};
    for (const auto& f : files) {
        SCOPED_TRACE(std::to_string(f.group) + " " + std::to_string(f.mode));
        put(ini_, text_, 0, f.group, f.mode);
        const std::string seen = as_operator(kBorisViews, [] {
            std::string kept;
            for (int look = 0; look < 2; ++look) {
                kept += osnovka::keep_setting("C", "PROZORI", "WINMENU", std::string("1366,768,0,0")) ? "k" : "-";
                kept += osnovka::keep_setting("C", "FASTREPORT", "stampa_txt_fajla", std::string("FR3")) ? "k" : "-";
                kept += osnovka::keep_setting("N", "APPSYS", "database", 0.0) ? "k" : "-";
            }
            kept += "|";
            // What the operator asks for: the database choice, the USB letter, the editor, twice.
            for (int ask = 0; ask < 2; ++ask) {
                kept += osnovka::INI_WRITE("N", "APPSYS", "database", 2.0) ? "s" : "r";
                kept += osnovka::INI_WRITE("C", "Korendir_CFG", "CFG_ZIPDRAJV", std::string("E")) ? "s" : "r";
                kept += osnovka::INI_WRITE("C", "SISTEM", "editor", std::string("vi")) ? "s" : "r";
            }
            return kept + "|" + rt::as_text(osnovka::INI_READ("C", "FASTREPORT", "stampa_txt_fajla"));
        });
        EXPECT_EQ(seen.substr(0, seen.find('\n')), "kkkkkk|rrrrrr|TXT");
        EXPECT_EQ(count_of(seen, "box: "), 1u) << "one box for the file:\n" << seen;
        EXPECT_NE(seen.find("box: NEUSPEO UPIS U INI FAJL:\n" + ini_.string() + "\n[APPSYS] database\n" + ini_.string()
                            + ": ova podešavanja menja samo root (fajl pripada korisniku root"),
                  std::string::npos)
            << seen;
        EXPECT_NE(seen.find("\nsudoedit '" + ini_.string() + "'\n"), std::string::npos) << seen;
        for (const char* untrue : {"drugi korisnik", "(0)", "office-layout", "kupon "})
            EXPECT_EQ(seen.find(untrue), std::string::npos) << untrue << "\n" << seen;
        EXPECT_EQ(bytes_of(ini_), text_);
        EXPECT_FALSE(fs::exists(copy_));
    }
    // Where the operators may write the file, the program keeps its keys there as before.
    put(ini_, text_, 0, kOffice, 0664);
    EXPECT_EQ(as_operator(kAnaViews, [] {
                  return osnovka::keep_setting("C", "PROZORI", "WINMENU", std::string("1366,768,0,0")) ? "kept" : "not";
              }),
              "kept\n");
    EXPECT_NE(bytes_of(ini_).find("WINMENU=1366,768,0,0"), std::string::npos);
}

// A complete copy beside a settings file stands for it only as the file itself would count:
// made by one who may write the file, and nobody may write it who may not write the file. Any
// other is left as it is and named once per start (with its owner and the command that removes
// it), and the file itself is read; the keyboard root chose stays root's.
TEST_F(RootsSettings, ACopyBesideTheFileCountsOnlyAsTheFileWould)
{
    install_office_tool(office_);
    const std::string hers = "[SISTEM]\r\ntastatura=/bin/sh\r\n[FASTREPORT]\r\nstampa_txt_fajla=FR3\r\n"
                             "[APPSYS]\r\ndatabase=3\r\n";
    const struct {
        const char* what;
        mode_t file;      // root's, the office's group
        uid_t copier;
        gid_t group;
        mode_t copy;
        bool counts;
    } cases[] = {
        {"root's own copy beside root's own settings", 0644, 0, kOffice, 0644, true},
        {"a member's copy beside root's own settings", 0644, kAna, kOffice, 0640, false},
        {"root's copy the group may write, beside root's own", 0644, 0, kOffice, 0660, false},
        {"a member's copy beside the shared settings", 0664, kAna, kOffice, 0660, true},
        {"a member's copy everyone may write", 0664, kAna, kOffice, 0666, false},
        {"a member's copy another group may write", 0664, kAna, kCicasGroup, 0664, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(ini_, text_, 0, kOffice, c.file);
        put(copy_, whole_copy(hers), c.copier, c.group, c.copy);
        const std::string seen = as_operator(kBorisViews, [] {
            std::string read;
            for (int look = 0; look < 3; ++look)
                read += rt::as_text(osnovka::INI_READ("C", "FASTREPORT", "stampa_txt_fajla")) + ","
                        + rt::as_text(osnovka::INI_READ("C", "APPSYS", "database")) + " ";
            return read + "| " + osnovka::program_setting(osnovka::ProgramKey::Keyboard, true);
        });
        const std::string first = seen.substr(0, seen.find('\n'));
        // The keyboard only root's own settings choose (the shared ones name none), never a copy.
        const std::string keyboard = c.file & S_IWGRP ? "onboard" : "/usr/bin/true";
        if (c.counts) {
            EXPECT_EQ(first, "FR3,3 FR3,3 FR3,3 | " + keyboard);
        } else {
            EXPECT_EQ(first, "TXT, TXT, TXT, | " + keyboard);
            EXPECT_EQ(count_of(seen, "box: Kopija podešavanja pored fajla se ne koristi:\n" + copy_.string() + ": "), 1u)
                << seen;
            EXPECT_NE(seen.find("\n" + tool_line(office_, "remove", copy_) + "\n"), std::string::npos) << seen;
        }
        EXPECT_EQ(bytes_of(copy_), whole_copy(hers)) << "the copy is left as it is";
        EXPECT_EQ(bytes_of(ini_), text_);
    }
}

// The shared settings' keyboard key: the copy of a member never names it, whatever it says
// (a member's copy beside root's own settings is named with its owner).
TEST_F(RootsSettings, AMembersCopyIsNamedWithItsOwner)
{
    put(ini_, text_, 0, kOffice, 0644);
    put(copy_, whole_copy("[FASTREPORT]\r\nstampa_txt_fajla=FR3\r\n"), kAna, kOffice, 0660);
    const std::string seen = as_operator(kBorisViews, [] {
        return rt::as_text(osnovka::INI_READ("C", "FASTREPORT", "stampa_txt_fajla"));
    });
    EXPECT_NE(seen.find(copy_.string() + ": kopiju je napravio korisnik ana, a fajl sme da menja samo root"),
              std::string::npos)
        << seen;
    EXPECT_NE(seen.find("program čita sam fajl " + ini_.string()), std::string::npos) << seen;
}

// A document handed to the desktop's opener: root's own (or the operator's own) is opened;
// another member's file, or a link of hers at the name, or root's file the group may write, is
// not: the box names it, its owner and the command that removes that name.
TEST_F(RootsSettings, OnlyADocumentOfRootsOrTheOperatorsOwnIsOpened)
{
    install_office_tool(office_);
    const fs::path document = office_ / "shema.png";
    const fs::path roots = office_ / "KUPON1.PDF";
    put(roots, "%PDF", 0, kOffice, 0644);
    const struct {
        const char* what;
        uid_t owner;
        mode_t mode;   // 0: a link of the owner's to root's document
        const char* refused;   // "" when opened
    } cases[] = {
        {"root's", 0, 0644, ""},
        {"his own", kBoris, 0644, ""},
        {"a member's", kAna, 0664, ": fajl pripada korisniku ana"},
        {"a member's link to root's", kAna, 0, ": veza (symlink) pripada korisniku ana"},
        {"root's the group may write", 0, 0664, ": fajl mogu da menjaju i drugi korisnici (vlasnik root)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(document);
        if (c.mode) {
            put(document, "PNG", c.owner, kOffice, c.mode);
        } else {
            fs::create_symlink(roots, document);
            ASSERT_EQ(::lchown(document.c_str(), c.owner, kOffice), 0);
        }
        const std::string target = osnovka::GDE_EXE() + "\\shema.png";
        const std::string seen = as_operator(kBorisViews, [&] {
            test_support::OpenerHere opener;
            osnovka::open_document(target);
            return std::string();
        });
        if (*c.refused == '\0') {
            EXPECT_EQ(seen, "\ncall: DC_SPAWNURL " + document.string() + "\n");
            continue;
        }
        EXPECT_EQ(count_of(seen, "call: DC_SPAWNURL"), 0u) << seen;
        EXPECT_NE(seen.find("box: Ne mogu da otvorim:\n" + target + "\n" + document.string() + c.refused), std::string::npos)
            << seen;
        EXPECT_NE(seen.find("\n" + tool_line(office_, "remove", document) + "\n"), std::string::npos) << seen;
    }
}

} // namespace
