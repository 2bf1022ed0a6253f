#pragma once
// The report manager: the binding of the report engine library KORENDIR9.DLL. One
// manager serves one report: it loads the library, binds the engine's entries by name,
// starts the engine, makes the four option objects, offers the report operations and
// at the end stops the engine and releases the library. Every use runs one sequence:
//
//   auto& FrPrn = reports::new_report_manager("KORENDIR9.DLL");
//   FrPrn.SetTitle("..."); FrPrn.SetVisualActions(2.0);
//   FrPrn.SetWorkArea("REG", static_cast<double>(rt::AREA("REG")));
//   FrPrn.LoadFromFile(template_path);
//   FrPrn.ShowReport(); FrPrn.ClearDataSets(); FrPrn.DestroyFR();
//
// Arguments are runtime values (nil when left out); numbers are doubles.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reports/engine_call.h"
#include "reports/frengineoptions.h"
#include "reports/frpreviewoptions.h"
#include "reports/frprintoptions.h"
#include "reports/frreportoptions.h"
#include "runtime/callvalues.h"
#include "runtime/errhandler.h"

namespace reports {

struct frReportManager {
    EntryTable calls;                                   // the manager's 53 prepared calls
    rt::ErrorHandler bSaveError;                        // the handler before the last guarded entry
    rt::LibHandle frSystHandle = nullptr;               // the loaded engine; nullptr after DestroyFR
    std::unique_ptr<frPrintOptions> PrintOptions;
    std::unique_ptr<frPreviewOptions> PreviewOptions;
    std::unique_ptr<frEngineOptions> EngineOptions;
    std::unique_ptr<frReportOptions> ReportOptions;

    // The manager's engine entries, in binding order.
    static const std::vector<std::string>& entries();
    bool loaded() const { return frSystHandle != nullptr; }

    // Loads the engine: cOptionalPath when given (a bare file name is looked for in the
    // program folder only), else the program folder + "KORENDIR9.DLL". When the library
    // cannot be loaded it shows "File not found" and ends the program (osnovka::QuitProgram).
    // A library file that another user can have put or changed (see
    // platform/osnovka/trusted_files.h) is not loaded: a box says why (once per start for one
    // file, every report of the start is refused alike), and the manager stays
    // without an engine (loaded() false, no entry bound) for the caller to make no report.
    frReportManager& Init(const std::optional<std::string>& cOptionalPath = std::nullopt);
    void PrepareCalls();
    // The error guard's handler: tells the engine, then the handler kept in bSaveError.
    void FrNotifyError(const rt::Error& oError);
    frReportManager& DestroyFR();

