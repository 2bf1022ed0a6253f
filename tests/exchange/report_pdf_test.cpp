// One shift report all the way through the report engine to a PDF, read back with
// pdftotext: the layout's lines and the Serbian letters arrive.
#include <cstdlib>

#include "exchange/shift_report.h"
#include "exchange_fixture.h"
#include "reportengine/report_files.h"
#include "support/report_engine.h"

namespace exchange_test {
namespace {

// Runs of blanks folded to one: the PDF's text keeps the words, not every blank.
std::string folded(const std::string& s)
{
    // A blank is kept only when the output so far is empty or does not already end in one, so "A
    // B" becomes "A B". A leading blank survives, but a run of them still shrinks to one.
    std::string out;
    for (char c : s)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

class ReportPdfTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // The headless engine writes its PDFs under data_/"pdf", and engine_->pdfs() later lists
        // what arrived there.
        engine_ = std::make_unique<app_test::HeadlessReports>(program_, data_ / "pdf");
    }
    void TearDown() override
    {
        // The engine is released before the base fixture's teardown, in the reverse order of
        // SetUp.
        engine_.reset();
        ExchangeTest::TearDown();
    }

    std::unique_ptr<app_test::HeadlessReports> engine_;
};

TEST_F(ReportPdfTest, ShiftReportReachesThePdfWithSerbianLetters)
{
    // The ticket carries Đ, Š, Ž, Č and Ć in the machine, shift-leader and material names, so the
    // PDF's text must hold them.
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(),
                         {ticket({{tf::ZNAK_, std::string("S")}, {tf::ZUVA_, 3.0}, {tf::MAS_ID_, std::string("M1")},
                                  {tf::MAS_NAME_, std::string("PRESA ĐURĐEVAC")}, {tf::SEF_NAME_, std::string("ŠEF ŽARKO")},
                                  {tf::MAT_NAME_, std::string("ŽICA ČELIČNA ĆUPRIJA")}, {tf::MAT_QTU_, 12.5},
                                  {tf::MAT_MER_, std::string("KG")}, {tf::SMENA_, 1.0},
                                  {tf::SMEND_, shifts_test::date("20250310")}})});
    // This scripts a yes to the question with this text, which the report asks before it prints.
    script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");

    EXPECT_TRUE(exchange::REPORT_ZA_SMENU(2, "MASINA"));

    const std::vector<fs::path> pdfs = engine_->pdfs();
    // When the PDF count is wrong, the last box shown is printed, since it usually says why.
    ASSERT_EQ(pdfs.size(), 1u) << "boxes: " << (box_texts().empty() ? "" : box_texts().back());
    const std::string text = folded(report_files::pdf_text(pdfs[0]));
    // Each expected text is folded like the PDF's text, so its runs of blanks compare as single
    // blanks.
    for (const char* expected : {"DATUM: 10.03.2025", "(1) LISTA KUPONA U SMENI PO PROIZVODNOJ MAŠINI",
                                 "Šef Smene :", "ŠEF ŽARKO", "PRESA ĐURĐEVAC", "ŽICA ČELIČNA ĆUPRIJA",
                                 "-Količina : 12.50 KG", "R E P R O  M A T E R I J A L",
                                 "Primljen repromaterijal     :             12.50 KG",
                                 "Zastoji mašina u minutima   :              0.00 Minuta"})
        EXPECT_NE(text.find(folded(expected)), std::string::npos) << expected << "\n" << text;
}

} // namespace
} // namespace exchange_test
