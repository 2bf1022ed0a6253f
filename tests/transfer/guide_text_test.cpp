// The guide to the subscription sale of school textbooks: its form in the file as
// written on disk and the read-only window that shows it.
#include <gtest/gtest.h>

#include <set>

#include "platform/gui/backend.h"
#include "platform/gui/script.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/temp.h"
#include "runtime/codepage.h"
#include "transfer/guide_text.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;

// Stands between the pack and the script's backend while it lives: passes every call
// on and notes the boxes (with the font of a text window) and the type-ahead clearing
// in the order they came.
class BoxSpy : public gui::Backend {
public:
    BoxSpy() : scripted_(gui::current_backend()) { gui::use_script_backend(this); }
    ~BoxSpy() override { gui::use_script_backend(&scripted_); }
    BoxSpy(const BoxSpy&) = delete;
    BoxSpy& operator=(const BoxSpy&) = delete;

    std::vector<std::string> events;
    gui::Font text_font{};

    void run_dialog(gui::OpenDialog& dialog) override { scripted_.run_dialog(dialog); }
    void refresh(gui::OpenDialog& dialog, int index) override { scripted_.refresh(dialog, index); }
    void close(gui::OpenDialog& dialog) override { scripted_.close(dialog); }
    gui::BoxAnswer show_box(const gui::Box& box) override
    {
        events.push_back(std::string("box ") + gui::box_kind_name(box.kind));
        if (box.kind == gui::BoxKind::ReadOnlyText)
            text_font = box.font;
        return scripted_.show_box(box);
    }
    rt::Date pop_date(const rt::Date& start) override { return scripted_.pop_date(start); }
    void spawn_url(const std::string& target) override { scripted_.spawn_url(target); }
    void clear_typeahead() override
    {
        events.push_back("CLEAR_TYPEAHEAD");
        scripted_.clear_typeahead();
    }
    void tone(double frequency) override { scripted_.tone(frequency); }
    void focus(gui::OpenDialog& dialog, int index) override { scripted_.focus(dialog, index); }
    void set_geometry(gui::OpenDialog& dialog, const gui::Geometry& geometry) override
    {
        scripted_.set_geometry(dialog, geometry);
    }
    void browse_changed(gui::OpenDialog& dialog, int index) override { scripted_.browse_changed(dialog, index); }

private:
    gui::Backend& scripted_;
};

class GuideText : public transfer_test::TransferTest {
protected:
    static std::set<fs::path> temporary_files()
    {
        std::set<fs::path> files;
        for (const auto& entry : fs::directory_iterator(osnovka::tmp_folder()))
            files.insert(entry.path());
        return files;
    }
};

TEST_F(GuideText, FileOnDiskKeepsItsFormAndIsShownReadOnlyInConsolas)
{
    const std::set<fs::path> before = temporary_files();
    std::vector<std::string> events;
    gui::Font font;
    {
        BoxSpy spy;
        transfer::HELP_TEXT("ne čita se");
        events = spy.events;
        font = spy.text_font;
    }
    std::vector<fs::path> written;
    for (const fs::path& file : temporary_files())
        if (!before.count(file))
            written.push_back(file);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].extension(), ".TXT");
    const std::string bytes = read(written[0]);   // the file is still in place

    // The whole text, in code page 1250: no UTF-8 sequence of the Serbian letters.
    EXPECT_TRUE(bytes == rt::to_cp1250(transfer::guide_text())) << "the file does not hold the guide";
    for (const char* letter : {"č", "ć", "š", "ž", "đ", "Č", "Š", "Ž"}) {
        EXPECT_NE(bytes.find(rt::to_cp1250(letter)), std::string::npos) << letter;
        EXPECT_EQ(bytes.find(letter), std::string::npos) << letter;
    }

    // Lines ended by CR LF, no other line break.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(bytes.substr(start, at - start));
    ASSERT_EQ(start, bytes.size()) << "the file does not end with CR LF";
    ASSERT_EQ(lines.size(), 802u);

    // Exactly two empty lines first and seven last.
    for (std::size_t i : {0, 1, 795, 796, 797, 798, 799, 800, 801})
        EXPECT_EQ(lines[i], "") << "line " << i + 1;
    EXPECT_FALSE(lines[2].empty());
    EXPECT_FALSE(lines[794].empty());

    std::size_t with_tab = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line " << i + 1;
        EXPECT_LE(line.size(), 90u) << "line " << i + 1 << ": " << line;
        with_tab += line.find('\t') != std::string::npos;
        if (line.empty())
            continue;
        // Indented by exactly three blanks; nothing blank at the end.
        ASSERT_GT(line.size(), 3u) << "line " << i + 1;
        EXPECT_EQ(line.substr(0, 3), "   ") << "line " << i + 1 << ": " << line;
        EXPECT_NE(line[3], ' ') << "line " << i + 1 << ": " << line;
        EXPECT_NE(line[3], '\t') << "line " << i + 1 << ": " << line;
        EXPECT_NE(line.back(), ' ') << "line " << i + 1 << ": " << line;
    }
    EXPECT_EQ(with_tab, 44u);

    // One read-only window with neither title nor heading, in Consolas 10 (Central
    // European), holding the file's lines; the keys typed ahead dropped after it.
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& shown = script().boxes()[0];
    EXPECT_EQ(shown.kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(shown.title, "");
    EXPECT_EQ(shown.lines, rt::SPLIT_LINES(rt::from_cp1250(bytes)));
    EXPECT_EQ(font, gui::Font("Consolas", 10, false, 238));
    EXPECT_EQ(events, (std::vector<std::string>{"box read-only-text", "CLEAR_TYPEAHEAD"}));
    EXPECT_EQ(script().calls(), std::vector<std::string>{"CLEAR_TYPEAHEAD"});
}

TEST_F(GuideText, FileThatCannotBeWrittenIsSaidAndNothingIsShown)
{
    // The temporary folder is gone: the file cannot be made there.
    const fs::path own = osnovka::tmp_folder();
    const fs::path missing = root_ / "nema";
    osnovka::proc().tmp_folder = missing;
    transfer::HELP_TEXT("");
    osnovka::proc().tmp_folder = own;

    EXPECT_FALSE(fs::exists(missing));
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::Error);
    ASSERT_GE(script().boxes()[0].lines.size(), 2u);
    EXPECT_EQ(script().boxes()[0].lines[0], "Uputstvo nije zapisano:");
    EXPECT_EQ(script().boxes()[0].lines[1].rfind(missing.string(), 0), 0u);
}

} // namespace
