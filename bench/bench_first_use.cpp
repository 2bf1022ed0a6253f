// One step of the shift-list life cycle done once in a process of its own, as a terminal
// meets it after the program starts: nothing of the archive mapped, read or built yet in
// the process. bench_shifts runs it for its first-use pairs:
//   bench_first_use ROOT open-close MACHINE  one open + close of the list of 10 March, shift 2,
//                                            machine MACHINE
//   bench_first_use ROOT index               one INDEX_ON of the list key over the archive
//   bench_first_use ROOT three               the three builds an open + close makes, one
//                                            INDEX_ON each
// ROOT holds the data folder "data" (with the archive) and the program folder "program".
// Prints the step's seconds, the bytes it read and wrote through system calls, the bytes it
// dirtied for the disk and its page faults: "seconds read written disk faults"; exit status
// 1 when the step failed.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/resource.h>

#include "app/process.h"
#include "bench_support.h"
#include "platform/gui/script.h"
#include "platform/osnovka/process.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/list_tables.h"

namespace {

long faults_now()
{
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

bool index_on(const std::string& key)
{
    rt::UseOptions opt;
    opt.shared = false;
    const bool done = rt::USE("KUPON2", opt) && rt::INDEX_ON(key, "KUPON2X");
    rt::DBCLOSEALL();
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::filesystem::path root = argv[1];
    const std::string step = argv[2];
    std::filesystem::current_path(root / "data");
    osnovka::set_program_folder(root / "program");
    rt::set_clock({[] { return rt::Date::from_ymd(2025, 3, 10); }, [] { return std::string("10:00:00"); }});
    gui::Script script;
    app::WorkingContext& ctx = app::proc().ctx;
    ctx.broj___smene = 2;
    ctx.datum___startasmene = rt::Date::from_ymd(2025, 3, 10);
    if (argc > 3)
        ctx.oznaka___masine = argv[3];

    const bench_support::IoCount io = bench_support::io_count();
    const long faults = faults_now();
    const auto start = bench_support::Clock::now();
    bool done = false;
    if (step == "open-close")
        done = shifts::START_LISTE_KUPON(false) && shifts::END_LISTE_KUPON_();
    else if (step == "index")
        done = index_on(shifts::LIST_KEY_EXPR);
    else if (step == "three")
        done = index_on(shifts::LIST_KEY_EXPR) && index_on(shifts::LIST_UUID_KEY_EXPR) && index_on("UUID_");
    const double seconds = bench_support::seconds_since(start);
    const bench_support::IoCount after = bench_support::io_count();
    std::printf("%.9f %.0f %.0f %.0f %ld\n", seconds, after.read - io.read, after.written - io.written,
                after.disk - io.disk, faults_now() - faults);
    return done ? 0 : 1;
}
