/*
 * Checks that each menu notice shows a read-only text box with the expected title, style, line
 * count, first line and final empty line. It also checks that the USB and computer-count notices
 * insert this computer's network name, folder and configured caption. KNJIGA_PROGRAMA must hand
 * the program book to the opener only when the PDF exists and an opener can handle it. Every check
 * reads what the fixture's script recorded: the boxes shown and the calls made.
 */
#include <gtest/gtest.h>

#include "app/process.h"
#include "mainwindow/menu_bar.h"
#include "mainwindow/menu_notices.h"
#include "platform/osnovka/folders.h"
#include "runtime/files.h"
#include "support/opener_here.h"
#include "window_fixture.h"

namespace {

class MenuNotices : public mainwindow_test::WindowTest {};

TEST_F(MenuNotices, EveryTextEndsWithAnEmptyLineUnderItsTitleAndStyle)
{
    // Each case pairs a notice function with the box it must append.
    const struct {
        void (*show)();
        const char* title;
        const char* style;
        std::size_t lines;
        const char* first;
    } cases[] = {
        {mainwindow::NOTICE_ARHIVIRANJE, "ARHIVIRANJE I ČUVANJE PODATAKA", "G3", 7,
         "Podaci se čuvaju na eksternom USB drajvu."},
        {mainwindow::NOTICE_PREUZIMANJE_USB, "PREUZIMANJE PODATAKA SA USB DRAJVA", "G3", 12,
         "Svi Podaci, osim arhive kupona, mogu se formirati"},
        {mainwindow::NOTICE_DEMO_ARHIVA, "DEMO-TEST ARHIVA KUPONA", "G3", 15, "DEMO-TEST ARHIVA KUPONA"},
        {mainwindow::NOTICE_RADNA_ARHIVA, "RADNA ARHIVA KUPONA", "G3", 19, "RADNA ARHIVA KUPONA"},
        {mainwindow::NOTICE_ARHIVIRAJ_RADNU, "RADNA ARHIVA KUPONA", "G3", 10, "RADNA ARHIVA KUPONA"},
        {mainwindow::NOTICE_BROJ_RACUNARA, "BROJ RAČUNARA", "V", 15, "Radno područje:"},
    };
    // Cases run in order, so each one appends its box after the previous case's box.
    for (const auto& c : cases) {
        c.show();
        const gui::BoxRecord& box = script().boxes().back();
        EXPECT_EQ(box.kind, gui::BoxKind::ReadOnlyText) << c.title;
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.style, c.style) << c.title;
        // ASSERT ends the test on a wrong count, so front(), back() and the fixed indexes below
        // never read lines that are absent.
        ASSERT_EQ(box.lines.size(), c.lines) << c.title;
        EXPECT_EQ(box.lines.front(), c.first);
        EXPECT_EQ(box.lines.back(), "") << c.title;
    }
    // Worked figure: 365 x 3 = 1095, x 4 = 4380, x 9 = 39,420.
    EXPECT_EQ(script().boxes()[2].lines[8], "To je ukupno 365 x 3 x 4 x 9 = 39.420 kupona ");
    EXPECT_EQ(script().boxes()[3].lines[10], "Formiranje i brisanje RADNE ARHIVE KUPONA programa ");
    EXPECT_EQ(script().boxes()[4].lines[7], "                [ARHIVIRANJE I ČUVANJE PODATAKA]");
}

TEST_F(MenuNotices, TheUsbTextNamesThisComputerTwiceAndTheComputerTextItsFolderAndCaption)
{
    const std::string name = osnovka::NET_NAME();
    mainwindow::NOTICE_PREUZIMANJE_USB();
    // Copied rather than referenced, because the next notice adds to the script's boxes.
    const gui::BoxRecord usb = script().boxes().back();
    EXPECT_EQ(usb.lines[5], "      [ " + name + " ] ");
    EXPECT_EQ(usb.lines[9], "X:\\KUPON1_ARHIVA\\===" + name + "===.txt");

    app::proc().program.computer = "OFFICE RAČUNAR RADI ZA KUPON RAČUNAR  R4";
    mainwindow::NOTICE_BROJ_RACUNARA();
    const gui::BoxRecord computer = script().boxes().back();
    EXPECT_EQ(computer.lines[1], osnovka::GDE_SAM());
    EXPECT_EQ(computer.lines[3], "RAČUNAR BROJ: OFFICE RAČUNAR RADI ZA KUPON RAČUNAR  R4");
    EXPECT_EQ(computer.lines[13], "  R1,R2,R3,R4,R5,R6,R7,R8,R9,R10");
}

TEST_F(MenuNotices, TheProgramBookIsOpenedWhenItIsThereAndReportedWhenNot)
{
    const std::string book = (program_ / "KUPON1.PDF").string();
    mainwindow::KNJIGA_PROGRAMA();
    EXPECT_EQ(box_texts().back(), "STOP|Nema fajla:\n" + book);
    // With no file, only the STOP box appears and no spawn call is recorded.
    EXPECT_TRUE(script().calls().empty());
    ASSERT_TRUE(rt::MEMOWRIT(book, "%PDF-1.4"));
    {
        // The opener's setting lasts only for this scope, so the next block starts without it.
        test_support::OpenerHere opener(true, "application/pdf;");
        mainwindow::KNJIGA_PROGRAMA();
    }
    EXPECT_EQ(script().calls(), std::vector<std::string>{"DC_SPAWNURL " + book});

    // On a machine where nothing opens a PDF the box says so and what to install.
    {
        test_support::OpenerHere opener(false, "");
        mainwindow::KNJIGA_PROGRAMA();
    }
    // The count stays at the single earlier spawn, because a failed open adds no call.
    EXPECT_EQ(script().calls().size(), 1u);
    EXPECT_EQ(box_texts().back(), "STOP|Ne mogu da otvorim:\n" + book
                                      + "\nNa ovom računaru nema programa koji otvara fajlove (xdg-open).\n"
                                        "Instalirati: apt-get install xdg-utils mupdf");
}

} // namespace
