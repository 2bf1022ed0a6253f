#pragma once
// The process-wide error handler, the name and line of the running operation for
// error texts, the table engines loaded by name, and the runtime's own message box.
#include <functional>
#include <string>
#include <vector>

#include "runtime/error.h"

namespace rt {

// The handler that unexpected errors reach. Installing one returns the previous one;
// an empty handler means the default (the runtime's message box and a line on stderr).
using ErrorHandler = std::function<void(const Error&)>;
ErrorHandler set_error_handler(ErrorHandler handler);
ErrorHandler error_handler();
// Passes an error to the installed handler (or the default one).
void handle_error(const Error& error);

// The running operation: an OperationScope pushes "NAME(line)" for its lifetime.
class OperationScope {
public:
    OperationScope(const std::string& name, int line);
    ~OperationScope();
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;
};
std::string PROCNAME();     // name of the innermost running operation, "" when none
int PROCLINE();             // its line, 0 when none
std::string OPERATION_TEXT(); // "NAME(line)" of the innermost operation, "" when none
std::vector<std::string> OPERATION_STACK(); // innermost first

// Table engines known by name ("DBFNTX", "FOXCDX", "ADSDBE"), matched without regard
// to case. Loading an unknown name gives false.
bool known_engine(const std::string& name);   // one of the known names (blanks around it ignored)
bool DBELOAD(const std::string& name);
bool DBE_IS_LOADED(const std::string& name);
std::vector<std::string> DBELIST();           // loaded engines in load order
bool DBESETDEFAULT(const std::string& name);  // false (and no change) unless loaded
std::string DBESETDEFAULT();                  // the default engine, "DBFNTX" at start

// The runtime's own message box (OK button, error icon). The GUI layer installs the
// handler that shows it; without one the text goes to stderr.
using MsgboxHandler = std::function<void(const std::string& text, const std::string& title)>;
MsgboxHandler set_runtime_msgbox_handler(MsgboxHandler handler);  // returns the previous one
void RUNTIME_MSGBOX(const std::string& text, const std::string& title);

} // namespace rt
