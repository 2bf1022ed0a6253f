// The folder configuration dialog: presence marks, the root edits writing
// KUPON1_prenos.INI, the defaults behind their question and password, the reports.
#include <gtest/gtest.h>

#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/gui/boxes.h"
#include "transfer/config_dialog.h"
#include "transfer/folder_edits.h"
#include "transfer/folder_notes.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;

using transfer::proc;

// Title the scripted backend matches to hook the folder dialog; every on_dialog in this file uses
// it.
const char* const kTitle = "Folderi za LAN-WIFI razmenu podataka";

class ConfigDialog : public transfer_test::TransferTest {
protected:
    std::string key(const std::string& name) { return osnovka::ini_get(settings(), "FOLDER", name).value_or("<none>"); }
};

TEST_F(ConfigDialog, MarksFollowTheFlagsAndAProductionRootEditWritesItsKey)
{
    // Computer 1 gets a root whose folders exist, so both its marks show R1; production_data(4)
    // exists, but R4 has no root yet, so its mark stays empty until the edit below.
    configure({1});
    make_folders({1});
    fs::create_directories(production_data(4));
    // Answer for the text prompt that the R4 button opens; it becomes R4_folder, and the data
    // folder \\R4\KUPON\FIRME\FIRMA-01\2001 is built from it.
    script().answer_text("", "\\\\R4\\KUPON");
    script().on_dialog(kTitle, [&](gui::Dialog& d) {
        // 45 buttons less the 18 marks that have no caption leaves 27 captions.
        EXPECT_EQ(d.captions().size(), 27u);   // 45 buttons, 18 marks without a caption
        EXPECT_EQ(d.caption("Podaci za Kupon računar R1"), "Podaci za Kupon računar R1");
        // Marks: office R1 and production R1 present, the rest empty.
        EXPECT_EQ(d.caption("R1", 1), "R1");
        // The second argument picks the second control captioned R1, which is the production mark
        // after the office one.
        EXPECT_EQ(d.caption("R1", 2), "R1");
        EXPECT_FALSE(d.exists("R4"));
        d.press("Podaci u Kupon računaru  R4");
        // The mark shows within the same dialog run, so the edit refreshes the flags and redraws
        // before it returns.
        EXPECT_EQ(d.caption("R4"), "R4");   // refreshed as soon as the edit returned
        d.press(proc().b_end);
    });
    transfer::KUPON_PRENOS_CFG();
    EXPECT_EQ(key("R4_folder"), "\\\\R4\\KUPON");
    EXPECT_EQ(key("R1_folder"), "\\\\R1\\KUPON");
    // Arrays are zero-based over computers 1 to 10, so index 3 is R4.
    EXPECT_TRUE(proc().folders.lR_folder[3]);
    EXPECT_EQ(proc().folders.R_folder[3], "\\\\R4\\KUPON\\FIRME\\FIRMA-01\\2001");
    const std::vector<std::string> boxes = box_texts();
    ASSERT_FALSE(boxes.empty());
    // The last box is the report for the edited computer; OK before the bar follows from its data
    // folder existing.
    EXPECT_EQ(boxes.back(), "OK|R4\nKUPON Computer Folder:\n  \\\\R4\\KUPON\\FIRME\\FIRMA-01\\2001\n"
                            "konekcija je uspostavljena\n");
}

TEST_F(ConfigDialog, EmptyProductionEntryWritesNothingAndAnUnreachableOneReports)
{
    configure({});
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    // Answers are used in order: blanks for R2, then a root for R10. The blank entry counts as
    // empty and writes no key.
    script().answer_text("", "   ");
    script().answer_text("", "\\\\R10\\KUPON");
    script().on_dialog(kTitle, [&](gui::Dialog& d) {
        d.press("Podaci u Kupon računaru  R2");
        d.press("Podaci u Kupon računaru  R10");
        // Escape (27) ends the dialog just as the end button does.
        d.key(27);
    });
    transfer::KUPON_PRENOS_CFG();
    EXPECT_EQ(key("R2_folder"), "<none>");
    EXPECT_EQ(key("R10_folder"), "\\\\R10\\KUPON");
    // R10's root is stored even though its data folder was never made, so its flag stays false and
    // its report is titled STOP.
    EXPECT_FALSE(proc().folders.lR_folder[9]);
    // With no R1_folder key, the folder is only the suffix; the R10 edit changed no other
    // computer.
    EXPECT_EQ(proc().folders.R_folder[0], "\\FIRME\\FIRMA-01\\2001");   // computer 1 untouched
    EXPECT_EQ(box_texts().back(), "STOP|R10\nKUPON Computer Folder:\n  \\\\R10\\KUPON\\FIRME\\FIRMA-01\\2001\n"
                                  "konekcija nije uspostavljena\n");
}

