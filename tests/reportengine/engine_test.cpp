// The report engine module through its exported entries, as the binding calls them:
// templates over work areas of this process rendered to PDF (headless switch) and
// read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <variant>

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>

#include "reportengine/engine_fixture.h"
#include "runtime/callvalues.h"
#include "runtime/dynlib.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;
using report_files::pdf_text;

// Helpers on top of the fixture: shipped names a template in the build's bin/REPORT folder,
// write_template puts XML into T.FR3 in the test folder and returns its path, errors and log_text
// read what the engine kept, and articles makes the REG table.
class ReportEngineTest : public EngineFixture {
protected:
    static std::string shipped(const std::string& name) { return KUPON_BINARY_DIR "/bin/REPORT/" + name; }

    // Every call writes the same T.FR3, so a later template replaces the earlier one.
    std::string write_template(const std::string& xml)
    {
        const fs::path p = dir / "T.FR3";
        std::ofstream(p) << xml;
        return p.string();
    }

    // "GetErrors" through tmp_RetVal, as the binding reads it.
    std::string errors()
    {
        // tmp_RetVal has to exist before GetErrors runs, and it is read back while the scope still
        // holds it; it goes away when errors returns.
        rt::CallValueScope scope;
        scope.create("tmp_RetVal", {});
        call("GetErrors");
        return rt::as_text(rt::find_call_value("tmp_RetVal")->value);
    }

    // Reads the whole file that KUPON_REPORT_LOG names in SetUp; with no file the result is empty.
    std::string log_text()
    {
        std::ifstream in(dir / "engine.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Makes REG.DBF under the alias REG; the tests then pass rt::SELECT() to SetWorkArea as its
    // area number.
    void articles(const std::vector<std::vector<rt::Value>>& rows)
    {
        ASSERT_TRUE(report_files::make_table(dir / "REG.DBF", report_files::article_structure(), "REG", rows))
            << rt::last_error();
    }

};

TEST_F(ReportEngineTest, ArticlesListShowsTitleHeadingsRowsAndLettersInTheAreasOrder)
{
    // The records are stored out of name order: record 1 is ŽICA, record 2 is ANKER and record 3
    // is ĆUP.
    articles({report_files::article("00002", "ŽICA ČELIČNA", "8600000000017"),
              report_files::article("00001", "ANKER ŠRAF Đ", "8600000000024"),
              report_files::article("00003", "ĆUP ŽUTI", "")});
    ASSERT_TRUE(rt::INDEX_ON("ROBN_", (dir / "pomocna").string())) << rt::last_error();
    rt::DBGOTO(3);   // the engine reads from the top and leaves the record where it was

    ASSERT_EQ(call("SetTitle", {std::string("Lista")}), 1);
    // The data set is named REG and bound to the area currently selected, the one articles just
    // opened.
    ASSERT_EQ(call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0}), 1);
    ASSERT_EQ(call("LoadFromFile", {shipped("oARTIKLI.FR3")}), 1) << errors();
    ASSERT_EQ(call("ShowReport", {0.0}), 1) << errors();

