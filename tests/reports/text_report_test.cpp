// A text report file shown through the engine (or the text viewer): the templates in
// portrait and landscape, the refusals, the PDF path setting, the export.
#include <algorithm>
#include <cstdlib>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/temp.h"
#include "report_fixture.h"
#include "reports/etxtfile2fastreport.h"
#include "reports/etxtfile_to_fastreport.h"
#include "runtime/errhandler.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

namespace fs = std::filesystem;

class TextReportTest : public ReportFixture {
protected:
    // EXPECT rather than ASSERT, so a failed write is recorded but the path is still returned and
    // the test goes on.
    std::string write_text(const std::string& name, const std::vector<std::string>& lines)
    {
        const std::string file = (data / name).string();
        EXPECT_TRUE(rt::WRITE_LINES(file, lines));
        return file;
    }

    std::string pdf_document() const
    {
        return osnovka::ini_get(data / "KORENDIR.INI", "REFERATI", "PDF_dokument").value_or("<none>");
    }

    // Turns a literal into a std::string before it is passed to the report call.
    static std::string s(const char* v) { return v; }

    // The PDF path of a text file: its own path, the case kept, the ending ".txt" (in any
    // case) made ".PDF", ".PDF" added to any other name.
    static std::string pdf_of(const std::string& file)
    {
        // Only the last four characters are upper-cased for the test, so "Izvestaji/Smena.txt"
        // gives "Izvestaji/Smena.PDF", while "smena.lst", or a name shorter than four characters,
        // just gets ".PDF" added.
        const std::size_t n = file.size();
        if (n >= 4 && rt::UPPER(file.substr(n - 4)) == ".TXT")
            return file.substr(0, n - 4) + ".PDF";
        return file + ".PDF";
    }

    // Multi-byte letters and a line with bars, so the PDF checks can show that the letters survive
    // and the bars turn into blanks.
    const std::vector<std::string> shift_report = {
        "IZVEŠTAJ SMENE 1   ŽICA ČELIČNA",
        "RBr.|ŠIFRA|NAZIV",
        "   1  00001  ĐURĐEVAK ĆILIM      12.50",
    };
};

// One orientation case: the letter passed in, the template name expected in cReportFile, the stem
// of the headless PDF and the page size expected from pdf_info, width first.
struct Orientation {
    const char* pl;
    const char* template_name;   // the letter goes into the name as given
    const char* pdf;
    const char* page_size;
};

class TextReportOrientation : public TextReportTest, public ::testing::WithParamInterface<Orientation> {};