TEST_F(ConfigDialog, OfficeRootEditStoresTheTrimmedRootAndRebuildsEverything)
{
    fs::create_directories(office_data(1));
    fs::create_directories(office_data(7));
    // The answer has blanks on both sides; office_folder is expected to be stored trimmed.
    script().answer_text("", "  " + office().string() + "  ");
    // The second prompt is cancelled, which must leave the office_folder written by the first
    // edit.
    script().cancel("");   // a second edit cancelled: the stored root stays
    script().on_dialog(kTitle, [&](gui::Dialog& d) {
        d.press("CENTRALNI RAČUNAR " + osnovka::NET_NAME());
        // office_data(7) already exists, so after the office root edit R7's mark shows at once;
        // the edit rebuilds every office flag, not just one.
        EXPECT_EQ(d.caption("R7"), "R7");
        d.press("CENTRALNI RAČUNAR " + osnovka::NET_NAME());
        d.press(proc().b_end);
    });
    transfer::KUPON_PRENOS_CFG();
    EXPECT_EQ(key("office_folder"), office().string());
    EXPECT_TRUE(proc().folders.loffice_folder[6]);
    bool reported = false;
    // The report is looked for among all the boxes, so its position among them is not fixed.
    for (const std::string& b : box_texts())
        reported |= b == "OK|Office KUPON computer Folder:\n  " + office().string()
                             + "\\FIRME\\FIRMA-01\\2001\nkonekcija je uspostavljena\n";
    EXPECT_TRUE(reported);
}

TEST_F(ConfigDialog, DefaultsWrittenOnlyAfterTheQuestionAndThePassword)
{
    configure({3});
    const std::string before = read(settings());
    // Answers are used in order: the first press gets no; the second gets yes and a wrong
    // password; the third gets yes and the right password. Only the third may write.
    script().answer_no("DEFAULT FOLDERI SA PODACIMA");
    script().answer_yes("DEFAULT FOLDERI SA PODACIMA");
    script().answer_password("ŠIFRA", "pogresna");
    script().answer_yes("DEFAULT FOLDERI SA PODACIMA");
    script().answer_password("ŠIFRA", transfer_test::kPassword);
    script().on_dialog(kTitle, [&](gui::Dialog& d) {
        d.press("DEFAULT;FOLDERI");
        d.press("DEFAULT;FOLDERI");
        // This check runs inside the dialog, between presses, so it proves both refusals wrote
        // nothing before the accepted attempt.
        EXPECT_EQ(read(settings()), before);   // neither refusal wrote anything
        d.press("DEFAULT;FOLDERI");
        d.press(proc().b_end);
    });
    transfer::KUPON_PRENOS_CFG();
    // The defaults are \\<network name>\KUPON for the office and \\Rn\KUPON for each n from 1 to
    // 10.
    EXPECT_EQ(key("office_folder"), "\\\\" + osnovka::NET_NAME() + "\\KUPON");
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(key("R" + std::to_string(n) + "_folder"), "\\\\R" + std::to_string(n) + "\\KUPON");
    // The status text of the new set, without a title.
    const std::vector<std::string> boxes = box_texts();
    ASSERT_FALSE(boxes.empty());
    // rfind at position 0 tests a prefix; nothing before the bar means the status box has no
    // title.
    EXPECT_EQ(boxes.back().rfind("|U centralnom računaru ", 0), 0u) << boxes.back();
    EXPECT_NE(boxes.back().find("\\\\R10\\KUPON\\FIRME\\FIRMA-01\\2001"), std::string::npos);
}

