// What the benchmarks share: a scratch data folder with a program folder beside it and
// the scripted backend taking every notice, the demo year in it, the list the shift
// benchmarks work on, and the clock of the pairs that time both sides in one loop.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/process.h"
#include "platform/gui/script.h"
#include "platform/osnovka/process.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "shifts/year_archive.h"

namespace bench_support {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A scratch data folder (the current folder) with a program folder beside it, the date
// fixed on 10 March 2025 at 10:00 and the scripted backend taking every notice; all of it
// removed again at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
    {
        root_ = fs::temp_directory_path() / ("kupon_bench_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "program");
        old_ = fs::current_path();
        fs::current_path(root_ / "data");
        osnovka::set_program_folder(root_ / "program");
        rt::set_clock({[] { return rt::Date::from_ymd(2025, 3, 10); }, [] { return std::string("10:00:00"); }});
        script_ = std::make_unique<gui::Script>();
    }
    ~ScratchFolder()
    {
        script_.reset();
        rt::DBCLOSEALL();
        rt::reset_clock();
        fs::current_path(old_);
        fs::remove_all(root_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // A fresh script: the recorded boxes of earlier runs are dropped.
    gui::Script& new_script()
    {
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        return *script_;
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_, old_;
    std::unique_ptr<gui::Script> script_;
};

// The bytes this process has read and written through system calls so far, and those it
// has sent towards the disk (write_bytes of /proc/self/io).
struct IoCount {
    double read = 0;
    double written = 0;
    double disk = 0;
};

inline IoCount io_count()
{
    IoCount c;
    std::ifstream in("/proc/self/io");
    std::string name;
    double value = 0;
    while (in >> name >> value) {
        if (name == "rchar:")
            c.read = value;
        else if (name == "wchar:")
            c.written = value;
        else if (name == "write_bytes:")
            c.disk = value;
    }
    return c;
}

// The demo year of 2025 generated in the current folder.
inline bool generate_demo_year()
{
    return shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A");
}

// A scratch folder holding a full demo year.
class YearFolder : public ScratchFolder {
public:
    explicit YearFolder(const std::string& name) : ScratchFolder(name), ready_(generate_demo_year()) {}
    bool ready() const { return ready_; }

private:
    bool ready_ = false;
};

// The working context on the list of 10 March, shift 2, the machine of the list's 19th
// ticket of that day in the archive.
inline void choose_list()
{
    app::WorkingContext& ctx = app::proc().ctx;
    ctx.broj___smene = 2;
    ctx.datum___startasmene = rt::Date::from_ymd(2025, 3, 10);
    rt::UseOptions opt;
    opt.alias = "FIND";
    rt::USE("KUPON2", opt);
    rt::LOCATE([] {
        return rt::as_number(rt::FIELDGET("SMENA_")) == 2
               && rt::as_date(rt::FIELDGET("SMEND_")) == rt::Date::from_ymd(2025, 3, 10);
    });
    rt::DBSKIP(18);
    ctx.oznaka___masine = rt::as_text(rt::FIELDGET("MAS_ID_"));
    rt::DBCLOSEAREA();
}

} // namespace bench_support
