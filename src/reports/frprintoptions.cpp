/*
 * Forwards each print option straight to its own engine entry, bound by name from the manager's
 * loaded library. Init must run before any setter. It records the manager, then PrepareCalls binds
 * the names in entries() against the manager's handle. Each setter looks up its entry in calls
 * under the same name and executes it with one shaped argument.
 */
#include "reports/frprintoptions.h"

#include "reports/frreportmanager.h"

namespace reports {

namespace {

// Sends 1 and the text when given, else 0 and the empty text; returns tmp_RetVal,
// created as the empty text.
rt::CallValue text_setter(const PreparedCall& call, const rt::Value& text)
{
    // The leading flag keeps an explicit empty text (1, "") apart from a left-out one (0, "").
    return execute_with_result(call, {number_arg(rt::is_nil(text) ? 0 : 1), text_or_empty(text)}, "tmp_RetVal",
                               rt::call_value_of(std::string()));
}

} // namespace

const std::vector<std::string>& frPrintOptions::entries()
{
    static const std::vector<std::string> names = {"SetCopies", "SetCollate", "SetPageNumbers", "SetPrinter",
                                                   "SetPrintPages", "SetShowDialog", "SetReverse", "ClearOptions"};
    return names;
}

frPrintOptions& frPrintOptions::Init(frReportManager& oManager)
{
    frManager = &oManager;
    PrepareCalls();
    return *this;
}

void frPrintOptions::PrepareCalls()
{
    // Reads frManager's library handle, so frManager must already be set; Init does this first.
    calls = bind_entries(frManager->frSystHandle, entries());
}

int frPrintOptions::SetCopies(const rt::Value& nCopies)
{
    // A nil nCopies goes as -1. The int returned is the entry's own number, not a flag.
    return execute(calls.get("SetCopies"), {number_or_default(nCopies, -1)});
}

bool frPrintOptions::SetCollate(const rt::Value& lCollate)
{
    return answer1(execute(calls.get("SetCollate"), {logical_or_code(lCollate, 2)}));
}

rt::CallValue frPrintOptions::SetPageNumbers(const rt::Value& sParam)
{
    return text_setter(calls.get("SetPageNumbers"), sParam);
}

rt::CallValue frPrintOptions::SetPrinter(const rt::Value& sPrinter)
{
    return text_setter(calls.get("SetPrinter"), sPrinter);
}

int frPrintOptions::SetPrintPages(const rt::Value& nPages)
{
    return execute(calls.get("SetPrintPages"), {number_or_default(nPages, -1)});
}

bool frPrintOptions::SetShowDialog(const rt::Value& lShow)
{
    return answer1(execute(calls.get("SetShowDialog"), {logical_or_code(lShow, 2)}));
}

bool frPrintOptions::SetReverse(const rt::Value& lReverse)
{
    return answer1(execute(calls.get("SetReverse"), {logical_or_code(lReverse, 2)}));
}

frPrintOptions& frPrintOptions::ClearOptions()
{
    // The entry's number is dropped so the object can be returned for chaining.
    execute(calls.get("ClearOptions"));
    return *this;
}

} // namespace reports
