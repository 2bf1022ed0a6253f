#include "runtime/error.h"

namespace rt {

namespace {
struct ErrorState {
    std::string last;
};
ErrorState& error_state()
{
    static ErrorState s;
    return s;
}
} // namespace

const std::string& last_error() { return error_state().last; }
void set_last_error(const std::string& text) { error_state().last = text; }
void clear_last_error() { error_state().last.clear(); }

} // namespace rt
