// The report manager's life cycle: loading the engine, binding its entries, the error
// notice and the end; the public helper functions of the binding.
#include "reports/frreportmanager.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <source_location>
#include <utility>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/trusted_files.h"
#include "reports/reports_state.h"
#include "runtime/errhandler.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace reports {

namespace {

const char* const ENGINE_FILE = "KORENDIR9.DLL";

// The path the engine is loaded from. A bare file name is looked for in the program
// folder only: the system's library search would find a library of another program.
std::string engine_path(const std::optional<std::string>& cOptionalPath)
{
    if (!cOptionalPath)
        return (std::filesystem::path(osnovka::GDE_EXE()) / ENGINE_FILE).string();
    const std::string& given = *cOptionalPath;
    if (given.empty() || given.find_first_of("/\\") != std::string::npos)
        return given;
    return (std::filesystem::path(osnovka::GDE_EXE()) / given).string();
}

// The system's error number of a failed load: a missing file is "no such file"; a
// file the loader refused without a number of its own is "not an executable format".
int load_error_number(const std::string& path, int load_errno)
{
    if (path.empty() || !rt::FILE_EXISTS(path))
        return ENOENT;
    return load_errno != 0 ? load_errno : ENOEXEC;
}

// The box of a failed load, then the orderly end of the program.
[[noreturn]] void engine_not_loaded(int error_number, std::source_location where)
{
    const std::string cr = "\r";
    rt::RUNTIME_MSGBOX(std::string("Nema report fajla: ") + ENGINE_FILE + "  " + cr +
                           std::string(37, '-') + cr +
                           "Error: " + std::to_string(error_number) + cr +
                           "Proc:  frReportManager:Init" + cr +
                           "Line:  " + std::to_string(where.line()) + cr +
                           "  ",
                       "File not found");
    if (proc().disconnect_session)
        proc().disconnect_session();
    osnovka::QUIT_QUIT();
}

} // namespace

const std::vector<std::string>& frReportManager::entries()
{
    static const std::vector<std::string> names = {
        "InitSyst", "FrNotifyError", "CloseSyst", "SetIcon", "SetTitle", "SetVisualActions", "LoadLangRes",
        "ShowReport", "PrepareReport", "ShowPreparedReport", "DesignReport", "LoadFromFile", "LoadFromResource",
        "LoadFromBlob", "SaveToFile", "SaveToBlob", "Clear", "LoadStyleSheet", "Print", "GetErrors", "DoExport",
        "GetProperty", "SetProperty", "SetEventHandler", "AddFunction", "AddVariable", "SetVariable",
        "GetVariable", "DeletVariable", "DeletCategory", "SetScriptVar", "GetScriptVar", "Calc", "SetWorkArea",
        "SetMasterDetail", "SetResyncPair", "SetUserDataSet", "Resync", "SetFieldAliases", "RemoveDataSet",
        "ClearDataSets", "ClearMasterDetail", "ClearResyncPair", "SetADOConnectStr", "SetADOConnectPartStr",
        "StartManualBuild", "MemoAt", "SetDefaultFontProperty", "NewPage", "SetManualObjProperty", "LineAt",
        "PictureAt", "SendMail",
    };
    return names;
}

frReportManager& frReportManager::Init(const std::optional<std::string>& cOptionalPath)
{
    const std::string path = engine_path(cOptionalPath);
    // The program folder is writable by every terminal user: the engine is loaded only from a
    // file no other user can have put or changed (as a program: root's or this user's own), and from the very file judged, never by its
    // name again. The empty path is refused here: the loader would hand back the program itself.
    const std::filesystem::path local = path.empty() ? std::filesystem::path() : rt::resolve_path(path);
    const osnovka::CheckedFile engine = local.empty() ? osnovka::CheckedFile() : osnovka::check_program(local);
    if (engine.present() && !engine.counts()) {
        // Every report of this start is refused the same way, and each says so: a report
        // that is not made is never left without its box.
        std::cerr << ENGINE_FILE << ": " << engine.refused() << std::endl;
        osnovka::untrusted_file_box("Izveštaj nije napravljen: program za izveštaje nije učitan;" + local.string(),
                                    engine.refused());
        return *this;   // nothing loaded, nothing bound: the caller makes no report
    }
    errno = 0;
    frSystHandle = engine.counts() ? rt::DLLLOAD_OPENED(engine.fd(), local.string()) : nullptr;
    const int load_errno = errno;
    if (!frSystHandle) {
        // The box shows the number only; the loader's own words go to the log.
        std::cerr << "KORENDIR9.DLL: " << (path.empty() ? "prazna putanja" : rt::DLLERROR()) << std::endl;
        engine_not_loaded(load_error_number(path, load_errno), std::source_location::current());
    }
    PrepareCalls();
    execute(calls.get("InitSyst"));
    PrintOptions = std::make_unique<frPrintOptions>();
    PrintOptions->Init(*this);
    PreviewOptions = std::make_unique<frPreviewOptions>();
    PreviewOptions->Init(*this);
    EngineOptions = std::make_unique<frEngineOptions>();
    EngineOptions->Init(*this);
    ReportOptions = std::make_unique<frReportOptions>();
    ReportOptions->Init(*this);
    return *this;
}

void frReportManager::PrepareCalls()
{
    calls = bind_entries(frSystHandle, entries());
}

void frReportManager::FrNotifyError(const rt::Error& oError)
{
    // Without the engine's entry (an ended manager) the notice is skipped: executing a
    // missing entry would raise a new error into this same guard.
    if (const PreparedCall notify = calls.get("FrNotifyError"); notify.fn)
        execute(notify);
    if (bSaveError) {
        bSaveError(oError);
        return;
    }
    // The default handler was in force: hand the error to it, with this guard put back
    // afterwards, also when the default handler throws.
    struct Restore {
        rt::ErrorHandler guard;
        ~Restore() { rt::set_error_handler(std::move(guard)); }
    } restore{rt::set_error_handler({})};
    rt::handle_error(oError);
}

frReportManager& frReportManager::DestroyFR()
{
    PrintOptions.reset();
    PreviewOptions.reset();
    EngineOptions.reset();
    ReportOptions.reset();
    if (!frSystHandle)
        return *this;   // already ended: the library's entries are not executed again
    execute(calls.get("CloseSyst"));
    calls = EntryTable{};
    rt::DLLUNLOAD(frSystHandle);
    frSystHandle = nullptr;
    return *this;
}

std::unique_ptr<frReportManager> FRREPORTMANAGER(const std::optional<std::string>& cOptionalPath)
{
    auto manager = std::make_unique<frReportManager>();
    manager->Init(cOptionalPath);
    return manager;
}

frReportManager& new_report_manager(const std::optional<std::string>& cOptionalPath)
{
    proc().FrPrn = FRREPORTMANAGER(cOptionalPath);
    return *proc().FrPrn;
}

std::string fnDBStruct()
{
    std::string text;
    for (const rt::FieldDef& f : rt::DBSTRUCT())
        text += f.name + "," + std::string(1, f.type) + "," + std::to_string(f.len) + "," + std::to_string(f.dec) + ";";
    return text;
}

bool CheckDBELoaded(const std::string& DBEName)
{
    for (const std::string& name : rt::DBELIST())
        if (name == DBEName)
            return true;
    return false;
}

void DoNothing() {}

} // namespace reports
