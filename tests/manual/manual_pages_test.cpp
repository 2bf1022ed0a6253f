// The manual's printed form: its headings, its pages, and the help document KUPON1.PDF
// the build writes from it into the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manual/manual.h"
#include "manual/manual_pages.h"
#include "reportengine/report_files.h"
#include "runtime/text.h"

namespace {

using manual::LineKind;
using manual::ManualLine;

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Runs of spaces as one, the ends trimmed: pdftotext reads a letter-spaced heading's
// double spaces as one.
std::string squeezed(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

LineKind kind_of(const std::vector<ManualLine>& lines, const std::string& text)
{
    for (const ManualLine& l : lines)
        if (l.text == text)
            return l.kind;
    ADD_FAILURE() << "no line " << text;
    return LineKind::Text;
}

TEST(ManualPages, LinesAreTheWindowsTextWithTheHeadingsMarked)
{
    const std::vector<ManualLine> lines = manual::manual_lines();
    const std::vector<std::string> shown = rt::SPLIT_LINES(manual::manual_text());
    ASSERT_EQ(lines.size(), shown.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].text, shown[i]) << i;

    EXPECT_EQ(kind_of(lines, "   K O N C E P T  PROGRAMA K U P O N  ZA PRAĆENJE PROIZVODNJE"), LineKind::MainHeading);
    EXPECT_EQ(kind_of(lines, "   P R O I Z V O D N I  N A L O G  (PN)"), LineKind::MainHeading);
    EXPECT_EQ(kind_of(lines, "   TIPS AND TRICKS"), LineKind::MainHeading);
    EXPECT_EQ(kind_of(lines, "   VRSTE ZASTOJA"), LineKind::Subheading);
    EXPECT_EQ(kind_of(lines, "      1.2. U polje   KOLIČINA"), LineKind::Subheading);
    // Rules stay text; a row above dashes cut by spaces (a table's column rules) is no heading.
    EXPECT_EQ(kind_of(lines, "   ==============="), LineKind::Text);
    EXPECT_EQ(kind_of(lines, "              Grupa A        Grupa B        Grupa C        Grupa D"), LineKind::Text);
    int headings = 0;
    for (const ManualLine& l : lines)
        headings += l.kind != LineKind::Text;
    EXPECT_GT(headings, 40);
}

TEST(ManualPages, PagesKeepEveryLineAndNoHeadingAtAPagesFoot)
{
    const std::vector<ManualLine> lines = manual::manual_lines();
    std::vector<std::string> printed_text;
    for (const ManualLine& l : lines)
        if (!blank(l.text))
            printed_text.push_back(l.text);
    for (int per_page : {1, 8, 9, 23, 60, 1000}) {
        SCOPED_TRACE(per_page);
        const auto pages = manual::manual_pages(per_page);
        ASSERT_FALSE(pages.empty());
        std::vector<std::string> printed;
        for (const auto& page : pages) {
            ASSERT_FALSE(page.empty());
            EXPECT_LE(page.size(), static_cast<std::size_t>(std::max(per_page, 8)));
            EXPECT_FALSE(blank(page.front().text)) << "a page starts with a blank line";
            for (std::size_t i = 0; i < page.size(); ++i) {
                if (!blank(page[i].text))
                    printed.push_back(page[i].text);
                // A heading has its rule and two more lines below it on its own page.
                if (page[i].kind != LineKind::Text && &page != &pages.back()) {
                    EXPECT_LT(i + 3, page.size()) << page[i].text;
                }
            }
        }
        EXPECT_EQ(printed, printed_text);
    }
    EXPECT_EQ(manual::manual_pages(1000).size(), 1u);
}

TEST(ManualPages, HelpDocumentOfTheProgramFolderHoldsTheManual)
{
    const std::filesystem::path pdf = KUPON_BINARY_DIR "/bin/KUPON1.PDF";
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf)) << pdf;
    const std::string text = squeezed(report_files::pdf_text(pdf));
    for (const ManualLine& l : manual::manual_lines()) {
        if (l.kind != LineKind::Text) {
            EXPECT_NE(text.find(squeezed(l.text.substr(l.text.find_first_not_of(' ')))), std::string::npos) << l.text;
        }
    }
    for (const char* words : {"Šifra mašine mora biti jednaka", "Ažurirano 16.04.2021", "čišćenje", "određuje",
                              "JOVANOVIĆ ZORAN > ŠEF SMENE"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
    EXPECT_NE(report_files::pdf_info(pdf).find(manual::kManualTitle), std::string::npos);
    // The font goes with the document: a viewer without DejaVu shows the same letters.
    const std::string fonts = report_files::run_output("pdffonts '" + pdf.string() + "'");
    std::vector<std::string> embedded;
    for (const std::string& row : rt::SPLIT_LINES(fonts)) {
        std::vector<std::string> cells;
        for (std::size_t at = row.find_first_not_of(' '); at != std::string::npos; at = row.find_first_not_of(' ', at)) {
            const std::size_t end = row.find(' ', at);
            cells.push_back(row.substr(at, end - at));
            at = end;
        }
        // name, type, encoding, then emb sub uni and the object's two numbers
        if (cells.size() >= 7 && cells[0].rfind("DejaVuSansMono", 0) == 0 && cells[cells.size() - 5] == "yes")
            embedded.push_back(cells[0]);
    }
    EXPECT_EQ(embedded, (std::vector<std::string>{"DejaVuSansMono", "DejaVuSansMono-Bold"})) << fonts;
}

} // namespace
