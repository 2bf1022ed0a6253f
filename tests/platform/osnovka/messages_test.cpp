// Message boxes, the runtime's own box, wait notice and progress bar as the
// scripted backend records them.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/progress.h"
#include "runtime/error.h"
#include "runtime/workarea.h"
#include "support/other_user.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Messages, EachBoxKeepsKindLinesTitleAndStyle)
{
    gui::Script script;
    // C__GRESKA splits its text at ';', so "PRVI;DRUGI" becomes two lines. Its second argument
    // becomes the title and its fourth the style.
    osnovka::C__GRESKA("PRVI;DRUGI", "STOP", "", "G3");
    // With no ';' in it, C_GRESKA breaks this text at each CR LF, giving three lines. No title is
    // passed, so the title stays empty.
    osnovka::C_GRESKA("OŠTEĆENJE PODATAKA\r\nObrisati fajl:\r\nSERVER.DBF");
    osnovka::C__PORUKA("Promenjena struktura za: KUPON1.DBF", "OK", "", "G1");
    // A lone "\n" also ends a line here: b[3] holds "red 1" and "red 2".
    osnovka::C_PORUKA("red 1\nred 2", "INFO");
    // The empty field between the two ';' is kept, giving three lines with an empty middle one.
    // The fourth argument, "H", becomes the style; the fifth is not checked.
    osnovka::C__PROCITAJ("a;;b", "UPUTSTVO", "", "H", "B");

    const auto& b = script.boxes();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].kind, gui::BoxKind::Error);
    EXPECT_EQ(b[0].lines, (Lines{"PRVI", "DRUGI"}));
    EXPECT_EQ(b[0].title, "STOP");
    EXPECT_EQ(b[0].style, "G3");
    EXPECT_EQ(b[1].kind, gui::BoxKind::Error);
    EXPECT_EQ(b[1].lines, (Lines{"OŠTEĆENJE PODATAKA", "Obrisati fajl:", "SERVER.DBF"}));
    EXPECT_EQ(b[1].title, "");
    EXPECT_EQ(b[2].kind, gui::BoxKind::Info);
    EXPECT_EQ(b[2].style, "G1");
    EXPECT_EQ(b[3].kind, gui::BoxKind::Info);
    EXPECT_EQ(b[3].lines, (Lines{"red 1", "red 2"}));
    EXPECT_EQ(b[4].kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(b[4].lines, (Lines{"a", "", "b"}));
    EXPECT_EQ(b[4].style, "H");
}

TEST(Messages, QuestionIsTrueOnlyOnYes)
{
    gui::Script script;
    // Each answer names the box it goes to by the title the C__NEDA calls below pass.
    script.answer_yes("STOP | CRATE NEW DATABASE").answer_no("BRISANJE");
    // Yes gives true; "3333" and "G3" are passed through, and only the style is checked later.
    EXPECT_TRUE(osnovka::C__NEDA("NOVA BAZA?", "STOP | CRATE NEW DATABASE", "3333", "G3"));
    EXPECT_FALSE(osnovka::C__NEDA("OBRISATI?", "BRISANJE"));
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Question);
    EXPECT_EQ(script.boxes()[0].style, "G3");
    script.verify();
}

TEST(Messages, AlertBoxGivesThePressedButtonOrZero)
{
    gui::Script script;
    // Both ALERTBOX calls below carry this title: the first is answered with button 3, the second
    // is cancelled.
    script.answer_button("Promena grupa radnika po smenama", 3).cancel("Promena grupa radnika po smenama");
    const std::vector<std::string> buttons{"A", "B", "C", "D", " Exit "};
    // The pressed button comes back as its number, 3, which here is "C" counted from 1.
    EXPECT_EQ(osnovka::ALERTBOX("Sa kojom grupom;radnika", buttons, 0, "Promena grupa radnika po smenama", "G3"), 3);
    // A cancelled box gives 0, as no button has that number.
    EXPECT_EQ(osnovka::ALERTBOX("Sa kojom grupom;radnika", buttons, 0, "Promena grupa radnika po smenama", "G3"), 0);
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Alert);
    EXPECT_EQ(script.boxes()[0].lines, (Lines{"Sa kojom grupom", "radnika"}));
    EXPECT_EQ(script.boxes()[0].buttons, buttons);
    script.verify();
}

