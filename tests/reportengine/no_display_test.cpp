// The report engine in a host without a window system of its own (a scripted run of the
// programs): loaded by a small host program that carries the runtime and no Qt
// (host/report_host.cpp), so that no application object exists before the engine's. Without
// a display, or on a platform whose windows nobody sees, the preview and the print dialog
// cannot be answered: the engine says so and the calls return, the host goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "reportengine/report_files.h"

namespace {

namespace fs = std::filesystem;

TEST(ReportEngineWithoutDisplay, PreviewAndPrintSayThereIsNoDisplayAndReturn)
{
    const fs::path dir = report_files::make_temp_folder();
    ASSERT_FALSE(dir.empty());
    struct Case {
        const char* what;
        std::string environment;   // set for the host after the display variables are taken away
        std::string said;
    };
    // A headless switch naming a folder that is not there writes nothing: said the same way.
    const std::string missing = (dir / "nema").string();
    const Case cases[] = {
        {"no display", "", "Nema ekrana"},
        {"offscreen", "QT_QPA_PLATFORM=offscreen", "Nema ekrana"},
        {"minimal", "QT_QPA_PLATFORM=minimal", "Nema ekrana"},
        {"headless into a missing folder", "KUPON_REPORT_HEADLESS='" + missing + "'",
         "KORENDIR9: PDF nije upisan, nema foldera: " + missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string command = "cd '" + dir.string()
                                    + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u KUPON_REPORT_HEADLESS"
                                      " -u KUPON_REPORT_LOG "
                                    + c.environment + " '" KUPON_REPORT_HOST "' '" KUPON_BINARY_DIR
                                    "/bin/KORENDIR9.DLL' '" KUPON_BINARY_DIR "/bin/REPORT/TXT-P.FR3' >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        std::ifstream out(dir / "out.txt"), err(dir / "err.txt");
        const std::string answers((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
        const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << said;
        EXPECT_EQ(WEXITSTATUS(status), 0) << said;
        EXPECT_EQ(answers, "1 1 0 0 1\n") << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    fs::remove_all(dir);
}

} // namespace