    EXPECT_EQ(rt::RECNO(), 3u);
    const std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("LISTA ARTIKALA"), std::string::npos) << text;
    for (const char* heading : {"RBr.", "ŠIFRA", "NAZIV ARTIKLA", "BARKOD", "JM"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading << "\n" << text;
    const std::size_t anker = text.find("ANKER ŠRAF Đ");
    const std::size_t cup = text.find("ĆUP ŽUTI");
    const std::size_t zica = text.find("ŽICA ČELIČNA");
    ASSERT_NE(anker, std::string::npos) << text;
    ASSERT_NE(zica, std::string::npos) << text;
    ASSERT_NE(cup, std::string::npos) << text;
    EXPECT_LT(anker, zica);   // index order on the name, not record order
    EXPECT_NE(text.find("00002"), std::string::npos);
    EXPECT_NE(text.find("8600000000017"), std::string::npos);
    // Three rows fit on one page, so the footer counts one of one.
    EXPECT_NE(text.find("Strana 1 od 1"), std::string::npos) << text;
}

TEST_F(ReportEngineTest, LongListBreaksPagesAndRepeatsTheHeadings)
{
    std::vector<std::vector<rt::Value>> rows;
    // 150 rows coded 10001 to 10150 and named ARTIKAL 1 to ARTIKAL 150.
    for (int i = 1; i <= 150; ++i)
        rows.push_back(report_files::article(std::to_string(10000 + i), "ARTIKAL " + std::to_string(i), ""));
    articles(rows);
    call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    ASSERT_EQ(call("LoadFromFile", {shipped("oARTIKLI.FR3")}), 1) << errors();
    ASSERT_EQ(call("ShowReport", {0.0}), 1) << errors();

    const int pages = report_files::pdf_pages(pdf);
    ASSERT_GE(pages, 3);
    const std::string text = pdf_text(pdf);
    // There is one heading row per page: with 3 pages the heading text is found exactly 3 times.
    EXPECT_EQ(report_files::count_of(text, "NAZIV ARTIKLA"), pages);
    EXPECT_NE(text.find("Strana " + std::to_string(pages) + " od " + std::to_string(pages)), std::string::npos);
    EXPECT_NE(text.find("ARTIKAL 150"), std::string::npos);
    // Counts "ARTIKAL " with its space: the title LISTA ARTIKALA does not match and "ARTIKAL 150"
    // counts once, so 150 means every row was printed once across the page breaks.
    EXPECT_EQ(report_files::count_of(text, "ARTIKAL "), 150);
}

TEST_F(ReportEngineTest, PreviewIsAModalWindowWithTheTitleAndAPdfAction)
{
    ::unsetenv("KUPON_REPORT_HEADLESS");
    // With the switch removed, ShowReport opens the real preview instead of writing out.pdf.
    articles({report_files::article("00001", "ŽICA ČELIČNA", "")});
    call("SetTitle", {std::string("Lista artikala")});
    call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    call("LoadFromFile", {shipped("oARTIKLI.FR3")});

    QString title;
    bool pdf_action = false;
    // The timer fires every 20 ms while ShowReport blocks in the modal preview. Each tick looks
    // for a QPrintPreviewDialog as the active modal widget, takes its title, looks for an action
    // whose text is PDF, and accepts the dialog so the call can return.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        title = preview->windowTitle();
        // Once pdf_action is true it stays true, so the order of the actions does not matter.
        for (QAction* a : preview->findChildren<QAction*>())
            pdf_action = pdf_action || a->text() == "PDF";
        preview->accept();
    });
    poll.start(20);
    EXPECT_EQ(call("ShowReport", {0.0}), 1) << errors();   // returns once the window is closed
    EXPECT_EQ(title, "Lista artikala");
    EXPECT_TRUE(pdf_action);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(ReportEngineTest, EmptyDataSetGivesTitleAndHeadingsOnly)
{
    // A table with the article structure and no records.
    articles({});
    call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    ASSERT_EQ(call("LoadFromFile", {shipped("oARTIKLI.FR3")}), 1);
    ASSERT_EQ(call("ShowReport", {0.0}), 1) << errors();
    const std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("NAZIV ARTIKLA"), std::string::npos);
    EXPECT_EQ(report_files::pdf_pages(pdf), 1);
}

// One text template and the page size pdfinfo must report for it; 595 x 842 is A4 in points,
// upright, and 842 x 595 is the same sheet on its side.
struct TextCase {
    const char* name;
    const char* page_size;   // as pdfinfo prints it
};

