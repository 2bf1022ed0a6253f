// KUPON1: the production-ticket program of the office and the production computers.
//
//   KUPON1 [--gui-script FILE] [arguments...]   a run (headless when a script drives it)
//   KUPON1 --set-password LEVEL                 sets the administrator password of a level
#include <string>
#include <vector>

#include "app/startup.h"
#include "mainwindow/main_window.h"
#include "programs/program_shell.h"
#include "shifts/year_archive.h"

namespace {

int run(const std::vector<std::string>& args)
{
    app::proc().hooks.main_window = mainwindow::GLAVNI_MENI;
    shifts::install_year_generator();
    app::APPSYS();
    app::DBESYS();
    app::INIT3();
    app::MAIN(args);   // the main window is installed above: the passes run it
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    programs::ShellOptions options;
    options.name = "KUPON1";
    options.password_option = true;
    return programs::program_shell(argc, argv, options, run);
}
