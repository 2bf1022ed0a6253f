// The binding's side of the calling convention, seen from the engine: a prepared call
// is pointed at a probe that answers a chosen number and notes the named call values
// it can see while it runs, so the results rules and the hand-over by name are checked
// whatever our own engine answers.
#include <functional>
#include <map>

#include "report_fixture.h"
#include "reports/frreportmanager.h"

namespace {

using reports::frReportManager;

struct Probe {
    int answer = 1;
    int calls = 0;
    std::map<std::string, rt::CallValue> seen;   // the named call values visible during the call
};

Probe& probe()
{
    static Probe p;
    return p;
}

int probe_entry(const KeArg*, int)
{
    ++probe().calls;
    for (const char* name : {"tmp_Param", "tmp_Params", "tmp_ParamA", "tmp_ParamB", "tmp_RetVal", "tmp_Result"})
        if (const rt::CallValue* v = rt::find_call_value(name))
            probe().seen[name] = *v;
    return probe().answer;
}

// Points the prepared call of that entry at the probe.
void stub(reports::EntryTable& table, const std::string& entry)
{
    for (reports::PreparedCall& c : table.calls)
        if (c.entry == entry)
            c.fn = &probe_entry;
}

class BindingResultsTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        manager = reports::FRREPORTMANAGER();
        for (auto* table : {&manager->calls, &manager->PrintOptions->calls, &manager->PreviewOptions->calls,
                            &manager->EngineOptions->calls, &manager->ReportOptions->calls})
            for (const reports::PreparedCall& c : table->calls)
                stub(*table, c.entry);
        probe() = Probe{};
    }

    void TearDown() override
    {
        manager->DestroyFR();   // the probe stands in for "CloseSyst"; the library is released
        ReportFixture::TearDown();
    }

    std::unique_ptr<frReportManager> manager;
};

TEST_F(BindingResultsTest, SuccessIsExactlyTheAnswerOneAndNumbersComeBackUnchanged)
{
    frReportManager& m = *manager;
    const std::vector<std::pair<const char*, std::function<bool()>>> success = {
        {"PrepareReport", [&] { return m.PrepareReport(); }},
        {"Print", [&] { return m.Print(true); }},
        {"SetWorkArea", [&] { return m.SetWorkArea(std::string("REG"), 3.0); }},
        {"LoadFromBlob", [&] { return m.LoadFromBlob(1.0, std::string("MEMO")); }},
        {"SetCollate", [&] { return m.PrintOptions->SetCollate(); }},
        {"SetShowDialog", [&] { return m.PrintOptions->SetShowDialog(false); }},
        {"SetReverse", [&] { return m.PrintOptions->SetReverse(true); }},
    };
    const std::vector<std::pair<const char*, std::function<int()>>> numbers = {
        {"SaveToBlob", [&] { return m.SaveToBlob(1.0, std::string("MEMO")); }},
        {"SetCopies", [&] { return m.PrintOptions->SetCopies(); }},
        {"SetPrintPages", [&] { return m.PrintOptions->SetPrintPages(); }},
        {"SetZoomMode", [&] { return m.PreviewOptions->SetZoomMode(); }},
    };
    for (int answer : {1, 0, 2, -1}) {
        probe().answer = answer;
        for (const auto& [name, call] : success)
            EXPECT_EQ(call(), answer == 1) << name << " answered " << answer;
        for (const auto& [name, call] : numbers)
            EXPECT_EQ(call(), answer) << name;
        EXPECT_EQ(&m.ShowReport(), &m) << "the manager whatever the answer";
        EXPECT_EQ(&m.SaveToFile(std::string("X.FR3")), &m);
    }
}

