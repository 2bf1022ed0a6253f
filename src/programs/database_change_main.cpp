// database_change: chooses which of the six server data roots the business programs of
// this computer use, stores the choice and ends with a request to restart them.
//
//   database_change [--gui-script FILE]
#include "dbchooser/chooser.h"
#include "programs/program_shell.h"

int main(int argc, char** argv)
{
    return programs::program_shell(argc, argv, {"database_change", false}, [](const std::vector<std::string>&) {
        dbchooser::APPSYS();
        dbchooser::MAIN();
        return 0;
    });
}
