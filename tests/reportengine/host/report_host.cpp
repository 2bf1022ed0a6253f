// A host of the report engine without a window system of its own: it carries the runtime, as
// the programs do, and nothing of Qt, so no application object exists before the engine's.
// report_host ENGINE TEMPLATE loads the engine, calls InitSyst, LoadFromFile (the template),
// ShowReport, Print and CloseSyst, and prints their answers on one line. The alarm only turns a
// hang into a failure.
#include <unistd.h>

#include <cstdio>

#include "platform/report_abi/engine_abi.h"
#include "runtime/dynlib.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: report_host ENGINE TEMPLATE\n");
        return 2;
    }
    ::alarm(300);
    const rt::LibHandle engine = rt::DLLLOAD(argv[1]);
    if (!engine) {
        std::fprintf(stderr, "%s\n", rt::DLLERROR().c_str());
        return 1;
    }
    int answers[5] = {};
    const char* const entries[5] = {"InitSyst", "LoadFromFile", "ShowReport", "Print", "CloseSyst"};
    const KeArg template_file{KE_TEXT, 0.0, argv[2]};
    const KeArg preview{KE_NUMBER, 0.0, nullptr};
    const KeArg* const args[5] = {nullptr, &template_file, &preview, nullptr, nullptr};
    for (int i = 0; i < 5; ++i) {
        const auto entry = reinterpret_cast<KeEntry>(rt::DLLBIND(engine, entries[i]));
        if (!entry) {
            std::fprintf(stderr, "%s\n", rt::DLLERROR().c_str());
            return 1;
        }
        const KeArg none{KE_ABSENT, 0.0, nullptr};
        answers[i] = args[i] ? entry(args[i], 1) : entry(&none, 0);
    }
    std::printf("%d %d %d %d %d\n", answers[0], answers[1], answers[2], answers[3], answers[4]);
    return 0;
}
