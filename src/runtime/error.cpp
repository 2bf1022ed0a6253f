/*
 * Keeps the last error's text and kind in one function-local static, made on first use and shared
 * by every caller. Clearing empties the text and resets the kind to Failed.
 */
#include "runtime/error.h"

namespace rt {

namespace {
struct ErrorState {
    std::string last;
    ErrorKind kind = ErrorKind::Failed;
};
ErrorState& error_state()
{
    static ErrorState s;
    return s;
}
} // namespace

const std::string& last_error() { return error_state().last; }
ErrorKind last_error_kind() { return error_state().kind; }

void set_last_error(const std::string& text, ErrorKind kind)
{
    error_state().last = text;
    error_state().kind = kind;
}

void clear_last_error()
{
    error_state().last.clear();
    error_state().kind = ErrorKind::Failed;
}

} // namespace rt
