#include "programs/program_shell.h"

#include <QApplication>

#include <iostream>
#include <memory>
#include <optional>

#include "platform/gui/script_file.h"
#include "platform/gui_qt/plugin_folders.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/program.h"
#include "runtime/errhandler.h"
#include "runtime/workarea.h"

namespace programs {

int program_shell(int argc, char** argv, const ShellOptions& options,
                  const std::function<int(const std::vector<std::string>&)>& run)
{
    rt::set_error_handler(nullptr);   // unexpected errors: the runtime's box and the error log
    int code = 0;
    bool scripted = false;
    std::unique_ptr<QApplication> qt;
    // Before any application object (also the report engine's own): Qt's plugins come from
    // its own folders, never from the program folder (nor a qt.conf there: the programs
    // carry theirs inside).
    gui_qt::choose_plugin_folders();
    try {
        scripted = gui::start_script_file(argc, argv);
        const std::vector<std::string> args(argv + 1, argv + argc);
        // Without a script the new password is asked on the terminal, before any window
        // system is needed; a scripted run asks in its boxes. Either way the run ends
        // below, where a script's unused steps are reported.
        std::optional<int> password;
        if (!scripted && options.password_option)
            password = osnovka::SET_PASSWORD_OPTION(args);
        if (!scripted && !password) {
            qt = std::make_unique<QApplication>(argc, argv);
            gui_qt::forget_program_plugin_folder();
            gui_qt::install_qt_backend();
        }
        if (scripted && options.password_option)
            password = osnovka::SET_PASSWORD_OPTION(args);
        code = password ? *password : run(args);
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
            std::cerr << options.name << ": " << left << std::endl;
            code = code ? code : 1;
        }
    }
    return code;
}

} // namespace programs