class ReportTextTemplateTest : public ReportEngineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ReportTextTemplateTest, LinesInFixedPitchWithFormFeedsAndWideLinesKept)
{
    // 7 + 150 + 4 = 161 characters, within the 170-wide RED_ field; KRAJ at its end shows the line
    // was not cut.
    const std::string wide = "POČETAK" + std::string(150, '=') + "KRAJ";
    // The fourth line begins with a form feed, which must start the second page.
    ASSERT_TRUE(report_files::make_table(dir / "OC1.DBF", {{"RED_", 'C', 170, 0}, {"NUM_", 'N', 7, 0}}, "DBFFILE",
                                         {{std::string("IZVEŠTAJ SMENE  ŽICA ČELIČNA"), 1.0},
                                          {std::string("   12   ĐURĐEVAK   3,50"), 2.0},
                                          {wide, 3.0},
                                          {std::string("\fDRUGA STRANA"), 4.0}}))
        << rt::last_error();
    // font_name and font_size are named call values that exist only while this scope lives, which
    // covers both engine calls below; the PDF is still expected to use DejaVuSansMono.
    rt::CallValueScope named;
    named.create("font_name", rt::call_value_of(std::string("Consolas")));
    named.create("font_size", rt::call_value_of(std::string("10")));
    call("SetWorkArea", {std::string("DBFFILE"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    ASSERT_EQ(call("LoadFromFile", {shipped(GetParam().name)}), 1) << errors();
    ASSERT_EQ(call("ShowReport", {0.0}), 1) << errors();

    EXPECT_NE(report_files::pdf_info(pdf).find(GetParam().page_size), std::string::npos) << report_files::pdf_info(pdf);
    const std::string fonts = report_files::run_output("pdffonts '" + pdf.string() + "'");
    EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
    const std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("IZVEŠTAJ SMENE"), std::string::npos) << text;
    EXPECT_NE(text.find("ŽICA ČELIČNA"), std::string::npos) << text;
    EXPECT_NE(text.find("ĐURĐEVAK   3,50"), std::string::npos) << text;
    EXPECT_NE(text.find("KRAJ"), std::string::npos) << "a wide line is cut\n" << text;
    ASSERT_EQ(report_files::pdf_pages(pdf), 2);
    // pdftotext ends each page with a form feed, so this is everything after page 1; ĐURĐEVAK,
    // which is on page 1, must not appear there.
    const std::string second = text.substr(text.find('\f') + 1);
    EXPECT_NE(second.find("DRUGA STRANA"), std::string::npos) << text;
    EXPECT_EQ(second.find("ĐURĐEVAK"), std::string::npos);
    EXPECT_NE(text.find("Strana 1 od 2"), std::string::npos) << text;
    EXPECT_NE(second.find("Strana 2 od 2"), std::string::npos) << text;
}

// Test names come from the character at index 4 of the file name: TXT-P.FR3 has P there and
// becomes portrait, and TXT-L.FR3 becomes landscape.
INSTANTIATE_TEST_SUITE_P(TextTemplates, ReportTextTemplateTest,
                         ::testing::Values(TextCase{"TXT-P.FR3", "595 x 842"},
                                           TextCase{"TXT-L.FR3", "842 x 595"}),
                         [](const auto& info) { return info.param.name[4] == 'P' ? "portrait" : "landscape"; });

TEST_F(ReportEngineTest, TemplateFaultsAreRefusedAndShownInTheReport)
{
    struct Case {
        std::string xml;       // empty: a missing file
        std::string error;
    };
    // The cases are a file that is not there, XML cut off, an unknown element, an unknown
    // orientation value, and a report with a title but no section or text.
    const Case cases[] = {
        {"", "Nema report fajla:"},
        {"<report><section dataset=\"REG\">", "Neispravan XML"},
        {"<report><tabela/></report>", "Nepoznat element <tabela>"},
        {"<report orientation=\"koso\"><text dataset=\"A\" field=\"B\"/></report>", "Nepoznata orijentacija"},
        {"<report><title text=\"X\"/></report>", "nema ni sekciju ni tekst"},
    };
    for (const Case& c : cases) {
        // Each case starts from InitSyst, so the answers and errors below belong to this case's
        // load alone.
        call("InitSyst");
        const std::string path = c.xml.empty() ? (dir / "NEMA.FR3").string() : write_template(c.xml);
        EXPECT_EQ(call("LoadFromFile", {path}), 0) << c.xml;
        EXPECT_NE(errors().find(c.error), std::string::npos) << errors();
        fs::remove(pdf);   // a PDF already there would make the next one out-2.pdf
        // A refused template leaves nothing loaded: ShowReport answers 0 and still writes a PDF
        // carrying the not-loaded message.
        EXPECT_EQ(call("ShowReport", {0.0}), 0);
        EXPECT_NE(pdf_text(pdf).find("Šablon izveštaja nije učitan"), std::string::npos) << pdf_text(pdf);
    }
}

TEST_F(ReportEngineTest, TemplatePathAsTheProgramWritesItIsFound)
{
    write_template("<report><text dataset=\"DBFFILE\" field=\"RED_\"/></report>");
    // The path is given with a backslash and in lower case, while the file on disk is T.FR3 in the
    // test folder; the load still answers 1.
    EXPECT_EQ(call("LoadFromFile", {dir.string() + "\\t.fr3"}), 1) << errors();
}

TEST_F(ReportEngineTest, UnknownDataSetOrFieldIsShownAndAnswersZero)
{
    articles({report_files::article("00001", "ŽICA", "")});
    call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    // The template loads with answer 1. The unknown field NEMA_ and the never-registered TMP only
    // show when the report is made, which answers 0 and prints both messages.
    ASSERT_EQ(call("LoadFromFile",
                   {write_template("<report><section dataset=\"REG\"><column heading=\"X\" text=\"[REG.NEMA_]\"/>"
                                   "</section><section dataset=\"TMP\"><column heading=\"Y\" text=\"[TMP.G0_]\"/>"
                                   "</section></report>")}),
              1);
    EXPECT_EQ(call("ShowReport", {0.0}), 0);
    const std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("Nepoznato polje REG.NEMA_"), std::string::npos) << text;
    EXPECT_NE(text.find("Nepoznat skup podataka: TMP"), std::string::npos) << text;
}

TEST_F(ReportEngineTest, ClearedDataSetsAreNoLongerRead)
{
    articles({report_files::article("00001", "ŽICA", "")});
    call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    // Removing answers 1 for a registered name and 0 when that name is already gone.
    EXPECT_EQ(call("RemoveDataSet", {std::string("REG")}), 1);
    EXPECT_EQ(call("RemoveDataSet", {std::string("REG")}), 0);
    call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    // REG is registered again and then cleared with every other data set, so the template finds no
    // REG.
    call("ClearDataSets");
    call("LoadFromFile", {shipped("oARTIKLI.FR3")});
    EXPECT_EQ(call("ShowReport", {0.0}), 0);
    EXPECT_NE(pdf_text(pdf).find("Nepoznat skup podataka: REG"), std::string::npos);
}

TEST_F(ReportEngineTest, PdfExportWritesTheFileNamedByItsProperty)
{
    articles({report_files::article("00001", "ŽICA ČELIČNA", "")});
    fs::create_directory(dir / "izvestaji");
    // The text report hands the path in capitals; the folder is found without regard to case.
    const std::string target = (dir / "IZVESTAJI" / "T.PDF").string();
    {
        rt::CallValueScope param;
        // tmp_Param holds the file name only during SetProperty; the export runs later, after this
        // scope is gone.
        param.create("tmp_Param", rt::call_value_of(target));
        ASSERT_EQ(call("SetProperty", {std::string("PDFExport"), std::string("FileName")}), 1);
    }
    call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    call("LoadFromFile", {shipped("oARTIKLI.FR3")});
    ASSERT_EQ(call("DoExport", {std::string("PDFExport")}), 1) << errors();
    EXPECT_NE(pdf_text(dir / "izvestaji" / "T.PDF").find("ŽICA ČELIČNA"), std::string::npos);
    // Of the two exports tried here, only PDFExport answers 1; XLSExport answers 0.
    EXPECT_EQ(call("DoExport", {std::string("XLSExport")}), 0);
}

TEST_F(ReportEngineTest, HeadlessPrintGoesToAPdfBesideThePreviewFile)
{
    articles({report_files::article("00001", "ŽICA ČELIČNA", "")});
    call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    call("LoadFromFile", {shipped("oARTIKLI.FR3")});
    ASSERT_EQ(call("Print", {1.0}), 1) << errors();
    // The printed copy is named from out.pdf with -print added, in the same folder.
    EXPECT_NE(pdf_text(dir / "out-print.pdf").find("ŽICA ČELIČNA"), std::string::npos);
}

// Printing and the PDF export answer like the preview: a report made without its
// template, or with a field or data set it cannot read, answers 0 and its errors are
// kept for "GetErrors".
TEST_F(ReportEngineTest, PrintAndExportOfAFaultyReportAnswerZeroWithTheErrorKept)
{
    articles({report_files::article("00001", "ŽICA", "")});
    call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
    {
        rt::CallValueScope param;
        param.create("tmp_Param", rt::call_value_of((dir / "izvoz.pdf").string()));
        ASSERT_EQ(call("SetProperty", {std::string("PDFExport"), std::string("FileName")}), 1);
    }
    const std::string unknown_field = write_template(
        "<report><section dataset=\"REG\"><column heading=\"X\" text=\"[REG.NEMA_]\"/></section></report>");
    struct Case {
        const char* entry;
        std::vector<Arg> args;
        bool with_template;
        const char* error;
    };
    const Case cases[] = {
        {"Print", {1.0}, false, "Šablon izveštaja nije učitan"},
        {"Print", {1.0}, true, "Nepoznato polje REG.NEMA_"},
        {"DoExport", {std::string("PDFExport")}, false, "Šablon izveštaja nije učitan"},
        {"DoExport", {std::string("PDFExport")}, true, "Nepoznato polje REG.NEMA_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.with_template ? " unknown field" : " no template"));
        // Clear drops the loaded template between cases, while REG and the export file name set
        // above must survive it for the unknown-field cases.
        call("Clear");
        if (c.with_template) {
            ASSERT_EQ(call("LoadFromFile", {unknown_field}), 1) << errors();
        }
        EXPECT_EQ(call(c.entry, c.args), 0);
        EXPECT_NE(errors().find(c.error), std::string::npos) << errors();
    }
}

TEST_F(ReportEngineTest, EveryEntryCallIsLoggedWithItsArguments)
{
    call("SetTitle", {std::string("Lista artikala")});
    // Each log line is the entry name followed by its arguments separated by tabs: text in quotes,
    // 2.0 as 2, and an absent argument as NIL. InitSyst from SetUp is there too, because the
    // variable was set before it.
    call("SetVisualActions", {2.0, 0.0});
    call("SetIcon", {1.0, Arg{}});
    call("SetPassword", {std::string("tajna")});
    const std::string log = log_text();
    EXPECT_NE(log.find("InitSyst\n"), std::string::npos) << log;
    EXPECT_NE(log.find("SetTitle\t\"Lista artikala\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("SetVisualActions\t2\t0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("SetIcon\t1\tNIL\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("tajna"), std::string::npos) << "a password is never logged";
}

TEST_F(ReportEngineTest, PrintSwitchesAnswerTheStateBeforeAndPrinterGoesToRetVal)
{
    // Each call answers the state before it: shown at the start, 0 turns it off, 2 reads it
    // without change, 1 turns it back on, and the final 2 sees it on.
    EXPECT_EQ(call("SetShowDialog", {0.0}), 1);   // shown before
    EXPECT_EQ(call("SetShowDialog", {2.0}), 0);   // 2 only asks
    EXPECT_EQ(call("SetShowDialog", {1.0}), 0);
    EXPECT_EQ(call("SetShowDialog", {2.0}), 1);
    rt::CallValueScope scope;
    // tmp_RetVal starts empty. Naming a printer leaves it empty, while an empty name gives back
    // default, the name passed just before.
    scope.create("tmp_RetVal", rt::call_value_of(std::string()));
    call("SetPrinter", {1.0, std::string("default")});
    EXPECT_EQ(rt::as_text(rt::find_call_value("tmp_RetVal")->value), "");
    call("SetPrinter", {1.0, std::string("")});
    EXPECT_EQ(rt::as_text(rt::find_call_value("tmp_RetVal")->value), "default");
}

} // namespace
