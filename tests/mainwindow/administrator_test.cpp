/*
 * Tests for the administrator switch and the menu gate, run through the scripted window fixture. A
 * scripted password prompt answers ADMINISTRATOR, which sets or clears app::proc().program.admin
 * and writes or erases the "adm" marker in the program folder. MAIN_WINDOW_STATE then decides
 * whether an existing marker counts. ADMINISTRATOR___OFF is checked for each gate index against
 * the ticket-entry and administrator flags. Results are read from the boxes the fixture records,
 * so the expectations depend on the order of those boxes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "app/process.h"
#include "mainwindow/administrator.h"
#include "mainwindow/main_window.h"
#include "platform/osnovka/process.h"
#include "support/other_user.h"
#include "runtime/files.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

using mainwindow_test::kPassword;

class Administrator : public mainwindow_test::WindowTest {};

TEST_F(Administrator, TheRightPasswordWritesTheMarkerAndSwitchesOn)
{
    // The mode starts off so the prompt is titled "administrator --- OFF", the title the scripted
    // answer is keyed to.
    app::proc().program.admin = false;
    script().answer_password("administrator --- OFF", kPassword);
    mainwindow::ADMINISTRATOR();
    EXPECT_TRUE(app::proc().program.admin);
    ASSERT_TRUE(marker("adm"));
    EXPECT_EQ(rt::MEMOREAD((program_ / "adm").string()), "administratorska ovlašćenja - editovanje je dozvoljeno");
    EXPECT_EQ(box_texts().back(), "|administrator ON");
}

TEST_F(Administrator, ARefusedOrCancelledPromptErasesTheMarker)
{
    // A wrong password and a cancelled prompt must end alike: mode off, marker gone, and a last
    // box of "|administrator OFF".
    for (bool cancel : {false, true}) {
        // The marker is written again on each pass, because the pass before erased it.
        ASSERT_TRUE(rt::MEMOWRIT((program_ / "adm").string(), "x"));
        app::proc().program.admin = true;
        if (cancel)
            script().cancel("administrator --- ON");
        else
            script().answer_password("administrator --- ON", "pogresna");
        mainwindow::ADMINISTRATOR();
        EXPECT_FALSE(app::proc().program.admin) << cancel;
        EXPECT_FALSE(marker("adm")) << cancel;
        EXPECT_EQ(box_texts().back(), "|administrator OFF") << cancel;
    }
}

TEST_F(Administrator, AMarkerThatCannotBeWrittenIsReportedAndTheModeStaysOff)
{
    // The program folder is gone: the marker cannot be written.
    osnovka::set_program_folder(root_ / "missing");
    script().answer_password("administrator --- OFF", kPassword);
    mainwindow::ADMINISTRATOR();
    EXPECT_FALSE(app::proc().program.admin);
    // The error box names the file that was not written and ends with the state left behind; the
    // loop below checks that no box claimed the mode went on.
    ASSERT_FALSE(script().boxes().empty());
    const gui::BoxRecord& box = script().boxes().back();
    EXPECT_EQ(box.kind, gui::BoxKind::Error);
    EXPECT_EQ(box.title, "ADMINISTRATOR");
    EXPECT_EQ(box.lines.front(), "FAJL adm NIJE UPISAN");
    EXPECT_EQ(box.lines.back(), "administrator OFF");
    for (const gui::BoxRecord& b : script().boxes())
        EXPECT_NE(b.text(), "administrator ON");
}

// The program folder is writable by every terminal user: a marker that another user owns or
// that others can write leaves administrator mode off with a box saying why. The password
// then writes the user's own marker, which counts.
TEST_F(Administrator, AMarkerOthersCouldHavePutThereDoesNotCount)
{
    const fs::path marker = program_ / "adm";
    const bool root = ::geteuid() == 0;   // only root can give a file to another user
    const struct {
        unsigned rights;
        bool other_owner;
        const char* why;
    } cases[] = {
        {0666, false, "fajl mogu da menjaju i drugi korisnici"},
        {0664, false, "fajl mogu da menjaju i drugi korisnici"},
        {0644, true, "fajl pripada drugom korisniku"},
    };
    for (const auto& c : cases) {
        // Changing the owner or the group to 4242 needs root, so a run without root covers only
        // the 0666 case.
        if ((c.other_owner || c.rights == 0664) && !root)
            continue;
        SCOPED_TRACE(std::to_string(c.rights) + (c.other_owner ? " of another user" : ""));
        app_test::write_admin_marker(program_);
        ASSERT_EQ(::chmod(marker.c_str(), c.rights), 0);
        if (c.other_owner) {
            ASSERT_EQ(::chown(marker.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
        } else if (c.rights == 0664) {   // a group of another's, not the owner's own
            ASSERT_EQ(::chown(marker.c_str(), static_cast<uid_t>(-1), 4242), 0);
        }
        // The box count is taken first so the check can require exactly one new box, the refusal.
        const std::size_t at = script().boxes().size();
        mainwindow::MAIN_WINDOW_STATE();
        EXPECT_FALSE(app::proc().program.admin);
        ASSERT_EQ(script().boxes().size(), at + 1);
        EXPECT_EQ(script().boxes().back().text(), "Administratorska ovlašćenja nisu uključena:\n" + marker.string()
                                                      + ": " + c.why
                                                      + "\nOvaj fajl sme da menja samo korisnik ovog računara ili root.");

        // The password then writes the marker again. The state check that follows keeps the mode
        // on, so the file it writes passes the checks that refused the altered one.
        script().answer_password("administrator --- OFF", kPassword);
        mainwindow::ADMINISTRATOR();
        EXPECT_TRUE(app::proc().program.admin);
        EXPECT_EQ(box_texts().back(), "|administrator ON");
        mainwindow::MAIN_WINDOW_STATE();
        EXPECT_TRUE(app::proc().program.admin);
    }
}

TEST_F(Administrator, TheMenuGateCombinesTicketEntryAndAdministratorMode)
{
    struct Case {
        bool entry, admin;
        bool gate0, gate1, gate2, gate3, gate4;
    };
    // Across the four rows, gates 0 and 4 stay open, gate 1 follows no ticket entry, gate 2 needs
    // no ticket entry and administrator mode, and gate 3 follows administrator mode alone. For
    // example, entry on and admin off opens only gates 0 and 4.
    const Case cases[] = {
        {false, false, true, true, false, false, true},
        {false, true, true, true, true, true, true},
        {true, false, true, false, false, false, true},
        {true, true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        app::proc().program.kuponi___ON = c.entry;
        app::proc().program.admin = c.admin;
        const std::string where = std::string("entry ") + (c.entry ? "on" : "off") + ", admin " + (c.admin ? "on" : "off");
        EXPECT_EQ(mainwindow::ADMINISTRATOR___OFF(0), c.gate0) << where;
        EXPECT_EQ(mainwindow::ADMINISTRATOR___OFF(1), c.gate1) << where;
        EXPECT_EQ(mainwindow::ADMINISTRATOR___OFF(2), c.gate2) << where;
        EXPECT_EQ(mainwindow::ADMINISTRATOR___OFF(3), c.gate3) << where;
        EXPECT_EQ(mainwindow::ADMINISTRATOR___OFF(4), c.gate4) << where;
    }
}

TEST_F(Administrator, TheGatingAndTheOnRequestNotices)
{
    mainwindow::OPERACIJE();
    mainwindow::NILE();
    ASSERT_EQ(script().boxes().size(), 2u);
    const gui::BoxRecord& operacije = script().boxes()[0];
    EXPECT_EQ(operacije.kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(operacije.title, "Operacije isključene u ovom meniju");
    EXPECT_EQ(operacije.style, "G1");
    // The read-only notice has 13 lines; spot-checking one item, the "adm" note and the empty last
    // line pins down its layout.
    ASSERT_EQ(operacije.lines.size(), 13u);
    EXPECT_EQ(operacije.lines[4], "  KUPONE - ZA POPUNJAVANJE KUPONA");
    EXPECT_EQ(operacije.lines[10], "ovlašćenjima (file: adm)");
    EXPECT_EQ(operacije.lines[12], "");
    const gui::BoxRecord& nile = script().boxes()[1];
    EXPECT_EQ(nile.kind, gui::BoxKind::Info);
    EXPECT_EQ(nile.title, "POSEBNA OPERACIJA");
    EXPECT_EQ(nile.lines, (std::vector<std::string>{"Ova operacija", "", "Isporučuje se na zahtev korisnika",
                                                   "i prema načinu upotrebe programa"}));
}

} // namespace