TEST(Messages, AlertBoxPassesItsDefaultButtonAndRefusesAnUnknownAnswer)
{
    gui::Script script;
    script.answer_button("STOP | OTVORI RADNI OBJEKAT", 1).answer_button("IZBOR", 4);
    // The default 7 is passed even though only one button exists; the answer 1 still comes back.
    EXPECT_EQ(osnovka::ALERTBOX("NIJE OTVOREN RADNI OBJEKAT", {" Prekid rada "}, 7, "STOP | OTVORI RADNI OBJEKAT"), 1);
    // Answer 4 points past the three buttons, so ALERTBOX gives 0, as if the box were cancelled.
    EXPECT_EQ(osnovka::ALERTBOX("Izbor", {"Da", "Ne", "Odustani"}, 2, "IZBOR"), 0);   // no fourth button
    ASSERT_EQ(script.boxes().size(), 2u);
    // The recorded default is the one passed, 7, not clamped to the button count.
    EXPECT_EQ(script.boxes()[0].default_button, 7);   // the pack shows no default for it
    EXPECT_EQ(script.boxes()[1].default_button, 2);
    script.verify();
}

// The notice names the table in its first line; one given no description (or only empty lines)
// names the table of the current area, else the one the last refused open named; no line of it
// is empty.
TEST(Messages, TableNotAvailableNamesTheTable)
{
    testing_support::ProgramFolder folder;
    const std::string table = (folder.dir() / "ARTIKLI.DBF").string();
    ASSERT_TRUE(rt::DBCREATE(table, {{"NAZIV", 'C', 10, 0}}));
    const struct {
        const char* what;
        const char* description;
        bool area_open;
        const char* first;
    } cases[] = {
        {"a description", "LISTA ARTIKALA NEDOSTUPNA", false, "LISTA ARTIKALA NEDOSTUPNA"},
        {"empty lines around a description", ";LISTA ARTIKALA;", false, "LISTA ARTIKALA"},
        {"none, the table of the current area", "", true, "TABELA ARTIKLI.DBF"},
        {"none, the table of the refused open", "", false, "TABELA NEMA.DBF"},
        {"only empty lines, the table of the refused open", " ; ", false, "TABELA NEMA.DBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gui::Script script;
        if (c.area_open) {
            ASSERT_TRUE(rt::USE(table, {.alias = "ART", .shared = true}));
        }
        // A refused open of NEMA.DBF is set before every case. It names the table only when there
        // is no description and no area is open: with ART open, the current area wins.
        rt::set_last_error("Tabela je zauzeta: " + (folder.dir() / "NEMA.DBF").string(), rt::ErrorKind::Busy);
        osnovka::S_NET(c.description);
        // Closing all areas keeps ART from still being current in the later cases that expect no
        // area.
        rt::DBCLOSEALL();
        ASSERT_EQ(script.boxes().size(), 1u);
        const gui::BoxRecord& box = script.boxes()[0];
        EXPECT_EQ(box.kind, gui::BoxKind::TableNotAvailable);
        // At least two lines: the first names the table or description, and more lines follow it.
        ASSERT_GT(box.lines.size(), 1u);
        EXPECT_EQ(box.lines.front(), c.first);
        for (const std::string& line : box.lines)
            EXPECT_FALSE(line.empty()) << box.text();
    }
}

// A table this user may not write is said to be read-only for this user, with its owner, not to
// be in use elsewhere: waiting and trying again would not help.
TEST(Messages, TableNotAvailableSaysReadOnlyWhereItIs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    testing_support::ProgramFolder folder;
    // Mode 0755 lets the other user reach the folder. The table's 0644 below lets them read it but
    // not write it.
    ASSERT_EQ(::chmod(folder.dir().c_str(), 0755), 0);
    const std::string table = (folder.dir() / "ARTIKLI.DBF").string();
    ASSERT_TRUE(rt::DBCREATE(table, {{"NAZIV", 'C', 10, 0}}));
    ASSERT_EQ(::chmod(table.c_str(), 0644), 0);
    EXPECT_EQ(test_support::as_other_user([&] {
                  gui::Script script;
                  // A shared open must fail for the other user; success returns 1, so the lambda
                  // does not give 0.
                  if (rt::USE(table, {.alias = "ART", .shared = true}))
                      return 1;
                  osnovka::S_NET("LISTA ARTIKALA NEDOSTUPNA");
                  const Lines& lines = script.boxes().at(0).lines;
                  // The owner, group and rights shown (root, root, -rw-r--r--) follow from the
                  // root-made table with mode 0644.
                  return lines == Lines{"LISTA ARTIKALA NEDOSTUPNA",
                                        "PODACI NISU DOSTUPNI: PRAVA TABELE NE DOZVOLJAVAJU OVOM KORISNIKU DA JE KORISTI",
                                        "Fajl je za ovog korisnika samo za čitanje (vlasnik root, grupa root, prava -rw-r--r--):",
                                        table, "Pravo upisa ovom korisniku daje root."}
                             ? 0
                             : 2;
              }),
              0);
}

TEST(Messages, StopShowsAnyValue)
{
    gui::Script script;
    osnovka::STOP(std::string("GREŠKA PROGRAMERA"));
    // A number shows as "12.5", and the second argument becomes the title.
    osnovka::STOP(12.5, "BROJ");
    osnovka::STOP(true);
    // A date shows as day.month.year with dots, two digits for day and month.
    osnovka::STOP(rt::Date::from_ymd(2026, 3, 1));
    const auto& b = script.boxes();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].kind, gui::BoxKind::Stop);
    EXPECT_EQ(b[0].text(), "GREŠKA PROGRAMERA");
    EXPECT_EQ(b[1].text(), "12.5");
    EXPECT_EQ(b[1].title, "BROJ");
    EXPECT_EQ(b[2].text(), ".T.");
    EXPECT_EQ(b[3].text(), "01.03.2026");
}

