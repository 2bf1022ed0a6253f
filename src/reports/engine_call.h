#pragma once
// The calling convention of the report engine: entries bound by name on the loaded
// engine library, executed with positional arguments (absent, a number or a text; a
// logical goes as 1 or 0), a number coming back. Values of other kinds travel as
// named call values (runtime/callvalues.h) for the length of one call.
#include <string>
#include <vector>

#include "platform/report_abi/engine_abi.h"
#include "runtime/callvalues.h"
#include "runtime/dynlib.h"
#include "runtime/value.h"

namespace reports {

struct EngineArg {
    int kind = KE_ABSENT;
    double number = 0;
    std::string text;
};

EngineArg absent_arg();
EngineArg number_arg(double n);
EngineArg text_arg(const std::string& s);
EngineArg logical_arg(bool l);                 // 1 or 0
// A value as it is sent: nil absent, text as text, number as number, logical 1/0,
// date as its "yyyymmdd" text.
EngineArg value_arg(const rt::Value& v);
// A logical parameter: given, 1/0; absent, the code.
EngineArg logical_or_code(const rt::Value& l, double code_when_absent);
// A number parameter: given, unchanged; absent, the default.
EngineArg number_or_default(const rt::Value& n, double default_when_absent);
// A text parameter: given, unchanged; absent, the empty text.
EngineArg text_or_empty(const rt::Value& s);

// One prepared call: the entry's name and its address in the library (nullptr when
// the library lacks it; executing it is then an error).
struct PreparedCall {
    std::string entry;
    KeEntry fn = nullptr;
};

// Binds an entry by its exact name. The runtime's binding takes no hold on the
// library, so no release follows; the library stays loaded until the manager's end.
PreparedCall bind_entry(rt::LibHandle lib, const std::string& entry);

// Executes a prepared call. An entry the library lacks raises an error that goes to
// the process-wide error handler in force; the answer is then 0.
int execute(const PreparedCall& call, const std::vector<EngineArg>& args = {});

// The prepared calls of one binding class, bound in the order of their names.
struct EntryTable {
    std::vector<PreparedCall> calls;
    // The prepared call of an entry; one that was never bound cannot be executed.
    PreparedCall get(const std::string& entry) const;
};
EntryTable bind_entries(rt::LibHandle lib, const std::vector<std::string>& entries);

// Executes a prepared call with one named call value created for it (holding
// `initial`) and returns what that value holds when the entry has returned.
rt::CallValue execute_with_result(const PreparedCall& call, const std::vector<EngineArg>& args,
                                  const std::string& name, const rt::CallValue& initial = {});

// The results rule: true exactly when the entry answered 1.
inline bool answer1(int n) { return n == 1; }

} // namespace reports
