/*
 * Keeps the named call values on one process-wide stack, newest last. CallValueScope::create
 * pushes an entry with a fresh id and records that id, and the scope's destructor erases just
 * those ids, so nested scopes unwind without touching each other's names. Lookups search from the
 * newest end, so the innermost creation of a name wins, and set_call_value writes into that entry
 * in place.
 */
#include "runtime/callvalues.h"

#include <iterator>
#include <utility>

namespace rt {

namespace {

struct NamedCallValue {
    std::uint64_t id = 0;
    std::string name;
    CallValue value;
};

// The named call values of the running calls, innermost last. This lives in the
// shared runtime, so a loaded engine library sees the host program's values.
struct CallValueRegistry {
    std::vector<NamedCallValue> stack;
    std::uint64_t last_id = 0;
};

CallValueRegistry& registry()
{
    static CallValueRegistry r;
    return r;
}

std::vector<NamedCallValue>& call_value_stack()
{
    return registry().stack;
}

} // namespace

CallValue call_value_of(Value v)
{
    CallValue c;
    c.value = std::move(v);
    return c;
}

CallValue call_value_of_array(std::vector<CallValue> items)
{
    CallValue c;
    c.array = std::make_shared<std::vector<CallValue>>(std::move(items));
    return c;
}

CallValue call_value_of_block(CallBlock block)
{
    CallValue c;
    c.block = std::move(block);
    return c;
}

CallValueScope::~CallValueScope()
{
    auto& stack = call_value_stack();
    for (auto id = created_.rbegin(); id != created_.rend(); ++id)
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (it->id == *id) {
                // std::next(it).base() is the forward iterator of the element it points at.
                // Removing by id rather than by position hits the right entry even when values
                // created later by another scope are still on the stack.
                stack.erase(std::next(it).base());
                break;
            }
}

void CallValueScope::create(std::string name, CallValue value)
{
    const std::uint64_t id = ++registry().last_id;
    call_value_stack().push_back(NamedCallValue{id, std::move(name), std::move(value)});
    created_.push_back(id);
}

CallValue* find_call_value(std::string_view name)
{
    auto& stack = call_value_stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->name == name)
            return &it->value;
    return nullptr;
}

CallValue get_call_value(std::string_view name)
{
    const CallValue* found = find_call_value(name);
    return found ? *found : CallValue{};
}

bool set_call_value(std::string_view name, CallValue value)
{
    CallValue* found = find_call_value(name);
    if (!found)
        return false;
    *found = std::move(value);
    return true;
}

} // namespace rt