    // Operations; each executes one engine entry.
    bool SetIcon(const rt::Value& xValue = {});
    bool SetTitle(const rt::Value& cTitle = {});
    bool SetVisualActions(const rt::Value& nAction = {}, const rt::Value& lTaskListToFalse = {},
                          rt::CallBlock bBeforeAction = {}, rt::CallBlock bAfterAction = {});
    bool LoadLangRes(const rt::Value& cLangFile = {});
    rt::CallValue GetProperty(const rt::Value& sObjectName = {}, const rt::Value& sPropName = {});
    bool SetProperty(const rt::Value& sObjectName, const rt::Value& sPropName, const rt::CallValue& Value);
    bool SetEventHandler(const rt::Value& cObjectName, const rt::Value& cPropName, rt::CallBlock bEventHandler);
    frReportManager& AddFunction(const rt::Value& cFunction = {}, const rt::Value& cCategory = {},
                                 const rt::Value& cDescription = {});
    frReportManager& ShowReport(const rt::Value& nNotClear = {});
    frReportManager& ShowPreparedReport();
    bool PrepareReport(const rt::Value& nNotClear = {});
    frReportManager& DesignReport();
    bool LoadFromFile(const rt::Value& cFileName = {});
    bool LoadFromResource(const rt::Value& xValue = {});
    bool LoadFromBlob(const rt::Value& nWorkArea = {}, const rt::Value& cFieldName = {});
    frReportManager& SaveToFile(const rt::Value& cFileName = {});
    int SaveToBlob(const rt::Value& nWorkArea = {}, const rt::Value& cFieldName = {});
    frReportManager& Clear();
    bool Print(const rt::Value& lDialogIsChild = {});
    rt::CallValue GetErrors();
    frReportManager& DoExport(const rt::Value& cExportObjectName = {});
    frReportManager& LoadStyleSheet(const rt::Value& cFileName = {});
    frReportManager& AddVariable(const rt::Value& cCategory, const rt::Value& cName, const rt::CallValue& xValue);
    frReportManager& SetVariable(const rt::Value& cName, const rt::CallValue& xValue);
    rt::CallValue GetVariable(const rt::Value& cName = {});
    frReportManager& DeleteVariable(const rt::Value& cName = {});
    frReportManager& DeleteCategory(const rt::Value& cCategory = {});
    frReportManager& SetScriptVar(const rt::Value& sName, const rt::CallValue& xValue);
    rt::CallValue GetScriptVar(const rt::Value& sName = {});
    rt::CallValue Calc(const rt::Value& sExpression = {});
    bool SetWorkArea(const rt::Value& cFrAlias, const rt::Value& nWorkArea, const rt::Value& lOem = {},
                     std::optional<rt::CallArray> aRangeParams = std::nullopt);
    bool SetMasterDetail(const rt::Value& cMasterAlias, const rt::Value& cDetailAlias, rt::CallBlock bScopeValue);
    bool SetResyncPair(const rt::Value& cParentAlias = {}, const rt::Value& cChildlAlias = {});
    bool SetUserDataSet(const rt::Value& sFrAlias, const rt::Value& sFields, rt::CallBlock bGoTop,
                        rt::CallBlock bSkipPlus1, rt::CallBlock bSkipMinus1, rt::CallBlock bCheckEOF,
                        rt::CallBlock bGetValue);
    bool SetFieldAliases(const rt::Value& cFrAlias = {}, const rt::Value& cFieldAliases = {});
    bool Resync(const rt::Value& cFrAlias = {});
    frReportManager& ClearMasterDetail(const rt::Value& cDetailAlias = {});
    bool ClearResyncPair(const rt::Value& cParentAlias = {}, const rt::Value& cChildlAlias = {});
    bool RemoveDataSet(const rt::Value& cFrAlias = {});
    frReportManager& ClearDataSets();
    bool SetADOConnectStr(const rt::Value& sFrAlias = {}, const rt::Value& sStr = {});
    bool SetADOConnectPartStr(const rt::Value& sFrAlias = {}, const rt::Value& sKey = {}, const rt::Value& sValue = {});
    void StartManualBuild(rt::CallBlock bManualBlock, const rt::Value& nOrientation = {},
                          const rt::Value& nPaperSize = {}, const rt::Value& nUnits = {});
    rt::CallValue MemoAt(const rt::Value& cStr, const rt::Value& nLeft = {}, const rt::Value& nTop = {},
                         const rt::Value& nWidth = {}, const rt::Value& nHeight = {});
    void SetDefaultFontProperty(const rt::Value& cPropName, const rt::CallValue& xValue);
    void NewPage();
    void SetManualObjProperty(const rt::Value& cObjName, const rt::Value& cPropName, const rt::CallValue& xValue);
    rt::CallValue LineAt(const rt::Value& nLeft = {}, const rt::Value& nTop = {}, const rt::Value& nWidth = {},
                         const rt::Value& nHeight = {});
    rt::CallValue PictureAt(const rt::Value& cFileName, const rt::Value& nLeft = {}, const rt::Value& nTop = {},
                            const rt::Value& nWidth = {}, const rt::Value& nHeight = {});
    rt::CallValue SendMail(const std::vector<rt::Value>& fields);   // the ten mail arguments in order
};

// The class factory's "new": a manager made and started (Init) with cOptionalPath.
std::unique_ptr<frReportManager> FRREPORTMANAGER(const std::optional<std::string>& cOptionalPath = std::nullopt);

// A new manager kept in the process-wide FrPrn (replacing the one of the last report).
frReportManager& new_report_manager(const std::optional<std::string>& cOptionalPath = std::nullopt);

// Public functions of the binding.
std::string fnDBStruct();                          // "NAME,T,len,dec;" per field of the current area
bool CheckDBELoaded(const std::string& DBEName);   // exact name among the loaded table engines
void DoNothing();

} // namespace reports
