/*
 * Builds positional arguments for report engine entries out of runtime values, binds entries by
 * name on a loaded library and calls them. EngineArg owns its text, and execute turns each
 * argument into the engine's KeArg, which points at that text for the length of the call.
 */
#include "reports/engine_call.h"

#include "runtime/date.h"
#include "runtime/errhandler.h"

namespace reports {

EngineArg absent_arg()
{
    return EngineArg{};
}

EngineArg number_arg(double n)
{
    return EngineArg{KE_NUMBER, n, ""};
}

EngineArg text_arg(const std::string& s)
{
    return EngineArg{KE_TEXT, 0, s};
}

EngineArg logical_arg(bool l)
{
    return number_arg(l ? 1 : 0);
}

// A nil value, or any kind not tested here, goes as an absent argument.
EngineArg value_arg(const rt::Value& v)
{
    if (rt::is_text(v))
        return text_arg(std::get<std::string>(v));
    if (rt::is_number(v))
        return number_arg(std::get<double>(v));
    if (rt::is_logical(v))
        return logical_arg(std::get<bool>(v));
    if (rt::is_date(v))
        return text_arg(rt::DTOS(std::get<rt::Date>(v)));
    return absent_arg();
}

EngineArg logical_or_code(const rt::Value& l, double code_when_absent)
{
    // With code 1, a nil value sends 1 and a given false sends 0.
    return rt::is_nil(l) ? number_arg(code_when_absent) : logical_arg(rt::as_logical(l));
}

EngineArg number_or_default(const rt::Value& n, double default_when_absent)
{
    return rt::is_nil(n) ? number_arg(default_when_absent) : value_arg(n);
}

EngineArg text_or_empty(const rt::Value& s)
{
    return rt::is_nil(s) ? text_arg("") : value_arg(s);
}

PreparedCall bind_entry(rt::LibHandle lib, const std::string& entry)
{
    return PreparedCall{entry, reinterpret_cast<KeEntry>(rt::DLLBIND(lib, entry))};
}

int execute(const PreparedCall& call, const std::vector<EngineArg>& args)
{
    if (!call.fn) {
        rt::handle_error(rt::Error("KORENDIR9.DLL nema ulaz \"" + call.entry + "\"", "", call.entry));
        return 0;
    }
    // The text pointers refer into args, which execute holds by reference until fn returns.
    std::vector<KeArg> raw;
    raw.reserve(args.size());
    for (const EngineArg& a : args)
        raw.push_back(KeArg{a.kind, a.number, a.kind == KE_TEXT ? a.text.c_str() : nullptr});
    return call.fn(raw.data(), static_cast<int>(raw.size()));
}

PreparedCall EntryTable::get(const std::string& entry) const
{
    // A linear search in which the first name that matches wins. An unknown name gives a call with
    // no address, which execute reports as an error.
    for (const PreparedCall& c : calls)
        if (c.entry == entry)
            return c;
    return PreparedCall{entry, nullptr};
}

EntryTable bind_entries(rt::LibHandle lib, const std::vector<std::string>& entries)
{
    EntryTable table;
    for (const std::string& entry : entries)
        table.calls.push_back(bind_entry(lib, entry));
    return table;
}

rt::CallValue execute_with_result(const PreparedCall& call, const std::vector<EngineArg>& args,
                                  const std::string& name, const rt::CallValue& initial)
{
    // The scope makes the value visible to the entry during the call, and the result is copied out
    // before the scope ends at return.
    rt::CallValueScope scope;
    scope.create(name, initial);
    execute(call, args);
    return *rt::find_call_value(name);
}

} // namespace reports
