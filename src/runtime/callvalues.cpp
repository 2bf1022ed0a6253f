#include "runtime/callvalues.h"

#include <utility>

namespace rt {

namespace {

struct NamedCallValue {
    std::string name;
    CallValue value;
};

// The stack of named call values of the running calls, innermost last. This lives in
// the shared runtime, so a loaded engine library sees the host program's values.
std::vector<NamedCallValue>& call_value_stack()
{
    static std::vector<NamedCallValue> stack;
    return stack;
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
    for (; created_ > 0 && !stack.empty(); --created_)
        stack.pop_back();
}

void CallValueScope::create(std::string name, CallValue value)
{
    call_value_stack().push_back(NamedCallValue{std::move(name), std::move(value)});
    ++created_;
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
