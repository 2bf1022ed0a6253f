// The transfer program's help texts: the send and receive instructions with the folders
// of the configuration, the configuration instructions, the purpose text and its notice.
#include <gtest/gtest.h>

#include "platform/gui/boxes.h"
#include "runtime/text.h"
#include "transfer/config_help.h"
#include "transfer/transfer_help.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;

using transfer::Direction;

class HelpTexts : public transfer_test::TransferTest {};

// Lines of a CR LF text; the text must end with CR LF.
std::vector<std::string> crlf_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each step takes the text up to the next CR LF. start reaches the text size only if the last
    // line ends with CR LF: "a\r\nb" yields {"a"} with start 3 of 4, and the check below fails.
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    // EXPECT rather than ASSERT, so the lines found so far are still returned and the caller's
    // checks still run.
    EXPECT_EQ(start, text.size()) << "the text does not end with CR LF";
    return lines;
}

TEST_F(HelpTexts, SendAndReceiveTextsHaveTheirLinesWhateverTheFolders)
{
    // Runs twice: a FOLDER section with no keys, then roots for computers 1 and 10. The line
    // counts must match both times, so empty folders neither drop nor add lines.
    for (bool empty_root : {false, true}) {
        if (empty_root)
            write(settings(), "[FOLDER]\r\n");
        else
            configure({1, 10});
        for (Direction d : {Direction::Send, Direction::Receive}) {
            // Refreshed inside the loop so that each text is built from the folder set of the
            // settings just written.
            transfer::OSVEZI_PUBLIC_VARIJABLE();
            const std::vector<std::string> lines = crlf_lines(transfer::transfer_help_text(d));
            // The send text has 95 lines and the receive text 79, whatever the folders.
            ASSERT_EQ(lines.size(), d == Direction::Send ? 95u : 79u) << empty_root;
            EXPECT_EQ(lines[0], "");
            EXPECT_EQ(lines[1], " " + std::string(70, '_'));
            EXPECT_EQ(lines.back(), "");
            // The second-to-last line is the date line and the last is empty.
            EXPECT_EQ(lines[lines.size() - 2], " ažurirano 10.09.2022");
        }
    }
}

TEST_F(HelpTexts, SendTextNamesTheFolderPairsAndTheProgramFolders)
{
    configure({1, 10});
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    const std::vector<std::string> send = crlf_lines(transfer::transfer_help_text(Direction::Send));
    const std::string office_root = office().string();
    // Two blanks before the arrow; this line pairs computer 10's office folder with R10's data
    // folder.
    EXPECT_EQ(send[26], " " + office_root + "\\FIRME\\FIRMA-10\\2001  ---> \\\\R10\\KUPON\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(send[32], " " + office_root + " ---> \\\\R1\\KUPON");
    EXPECT_EQ(send[38], " " + office_root + "\\REPORT ---> \\\\R1\\KUPON\\REPORT");
    EXPECT_EQ(send[67], "    Lista artikala              (DBF) Data Base File");
    const std::vector<std::string> receive = crlf_lines(transfer::transfer_help_text(Direction::Receive));
    EXPECT_EQ(receive[17], " " + office_root + "\\FIRME\\FIRMA-01\\2001   <--- \\\\R1\\KUPON\\FIRME\\FIRMA-01\\2001");

    // An empty office root: the program-folder lines start with nothing.
    write(settings(), "[FOLDER]\r\nR1_folder=\\\\R1\\KUPON\r\n");
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    const std::vector<std::string> bare = crlf_lines(transfer::transfer_help_text(Direction::Send));
    EXPECT_EQ(bare[32], "  ---> \\\\R1\\KUPON");
    EXPECT_EQ(bare[38], " \\REPORT ---> \\\\R1\\KUPON\\REPORT");
}

TEST_F(HelpTexts, HelpWindowShowsTheFreshFolderStatusAndDropsTypedKeys)
{
    configure({2});
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    make_folders({2});   // made after the last refresh: the help tests again
    // The folders were made after the refresh and the flag is forced false; the flag turning true
    // below shows the help tests existence again before it builds its status.
    transfer::proc().folders.lR_folder[1] = false;
    transfer::TXT_uputstvo_za_rad();
    EXPECT_TRUE(transfer::proc().folders.lR_folder[1]);
    const gui::BoxRecord& shown = script().boxes()[script().boxes().size() - 1];
    ASSERT_EQ(shown.kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(shown.title, "PRENOS PODATAKA CENTRALNI OFFICE RAČUNAR - PRODUCTION-KUPON RAČUNARI");
    bool status = false;
    for (const std::string& line : shown.lines)
        status |= line == "R2  \\\\R2\\KUPON\\FIRME\\FIRMA-01\\2001";
    EXPECT_TRUE(status);
    // Keys typed ahead are dropped after the window, so they do not reach the next prompt.
    EXPECT_EQ(script().calls().back(), "CLEAR_TYPEAHEAD");
}

TEST_F(HelpTexts, ConfigurationAndPurposeTextsKeepTheirForm)
{
    configure({});
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    for (const std::string& text : {transfer::configuration_text(), transfer::purpose_text()}) {
        const std::vector<std::string> lines = crlf_lines(text);
        ASSERT_GT(lines.size(), 20u);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find('\t'), std::string::npos);
            // Lines naming FIRME carry inserted folders whose length depends on the root; only the
            // other lines are held to 76 characters as rt::LEN counts them.
            if (line.find("FIRME") == std::string::npos) {   // the inserted status may be longer
                EXPECT_LE(rt::LEN(line), 76u) << line;
            }
        }
    }
    EXPECT_EQ(crlf_lines(transfer::purpose_text())[2].rfind("  FUNKCIJA PROGRAMA ", 0), 0u);
    const std::vector<std::string> notice = rt::SPLIT_LINES(transfer::start_notice());
    ASSERT_EQ(notice.size(), 10u);
    EXPECT_EQ(notice[0], "Startovan je program:");
    // The last five lines of the ten-line notice, indices 5 to 9, must each be exactly 40
    // characters long.
    for (std::size_t i = 5; i < 10; ++i)
        EXPECT_EQ(rt::LEN(notice[i]), 40u) << notice[i];
}

TEST_F(HelpTexts, PurposeHelpShowsTheNoticeFirst)
{
    // The start notice comes first as a runtime message titled for the program, then the purpose
    // text window titled PRENOS PODATAKA.
    transfer::help_programa();
    ASSERT_GE(script().boxes().size(), 2u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::RuntimeMessage);
    EXPECT_EQ(script().boxes()[0].title, "KUPON1 prenos podataka");
    EXPECT_EQ(script().boxes()[1].title, "PRENOS PODATAKA");
}

} // namespace
