// Print options (they act on printing) and the preview, engine and report options
// (accepted; the preview window, the engine and the PDF keep their own settings).
#include "reportengine/engine_entry.h"
#include "runtime/callvalues.h"

using namespace reportengine;

namespace {

// A three-state switch: 1 sets, 0 clears, 2 leaves it; the answer is the state before.
int switch_entry(bool& setting, const KeArg* a, int n)
{
    // Read before any change, so the answer is the old state: with collate on, SetCollate(0)
    // answers 1 and turns it off, and a following SetCollate(2) answers 0 and changes nothing.
    const bool before = setting;
    const int code = static_cast<int>(arg_number(a, n, 0));
    // An absent argument or any other code (2, 5, -1) leaves the setting as it is; the number is
    // truncated, so 1.9 counts as 1 and sets it.
    if (arg_given(a, n, 0) && (code == 0 || code == 1))
        setting = code == 1;
    return before ? 1 : 0;
}

// A text setting: flag 1 and the new text; the text before goes to tmp_RetVal.
int text_setting_entry(std::string& setting, const KeArg* a, int n)
{
    // The old text goes to tmp_RetVal before any change and whatever the flag, so a call with flag
    // 0 only reads the setting.
    rt::set_call_value("tmp_RetVal", rt::call_value_of(setting));
    // Only a flag of exactly 1 changes the text; an absent flag reads as 0 and leaves it.
    if (arg_number(a, n, 0) == 1)
        setting = arg_text(a, n, 1);
    return 1;
}

} // namespace

extern "C" Q_DECL_EXPORT int SetCopies(const KeArg* a, int n)
{
    return run_entry("SetCopies", a, n, [&] {
        // Zero, negative or absent counts are ignored, so SetCopies(0) only reads; the answer is
        // always the count in force afterwards, and 2.9 is taken as 2.
        const int copies = static_cast<int>(arg_number(a, n, 0));
        if (copies > 0)
            engine().print.copies = copies;
        return engine().print.copies;
    });
}

extern "C" Q_DECL_EXPORT int SetCollate(const KeArg* a, int n)
{
    // collate goes to the printer's copy collation in print_report.
    return run_entry("SetCollate", a, n, [&] { return switch_entry(engine().print.collate, a, n); });
}

extern "C" Q_DECL_EXPORT int SetPageNumbers(const KeArg* a, int n)
{
    // The page range text, "" for all pages; the old range comes back in tmp_RetVal.
    return run_entry("SetPageNumbers", a, n, [&] { return text_setting_entry(engine().print.page_numbers, a, n); });
}

extern "C" Q_DECL_EXPORT int SetPrinter(const KeArg* a, int n)
{
    // print_report uses this name unless it is "" or "default", which leave the system's default
    // printer.
    return run_entry("SetPrinter", a, n, [&] { return text_setting_entry(engine().print.printer, a, n); });
}

extern "C" Q_DECL_EXPORT int SetPrintPages(const KeArg* a, int n)
{
    // Accepted and answered 1; nothing is stored.
    return run_entry("SetPrintPages", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetShowDialog(const KeArg* a, int n)
{
    // When on, print_report shows a print dialog, or fails with an error when no window can be
    // seen; a headless run never shows it.
    return run_entry("SetShowDialog", a, n, [&] { return switch_entry(engine().print.show_dialog, a, n); });
}

extern "C" Q_DECL_EXPORT int SetReverse(const KeArg* a, int n)
{
    // When on, print_report sets the printer to print the last page first.
    return run_entry("SetReverse", a, n, [&] { return switch_entry(engine().print.reverse, a, n); });
}

extern "C" Q_DECL_EXPORT int ClearOptions(const KeArg* a, int n)
{
    return run_entry("ClearOptions", a, n, [] {
        // Every print setting goes back to its default: one copy, default printer, dialog on,
        // collation on, normal order, all pages. Data sets, properties, variables and the template
        // stay.
        engine().print = PrintSettings{};
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int SetAllowEdit(const KeArg* a, int n)
{
    // This entry and the ones after it only log the call and answer 1; none stores its argument.
    return run_entry("SetAllowEdit", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetButtons(const KeArg* a, int n)
{
    return run_entry("SetButtons", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetDoubleBuffered(const KeArg* a, int n)
{
    return run_entry("SetDoubleBuffered", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetMaximized(const KeArg* a, int n)
{
    return run_entry("SetMaximized", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetBounds(const KeArg* a, int n)
{
    return run_entry("SetBounds", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetOutlineVisible(const KeArg* a, int n)
{
    return run_entry("SetOutlineVisible", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetOutlineExpand(const KeArg* a, int n)
{
    return run_entry("SetOutlineExpand", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetOutlineWidth(const KeArg* a, int n)
{
    return run_entry("SetOutlineWidth", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetShowCaptions(const KeArg* a, int n)
{
    return run_entry("SetShowCaptions", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetZoom(const KeArg* a, int n)
{
    return run_entry("SetZoom", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetZoomMode(const KeArg* a, int n)
{
    return run_entry("SetZoomMode", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetPictureCacheInFile(const KeArg* a, int n)
{
    return run_entry("SetPictureCacheInFile", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetConvertNulls(const KeArg* a, int n)
{
    return run_entry("SetConvertNulls", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetDoublePass(const KeArg* a, int n)
{
    return run_entry("SetDoublePass", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetPrintIfEmpty(const KeArg* a, int n)
{
    return run_entry("SetPrintIfEmpty", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetSilentMode(const KeArg* a, int n)
{
    return run_entry("SetSilentMode", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetNewSilentMode(const KeArg* a, int n)
{
    return run_entry("SetNewSilentMode", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetMaxMemSize(const KeArg* a, int n)
{
    return run_entry("SetMaxMemSize", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetTempDir(const KeArg* a, int n)
{
    return run_entry("SetTempDir", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetUseFileCache(const KeArg* a, int n)
{
    return run_entry("SetUseFileCache", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetAuthor(const KeArg* a, int n)
{
    return run_entry("SetAuthor", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetCompressed(const KeArg* a, int n)
{
    return run_entry("SetCompressed", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetCreateDate(const KeArg* a, int n)
{
    return run_entry("SetCreateDate", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetLastChange(const KeArg* a, int n)
{
    return run_entry("SetLastChange", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetDescription(const KeArg* a, int n)
{
    return run_entry("SetDescription", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetInitString(const KeArg* a, int n)
{
    return run_entry("SetInitString", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetName(const KeArg* a, int n)
{
    return run_entry("SetName", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetPassword(const KeArg* a, int n)
{
    // Its arguments are logged as "***" by log_entry, like every other entry named "SetPassword".
    return run_entry("SetPassword", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetVersion(const KeArg* a, int n)
{
    return run_entry("SetVersion", a, n, [] { return 1; });
}