TEST_P(TextReportOrientation, PreviewShowsTheLinesOnTheOrientationsTemplate)
{
    const std::string file = write_text("izvestaj.txt", shift_report);
    // An empty table selected here, so the test can check that the report call gives the caller's
    // work area back.
    ASSERT_TRUE(report_files::make_table(data / "CALLER.DBF", {{"A", 'C', 1, 0}}, "CALLER", {}));
    const int caller = rt::SELECT();

    // Action 1.0 is the preview; the second argument left empty makes the orientation's template
    // the one used.
    reports::ETXTFILE_TO_FASTREPORT(file, {}, 1.0, s("Consolas"), 10.0, s(GetParam().pl));

    // The streamed message is built only when the check fails, so boxes()[0] is read only when a
    // box exists.
    EXPECT_TRUE(script->boxes().empty()) << script->boxes()[0].text();
    EXPECT_EQ(rt::SELECT(), caller);
    EXPECT_EQ(reports::proc().cReportFile, (prog / "REPORT" / GetParam().template_name).string());
    // The headless engine names its PDF after the template, so "l" and "L" both write TXT-L.pdf.
    const fs::path pdf = data / "pdf" / (std::string(GetParam().pdf) + ".pdf");
    EXPECT_NE(report_files::pdf_info(pdf).find(GetParam().page_size), std::string::npos) << report_files::pdf_info(pdf);
    const std::string text = report_files::pdf_text(pdf);
    EXPECT_NE(text.find("IZVEŠTAJ SMENE 1"), std::string::npos) << text;
    EXPECT_NE(text.find("ŽICA ČELIČNA"), std::string::npos) << text;
    // The bars of "RBr.|ŠIFRA|NAZIV" come out as single blanks in the extracted text.
    EXPECT_NE(text.find("RBr. ŠIFRA NAZIV"), std::string::npos) << "bars become blanks\n" << text;
    EXPECT_NE(text.find("ĐURĐEVAK ĆILIM"), std::string::npos) << text;
    // The whole preview sequence in order: six setup calls ending with LoadFromFile, then
    // ShowReport, then the cleanup calls.
    EXPECT_EQ(logged_entries(),
              (std::vector<std::string>{"InitSyst", "SetIcon", "SetTitle", "SetVisualActions", "SetWorkArea",
                                        "LoadFromFile", "ShowReport", "ClearDataSets", "CloseSyst"}));
    EXPECT_EQ(log_lines()[2], "SetTitle\t\"FR\"");
    // The engine switch was empty: written as "FR3"; the PDF path is the text's, its case
    // kept (on a case-sensitive file system a path in capitals names no file).
    EXPECT_EQ(osnovka::ini_get(prog / "OSNOVKA.INI", "FASTREPORT", "stampa_txt_fajla").value_or(""), "FR3");
    // For "izvestaj.txt" the stored path is "izvestaj.PDF" in the data folder.
    EXPECT_EQ(pdf_document(), pdf_of(file));
    EXPECT_FALSE(rt::USED("DBFFILE")) << "the line table is closed";
}

// The lower-case case expects the letter kept as given in the template name (TXT-l.FR3) while the
// PDF is still TXT-L and landscape.
INSTANTIATE_TEST_SUITE_P(TextReportTemplates, TextReportOrientation,
                         ::testing::Values(Orientation{"P", "TXT-P.FR3", "TXT-P", "595 x 842"},
                                           Orientation{"L", "TXT-L.FR3", "TXT-L", "842 x 595"},
                                           Orientation{"l", "TXT-l.FR3", "TXT-L", "842 x 595"}),
                         [](const auto& info) {
                             // Test names must be distinct identifiers, so the lower-case letter
                             // gets a name of its own.
                             const std::string pl = info.param.pl;
                             return pl == "P" ? "portrait" : pl == "L" ? "landscape" : "landscapeLowerCase";
                         });

