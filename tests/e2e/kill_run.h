#pragma once
// Runs of a real program that a library loaded into it (kill_shim) kills right before a chosen
// change of a name below the scratch folder, or that log every such change.
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace e2e {

class KillRun : public ProgramRun {
protected:
    // Every change of a name below the scratch folder that a run makes, in order.
    std::vector<std::string> points_of(const std::string& steps)
    {
        const fs::path log = root_ / "points.log";
        fs::remove(log);
        script(steps);
        environment_ = kill_environment() + " KUPON_KILL_LOG='" + log.string() + "'";
        const RunOutput r = run();
        environment_.clear();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        std::vector<std::string> points;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            points.push_back(line);
        return points;
    }
    // A run killed right before the n-th change of a name below the scratch folder.
    RunOutput killed_at(long n, const std::string& steps)
    {
        script(steps);
        environment_ = kill_environment() + " KUPON_KILL_AT=" + std::to_string(n);
        const RunOutput r = run();
        environment_.clear();
        return r;
    }
    // A start of KUPON1 after one killed or stopped, to its main window and out by KRAJ; where
    // it asks for the new database first (a first start that never got that far), that is
    // answered and the start made again. The last run; `said` gets the logs of them all.
    RunOutput start_to_main_window(std::string& said)
    {
        const std::string main_window = "dialog LOC | KUPON*\npress KRAJ\n";
        script(main_window);
        RunOutput r = run();
        said += r.log;
        if (r.log.find("box question [STOP | CRATE NEW DATABASE]") != std::string::npos
            && r.log.find("dialog [LOC | KUPON SISTEM") == std::string::npos) {
            script("answer yes STOP | CRATE NEW DATABASE\n");
            said += run().log;
            script(main_window);
            r = run();
            said += r.log;
        }
        return r;
    }
    std::string kill_environment() const
    {
        return "LD_PRELOAD='" KUPON_KILL_SHIM "' ASAN_OPTIONS=verify_asan_link_order=0 KUPON_KILL_ROOT='"
               + root_.string() + "'" + (kill_folders_ ? " KUPON_KILL_MKDIR=1" : "");
    }

    // Whether the making of a folder is a point too.
    bool kill_folders_ = false;
};

} // namespace e2e
