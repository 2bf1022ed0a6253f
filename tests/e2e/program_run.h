#pragma once
// A run of a real program (KUPON1 and the others) from a scratch program folder (the
// program copied there, its data folder FIRME/FIRMA-01/2001 below it), driven headless by
// a script file; the GUI log of the run is read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "runtime/text.h"

namespace e2e {

namespace fs = std::filesystem;

// The scripts of the work most runs do: a ticket added on the raw material's list and the
// list left (its shift said done), and the demo archive of tickets made and removed again.
inline const std::string kTicketEntryScript =
    "dialog LOC | KUPON*\n"
    "press KUPONI - UPIS U KUPONE\n"
    "press K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)\n"
    "dialog RADNI KUPONI (*\n"
    "press DODAJ\n"
    "answer yes DODAJ KUPON\n"
    "press EXIT\n"
    "press PROMENI SMENU-MAŠINU-NALOG\n"
    "press KRAJ\n";
inline const std::string kDemoArchiveScript =
    "dialog LOC | KUPON*\n"
    "key 327803\n"
    "password \"administrator --- OFF\" tajna-5\n"
    "press * Napravi Demo-Test arhivu kupona\n"
    "answer yes DEMO ARHIVA KUPONA\n"
    "password ŠIFRA tajna-3\n"
    "dialog LOC | KUPON*\n"
    "press * Obriši Demo-Test arhivu kupona\n"
    "answer yes BRISANJE DEMO ARHIVA KUPONA\n"
    "password ŠIFRA tajna-3\n"
    "dialog LOC | KUPON*\n"
    "press KRAJ\n";

struct RunOutput {
    int code = -1;
    std::string out;   // stdout and stderr
    std::string log;   // every dialog, box and step of the script
};

inline std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of `key` in a section of an INI text ("" when absent); section and key in
// any case.
inline std::string ini_value(const std::string& text, const std::string& section, const std::string& key)
{
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            current = rt::UPPER(line.substr(1, line.find(']') - 1));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (current == rt::UPPER(section) && eq != std::string::npos && rt::UPPER(line.substr(0, eq)) == rt::UPPER(key))
            return line.substr(eq + 1);
    }
    return "";
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("kupon_e2e_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root_);
        program_ = root_ / "program";
        fs::create_directories(program_);
        install("KUPON1");
    }
    // Copies a program of the build into the scratch program folder.
    void install(const std::string& name)
    {
        fs::copy_file(fs::path(KUPON_BINARY_DIR) / "bin" / name, program_ / name);
        fs::permissions(program_ / name, fs::perms::owner_all, fs::perm_options::add);
    }
    void TearDown() override { fs::remove_all(root_); }

    void script(const std::string& steps) { std::ofstream(root_ / "run.script") << steps; }
    fs::path data() const { return program_ / "FIRME" / "FIRMA-01" / "2001"; }

    // The first start of KUPON1 with the client files in place, answering yes to the new
    // database: the demo database is made in data().
    RunOutput make_demo_database()
    {
        std::ofstream(program_ / "ADSNO");
        script("answer yes STOP | CRATE NEW DATABASE\n");
        return run();
    }

    // One run of KUPON1 with its command-line arguments; the log file is emptied first.
    RunOutput run(const std::string& arguments = "") { return run_program("KUPON1", arguments); }

    // One run of an installed program with the script written by script().
    RunOutput run_program(const std::string& name, const std::string& arguments = "")
    {
        const fs::path log = root_ / "gui.log";
        fs::remove(log);
        const std::string command = "cd '" + root_.string() + "' && " + environment_ + " KUPON_PASSWORDS='" + (root_ / "pw").string()
                                    + "' KUPON_GUI_LOG='" + log.string() + "' ./program/" + name
                                    + " --gui-script run.script " + arguments + " 2>&1";
        return run_command(command, log);
    }

    // Runs a shell command that starts a program writing its GUI log to `log`.
    static RunOutput run_command(const std::string& command, const fs::path& log)
    {
        RunOutput r;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return r;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            r.out.append(buffer, n);
        const int status = ::pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.log = read_text(log);
        return r;
    }

    fs::path root_, program_;
    // Put before the program in the command line of each run: "NAME='value' ..." (none when empty).
    std::string environment_;
};

} // namespace e2e