TEST_F(ConfigDialog, HeadingsHelpKeyAndEscape)
{
    configure({});
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    bool closed_by_escape = false;
    script().on_dialog(kTitle, [&](gui::Dialog& d) {
        // No text answer is queued for this heading, and the file comparison below confirms
        // nothing was written.
        d.press("POGONSKI RAČUNARI PRODUCTION-KUPON");   // a text only: no root is edited
        d.key(gui::K_F1);                                  // the working instructions
        d.key(gui::K_ESC);
        closed_by_escape = true;
    });
    const std::string before = read(settings());
    transfer::KUPON_PRENOS_CFG();
    EXPECT_TRUE(closed_by_escape);
    EXPECT_EQ(read(settings()), before);
    // Only the read-only text boxes are kept; the wait notices are of other kinds.
    std::vector<gui::BoxRecord> boxes;   // the texts shown (the wait notices left out)
    for (const gui::BoxRecord& b : script().boxes())
        if (b.kind == gui::BoxKind::ReadOnlyText)
            boxes.push_back(b);
    // Two texts in press order: the heading's note, then the F1 instructions with the program
    // title.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"Za svaki pogonski KUPON računar", "od broja R1 do broja R10",
                                                         "mora se zadati folder programa"}));
    EXPECT_EQ(boxes[1].title, "PRENOS PODATAKA CENTRALNI OFFICE RAČUNAR - PRODUCTION-KUPON RAČUNARI");
}

TEST_F(ConfigDialog, ConnectionReportsAndMarkExplanationsReadTheFlags)
{
    configure({});
    fs::create_directories(office_data(10));
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    // R10's office data folder exists and R1's does not, hence one established and one not
    // established; the expected list shows that "r1", "R11" and "" add no box.
    transfer::OFFICE_KONEKCIJA("R10");
    transfer::OFFICE_KONEKCIJA("R1");
    for (const char* other : {"r1", "R11", ""})
        transfer::OFFICE_KONEKCIJA(other);
    // Each adds one box explaining the office or production mark for R3; these are the last two
    // expected texts.
    transfer::OPIS("R3");
    transfer::OPISR("R3");
    const std::string dir = office().string();
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "|R10\n" + dir + "\\FIRME\\FIRMA-10\\2001\nOFFICE DATABASE ZA KUPON RAČUNAR R10\n"
                                   "KONEKCIJA JE USPOSTAVLJENA",
                               "|R1\n" + dir + "\\FIRME\\FIRMA-01\\2001\nOFFICE DATABASE ZA KUPON RAČUNAR R1\n"
                                   "KONEKCIJA NIJE USPOSTAVLJENA",
                               "Kontrola postojanja simulacije kupon računara|Folder za simulaciju kupon računara "
                               "computername R3\npostoji u računaru office samo ako je ovde znak: R3\n",
                               "Kontrola postojanja pogonskog kupon računara|Pogonski kupon računar computername "
                               "R3\npostoji na mreži, ako je ovde znak: R3\n",
                           }));
}

} // namespace

namespace {

TEST(DefaultRoots, QuestionListsBothSidesInThirtyFiveLines)
{
    // The question split into lines: the office folders end with FIRMA-10 at index 11, the
    // production list starts at 14, R10 is at 28, and the last line is empty.
    const std::vector<std::string> lines = gui::split_message(transfer::default_roots_question());
    ASSERT_EQ(lines.size(), 35u);
    const std::string net = osnovka::NET_NAME();
    EXPECT_EQ(lines[0], "Centralnom " + net + " računaru dodeljuju se folderi");
    EXPECT_EQ(lines[11], "   \\\\" + net + "\\KUPON\\FIRME\\FIRMA-10\\2001");
    EXPECT_EQ(lines[14], "za radne kupon računare: \\\\R1, \\\\R2, \\\\R3... R10 ");
    EXPECT_EQ(lines[28], "   \\\\R10\\KUPON\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(lines[34], "");
}

} // namespace