TEST_F(BindingResultsTest, VisualActionsHandTheCallablesOverOnlyForActionThree)
{
    const rt::CallBlock before = [](const std::vector<rt::Value>&) { return rt::Value(std::string("pre")); };
    const rt::CallBlock after = [](const std::vector<rt::Value>&) { return rt::Value(std::string("posle")); };
    struct Case {
        rt::Value action;
        bool hand_over;
    };
    for (const Case& c : {Case{2.0, false}, Case{3.0, true}, Case{rt::Value{}, false}}) {
        probe().seen.clear();
        manager->SetVisualActions(c.action, true, before, after);
        ASSERT_TRUE(probe().seen.count("tmp_ParamB") && probe().seen.count("tmp_ParamA"));
        const rt::CallValue& b = probe().seen["tmp_ParamB"];
        const rt::CallValue& a = probe().seen["tmp_ParamA"];
        if (c.hand_over) {
            ASSERT_TRUE(b.is_block() && a.is_block());
            EXPECT_EQ(rt::as_text(b.block({})), "pre");
            EXPECT_EQ(rt::as_text(a.block({})), "posle");
        } else {
            EXPECT_TRUE(b.is_empty() && a.is_empty());
        }
    }
    EXPECT_EQ(rt::find_call_value("tmp_ParamB"), nullptr) << "gone after the call";
}

TEST_F(BindingResultsTest, ValuesByNameExistDuringTheCallOnly)
{
    frReportManager& m = *manager;
    // SetWorkArea: tmp_Params empty without a range, the caller's array with one.
    m.SetWorkArea(std::string("REG"), 3.0);
    EXPECT_TRUE(probe().seen.at("tmp_Params").is_empty());
    auto range = std::make_shared<std::vector<rt::CallValue>>();
    m.SetWorkArea(std::string("REG"), 3.0, {}, range);
    EXPECT_EQ(probe().seen.at("tmp_Params").array, range);

    // The coordinates of MemoAt in tmp_Param, an absent one staying absent.
    m.MemoAt(std::string("tekst"), 10.0, 20.0);
    const rt::CallArray coords = probe().seen.at("tmp_Param").array;
    ASSERT_TRUE(coords && coords->size() == 4u);
    EXPECT_EQ(rt::as_number((*coords)[1].value), 20);
    EXPECT_TRUE((*coords)[3].is_empty());

    // SetVersion hands over four elements, the caller's own array grown to four.
    auto version = std::make_shared<std::vector<rt::CallValue>>(1, rt::call_value_of(3.0));
    m.ReportOptions->SetVersion(version);
    EXPECT_EQ(probe().seen.at("tmp_Param").array, version);
    EXPECT_EQ(version->size(), 4u);
    auto five = std::make_shared<std::vector<rt::CallValue>>(5);
    m.ReportOptions->SetVersion(five);
    EXPECT_EQ(five->size(), 5u);

    // Results that the engine leaves untouched: empty values, or "" where made as a text.
    EXPECT_TRUE(m.GetVariable(std::string("x")).is_empty());
    EXPECT_TRUE(m.GetErrors().is_empty());
    EXPECT_EQ(rt::as_text(m.MemoAt(std::string("x")).value), "");
    EXPECT_EQ(rt::as_text(m.LineAt().value), "");
    EXPECT_EQ(rt::as_text(m.PrintOptions->SetPrinter().value), "");
    EXPECT_EQ(rt::as_text(m.PrintOptions->SetPageNumbers().value), "");
    EXPECT_TRUE(m.EngineOptions->SetTempDir().is_empty());
    EXPECT_TRUE(m.ReportOptions->SetAuthor().is_empty());
    EXPECT_TRUE(m.ReportOptions->SetCompressed(true).is_empty());
    EXPECT_TRUE(m.PreviewOptions->SetZoom().is_empty());
    EXPECT_EQ(rt::as_number(m.PreviewOptions->SetZoom(75.0).value), 75);
    for (const char* name : {"tmp_Param", "tmp_Params", "tmp_RetVal", "tmp_Result"})
        EXPECT_EQ(rt::find_call_value(name), nullptr) << name;
}

} // namespace
