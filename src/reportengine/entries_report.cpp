// Template loading, properties and the outputs: preview, preparation, printing, export.
#include <algorithm>

#include <QDesktopServices>
#include <QUrl>

#include "reportengine/engine_entry.h"
#include "reportengine/report_output.h"
#include "runtime/callvalues.h"
#include "runtime/files.h"
#include "runtime/text.h"

using namespace reportengine;

namespace {

// The errors of a prepared report kept for "GetErrors" (each once); true when it has none.
bool keep_errors(const PreparedReport& pr)
{
    // An error already kept is not added again, so showing or printing the same report twice does
    // not repeat its texts; the answer still counts every error of this preparation.
    for (const std::string& err : pr.errors)
        if (std::find(engine().errors.begin(), engine().errors.end(), err) == engine().errors.end())
            engine_error(err);
    return pr.errors.empty();
}

// The preview, or the PDF of the headless switch.
int show_prepared()
{
    // The application is made before preparing, as painting and windows need one.
    ensure_application();
    const PreparedReport pr = prepare_report(engine());
    std::string error;
    // Non-empty only when KUPON_REPORT_HEADLESS is set; then a PDF is written in place of the
    // preview and no window opens.
    const std::string headless = headless_pdf_path(pr);
    const bool ok = headless.empty() ? preview_report(pr, engine().title, error) : write_pdf(pr, headless, error);
    // report_failure keeps the error and shows it in a message box, or writes it to stderr when no
    // window is seen.
    if (!ok)
        report_failure(error);
    // keep_errors is evaluated first, so the report's errors are kept even when the output failed;
    // 1 only when there are no errors and the output worked.
    return keep_errors(pr) && ok ? 1 : 0;
}

} // namespace

