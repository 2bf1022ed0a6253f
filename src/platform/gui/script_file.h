#pragma once
// Whole program runs driven by a script file (see script_file.cpp for the format):
// the programs call start_script_file first thing in main.
#include <string>
#include <vector>

#include "platform/gui/script.h"

namespace gui {

// The steps of a script text; a malformed line throws ScriptError naming it.
std::vector<Script::Step> parse_script(const std::string& text);

// Looks for "--gui-script FILE" among the arguments (and takes it out of them) or for
// the environment variable KUPON_GUI_SCRIPT. When one names a file, the run is driven
// by that file through the scripted backend, every dialog and box is logged to the
// file named by KUPON_GUI_LOG (else to stderr), and the result is true. A file that
// cannot be read throws ScriptError.
bool start_script_file(int& argc, char** argv);
// At the end of a scripted run: "" when every step was used, else what was left.
std::string finish_script_file();

} // namespace gui
