// The main window's "Knjiga programa" in the program folder the build lays out: the
// help document written there from the manual is found and handed to the viewer.
#include <gtest/gtest.h>

#include <filesystem>

#include "mainwindow/main_window.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/process.h"
#include "support/opener_here.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

class HelpDocument : public mainwindow_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        demo_registers();
        configure(2, 3);
    }
};

TEST_F(HelpDocument, TheBuildsProgramFolderHasTheBookTheMenuOpens)
{
    const fs::path built = KUPON_BINARY_DIR "/bin";
    script().on_dialog("LOC | KUPON SISTEM ZA PRAĆENJE PROIZVODNJE  ver. *", [&](gui::Dialog& d) {
        const std::size_t shown = script().boxes().size();
        // Only the item runs in the build's folder: the window keeps its scratch folder.
        osnovka::set_program_folder(built);
        {
            test_support::OpenerHere opener(true, "application/pdf;");
            d.press("Knjiga programa");
        }
        osnovka::set_program_folder(program_);
        EXPECT_EQ(script().boxes().size(), shown) << box_texts().back();
        d.press("KRAJ");
    });
    EXPECT_FALSE(mainwindow::GLAVNI_MENI());
    EXPECT_EQ(script().calls(), std::vector<std::string>{"DC_SPAWNURL " + (built / "KUPON1.PDF").string()});
}

} // namespace
