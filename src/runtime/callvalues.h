#pragma once
// Named call values: variables that one call creates for everything it reaches (the
// report engine included, which links this runtime) and that vanish when the call
// returns. A name created by an inner call hides the same name of an outer call
// until the inner call returns. Values are plain runtime values, arrays (shared, so
// a callee that grows an array changes the caller's array) or callables.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace rt {

struct CallValue;
using CallArray = std::shared_ptr<std::vector<CallValue>>;
using CallBlock = std::function<Value(const std::vector<Value>&)>;

struct CallValue {
    Value value;          // a plain value; nil when the call value holds nothing
    CallArray array;      // set when the call value holds an array
    CallBlock block;      // set when the call value holds a callable

    bool is_array() const { return array != nullptr; }
    bool is_block() const { return static_cast<bool>(block); }
    bool is_empty() const { return !is_array() && !is_block() && is_nil(value); }
};

CallValue call_value_of(Value v);
CallValue call_value_of_array(std::vector<CallValue> items);
CallValue call_value_of_block(CallBlock block);

// Creates named call values for the life of the scope object; the destructor removes
// exactly the names this scope created, innermost first.
class CallValueScope {
public:
    CallValueScope() = default;
    CallValueScope(const CallValueScope&) = delete;
    CallValueScope& operator=(const CallValueScope&) = delete;
    ~CallValueScope();

    void create(std::string name, CallValue value);

private:
    std::vector<std::uint64_t> created_;   // ids of the values this scope created
};

// The innermost call value of that name, or nullptr when no running call created one.
CallValue* find_call_value(std::string_view name);
// Its value, or an empty call value when none exists.
CallValue get_call_value(std::string_view name);
// Writes into the innermost call value of that name; false when none exists.
bool set_call_value(std::string_view name, CallValue value);

} // namespace rt