extern "C" Q_DECL_EXPORT int LoadFromFile(const KeArg* a, int n)
{
    return run_entry("LoadFromFile", a, n, [&] {
        Engine& e = engine();
        // The old template is dropped first, so a failed load leaves no template at all, never the
        // one before.
        e.report.reset();
        const std::string given = arg_text(a, n, 0);
        // Paths come as the program writes them: "\" separators, names in any case.
        const std::string local = rt::resolve_path(given).string();
        ReportTemplate t;
        std::string error;
        // An empty result means no file was found for the given path; the error names the path as
        // it was given.
        if (local.empty()) {
            engine_error("Nema report fajla: " + given);
            return 0;
        }
        // load_template's own error text is kept unchanged.
        if (!load_template(local, t, error)) {
            engine_error(error);
            return 0;
        }
        e.report = std::move(t);
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int LoadFromResource(const KeArg* a, int n)
{
    return unsupported_call("LoadFromResource", a, n);
}

extern "C" Q_DECL_EXPORT int LoadFromBlob(const KeArg* a, int n)
{
    return unsupported_call("LoadFromBlob", a, n);
}

extern "C" Q_DECL_EXPORT int SaveToFile(const KeArg* a, int n)
{
    return unsupported_call("SaveToFile", a, n);
}

extern "C" Q_DECL_EXPORT int SaveToBlob(const KeArg* a, int n)
{
    return unsupported_call("SaveToBlob", a, n);
}

extern "C" Q_DECL_EXPORT int LoadStyleSheet(const KeArg* a, int n)
{
    return unsupported_call("LoadStyleSheet", a, n);
}

extern "C" Q_DECL_EXPORT int Clear(const KeArg* a, int n)
{
    return run_entry("Clear", a, n, [] {
        // Only the template goes; data sets, variables and properties stay.
        engine().report.reset();
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int ShowReport(const KeArg* a, int n)
{
    // ShowReport and ShowPreparedReport do the same: each prepares the report anew from the data
    // sets.
    return run_entry("ShowReport", a, n, [] { return show_prepared(); });
}

extern "C" Q_DECL_EXPORT int ShowPreparedReport(const KeArg* a, int n)
{
    return run_entry("ShowPreparedReport", a, n, [] { return show_prepared(); });
}

// Our templates are edited as text files; the design action shows the report.
extern "C" Q_DECL_EXPORT int DesignReport(const KeArg* a, int n)
{
    return run_entry("DesignReport", a, n, [] { return show_prepared(); });
}

// Checks that the report can be made; the outputs read the data sets again.
extern "C" Q_DECL_EXPORT int PrepareReport(const KeArg* a, int n)
{
    return run_entry("PrepareReport", a, n, [] {
        // Checked here before preparing, unlike the other outputs, which leave a missing template
        // to prepare_report.
        if (!engine().report) {
            engine_error("Šablon izveštaja nije učitan");
            return 0;
        }
        ensure_application();
        const PreparedReport pr = prepare_report(engine());
        // Added without the de-duplication of keep_errors, so calling it twice repeats each error
        // text.
        for (const std::string& err : pr.errors)
            engine_error(err);
        // The prepared report itself is thrown away; only its errors count.
        return pr.errors.empty() ? 1 : 0;
    });
}

extern "C" Q_DECL_EXPORT int Print(const KeArg* a, int n)
{
    return run_entry("Print", a, n, [] {
        ensure_application();
        const PreparedReport pr = prepare_report(engine());
        std::string error;
        const bool printed = print_report(pr, engine().print, error);
        // A failure with no error text is a cancelled print dialog: nothing is reported and the
        // answer is 0.
        if (!printed && !error.empty())
            report_failure(error);
        return keep_errors(pr) && printed ? 1 : 0;
    });
}

extern "C" Q_DECL_EXPORT int DoExport(const KeArg* a, int n)
{
    return run_entry("DoExport", a, n, [&] {
        const std::string object = arg_text(a, n, 0);
        // Only the object "PDFExport", in any case, can export; any other name answers 0 with the
        // object named in the error.
        if (rt::UPPER(object) != "PDFEXPORT")
            return unsupported_entry("DoExport " + object);
        ensure_application();
        const PreparedReport pr = prepare_report(engine());
        // The target is the FileName property set through SetProperty on the same object name.
        const std::string file = rt::as_text(engine_property(object, "FileName"));
        std::string error;
        const bool written = write_pdf(pr, file, error);
        if (!written)
            report_failure(error);
        // Either kind of failure answers 0, and the file is not opened.
        if (!keep_errors(pr) || !written)
            return 0;
        const rt::Value open = engine_property(object, "OpenAfterExport");
        // Opened with the system's viewer only when OpenAfterExport is a logical true, no headless
        // switch is set and windows can be seen; a number such as 1 does not open it.
        if (rt::is_logical(open) && std::get<bool>(open) && headless_pdf_path(pr).empty() && can_show_windows())
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
        // The answer is 1 whatever openUrl does.
        return 1;
    });
}

// The errors so far, one a line, in tmp_RetVal.
extern "C" Q_DECL_EXPORT int GetErrors(const KeArg* a, int n)
{
    return run_entry("GetErrors", a, n, [] {
        std::string text;
        for (const std::string& err : engine().errors)
            text += (text.empty() ? "" : "\r\n") + err;
        rt::set_call_value("tmp_RetVal", rt::call_value_of(text));
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int GetProperty(const KeArg* a, int n)
{
    return run_entry("GetProperty", a, n, [&] {
        // Object and property go through property_key, so case does not matter; an unset property
        // puts nil in tmp_RetVal and the answer is still 1.
        rt::set_call_value("tmp_RetVal", rt::call_value_of(engine_property(arg_text(a, n, 0), arg_text(a, n, 1))));
        return 1;
    });
}

// The value comes in tmp_Param.
extern "C" Q_DECL_EXPORT int SetProperty(const KeArg* a, int n)
{
    return run_entry("SetProperty", a, n, [&] {
        // Setting the same key again replaces the value; the value is taken from tmp_Param, not
        // from the arguments.
        engine().properties[property_key(arg_text(a, n, 0), arg_text(a, n, 1))] = rt::get_call_value("tmp_Param").value;
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int SetEventHandler(const KeArg* a, int n)
{
    // Event handlers are not called; the entry answers 0 with an error kept.
    return unsupported_call("SetEventHandler", a, n);
}

extern "C" Q_DECL_EXPORT int AddFunction(const KeArg* a, int n)
{
    return unsupported_call("AddFunction", a, n);
}

extern "C" Q_DECL_EXPORT int Calc(const KeArg* a, int n)
{
    return unsupported_call("Calc", a, n);
}
