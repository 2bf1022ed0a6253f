// F3 of the articles register: the marked articles through the report engine.
#include <gtest/gtest.h>

#include "registers/articles/articles_fixture.h"
#include "platform/gui/keys.h"
#include "registers/articles/articles_window.h"
#include "support/report_engine.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a headless report engine. The engine is built after the demo articles are set up
// and released before they are torn down, so it never outlives the program_ and data_ folders it
// was handed.
class ArticlesPrint : public articles_test::DemoArticles {
protected:
    void SetUp() override
    {
        DemoArticles::SetUp();
        // The engine writes its PDFs under data_/pdf. The test for a missing template or engine
        // expects that folder to still be empty afterwards.
        engine_ = std::make_unique<app_test::HeadlessReports>(program_, data_ / "pdf");
    }
    void TearDown() override
    {
        engine_.reset();
        DemoArticles::TearDown();
    }

    // Runs the window: `steps` inside it, then EXIT.
    void in_window(std::function<void(gui::Dialog&)> steps)
    {
        // The pattern matches the title whatever count follows it. Pressing EXIT after the steps
        // is what lets ARTIKLI___BROWSER return to the test.
        script().on_dialog("LISTA ARTIKALA*", [steps](gui::Dialog& d) {
            steps(d);
            d.press("EXIT");
        });
        registers::articles::ARTIKLI___BROWSER(true);
        script().verify();
    }

    // The text of the one PDF the engine wrote, laid out as printed.
    std::string pdf_text() { return engine_->only_pdf_text(); }

    std::unique_ptr<app_test::HeadlessReports> engine_;
};

// Warehouse 03 gets four articles, and 20001 among them loses its mark. The PDF should hold the
// other three, ordered by FLAG_: M for 56502, then P for 30001, then the demo "o" of 10001.
TEST_F(ArticlesPrint, TheMarkedArticlesOfTheWarehouseInRoleOrder)
{
    set_field("10001", "MAGS_", std::string("03"));
    set_field("56502", "MAGS_", std::string("03"));
    set_field("56502", "FLAG_", std::string("M"));
    set_field("30001", "MAGS_", std::string("03"));
    set_field("30001", "FLAG_", std::string("P"));
    set_field("20001", "MAGS_", std::string("03"));
    set_field("20001", "ZNAK_", std::string(" "));   // not marked
    script().answer_text("Šifra objekta", "3");
    in_window([](gui::Dialog& d) {
        d.press("MAGACIN");
        d.row(2);
        const long row = d.current_row();
        d.key(gui::K_F3);
        // F3 must leave the view as it found it: the four rows of warehouse 03, with the cursor
        // still on the second.
        EXPECT_EQ(d.row_count(), 4);          // filter kept
        EXPECT_EQ(d.current_row(), row);      // and the row
    });
    const std::string text = pdf_text();
    const auto at = [&](const char* s) { return text.find(s); };
    EXPECT_NE(at("LISTA ARTIKALA"), std::string::npos);
    EXPECT_EQ(at("KONTAKT SPREJ"), std::string::npos);   // not marked
    EXPECT_EQ(at("ŽICA 2,5"), std::string::npos);        // another warehouse
    ASSERT_NE(at("DŽAK OW20"), std::string::npos);
    ASSERT_NE(at("POLUPROIZVOD: ŽICA 1.0 mm"), std::string::npos);
    ASSERT_NE(at("SIROVINE: ŽICA 5,5 mm"), std::string::npos);
    EXPECT_LT(at("DŽAK OW20"), at("POLUPROIZVOD: ŽICA 1.0 mm"));          // M before P
    EXPECT_LT(at("POLUPROIZVOD: ŽICA 1.0 mm"), at("SIROVINE: ŽICA 5,5"));  // P before "o"
    EXPECT_FALSE(rt::FILE_EXISTS("REG.DBF"));   // the print table had a private name
    EXPECT_TRUE(box_texts().size() == 1u) << box_texts().size();
}

// The template stays deleted for the second run, yet that run reports the missing program. So the
// engine file is checked before the template.
TEST_F(ArticlesPrint, MissingTemplateOrEngineIsShownAndNothingIsWritten)
{
    fs::remove(program_ / "REPORT" / "oARTIKLI.FR3");
    in_window([](gui::Dialog& d) { d.key(gui::K_F3); });
    fs::remove(program_ / "KORENDIR9.DLL");
    in_window([](gui::Dialog& d) { d.key(gui::K_F3); });
    const auto boxes = box_texts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Nema report fajla:|oARTIKLI.FR3");
    EXPECT_EQ(boxes[1], "Nema programa:|" + (program_ / "KORENDIR9.DLL").string());
    EXPECT_TRUE(fs::is_empty(data_ / "pdf"));
}

} // namespace
