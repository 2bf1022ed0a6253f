// The built-in manual: the form of its text on disk and its window.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "manual/manual.h"
#include "runtime/text.h"
#include "support/app_fixture.h"

namespace {

class Manual : public app_test::DataFolderTest {
protected:
    // Reads the file as raw bytes, so the checks see the encoding and line ends exactly as they
    // were written.
    static std::string bytes_of(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(Manual, TextFormOnDisk)
{
    const std::string text = manual::manual_text();
    const std::string file = (root_ / "UPUTSTVO.TXT").string();
    ASSERT_TRUE(rt::MEMOWRIT(file, text));
    const std::string bytes = bytes_of(file);
    // Code page 1250: one byte per letter, the Serbian letters included.
    EXPECT_EQ(bytes.size(), rt::LEN(text));
    EXPECT_NE(bytes.find("PRA\xC6" "ENJE"), std::string::npos);   // "Ć" is 0xC6
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), "\r\n\r\n");                     // two opening blank lines
    EXPECT_EQ(bytes.substr(bytes.size() - 13), "1\r\n\r\n\r\n\r\n\r\n\r\n");   // "...2021" and five blank lines

    std::vector<std::string> lines;
    // The text is split only at CR LF pairs, so a lone CR left inside a line is caught by the
    // check at the end of the loop.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_GT(lines.size(), 500u);
    EXPECT_EQ(lines[2], "   " + std::string(61, '='));
    EXPECT_EQ(lines[3], "   K O N C E P T  PROGRAMA K U P O N  ZA PRAĆENJE PROIZVODNJE");
    // The last five lines are empty and the sixth from the end carries the update date, which
    // matches the trailing bytes checked above.
    for (std::size_t i = lines.size() - 5; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[lines.size() - 6], "   Ažurirano 16.04.2021");
    for (const std::string& line : lines) {
        EXPECT_LE(rt::LEN(line), 85u) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
        EXPECT_EQ(line.find('\r'), std::string::npos);
    }
}

TEST_F(Manual, ShownTwiceWithTheSameTextAndTheTypeAheadDropped)
{
    // The window is opened twice to show that the second showing gets the same lines as the first.
    manual::UPUTSTVO();
    manual::UPUTSTVO();
    std::vector<gui::BoxRecord> windows;
    for (const gui::BoxRecord& b : script().boxes())
        if (b.kind == gui::BoxKind::ReadOnlyText)
            windows.push_back(b);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].title, manual::kManualTitle);
    EXPECT_EQ(windows[0].lines, windows[1].lines);
    EXPECT_EQ(windows[0].lines.size(), rt::SPLIT_LINES(manual::manual_text()).size());
    // The last backend call is CLEAR_TYPEAHEAD, so keys typed while the window was open are
    // dropped.
    EXPECT_EQ(script().calls().back(), "CLEAR_TYPEAHEAD");
}

} // namespace
