// KUPON1_prenos: the transfer program of the office computer (registers, the year
// archive, the program files, libraries and report templates to and from the
// production computers).
//
//   KUPON1_prenos [--gui-script FILE] [PAR_IZMENA [PAR_TIP ...]]
//   KUPON1_prenos --set-password LEVEL      sets the administrator password of a level
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "programs/program_shell.h"
#include "transfer/main_window.h"

namespace {

std::optional<std::string> argument(const std::vector<std::string>& args, std::size_t i)
{
    return i < args.size() ? std::optional<std::string>(args[i]) : std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    return programs::program_shell(argc, argv, {"KUPON1_prenos", true}, [](const std::vector<std::string>& args) {
        app::proc().hooks.main_window = [args] {
            return transfer::GLAVNI_MENI(argument(args, 0), argument(args, 1));
        };
        app::APPSYS();
        app::DBESYS();
        app::MAIN(args);
        return 0;
    });
}
