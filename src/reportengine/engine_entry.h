#pragma once
// How every exported entry runs: the call is logged, the work is done, and an error
// raised meanwhile (a table that cannot be read, a failed output) is kept for
// "GetErrors" and handed to the host's error handler in force; the entry then answers 0.
#include <QtGlobal>

#include <exception>
#include <string>

#include "reportengine/engine_state.h"
#include "runtime/errhandler.h"

namespace reportengine {

template <typename Fn>
int run_entry(const char* name, const KeArg* args, int count, Fn work)
{
    log_entry(name, args, count);
    try {
        return work();
    } catch (const rt::Error& e) {
        engine_error(e.what());
        rt::handle_error(e);
    } catch (const std::exception& e) {
        engine_error(e.what());
        rt::handle_error(rt::Error(e.what(), "", name));
    }
    return 0;
}

// Work this engine does not offer: kept for "GetErrors", answer 0.
inline int unsupported_entry(const std::string& what)
{
    engine_error("Nije podržano: " + what);
    return 0;
}

// The whole of an entry this engine does not offer.
inline int unsupported_call(const char* name, const KeArg* args, int count)
{
    return run_entry(name, args, count, [name] { return unsupported_entry(name); });
}

} // namespace reportengine
