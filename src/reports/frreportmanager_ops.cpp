// The report manager's operations: each shapes its arguments, puts what the engine
// takes by name into named call values and executes one engine entry.
#include "reports/frreportmanager.h"

namespace reports {

namespace {

// The error guard of the long-running entries: while the entry runs, an error raised
// in the program reaches the engine (FrNotifyError) and then the handler in force
// before; that handler is put back when the entry returns.
template <typename Fn>
auto guarded(frReportManager& m, Fn entry_call)
{
    // The handler in force before is kept in the manager, so that FrNotifyError can pass each
    // error on to it after telling the engine.
    m.bSaveError = rt::set_error_handler([&m](const rt::Error& e) { m.FrNotifyError(e); });
    struct Restore {
        frReportManager& m;
        // Restoring in a destructor puts the old handler back even when the entry throws. It reads
        // m.bSaveError when it runs, not a copy taken at entry.
        ~Restore() { rt::set_error_handler(m.bSaveError); }
    } restore{m};
    // The entry's own result passes through unchanged, so one guard serves both the bool-returning
    // callers and the chaining ones.
    return entry_call();
}

// A text goes as 0 and the text; any other value as itself and an absent value.
std::vector<EngineArg> text_or_other(const rt::Value& xValue)
{
    // Example: "logo.ico" goes as 0 and then the text. The number 101 goes as 101 and then an
    // absent argument, so the first argument alone shows which kind came.
    if (rt::is_text(xValue))
        return {number_arg(0), value_arg(xValue)};
    return {value_arg(xValue), absent_arg()};
}

rt::CallValue coordinates(const rt::Value& l, const rt::Value& t, const rt::Value& w, const rt::Value& h)
{
    // The order is fixed: left, top, width, height. Each coordinate, including a left-out one, is
    // converted by call_value_of and kept in its place.
    return rt::call_value_of_array({rt::call_value_of(l), rt::call_value_of(t), rt::call_value_of(w),
                                    rt::call_value_of(h)});
}

// Executes with tmp_Param holding `param` and tmp_Result created as an empty text;
// returns tmp_Result.
rt::CallValue execute_for_tmp_result(const PreparedCall& call, const std::vector<EngineArg>& args,
                                     const rt::CallValue& param)
{
    rt::CallValueScope scope;
    // tmp_Param is created in a scope local to this call, so the engine can read it by name while
    // the entry runs.
    scope.create("tmp_Param", param);
    // tmp_Result starts as the empty text, and that is what comes back if the entry leaves it
    // unchanged.
    return execute_with_result(call, args, "tmp_Result", rt::call_value_of(std::string()));
}

// Executes with tmp_Param holding `param`; returns the entry's number.
int execute_with_param(const PreparedCall& call, const std::vector<EngineArg>& args, const rt::CallValue& param)
{
    rt::CallValueScope scope;
    scope.create("tmp_Param", param);
    return execute(call, args);
}

} // namespace

bool frReportManager::SetIcon(const rt::Value& xValue)
{
    // See text_or_other for the two argument shapes a text or another icon value takes.
    return answer1(execute(calls.get("SetIcon"), text_or_other(xValue)));
}

bool frReportManager::SetTitle(const rt::Value& cTitle)
{
    return answer1(execute(calls.get("SetTitle"), {value_arg(cTitle)}));
}

bool frReportManager::SetVisualActions(const rt::Value& nAction, const rt::Value& lTaskListToFalse,
                                       rt::CallBlock bBeforeAction, rt::CallBlock bAfterAction)
{
    rt::CallValueScope scope;
    // The is_number check comes first, so std::get never meets a non-number. Only the number 3
    // hands the two blocks to the engine.
    const bool hand_over = rt::is_number(nAction) && std::get<double>(nAction) == 3;
    // Both names are created even when no blocks are handed over. In that case they hold empty
    // call values, so a stale block never stays under these names.
    scope.create("tmp_ParamB", hand_over ? rt::call_value_of_block(std::move(bBeforeAction)) : rt::CallValue{});
    scope.create("tmp_ParamA", hand_over ? rt::call_value_of_block(std::move(bAfterAction)) : rt::CallValue{});
    // A left-out lTaskListToFalse goes as code 0.
    return answer1(execute(calls.get("SetVisualActions"), {value_arg(nAction), logical_or_code(lTaskListToFalse, 0)}));
}

bool frReportManager::LoadLangRes(const rt::Value& cLangFile)
{
    return answer1(execute(calls.get("LoadLangRes"), {value_arg(cLangFile)}));
}

rt::CallValue frReportManager::GetProperty(const rt::Value& sObjectName, const rt::Value& sPropName)
{
    // The property comes back through tmp_RetVal, not as the entry's number. No starting value is
    // given here, unlike the text-returning entries.
    return execute_with_result(calls.get("GetProperty"), {value_arg(sObjectName), value_arg(sPropName)}, "tmp_RetVal");
}

bool frReportManager::SetProperty(const rt::Value& sObjectName, const rt::Value& sPropName, const rt::CallValue& Value)
{
    // The new value travels by name in tmp_Param, so it may be of any type. Only the object and
    // property names go as arguments.
    return answer1(execute_with_param(calls.get("SetProperty"), {value_arg(sObjectName), value_arg(sPropName)}, Value));
}

bool frReportManager::SetEventHandler(const rt::Value& cObjectName, const rt::Value& cPropName,
                                      rt::CallBlock bEventHandler)
{
    // The handler block itself is the value placed in tmp_Param.
    return answer1(execute_with_param(calls.get("SetEventHandler"), {value_arg(cObjectName), value_arg(cPropName)},
                                      rt::call_value_of_block(std::move(bEventHandler))));
}

frReportManager& frReportManager::AddFunction(const rt::Value& cFunction, const rt::Value& cCategory,
                                              const rt::Value& cDescription)
{
    // A left-out category or description goes as the empty text. The function name goes through
    // value_arg as given.
    execute(calls.get("AddFunction"), {value_arg(cFunction), text_or_empty(cCategory), text_or_empty(cDescription)});
    return *this;
}

frReportManager& frReportManager::ShowReport(const rt::Value& nNotClear)
{
    // Errors raised in the program while the report is shown are routed to the engine first. The
    // entry's number is dropped so the manager can be returned.
    guarded(*this, [&] { return execute(calls.get("ShowReport"), {number_or_default(nNotClear, 0)}); });
    return *this;
}

frReportManager& frReportManager::ShowPreparedReport()
{
    guarded(*this, [&] { return execute(calls.get("ShowPreparedReport")); });
    return *this;
}

bool frReportManager::PrepareReport(const rt::Value& nNotClear)
{
    // A left-out nNotClear goes as 0. The guard wraps answer1 as well, so its bool is what comes
    // back.
    return guarded(*this, [&] { return answer1(execute(calls.get("PrepareReport"), {number_or_default(nNotClear, 0)})); });
}

frReportManager& frReportManager::DesignReport()
{
    guarded(*this, [&] { return execute(calls.get("DesignReport")); });
    return *this;
}

bool frReportManager::LoadFromFile(const rt::Value& cFileName)
{
    return answer1(execute(calls.get("LoadFromFile"), {value_arg(cFileName)}));
}

bool frReportManager::LoadFromResource(const rt::Value& xValue)
{
    return answer1(execute(calls.get("LoadFromResource"), text_or_other(xValue)));
}

bool frReportManager::LoadFromBlob(const rt::Value& nWorkArea, const rt::Value& cFieldName)
{
    return answer1(execute(calls.get("LoadFromBlob"), {value_arg(nWorkArea), value_arg(cFieldName)}));
}

frReportManager& frReportManager::SaveToFile(const rt::Value& cFileName)
{
    execute(calls.get("SaveToFile"), {value_arg(cFileName)});
    return *this;
}

int frReportManager::SaveToBlob(const rt::Value& nWorkArea, const rt::Value& cFieldName)
{
    // This returns the entry's own number, unlike LoadFromBlob's bool and SaveToFile's chaining.
    return execute(calls.get("SaveToBlob"), {value_arg(nWorkArea), value_arg(cFieldName)});
}

frReportManager& frReportManager::Clear()
{
    execute(calls.get("Clear"));
    return *this;
}

bool frReportManager::Print(const rt::Value& lDialogIsChild)
{
    // Print is guarded like the show and design entries. A left-out lDialogIsChild goes as code 0.
    return guarded(*this, [&] { return answer1(execute(calls.get("Print"), {logical_or_code(lDialogIsChild, 0)})); });
}

rt::CallValue frReportManager::GetErrors()
{
    // Takes no argument. The error list comes back in tmp_RetVal.
    return execute_with_result(calls.get("GetErrors"), {}, "tmp_RetVal");
}

frReportManager& frReportManager::DoExport(const rt::Value& cExportObjectName)
{
    execute(calls.get("DoExport"), {value_arg(cExportObjectName)});
    return *this;
}

frReportManager& frReportManager::LoadStyleSheet(const rt::Value& cFileName)
{
    execute(calls.get("LoadStyleSheet"), {value_arg(cFileName)});
    return *this;
}

frReportManager& frReportManager::AddVariable(const rt::Value& cCategory, const rt::Value& cName,
                                              const rt::CallValue& xValue)
{
    execute_with_param(calls.get("AddVariable"), {value_arg(cCategory), value_arg(cName)}, xValue);
    return *this;
}

frReportManager& frReportManager::SetVariable(const rt::Value& cName, const rt::CallValue& xValue)
{
    execute_with_param(calls.get("SetVariable"), {value_arg(cName)}, xValue);
    return *this;
}

rt::CallValue frReportManager::GetVariable(const rt::Value& cName)
{
    return execute_with_result(calls.get("GetVariable"), {value_arg(cName)}, "tmp_RetVal");
}

frReportManager& frReportManager::DeleteVariable(const rt::Value& cName)
{
    // The bound entry is named DeletVariable, as listed in entries(), not DeleteVariable. Renaming
    // either side breaks the lookup.
    execute(calls.get("DeletVariable"), {value_arg(cName)});
    return *this;
}

frReportManager& frReportManager::DeleteCategory(const rt::Value& cCategory)
{
    // The entry name DeletCategory differs from the method name in the same way.
    execute(calls.get("DeletCategory"), {value_arg(cCategory)});
    return *this;
}

frReportManager& frReportManager::SetScriptVar(const rt::Value& sName, const rt::CallValue& xValue)
{
    // Like SetVariable, the value goes by name in tmp_Param and only the name goes as an argument.
    execute_with_param(calls.get("SetScriptVar"), {value_arg(sName)}, xValue);
    return *this;
}

rt::CallValue frReportManager::GetScriptVar(const rt::Value& sName)
{
    return execute_with_result(calls.get("GetScriptVar"), {value_arg(sName)}, "tmp_RetVal");
}

rt::CallValue frReportManager::Calc(const rt::Value& sExpression)
{
    return execute_with_result(calls.get("Calc"), {value_arg(sExpression)}, "tmp_RetVal");
}

bool frReportManager::SetWorkArea(const rt::Value& cFrAlias, const rt::Value& nWorkArea, const rt::Value& lOem,
                                  std::optional<rt::CallArray> aRangeParams)
{
    rt::CallValueScope scope;
    rt::CallValue range;
    // A given array is passed as it is. A given but null array becomes an empty one, so the flag 1
    // never comes with a null range.
    if (aRangeParams)
        range.array = *aRangeParams ? *aRangeParams : std::make_shared<std::vector<rt::CallValue>>();
    // tmp_Params is created even without a range, holding an empty call value. Example:
    // SetWorkArea("REG", 3) sends "REG", 3, 0, 0, with tmp_Params empty.
    scope.create("tmp_Params", range);
    // The fourth argument, 1 or 0, tells the engine whether a range was given. The engine cannot
    // tell this from tmp_Params alone.
    return answer1(execute(calls.get("SetWorkArea"), {value_arg(cFrAlias), value_arg(nWorkArea),
                                                      logical_or_code(lOem, 0), number_arg(aRangeParams ? 1 : 0)}));
}

bool frReportManager::SetMasterDetail(const rt::Value& cMasterAlias, const rt::Value& cDetailAlias,
                                      rt::CallBlock bScopeValue)
{
    // The scope block for the detail travels in tmp_Param. The two aliases go as arguments.
    return answer1(execute_with_param(calls.get("SetMasterDetail"), {value_arg(cMasterAlias), value_arg(cDetailAlias)},
                                      rt::call_value_of_block(std::move(bScopeValue))));
}

bool frReportManager::SetResyncPair(const rt::Value& cParentAlias, const rt::Value& cChildlAlias)
{
    return answer1(execute(calls.get("SetResyncPair"), {value_arg(cParentAlias), value_arg(cChildlAlias)}));
}

bool frReportManager::SetUserDataSet(const rt::Value& sFrAlias, const rt::Value& sFields, rt::CallBlock bGoTop,
                                     rt::CallBlock bSkipPlus1, rt::CallBlock bSkipMinus1, rt::CallBlock bCheckEOF,
                                     rt::CallBlock bGetValue)
{
    rt::CallValueScope scope;
    // The five blocks go in one array in a fixed order: go top, skip forward, skip back, check
    // end, get value. Changing the order changes which block the engine runs at each position.
    scope.create("tmp_Params",
                 rt::call_value_of_array({rt::call_value_of_block(std::move(bGoTop)),
                                          rt::call_value_of_block(std::move(bSkipPlus1)),
                                          rt::call_value_of_block(std::move(bSkipMinus1)),
                                          rt::call_value_of_block(std::move(bCheckEOF)),
                                          rt::call_value_of_block(std::move(bGetValue))}));
    // The field list goes as an argument. The blocks reach the engine only through tmp_Params.
    return answer1(execute(calls.get("SetUserDataSet"), {value_arg(sFrAlias), value_arg(sFields)}));
}

bool frReportManager::SetFieldAliases(const rt::Value& cFrAlias, const rt::Value& cFieldAliases)
{
    return answer1(execute(calls.get("SetFieldAliases"), {value_arg(cFrAlias), value_arg(cFieldAliases)}));
}

bool frReportManager::Resync(const rt::Value& cFrAlias)
{
    return answer1(execute(calls.get("Resync"), {value_arg(cFrAlias)}));
}

frReportManager& frReportManager::ClearMasterDetail(const rt::Value& cDetailAlias)
{
    execute(calls.get("ClearMasterDetail"), {value_arg(cDetailAlias)});
    return *this;
}

bool frReportManager::ClearResyncPair(const rt::Value& cParentAlias, const rt::Value& cChildlAlias)
{
    return answer1(execute(calls.get("ClearResyncPair"), {value_arg(cParentAlias), value_arg(cChildlAlias)}));
}

bool frReportManager::RemoveDataSet(const rt::Value& cFrAlias)
{
    return answer1(execute(calls.get("RemoveDataSet"), {value_arg(cFrAlias)}));
}

frReportManager& frReportManager::ClearDataSets()
{
    execute(calls.get("ClearDataSets"));
    return *this;
}

bool frReportManager::SetADOConnectStr(const rt::Value& sFrAlias, const rt::Value& sStr)
{
    return answer1(execute(calls.get("SetADOConnectStr"), {value_arg(sFrAlias), value_arg(sStr)}));
}

bool frReportManager::SetADOConnectPartStr(const rt::Value& sFrAlias, const rt::Value& sKey, const rt::Value& sValue)
{
    return answer1(execute(calls.get("SetADOConnectPartStr"), {value_arg(sFrAlias), value_arg(sKey), value_arg(sValue)}));
}

void frReportManager::StartManualBuild(rt::CallBlock bManualBlock, const rt::Value& nOrientation,
                                       const rt::Value& nPaperSize, const rt::Value& nUnits)
{
    // Left-out values default to orientation 0, paper size -1 and units 3. The building block goes
    // by name in tmp_Param.
    execute_with_param(calls.get("StartManualBuild"),
                       {number_or_default(nOrientation, 0), number_or_default(nPaperSize, -1),
                        number_or_default(nUnits, 3)},
                       rt::call_value_of_block(std::move(bManualBlock)));
}

rt::CallValue frReportManager::MemoAt(const rt::Value& cStr, const rt::Value& nLeft, const rt::Value& nTop,
                                      const rt::Value& nWidth, const rt::Value& nHeight)
{
    // Only the text is an argument. The coordinates go as one array in tmp_Param, and the result
    // is read from tmp_Result.
    return execute_for_tmp_result(calls.get("MemoAt"), {value_arg(cStr)}, coordinates(nLeft, nTop, nWidth, nHeight));
}

void frReportManager::SetDefaultFontProperty(const rt::Value& cPropName, const rt::CallValue& xValue)
{
    execute_with_param(calls.get("SetDefaultFontProperty"), {value_arg(cPropName)}, xValue);
}

void frReportManager::NewPage()
{
    execute(calls.get("NewPage"));
}

void frReportManager::SetManualObjProperty(const rt::Value& cObjName, const rt::Value& cPropName,
                                           const rt::CallValue& xValue)
{
    execute_with_param(calls.get("SetManualObjProperty"), {value_arg(cObjName), value_arg(cPropName)}, xValue);
}

rt::CallValue frReportManager::LineAt(const rt::Value& nLeft, const rt::Value& nTop, const rt::Value& nWidth,
                                      const rt::Value& nHeight)
{
    // Same shape as MemoAt, but with no argument at all: the coordinates travel only in tmp_Param.
    return execute_for_tmp_result(calls.get("LineAt"), {}, coordinates(nLeft, nTop, nWidth, nHeight));
}

rt::CallValue frReportManager::PictureAt(const rt::Value& cFileName, const rt::Value& nLeft, const rt::Value& nTop,
                                         const rt::Value& nWidth, const rt::Value& nHeight)
{
    // Like MemoAt, except that the file name takes the place of the text.
    return execute_for_tmp_result(calls.get("PictureAt"), {value_arg(cFileName)},
                                  coordinates(nLeft, nTop, nWidth, nHeight));
}

rt::CallValue frReportManager::SendMail(const std::vector<rt::Value>& fields)
{
    std::vector<EngineArg> args;
    // Exactly ten arguments are always sent. Example: three fields go as three values followed by
    // seven absent arguments, and any field past the tenth is ignored.
    for (std::size_t i = 0; i < 10; ++i)
        args.push_back(i < fields.size() ? value_arg(fields[i]) : absent_arg());
    // The result comes back in tmp_Result, starting as the empty text, as with the drawing
    // entries.
    return execute_with_result(calls.get("SendMail"), args, "tmp_Result", rt::call_value_of(std::string()));
}

} // namespace reports
