// The report manager: loading and binding the engine, the life cycle of one report,
// the failed load, the error guard, the coding of arguments and the named call values.
#include <algorithm>
#include <functional>

#include "platform/osnovka/program.h"
#include "report_fixture.h"
#include "reports/frreportmanager.h"
#include "runtime/errhandler.h"

namespace {

using reports::frReportManager;

using ReportManagerTest = ReportFixture;

// Builds a std::string from a literal so each argument reaches the manager as a text, not as a raw
// character pointer that an overload or value conversion could read differently.
std::string text(const char* s)
{
    return s;
}

// Calls the manager in the register list's order, then checks the engine's log for each entry once
// and in that order, with InitSyst first and CloseSyst last, and checks the PDF for the title and
// the article.
TEST_F(ReportManagerTest, RegisterListRunsTheWholeLifeCycleInOrder)
{
    articles_in_reg();
    // The area number of REG goes to SetWorkArea as a double; the log shows it without decimals.
    const int reg_area = rt::AREA("REG");
    // A bare library name is resolved in the program folder only (see the load failure cases
    // below).
    frReportManager& FrPrn = reports::new_report_manager(text("KORENDIR9.DLL"));
    ASSERT_NE(FrPrn.frSystHandle, nullptr);
    ASSERT_TRUE(FrPrn.PrintOptions && FrPrn.PreviewOptions && FrPrn.EngineOptions && FrPrn.ReportOptions);
    // All 90 entries are bound and the library stays loaded.
    std::size_t bound = 0;
    // The manager and its four option objects each keep their own table of prepared calls;
    // together they hold 90, and a null fn would mean an entry the library lacks.
    for (const auto* table : {&FrPrn.calls, &FrPrn.PrintOptions->calls, &FrPrn.PreviewOptions->calls,
                              &FrPrn.EngineOptions->calls, &FrPrn.ReportOptions->calls})
        for (const reports::PreparedCall& c : table->calls) {
            EXPECT_NE(c.fn, nullptr) << c.entry;
            ++bound;
        }
    EXPECT_EQ(bound, 90u);

    FrPrn.SetTitle(text("LISTA ARTIKALA"));
    FrPrn.SetVisualActions(2.0);
    FrPrn.SetWorkArea(text("REG"), static_cast<double>(reg_area));
    FrPrn.LoadFromFile((prog / "REPORT" / "oARTIKLI.FR3").string());
    FrPrn.ShowReport();
    FrPrn.ClearDataSets();
    FrPrn.DestroyFR();

    // SetTitle and the calls after it log in call order between InitSyst, which the manager runs
    // on creation, and CloseSyst, which DestroyFR runs.
    EXPECT_EQ(logged_entries(), (std::vector<std::string>{"InitSyst", "SetTitle", "SetVisualActions", "SetWorkArea",
                                                          "LoadFromFile", "ShowReport", "ClearDataSets", "CloseSyst"}));
    // A logged line is the entry name, then its arguments separated by tabs: texts in quotes,
    // numbers without decimals. The two trailing zeros are SetWorkArea's two further arguments,
    // which are 1 and 1 when given as in the SetWorkAreaRange case.
    EXPECT_EQ(log_lines()[3], "SetWorkArea\t\"REG\"\t" + std::to_string(reg_area) + "\t0\t0");
    // ShowReport with no argument sends 0.
    EXPECT_EQ(log_lines()[5], "ShowReport\t0");
    EXPECT_EQ(FrPrn.frSystHandle, nullptr);
    // DestroyFR clears the handle and drops all four option objects, so a caller must not keep
    // pointers into them past the end.
    EXPECT_FALSE(FrPrn.PrintOptions || FrPrn.PreviewOptions || FrPrn.EngineOptions || FrPrn.ReportOptions);
    // The engine writes the PDF into data/pdf under the template's name.
    const std::string pdf = report_files::pdf_text(data / "pdf" / "oARTIKLI.pdf");
    EXPECT_NE(pdf.find("LISTA ARTIKALA"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("ŽICA ČELIČNA"), std::string::npos) << pdf;
    EXPECT_TRUE(script->boxes().empty());

    // A second end executes nothing of the released library.
    FrPrn.DestroyFR();
    // Still 8: the second DestroyFR runs no second CloseSyst.
    EXPECT_EQ(logged_entries().size(), 8u);
}

TEST_F(ReportManagerTest, WithoutAPathTheProgramFoldersEngineIsLoaded)
{
    auto manager = reports::FRREPORTMANAGER();
    EXPECT_NE(manager->frSystHandle, nullptr);
    manager->DestroyFR();
    EXPECT_EQ(logged_entries(), (std::vector<std::string>{"InitSyst", "CloseSyst"}));
}

// One way the engine library can fail to load; name becomes the test's name through the last
// argument of INSTANTIATE_TEST_SUITE_P.
struct LoadFailure {
    const char* name;
    std::function<std::string(const std::filesystem::path& prog)> path;
    bool server_mode;
    const char* error_number;   // the system's: no such file 2, not a loadable format 8
};

class ReportManagerLoadFailure : public ReportFixture, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(ReportManagerLoadFailure, ShowsFileNotFoundAndEndsTheProgramInOrder)
{
    int disconnects = 0;
    // In server mode the session's disconnect hook must run exactly once before the program ends;
    // elsewhere it must not run.
    if (GetParam().server_mode)
        reports::proc().disconnect_session = [&] { ++disconnects; };
    // The box's own text, before the message backend splits it into lines.
    std::string raw;
    // set_runtime_msgbox_handler answers the handler it replaces. The wrapper records the raw
    // text, then forwards it so the script still records the box. The old handler is put back
    // before any assertion, so the wrapper, which refers to this test's locals, cannot outlive
    // them.
    rt::MsgboxHandler shown = rt::set_runtime_msgbox_handler({});
    rt::set_runtime_msgbox_handler([&](const std::string& text, const std::string& title) {
        raw = text;
        shown(text, title);
    });
    bool next_step_ran = false;
    // The failed load ends the program by throwing osnovka::QuitProgram, so no step after the
    // construction runs.
    EXPECT_THROW(
        {
            reports::new_report_manager(GetParam().path(prog));
            next_step_ran = true;
        },
        osnovka::QuitProgram);
    rt::set_runtime_msgbox_handler(shown);
    EXPECT_FALSE(next_step_ran);
    EXPECT_EQ(raw.find('\n'), std::string::npos) << "lines joined by a carriage return alone";
    // Five carriage returns join six lines, matching the six lines the box splits the text into.
    EXPECT_EQ(std::count(raw.begin(), raw.end(), '\r'), 5);
    EXPECT_EQ(disconnects, GetParam().server_mode ? 1 : 0);
    EXPECT_TRUE(log_lines().empty()) << "no engine entry may run";

    ASSERT_EQ(script->boxes().size(), 1u);
    const gui::BoxRecord& box = script->boxes()[0];
    EXPECT_EQ(box.kind, gui::BoxKind::RuntimeMessage);
    EXPECT_EQ(box.title, "File not found");
    ASSERT_EQ(box.lines.size(), 6u) << box.text();
    // The trailing two spaces on the first line and the two-space last line belong to the expected
    // text.
    EXPECT_EQ(box.lines[0], "Nema report fajla: KORENDIR9.DLL  ");
    EXPECT_EQ(box.lines[1], std::string(37, '-'));
    EXPECT_EQ(box.lines[2], std::string("Error: ") + GetParam().error_number);
    EXPECT_EQ(box.lines[3], "Proc:  frReportManager:Init");
    EXPECT_EQ(box.lines[4].rfind("Line:  ", 0), 0u);
    // "Line:  " is 7 characters long, so the line number starts at offset 7 and must be positive.
    EXPECT_GT(std::atoi(box.lines[4].c_str() + 7), 0);
    EXPECT_EQ(box.lines[5], "  ");
}

INSTANTIATE_TEST_SUITE_P(
    EnginePaths, ReportManagerLoadFailure,
    ::testing::Values(
        // A file that is no library, in server mode: the connection is closed first.
        LoadFailure{"BrokenFile",
                    [](const std::filesystem::path& prog) {
                        // A text file under a library's name makes loading fail with 8, "not a
                        // loadable format", rather than 2.
                        std::ofstream(prog / "BROKEN.DLL") << "not a library";
                        return (prog / "BROKEN.DLL").string();
                    },
                    true, "8"},
        // A bare name is looked for in the program folder only, never in the system's
        // library folders (where this one exists).
        LoadFailure{"BareNameNotInProgramFolder", [](const std::filesystem::path&) { return std::string("libc.so.6"); },
                    false, "2"},
        // The empty path is tried as it is, with no fall-back to the default.
        LoadFailure{"EmptyPath", [](const std::filesystem::path&) { return std::string(); }, false, "2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportManagerTest, GuardedEntryTellsTheEngineAndRestoresTheHandler)
{
    std::vector<std::string> seen;
    // set_error_handler answers the handler it replaces; that handler is put back at the end of
    // the test.
    const rt::ErrorHandler before = rt::set_error_handler([&](const rt::Error& e) { seen.push_back(e.what()); });
    auto manager = reports::FRREPORTMANAGER(text("KORENDIR9.DLL"));
    // Without a template the engine shows its own error page and raises nothing. The next
    // handle_error reaching seen proves the manager restored this handler when the call returned.
    manager->ShowReport();   // no template: the engine shows its error page, nothing raised
    EXPECT_TRUE(seen.empty());
    rt::handle_error(rt::Error("poslije"));
    ASSERT_EQ(seen.size(), 1u) << "the previous handler is in force again";

    // FrNotifyError hands the error to the engine's entry first and then to the handler in force.
    manager->FrNotifyError(rt::Error("u toku izveštaja"));
    EXPECT_EQ(last_log_line(), "FrNotifyError");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "u toku izveštaja");

    // An engine that lacks a guarded entry: executing it raises an error, which reaches
    // the engine's "FrNotifyError" once and then the previous handler; that handler is in
    // force again when the operation returns.
    auto& bound = manager->calls.calls;
    // Removing the prepared call makes PrepareReport raise an error that names the entry. It also
    // makes the call answer false without logging PrepareReport itself.
    std::erase_if(bound, [](const reports::PreparedCall& c) { return c.entry == "PrepareReport"; });
    const std::size_t logged = log_lines().size();
    EXPECT_FALSE(manager->PrepareReport());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[2].find("PrepareReport"), std::string::npos) << seen[2];
    const std::vector<std::string> lines = log_lines();
    // Only the lines logged since the removal count: exactly one FrNotifyError.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end()),
              std::vector<std::string>{"FrNotifyError"});
    rt::handle_error(rt::Error("posle"));
    EXPECT_EQ(seen.size(), 4u);

    // After the end no entry of the released library runs, not even the notice.
    manager->DestroyFR();
    // After DestroyFR the error naming ShowReport still reaches the handler. The log still ends at
    // CloseSyst, so not even FrNotifyError ran.
    manager->ShowReport();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NE(seen[4].find("ShowReport"), std::string::npos) << seen[4];
    EXPECT_EQ(last_log_line(), "CloseSyst");
    rt::handle_error(rt::Error("kraj"));
    EXPECT_EQ(seen.size(), 6u);
    rt::set_error_handler(before);
}

// One manager call and the exact line it must leave last in the engine's log.
struct Coding {
    const char* name;
    std::function<void(frReportManager&)> call;
    const char* logged;
};

class ReportManagerCoding : public ReportFixture, public ::testing::WithParamInterface<Coding> {};

TEST_P(ReportManagerCoding, SendsTheArgumentsAsCoded)
{
    auto manager = reports::FRREPORTMANAGER();
    GetParam().call(*manager);
    EXPECT_EQ(last_log_line(), GetParam().logged);
    manager->DestroyFR();
}

// Omitted arguments are sent as the manager's defaults, e.g. SetCopies as -1, SetOutlineWidth as
// 120. SetIcon sends a number icon as "1, NIL" and a text icon as "0, quoted text". DeleteVariable
// and DeleteCategory log under the entry names DeletVariable and DeletCategory.
INSTANTIATE_TEST_SUITE_P(
    ManagerOperations, ReportManagerCoding,
    ::testing::Values(
        Coding{"SetIconNumber", [](frReportManager& m) { m.SetIcon(1.0); }, "SetIcon\t1\tNIL"},
        Coding{"SetIconText", [](frReportManager& m) { m.SetIcon(text("ikona")); }, "SetIcon\t0\t\"ikona\""},
        Coding{"SetIconAbsent", [](frReportManager& m) { m.SetIcon(); }, "SetIcon\tNIL\tNIL"},
        Coding{"SetVisualActions", [](frReportManager& m) { m.SetVisualActions(2.0); }, "SetVisualActions\t2\t0"},
        Coding{"SetWorkArea", [](frReportManager& m) { m.SetWorkArea(text("REG"), 3.0); },
               "SetWorkArea\t\"REG\"\t3\t0\t0"},
        Coding{"SetWorkAreaRange",
               [](frReportManager& m) {
                   m.SetWorkArea(text("REG"), 3.0, true, std::make_shared<std::vector<rt::CallValue>>());
               },
               "SetWorkArea\t\"REG\"\t3\t1\t1"},
        Coding{"ShowReportGiven", [](frReportManager& m) { m.ShowReport(5.0); }, "ShowReport\t5"},
        Coding{"PrepareReport", [](frReportManager& m) { m.PrepareReport(); }, "PrepareReport\t0"},
        Coding{"PrintTrue", [](frReportManager& m) { m.Print(true); }, "Print\t1"},
        Coding{"PrintAbsent", [](frReportManager& m) { m.Print(); }, "Print\t0"},
        Coding{"AddFunction", [](frReportManager& m) { m.AddFunction(text("F")); }, "AddFunction\t\"F\"\t\"\"\t\"\""},
        Coding{"StartManualBuild", [](frReportManager& m) { m.StartManualBuild({}); },
               "StartManualBuild\t0\t-1\t3"},
        Coding{"DeleteVariable", [](frReportManager& m) { m.DeleteVariable(text("x")); }, "DeletVariable\t\"x\""},
        Coding{"DeleteCategory", [](frReportManager& m) { m.DeleteCategory(text("k")); }, "DeletCategory\t\"k\""},
        Coding{"SetCopies", [](frReportManager& m) { m.PrintOptions->SetCopies(); }, "SetCopies\t-1"},
        Coding{"SetCollate", [](frReportManager& m) { m.PrintOptions->SetCollate(); }, "SetCollate\t2"},
        Coding{"SetPrinter", [](frReportManager& m) { m.PrintOptions->SetPrinter(); }, "SetPrinter\t0\t\"\""},
        Coding{"SetOutlineWidth", [](frReportManager& m) { m.PreviewOptions->SetOutlineWidth(); },
               "SetOutlineWidth\t120"},
        Coding{"SetAllowEdit", [](frReportManager& m) { m.PreviewOptions->SetAllowEdit(); }, "SetAllowEdit\t1"},
        Coding{"SetShowCaptions", [](frReportManager& m) { m.PreviewOptions->SetShowCaptions(); },
               "SetShowCaptions\t0"},
        Coding{"SetZoom", [](frReportManager& m) { m.PreviewOptions->SetZoom(); }, "SetZoom\t0"},
        Coding{"SetConvertNulls", [](frReportManager& m) { m.EngineOptions->SetConvertNulls(); },
               "SetConvertNulls\t1"},
        Coding{"SetDoublePass", [](frReportManager& m) { m.EngineOptions->SetDoublePass(false); },
               "SetDoublePass\t0"},
        Coding{"SetCompressed", [](frReportManager& m) { m.ReportOptions->SetCompressed(); }, "SetCompressed\t-1"},
        Coding{"SetAuthor", [](frReportManager& m) { m.ReportOptions->SetAuthor(); }, "SetAuthor\t\"\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportManagerTest, ResultsFollowTheEnginesAnswers)
{
    articles_in_reg();
    auto m = reports::FRREPORTMANAGER();
    // Before a template is loaded the engine refuses PrepareReport and the manager answers false.
    EXPECT_FALSE(m->PrepareReport()) << "no template yet";
    m->SetWorkArea(text("REG"), static_cast<double>(rt::AREA("REG")));
    EXPECT_TRUE(m->LoadFromFile((prog / "REPORT" / "oARTIKLI.FR3").string()));
    EXPECT_TRUE(m->PrepareReport());
    EXPECT_FALSE(m->LoadFromFile((prog / "REPORT" / "NEMA.FR3").string()));
    // A failed load leaves an error text naming the missing file, read back through GetErrors.
    EXPECT_NE(rt::as_text(m->GetErrors().value).find("NEMA.FR3"), std::string::npos);

    // The register lists' print branch holds the dialog setting and restores it.
    const bool held = m->PrintOptions->SetShowDialog(false);
    EXPECT_TRUE(held);
    m->PrintOptions->SetShowDialog(held);
    EXPECT_EQ(last_log_line(), "SetShowDialog\t1");
    EXPECT_TRUE(m->PrintOptions->SetShowDialog());
    m->DestroyFR();
}

// The caller's own tmp_RetVal and tmp_Param are hidden while each manager call runs and are
// unchanged after it ("moj" and 7).
TEST_F(ReportManagerTest, NamedCallValuesLiveForOneCallAndHideTheCallersOwn)
{
    auto m = reports::FRREPORTMANAGER();
    rt::CallValueScope callers;
    callers.create("tmp_RetVal", rt::call_value_of(text("moj")));
    callers.create("tmp_Param", rt::call_value_of(7.0));

    m->SetVariable(text("naslov"), rt::call_value_of(text("Smena 1")));
    EXPECT_EQ(rt::as_text(m->GetVariable(text("naslov")).value), "Smena 1");
    EXPECT_TRUE(m->GetVariable(text("nema")).is_empty()) << "left untouched: empty";
    EXPECT_EQ(rt::as_text(m->MemoAt(text("x")).value), "") << "tmp_Result starts as an empty text";
    // SetZoom answers the value it was given: 150 in, 150 out.
    EXPECT_EQ(rt::as_number(m->PreviewOptions->SetZoom(150.0).value), 150);
    EXPECT_EQ(rt::as_text(rt::find_call_value("tmp_RetVal")->value), "moj");
    EXPECT_EQ(rt::as_number(rt::find_call_value("tmp_Param")->value), 7);

    auto version = std::make_shared<std::vector<rt::CallValue>>(
        std::vector<rt::CallValue>{rt::call_value_of(1.0), rt::call_value_of(2.0)});
    // SetVersion grows the caller's two-element array to four in place and answers that same
    // array. A later call without an argument also answers four elements.
    const rt::CallValue seen = m->ReportOptions->SetVersion(version);
    EXPECT_EQ(version->size(), 4u) << "the caller's array is grown";
    EXPECT_EQ(seen.array, version);
    EXPECT_EQ(m->ReportOptions->SetVersion().array->size(), 4u);
    m->DestroyFR();
}

TEST_F(ReportManagerTest, PublicHelpersDescribeTheCurrentTableAndTheEngines)
{
    ASSERT_TRUE(report_files::make_table(data / "SMENA.DBF",
                                         {{"SBR_", 'N', 1, 0}, {"SD1START_", 'D', 8, 0}, {"ST1START_", 'C', 10, 0}},
                                         "SMENA", {}));
    // fnDBStruct lists each field of the current area as "name,type,length,decimals;", in field
    // order.
    EXPECT_EQ(reports::fnDBStruct(), "SBR_,N,1,0;SD1START_,D,8,0;ST1START_,C,10,0;");
    rt::DBELOAD("DBFNTX");
    EXPECT_TRUE(reports::CheckDBELoaded("DBFNTX"));
    // The driver name is compared case-sensitively, so "dbfntx" is not found although "DBFNTX" is
    // loaded.
    EXPECT_FALSE(reports::CheckDBELoaded("dbfntx"));
    EXPECT_FALSE(reports::CheckDBELoaded("ADSDBE"));
}

} // namespace
