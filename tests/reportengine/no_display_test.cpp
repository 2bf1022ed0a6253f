// The report engine in a host without a window system of its own (a scripted run of the
// programs): loaded by a small Python host through ctypes, so that no application object
// exists before the engine's. Without a display, or on a platform whose windows nobody
// sees, the preview and the print dialog cannot be answered: the engine says so and the
// calls return, the host goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "reportengine/report_files.h"

namespace {

namespace fs = std::filesystem;

// Calls InitSyst, LoadFromFile (the portrait text template), ShowReport, Print and
// CloseSyst; prints each answer on one line. The alarm only turns a hang into a failure.
const char* const kHost = R"(import ctypes, signal, sys
signal.alarm(300)
class KeArg(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("number", ctypes.c_double), ("text", ctypes.c_char_p)]
lib = ctypes.CDLL(sys.argv[1])
def call(name, *args):
    arr = (KeArg * max(1, len(args)))()
    for i, a in enumerate(args):
        if isinstance(a, str):
            arr[i] = KeArg(2, 0.0, a.encode())
        else:
            arr[i] = KeArg(1, float(a), None)
    return getattr(lib, name)(arr, len(args))
answers = [call("InitSyst"), call("LoadFromFile", sys.argv[2]), call("ShowReport", 0), call("Print"), call("CloseSyst")]
print(" ".join(str(a) for a in answers), flush=True)
)";

TEST(ReportEngineWithoutDisplay, PreviewAndPrintSayThereIsNoDisplayAndReturn)
{
    const fs::path dir = report_files::make_temp_folder();
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir / "host.py") << kHost;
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
                                    + c.environment + " " KUPON_PYTHON " host.py '" KUPON_BINARY_DIR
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
