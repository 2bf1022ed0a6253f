#pragma once
// The engine's process object: what the entries set and the outputs use, from
// "InitSyst" to "CloseSyst".
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/report_abi/engine_abi.h"
#include "reportengine/report_template.h"
#include "runtime/value.h"

namespace reportengine {

struct PrintSettings {
    int copies = 1;
    std::string printer;          // "" or "default": the system's default printer
    bool show_dialog = true;
    bool collate = true;
    bool reverse = false;
    std::string page_numbers;     // "" all pages, else "1-3,5"
};

struct Engine {
    std::string title = "FR";
    std::map<std::string, int> datasets;        // data-set name (upper case) -> work area
    std::optional<ReportTemplate> report;       // the loaded template
    std::vector<std::string> errors;            // read by "GetErrors"
    std::map<std::string, rt::Value> properties;  // "OBJECT.PROPERTY" (upper case) -> value
    std::map<std::string, rt::Value> variables;   // report variables by name
    PrintSettings print;
};

Engine& engine();

// Resets the engine to the state after "InitSyst".
void reset_engine();

// Adds an error text for "GetErrors".
void engine_error(const std::string& text);

// The key of a property in Engine::properties: "OBJECT.PROPERTY", upper case.
std::string property_key(const std::string& object, const std::string& property);

// A property set by "SetProperty", nil when not set.
rt::Value engine_property(const std::string& object, const std::string& property);

// Writes one line for an entry call to the file named by KUPON_REPORT_LOG, when set:
// the entry name and its arguments, separated by tabs.
void log_entry(const char* name, const KeArg* args, int count);

// Argument helpers: position 0-based; absent or another kind gives the empty value.
bool arg_given(const KeArg* args, int count, int pos);
std::string arg_text(const KeArg* args, int count, int pos);
double arg_number(const KeArg* args, int count, int pos);

} // namespace reportengine
