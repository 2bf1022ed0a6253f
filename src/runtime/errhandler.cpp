/*
 * Holds process-wide runtime state in proc(): the installed error and message box handlers, a
 * stack of running operations pushed and popped by OperationScope, and the loaded engine names.
 * Engine names are compared after trimming and upper-casing, so " dbfntx " matches "DBFNTX".
 * handle_error and RUNTIME_MSGBOX fall back to stderr when no handler is installed.
 */
#include "runtime/errhandler.h"

#include <algorithm>
#include <iostream>

#include "runtime/process_state.h"
#include "runtime/text.h"

namespace rt {

namespace {

// Only these three names can be loaded; DBELOAD refuses any other.
const char* const kKnownEngines[] = {"DBFNTX", "FOXCDX", "ADSDBE"};

std::string engine_name(const std::string& name) { return UPPER(ALLTRIM(name)); }

} // namespace

bool known_engine(const std::string& name)
{
    return std::find(std::begin(kKnownEngines), std::end(kKnownEngines), engine_name(name)) !=
           std::end(kKnownEngines);
}

ErrorHandler set_error_handler(ErrorHandler handler)
{
    // Handing back the previous handler lets the caller restore it later.
    ErrorHandler previous = std::move(proc().error_handler);
    proc().error_handler = std::move(handler);
    return previous;
}

ErrorHandler error_handler() { return proc().error_handler; }

void handle_error(const Error& error)
{
    const ErrorHandler& handler = proc().error_handler;
    if (handler) {
        handler(error);
        return;
    }
    // The default: the runtime's message box, and a line in the error log (stderr) also
    // when the box is a window.
    std::string text = error.what();
    // The operation follows the message after a carriage return.
    if (!error.operation().empty())
        text += "\r" + error.operation();
    // With a message box handler installed the error is also logged to stderr. Without one,
    // RUNTIME_MSGBOX prints it itself, so this avoids a second line.
    if (proc().msgbox_handler)
        std::cerr << "ERROR: " << error.what() << (error.operation().empty() ? "" : " [" + error.operation() + "]")
                  << std::endl;
    RUNTIME_MSGBOX(text, "ERROR");
}

OperationScope::OperationScope(const std::string& name, int line)
{
    // The push here and the pop in the destructor pair up, so scopes must nest; the innermost is
    // at the back.
    proc().operations.push_back(RunningOperation{name, line});
}

OperationScope::~OperationScope() { proc().operations.pop_back(); }

std::string PROCNAME()
{
    const auto& ops = proc().operations;
    return ops.empty() ? std::string() : ops.back().name;
}

int PROCLINE()
{
    const auto& ops = proc().operations;
    return ops.empty() ? 0 : ops.back().line;
}

std::string OPERATION_TEXT()
{
    const auto& ops = proc().operations;
    return ops.empty() ? std::string() : ops.back().name + "(" + std::to_string(ops.back().line) + ")";
}

std::vector<std::string> OPERATION_STACK()
{
    std::vector<std::string> out;
    const auto& ops = proc().operations;
    // Walks from the back so the innermost comes first, e.g. MAIN(3) calling SAVE(10) gives
    // SAVE(10), MAIN(3).
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
        out.push_back(it->name + "(" + std::to_string(it->line) + ")");
    return out;
}

bool DBELOAD(const std::string& name)
{
    if (!known_engine(name))
        return false;
    const std::string upper = engine_name(name);
    auto& engines = proc().engines;
    // Loading an engine again keeps one entry, so the list stays in first-load order.
    if (std::find(engines.begin(), engines.end(), upper) == engines.end())
        engines.push_back(upper);
    return true;
}

bool DBE_IS_LOADED(const std::string& name)
{
    const auto& engines = proc().engines;
    return std::find(engines.begin(), engines.end(), engine_name(name)) != engines.end();
}

std::vector<std::string> DBELIST() { return proc().engines; }

bool DBESETDEFAULT(const std::string& name)
{
    if (!DBE_IS_LOADED(name))
        return false;
    // Stored trimmed and upper-cased, as DBELIST shows it.
    proc().default_engine = engine_name(name);
    return true;
}

std::string DBESETDEFAULT() { return proc().default_engine; }

MsgboxHandler set_runtime_msgbox_handler(MsgboxHandler handler)
{
    MsgboxHandler previous = std::move(proc().msgbox_handler);
    proc().msgbox_handler = std::move(handler);
    return previous;
}

void RUNTIME_MSGBOX(const std::string& text, const std::string& title)
{
    const MsgboxHandler& handler = proc().msgbox_handler;
    if (handler) {
        handler(text, title);
        return;
    }
    // Without a handler, title "ERROR" and text "x" print "ERROR: x".
    std::cerr << title << ": " << text << std::endl;
}

} // namespace rt