// The line table is left on disk: one record per line in order, numbered from 1, the
// bars turned into blanks, RED_ as wide as the longest line in letters (not bytes).
TEST_F(TextReportTest, LineTableHoldsEveryLineInTheWidthOfTheLongest)
{
    // The third line is the longest in letters: 16, though it takes 31 bytes in UTF-8, while
    // "ŽICA|ČELIČNA" has 12.
    const std::vector<std::string> lines = {"ŽICA|ČELIČNA", "", "ĐĐĐĐĐĐĐĐĐĐ ŠŠŠŠŠ", "kraj"};
    const std::string file = write_text("linije.txt", lines);
    // Emptying the temp folder first leaves this call's table as the only OC*.DBF there.
    for (const auto& f : fs::directory_iterator(osnovka::tmp_folder()))
        fs::remove(f.path());
    // Action 4 produces no output, yet the line table is still left on disk.
    reports::ETXTFILE_TO_FASTREPORT(file, {}, 4.0);

    std::vector<fs::path> tables;
    for (const auto& f : fs::directory_iterator(osnovka::tmp_folder()))
        if (f.path().filename().string().rfind("OC", 0) == 0 && rt::UPPER(f.path().extension().string()) == ".DBF")
            tables.push_back(f.path());
    ASSERT_EQ(tables.size(), 1u);
    rt::UseOptions open;
    open.alias = "LINIJE";
    ASSERT_TRUE(rt::USE(tables[0].string(), open)) << rt::last_error();
    const rt::Structure s = rt::DBSTRUCT();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].name, "RED_");
    EXPECT_EQ(s[0].type, 'C');
    // 16 is the letter count of the longest line, not its 31 bytes.
    EXPECT_EQ(s[0].len, 16);
    EXPECT_EQ(s[1].name, "NUM_");
    EXPECT_EQ(s[1].type, 'N');
    EXPECT_EQ(s[1].len, 7);
    // Each line padded with blanks to 16 letters; the empty line becomes 16 blanks and the bar a
    // blank.
    const std::vector<std::string> expected = {"ŽICA ČELIČNA    ", std::string(16, ' '), "ĐĐĐĐĐĐĐĐĐĐ ŠŠŠŠŠ",
                                               "kraj            "};
    ASSERT_EQ(rt::RECCOUNT(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Record numbers start at 1, and NUM_ holds the same number.
        rt::DBGOTO(static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(rt::as_text(rt::FIELDGET("RED_")), expected[i]);
        EXPECT_EQ(rt::as_number(rt::FIELDGET("NUM_")), static_cast<double>(i + 1));
    }
}

TEST_F(TextReportTest, RefusalsShowTheirTextAfterTheFoldersAndThePdfPath)
{
    const std::string good = write_text("dobar.txt", shift_report);
    const std::string empty = write_text("prazan.txt", {});
    const std::string too_wide = write_text("sirok.txt", {std::string(255, '=')});   // wider than a text field
    const std::string missing = (data / "nema.txt").string();
    const std::string missing_template = (prog / "REPORT" / "NEMA.FR3").string();
    struct Case {
        std::string file;
        rt::Value report_file;
        bool remove_engine;
        std::vector<std::string> lines;
    };
    // Each case: the text file, the report file argument, whether the engine link is removed and
    // the box lines expected; "NEMA.FR3" is expected back as "NEMA-P.FR3", the portrait letter put
    // before the extension. The removal case is last because the link stays gone for the remaining
    // calls.
    const Case cases[] = {
        {missing, {}, false, {"Nema tekst fajla:", missing, ""}},
        {good, missing_template, false, {"Nema Report fajla:", (prog / "REPORT" / "NEMA-P.FR3").string(), ""}},
        {empty, {}, false, {"Nema podataka za Report", ""}},
        {good, {}, true, {"Nema Report fajla:", (prog / "KORENDIR9.DLL").string(), ""}},
    };
    // The box's own text, before the message backend splits it into lines.
    std::string raw;
    // Setting an empty handler returns the current one, which the wrapper still calls so the
    // scripted box is recorded; it is put back after the loop.
    rt::MsgboxHandler show = rt::set_runtime_msgbox_handler({});
    rt::set_runtime_msgbox_handler([&](const std::string& text, const std::string& title) {
        raw = text;
        show(text, title);
    });
    // Boxes expected so far; each refusal must add exactly one.
    std::size_t shown = 0;
    // A line wider than a text field can hold: the line table is not made, and the
    // reason is shown (not the table-not-available notice).
    reports::ETXTFILE_TO_FASTREPORT(too_wide, {}, 1.0);
    ASSERT_EQ(script->boxes().size(), ++shown);
    EXPECT_EQ(script->boxes().back().title, "STOP");
    // rfind with position 0 is a starts-with test on the raw text.
    EXPECT_EQ(raw.rfind("Tabela za tekst izveštaja nije napravljena:\r\nPogrešna dužina polja RED_", 0), 0u) << raw;
    EXPECT_FALSE(rt::USED("DBFFILE"));
    for (const Case& c : cases) {
        if (c.remove_engine)
            fs::remove(prog / "KORENDIR9.DLL");
        reports::ETXTFILE_TO_FASTREPORT(c.file, c.report_file, 1.0);
        // The file name is printed so a failure shows which case it was.
        ASSERT_EQ(script->boxes().size(), ++shown) << c.file;
        const gui::BoxRecord& box = script->boxes().back();
        EXPECT_EQ(box.title, "STOP");
        EXPECT_EQ(box.kind, gui::BoxKind::RuntimeMessage);
        EXPECT_EQ(box.lines, c.lines);
        std::string joined;
        // The expected lines end with an empty one because the raw text ends with CR LF; the loop
        // stops before it, so two lines plus the empty one give two lines, each followed by CR LF.
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i)
            joined += c.lines[i] + "\r\n";
        EXPECT_EQ(raw, joined) << "lines end with CR LF";
        // The PDF path is stored even when the call refuses.
        EXPECT_EQ(pdf_document(), pdf_of(c.file));
        EXPECT_FALSE(rt::USED("DBFFILE"));
    }
    rt::set_runtime_msgbox_handler(show);
    // The refusals make the user's folder under the program folder.
    EXPECT_TRUE(fs::is_directory(prog / osnovka::USER_NAME())) << "the user folder is made";
    // No case reached the engine, so no log file was written.
    EXPECT_TRUE(log_lines().empty()) << "the engine never started";
}

