// KUPON1: the production-ticket program of the office and the production computers.
//
//   KUPON1 [--gui-script FILE] [arguments...]   a run (headless when a script drives it)
//   KUPON1 --set-password LEVEL                 sets the administrator password of a level
#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "mainwindow/main_window.h"
#include "platform/gui/script_file.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/progress.h"
#include "runtime/errhandler.h"
#include "runtime/workarea.h"
#include "shifts/year_archive.h"

namespace {

int run(const std::vector<std::string>& args)
{
    // A scripted run asks for a new password through its boxes.
    if (std::optional<int> code = osnovka::SET_PASSWORD_OPTION(args))
        return *code;

    app::proc().hooks.main_window = mainwindow::GLAVNI_MENI;
    shifts::install_year_generator();
    app::APPSYS();
    app::DBESYS();
    app::INIT3();
    if (app::MAIN(args) == app::HookResult::NotBuilt) {
        osnovka::EC_K();
        std::cout << "KUPON1: start programa je završen (režim " << app::proc().startup.APLIKACIJA
                  << ", podaci: " << std::filesystem::current_path().string()
                  << "); glavni prozor programa još nije ugrađen, program se završava." << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    rt::set_error_handler(nullptr);   // unexpected errors: the runtime's box and the error log
    int code = 0;
    bool scripted = false;
    std::unique_ptr<QApplication> qt;
    try {
        scripted = gui::start_script_file(argc, argv);
        if (!scripted) {
            // Without a script the new password is asked on the terminal, before any
            // window system is needed (the command also works with no display).
            if (std::optional<int> password = osnovka::SET_PASSWORD_OPTION(
                    std::vector<std::string>(argv + 1, argv + argc)))
                return *password;
            qt = std::make_unique<QApplication>(argc, argv);
            gui_qt::install_qt_backend();
        }
        code = run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const osnovka::QuitProgram& quit) {
        code = quit.code();
    } catch (const rt::Error& e) {
        rt::handle_error(e);
        code = 1;
    } catch (const std::exception& e) {
        rt::handle_error(rt::Error(e.what()));
        code = 1;
    }
    rt::DBCLOSEALL();
    osnovka::XRUN_END();
    if (scripted) {
        const std::string left = gui::finish_script_file();
        if (!left.empty()) {
            std::cerr << "KUPON1: " << left << std::endl;
            code = code ? code : 1;
        }
    }
    return code;
}