TEST(Messages, Var2CharGivesPlainText)
{
    EXPECT_EQ(osnovka::VAR2CHAR(std::string("R7")), "R7");
    // A whole number shows with no decimals; -0.25 keeps its sign and leading zero.
    EXPECT_EQ(osnovka::VAR2CHAR(7.0), "7");
    EXPECT_EQ(osnovka::VAR2CHAR(-0.25), "-0.25");
    EXPECT_EQ(osnovka::VAR2CHAR(false), ".F.");
    // An empty Value shows as NIL.
    EXPECT_EQ(osnovka::VAR2CHAR(rt::Value{}), "NIL");
}

TEST(Messages, RuntimeBoxBreaksLinesAtCarriageReturns)
{
    gui::Script script;
    // A lone CR and a CR LF each end one line, so three lines result, not four.
    osnovka::MSGBOX("* Error:\rDatabase Engine ADSDBE not loaded!\r\nnedostaju fajlovi:", "ADS SERVER");
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::RuntimeMessage);
    EXPECT_EQ(script.boxes()[0].lines,
              (Lines{"* Error:", "Database Engine ADSDBE not loaded!", "nedostaju fajlovi:"}));
    EXPECT_EQ(script.boxes()[0].title, "ADS SERVER");
}

TEST(Messages, QuitUnwindsToTheMain)
{
    bool unwound = false;
    try {
        // The guard's destructor runs only if the stack unwinds through this scope. `unwound`
        // therefore shows that QUIT_QUIT throws rather than ending the process.
        struct Guard {
            bool& flag;
            ~Guard() { flag = true; }
        } guard{unwound};
        osnovka::QUIT_QUIT();
    } catch (const osnovka::QuitProgram& quit) {
        // QuitProgram carries exit code 0.
        EXPECT_EQ(quit.code(), 0);
    }
    EXPECT_TRUE(unwound);
}

TEST(Notices, WaitNoticeNestsAndProgressCountsSteps)
{
    gui::Script script;
    // With no notice open, EC_K records no box, so it is not among the six counted below.
    osnovka::EC_K();                       // nothing open: nothing happens
    osnovka::EC_P("START PROGRAMA...");
    // The nested EC_P records no box of its own; the EC_K that follows closes only this level,
    // also without a box.
    osnovka::EC_P("KUPON1.DBF");           // nested: the outer notice stays
    osnovka::EC_K();
    // PROGRES1 opens the bar for 2 steps, recorded as b[1]; each PROGRES2 then adds one
    // ProgressStep with its text.
    osnovka::PROGRES1(2);
    osnovka::PROGRES2("1");
    osnovka::PROGRES2("Kuponi za sve dane: 2 | 2");
    osnovka::PROGRES3();
    // A second PROGRES3 after the bar is closed records nothing: only one ProgressClose appears.
    osnovka::PROGRES3();                   // already closed
    // This EC_K closes the outer "START PROGRAMA..." notice and gives the single WaitClose, b[5].
    osnovka::EC_K();

    const auto& b = script.boxes();
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0].kind, gui::BoxKind::WaitOpen);
    EXPECT_EQ(b[0].text(), "START PROGRAMA...");
    EXPECT_EQ(b[1].kind, gui::BoxKind::ProgressOpen);
    EXPECT_EQ(b[2].kind, gui::BoxKind::ProgressStep);
    EXPECT_EQ(b[3].kind, gui::BoxKind::ProgressStep);
    EXPECT_EQ(b[3].text(), "Kuponi za sve dane: 2 | 2");
    EXPECT_EQ(b[4].kind, gui::BoxKind::ProgressClose);
    EXPECT_EQ(b[5].kind, gui::BoxKind::WaitClose);
}

} // namespace