TEST_F(TextReportTest, AnotherSwitchValueSendsTheFileToTheViewerOnly)
{
    // Lower-case "fr3" is not the engine switch value, so the text goes to the viewer.
    ASSERT_TRUE(osnovka::INI_WRITE("C", "FASTREPORT", "stampa_txt_fajla", s("fr3")));
    const std::string file = write_text("izvestaj.txt", shift_report);
    reports::ETXTFILE_TO_FASTREPORT(file);
    // The viewer path stores no PDF path and starts no engine.
    EXPECT_EQ(pdf_document(), "<none>");
    EXPECT_TRUE(log_lines().empty());
    ASSERT_FALSE(script->boxes().empty());
    // The viewer's box carries the text itself.
    EXPECT_NE(script->boxes().back().text().find("ĐURĐEVAK ĆILIM"), std::string::npos) << script->boxes().back().text();
}

TEST_F(TextReportTest, PdfExportActionWritesThePathItStores)
{
    fs::create_directory(data / "Izvestaji");
    const std::string file = write_text("Izvestaji/Smena.txt", shift_report);
    // Action 3 exports: the PDF goes beside the text, named by pdf_of, and DoExport appears in the
    // log.
    reports::ETXTFILE_TO_FASTREPORT(file, {}, 3.0);
    EXPECT_TRUE(script->boxes().empty());
    const fs::path written = data / "Izvestaji" / "Smena.PDF";
    EXPECT_EQ(pdf_document(), written.string());
    EXPECT_NE(report_files::pdf_text(written).find("ĐURĐEVAK ĆILIM"), std::string::npos);
    const auto entries = logged_entries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "DoExport"), entries.end());
}

TEST_F(TextReportTest, WithoutArgumentsTheUsersTextIsPreviewedInPortrait)
{
    fs::create_directory(prog / osnovka::USER_NAME());
    // With no arguments the call reads T.TXT from the user's folder under the program folder.
    ASSERT_TRUE(rt::WRITE_LINES((prog / osnovka::USER_NAME() / "T.TXT").string(), shift_report));
    reports::ETXTFILE_TO_FASTREPORT();
    EXPECT_TRUE(script->boxes().empty());
    const fs::path pdf = data / "pdf" / "TXT-P.pdf";
    EXPECT_NE(report_files::pdf_info(pdf).find("595 x 842"), std::string::npos);
    EXPECT_NE(report_files::pdf_text(pdf).find("ĐURĐEVAK ĆILIM"), std::string::npos);
    // The stored path is T.PDF beside that text.
    EXPECT_EQ(pdf_document(), (prog / osnovka::USER_NAME() / "T.PDF").string());
}

TEST_F(TextReportTest, PrintActionPreparesAndPrints)
{
    const std::string file = write_text("izvestaj.txt", shift_report);
    reports::ETXTFILE_TO_FASTREPORT(file, {}, 2.0);
    EXPECT_TRUE(script->boxes().empty());
    const auto entries = logged_entries();
    // Entries 0 to 5 are the setup calls through LoadFromFile, so the print pair follows at 6 and
    // 7.
    ASSERT_GE(entries.size(), 8u);
    EXPECT_EQ(entries[6], "PrepareReport");
    EXPECT_EQ(entries[7], "Print");
    // Print is logged with its argument 1.
    EXPECT_EQ(log_lines()[7], "Print\t1");
    // A headless print writes a PDF named after the template with "-print" added.
    EXPECT_NE(report_files::pdf_text(data / "pdf" / "TXT-P-print.pdf").find("ĐURĐEVAK ĆILIM"), std::string::npos);
}

