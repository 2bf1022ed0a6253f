/*
 * Keeps the report engine's single process-wide Engine object and the helpers every entry uses on
 * it: collecting errors for "GetErrors", finding properties by an upper-case "OBJECT.PROPERTY"
 * key, reading entry arguments by position, and the optional call log. engine() makes the object
 * on its first call, and every entry after that works on the same one. reset_engine replaces all
 * of it at once. The argument readers give false, "" or 0 for a position past count or of another
 * kind, so an entry never reads past the array it was given.
 */
#include "reportengine/engine_state.h"

#include <cstdlib>
#include <fstream>

#include "runtime/text.h"

namespace reportengine {

Engine& engine()
{
    static Engine e;
    return e;
}

void reset_engine()
{
    // Assigning a fresh Engine clears every field together: data sets, the loaded template, kept
    // errors, properties, variables and print settings, with title back to "FR".
    engine() = Engine{};
}

void engine_error(const std::string& text)
{
    engine().errors.push_back(text);
}

std::string property_key(const std::string& object, const std::string& property)
{
    // Both parts are upper-cased, so ("PdfExport", "fileName") and ("PDFEXPORT", "FILENAME") give
    // the same key "PDFEXPORT.FILENAME"; setting and reading a property must both build the key
    // here.
    return rt::UPPER(object) + "." + rt::UPPER(property);
}

rt::Value engine_property(const std::string& object, const std::string& property)
{
    const auto& props = engine().properties;
    const auto it = props.find(property_key(object, property));
    return it == props.end() ? rt::Value{} : it->second;
}

bool arg_given(const KeArg* args, int count, int pos)
{
    return pos < count && args[pos].kind != KE_ABSENT;
}

std::string arg_text(const KeArg* args, int count, int pos)
{
    // A text argument whose pointer is null also reads as "".
    if (pos >= count || args[pos].kind != KE_TEXT || !args[pos].text)
        return "";
    return args[pos].text;
}

double arg_number(const KeArg* args, int count, int pos)
{
    if (pos >= count || args[pos].kind != KE_NUMBER)
        return 0;
    return args[pos].number;
}

void log_entry(const char* name, const KeArg* args, int count)
{
    const char* log_path = std::getenv("KUPON_REPORT_LOG");
    if (!log_path || !*log_path)
        return;
    // Opened in append mode and closed on each call, so lines from earlier runs stay and every
    // call adds one line.
    std::ofstream log(log_path, std::ios::app);
    log << name;
    // For "SetPassword" each argument is logged as "***" in place of its value.
    const bool secret = std::string(name) == "SetPassword";
    for (int i = 0; i < count; ++i) {
        log << '\t';
        if (secret)
            log << "***";
        else if (args[i].kind == KE_NUMBER)
            log << rt::ALLTRIM(rt::STR(args[i].number, 20, args[i].number == static_cast<long long>(args[i].number) ? 0 : 4));
        else if (args[i].kind == KE_TEXT)
            log << '"' << (args[i].text ? args[i].text : "") << '"';
        else
            log << "NIL";
    }
    log << '\n';
}

} // namespace reportengine
