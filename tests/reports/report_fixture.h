/*
 * Gives each report test a throwaway program folder, with the built engine file linked in and the
 * templates copied under REPORT, and a throwaway data folder that becomes current, so tables and
 * INI files land there. Two environment variables send the engine's headless PDFs to data/pdf and
 * its call log to data/engine.log, which the log helpers read back. TearDown undoes SetUp,
 * restoring the old current folder before it removes both folders.
 */
#pragma once
// A program folder of its own (the engine file linked in, the templates copied into
// REPORT), a data folder as the current folder, the scripted GUI backend, the
// engine's headless switch (PDFs into the data folder's "pdf") and its call log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/gui/script.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program.h"
#include "reportengine/report_files.h"
#include "reports/reports_state.h"
#include "runtime/workarea.h"

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        prog = report_files::make_temp_folder();
        data = report_files::make_temp_folder();
        // A fatal failure here ends SetUp; gtest then skips the test body but still runs TearDown.
        ASSERT_FALSE(prog.empty());
        ASSERT_FALSE(data.empty());
        // A link, not a copy: a test that removes it from the program folder leaves the built file
        // in place.
        fs::create_symlink(KUPON_BINARY_DIR "/bin/KORENDIR9.DLL", prog / "KORENDIR9.DLL");
        fs::create_directory(prog / "REPORT");
        for (const auto& t : fs::directory_iterator(KUPON_BINARY_DIR "/bin/REPORT"))
            fs::copy_file(t.path(), prog / "REPORT" / t.path().filename());
        osnovka::set_program_folder(prog);
        // Saved so TearDown can leave the data folder before removing it.
        previous_folder = fs::current_path();
        fs::current_path(data);
        fs::create_directory(data / "pdf");
        ::setenv("KUPON_REPORT_HEADLESS", (data / "pdf").c_str(), 1);
        ::setenv("KUPON_REPORT_LOG", (data / "engine.log").c_str(), 1);
        script = std::make_unique<gui::Script>();
        ASSERT_TRUE(osnovka::XRUN_STOP());
    }

    void TearDown() override
    {
        rt::DBCLOSEALL();
        // The report state behind reports::proc() outlives a test, so these members are cleared
        // for the next one.
        reports::proc().FrPrn.reset();
        reports::proc().disconnect_session = {};
        script.reset();
        ::unsetenv("KUPON_REPORT_HEADLESS");
        ::unsetenv("KUPON_REPORT_LOG");
        // The error_code overloads keep TearDown from throwing when a folder is already gone or
        // SetUp stopped early.
        std::error_code ec;
        std::filesystem::current_path(previous_folder, ec);
        std::filesystem::remove_all(prog, ec);
        std::filesystem::remove_all(data, ec);
    }

    // The engine's call log, one line per entry call.
    std::vector<std::string> log_lines() const
    {
        // Read anew on every call; with no log file (the engine never started) the stream fails
        // and no lines come back.
        std::ifstream in(data / "engine.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The entry names of the log, in order.
    std::vector<std::string> logged_entries() const
    {
        std::vector<std::string> names;
        for (const std::string& line : log_lines())
            names.push_back(line.substr(0, line.find('\t')));
        return names;
    }

    std::string last_log_line() const
    {
        const auto lines = log_lines();
        return lines.empty() ? "" : lines.back();
    }

    void articles_in_reg()
    {
        // Two records in REG.DBF of the data folder, the second with an empty last value; on
        // failure the runtime's last error is printed.
        ASSERT_TRUE(report_files::make_table(data / "REG.DBF", report_files::article_structure(), "REG",
                                             {report_files::article("00001", "ŽICA ČELIČNA", "8600000000017"),
                                              report_files::article("00002", "ŠRAF M8", "")}))
            << rt::last_error();
    }

    std::filesystem::path prog;
    std::filesystem::path data;
    std::filesystem::path previous_folder;
    std::unique_ptr<gui::Script> script;
};