// Two reports of one run on the same template: each keeps its own PDF, shown or printed.
TEST_F(TextReportTest, TwoReportsOfOneRunKeepTheirOwnPdfs)
{
    const std::string first = write_text("prvi.txt", {"PRVI IZVEŠTAJ"});
    const std::string second = write_text("drugi.txt", {"DRUGI IZVEŠTAJ"});
    for (const double action : {1.0, 2.0}) {
        SCOPED_TRACE(action);
        // The PDF folder is emptied for each action, so exactly two files must be this pass's.
        for (const auto& f : fs::directory_iterator(data / "pdf"))
            fs::remove(f.path());
        reports::ETXTFILE_TO_FASTREPORT(first, {}, action);
        reports::ETXTFILE_TO_FASTREPORT(second, {}, action);
        EXPECT_TRUE(script->boxes().empty());
        std::vector<std::string> texts;
        for (const auto& f : fs::directory_iterator(data / "pdf"))
            texts.push_back(report_files::pdf_text(f.path()));
        ASSERT_EQ(texts.size(), 2u);
        // A text holding PRVI finds it at a small position while the other gives npos, so the
        // first report sorts first.
        std::sort(texts.begin(), texts.end(),
                  [](const std::string& a, const std::string& b) { return a.find("PRVI") < b.find("PRVI"); });
        EXPECT_NE(texts[0].find("PRVI IZVEŠTAJ"), std::string::npos) << texts[0];
        EXPECT_NE(texts[1].find("DRUGI IZVEŠTAJ"), std::string::npos) << texts[1];
    }
}

TEST_F(TextReportTest, PdfExportNeverWritesOverATextWithoutTxtInItsName)
{
    const std::string file = write_text("smena.lst", shift_report);
    reports::ETXTFILE_TO_FASTREPORT(file, {}, 3.0);
    // A name without the ending ".txt" gets ".PDF" added, so the export cannot land on the text
    // file itself.
    EXPECT_EQ(pdf_document(), file + ".PDF");
    std::vector<std::string> lines;
    // The text file still holds the original lines after the export.
    ASSERT_TRUE(rt::READ_LINES(file, lines));
    EXPECT_EQ(lines, shift_report) << "the text file is kept";
    EXPECT_NE(report_files::pdf_text(data / "smena.lst.PDF").find("ĐURĐEVAK ĆILIM"), std::string::npos);
}

TEST_F(TextReportTest, UnknownActionLoadsTheTemplateAndEndsWithoutOutput)
{
    const std::string file = write_text("izvestaj.txt", shift_report);
    reports::ETXTFILE_TO_FASTREPORT(file, {}, 4.0);
    // Action 4 loads the template but calls none of ShowReport, Print or DoExport before the
    // cleanup.
    EXPECT_EQ(logged_entries(),
              (std::vector<std::string>{"InitSyst", "SetIcon", "SetTitle", "SetVisualActions", "SetWorkArea",
                                        "LoadFromFile", "ClearDataSets", "CloseSyst"}));
    EXPECT_TRUE(fs::is_empty(data / "pdf"));
}

TEST_F(TextReportTest, ExtendedLibrarysOutputTakesTheDefaultTemplateForAnEmptyOne)
{
    const std::string file = write_text("izvestaj.txt", shift_report);
    // An empty report file string falls back to the default template for "L".
    osnovkax::ETXTFILE2FASTREPORT(file, s(""), 1.0, s("Consolas"), 7.0, s("L"));
    EXPECT_TRUE(script->boxes().empty());
    EXPECT_NE(report_files::pdf_text(data / "pdf" / "TXT-L.pdf").find("ŽICA ČELIČNA"), std::string::npos);
}

} // namespace
