// The shift report and the work-order report: which archive tickets they list and in
// what order, their questions and titles, the refusals, and the archive's list index
// reused only while it is newer than the archive.
#include <chrono>

#include "exchange/order_report.h"
#include "exchange/report_list.h"
#include "exchange/shift_report.h"
#include "exchange_fixture.h"
#include "platform/gui/backend.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/progress.h"
#include "support/opened_while_shown.h"

namespace exchange_test {
namespace {

using exchange::REPORT_ZA_NALOGE;
using exchange::REPORT_ZA_SMENU;

struct T {
    const char* znak;
    double zuva;
    const char* machine;
    const char* name;     // MAT_NAME_, to tell the tickets apart
    double shift = 1;
    const char* day = "20250310";
    const char* order = "RN-15";
    bool flagged = false;
};

std::vector<rt::Value> row_of(const T& t)
{
    return ticket({{tf::ZNAK_, std::string(t.znak)}, {tf::ZUVA_, t.zuva}, {tf::MAS_ID_, std::string(t.machine)},
                   {tf::MAT_NAME_, std::string(t.name)}, {tf::SMENA_, t.shift},
                   {tf::SMEND_, shifts_test::date(t.day)}, {tf::PRO_NALO_, std::string(t.order)},
                   {tf::FLAG_, t.flagged}, {tf::MAT_MER_, std::string("KG")}});
}

class ReportListsTest : public ExchangeTest {
protected:
    void archive_of(const std::vector<T>& tickets)
    {
        Rows rows;
        for (const T& t : tickets)
            rows.push_back(row_of(t));
        app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), rows);
        // Written a while ago, as an archive is when a report runs.
        fs::last_write_time(data_ / "KUPON2.DBF", fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }

    void append_to_archive(const T& t)
    {
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE("KUPON2"));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::GATHER(row_of(t));
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }

    // The names of the tickets printed, in order, from the newest report file.
    std::vector<std::string> printed() const
    {
        std::vector<std::string> names;
        for (const std::string& line : lines_of(last_text_report()))
            if (line.rfind(kMargin + "  -Naziv    : ", 0) == 0)
                names.push_back(rt::ALLTRIM(line.substr(8 + 21, 46)));
        return names;
    }

    std::string report_line(std::size_t n) const { return lines_of(last_text_report()).at(n).substr(8); }

    const std::string kMargin = std::string(8, ' ');
};

// One shift of 10 March with machines M1, M10, M2 and a designation written with a
// leading blank; shift 2 of that day and shift 1 of the next day around it.
const std::vector<T> kShift = {
    {"B", 1, "M2", "M2-B"},
    {"B", 1, "M1", "M1-B"},
    {"S", 3, "M1", "M1-S"},
    {"S", 3, "M1", "M1-S-BRISAN", 1, "20250310", "RN-15", true},
    {"E", 9, "M1", "M1-E"},
    {"G", 8, "M2", "M2-G", 1, "20250310", "RN-99"},
    {"S", 3, "M10", "M10-S"},
    {"P", 5, " M1", "BLANK-M1-P"},
    {"S", 3, "M1", "DRUGA-SMENA", 2},
    {"S", 3, "M1", "SUTRA", 1, "20250311"},
    {"E", 9, "M2", "M2-E"},
};

TEST_F(ReportListsTest, ShiftReportOfOneMachineMatchesTheTrimmedDesignation)
{
    archive_of(kShift);
    app_test::make_table("CALLER.DBF", {{"A", 'C', 1, 0}});
    ASSERT_TRUE(rt::USE("CALLER"));
    const int caller = rt::SELECT();
    script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");

    EXPECT_TRUE(REPORT_ZA_SMENU(3, "MASINA"));

    EXPECT_EQ(boxes_titled("SVI KUPONI ZA SMENU I JEDNU MAŠINU"),
              (std::vector<std::string>{"Lista svih kupona koji su urađeni:\nu smeni 1 od 10.03.2025\nza mašinu:\nM1\nPRESA\n"}));
    EXPECT_EQ(printed(), (std::vector<std::string>{"BLANK-M1-P", "M1-B", "M1-S", "M1-S-BRISAN", "M1-E"}))
        << "flagged tickets are listed too; M10, shift 2 and the next day are not";
    EXPECT_EQ(report_line(5), "(1) LISTA KUPONA U SMENI PO PROIZVODNOJ MAŠINI");
    EXPECT_EQ(rt::SELECT(), caller);
    EXPECT_FALSE(rt::USED("LISTA"));
    EXPECT_FALSE(rt::USED("KUPON2"));
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
}

TEST_F(ReportListsTest, ShiftReportOfAllMachinesOrdersThemByDesignation)
{
    archive_of(kShift);
    script().answer_yes("SMENSKI KUPONI ZA SMENU I SVE MAŠINE");

    EXPECT_TRUE(REPORT_ZA_SMENU(3, "ALL"));

    EXPECT_EQ(printed(), (std::vector<std::string>{"BLANK-M1-P", "M1-B", "M1-S", "M1-S-BRISAN", "M1-E", "M10-S", "M2-B",
                                                   "M2-G", "M2-E"}));
    EXPECT_EQ(report_line(5), "(2) LISTA KUPONA U SMENI PO SVIM PROIZVODNIM MAŠINAMA");
}

// The list a report reads is open exclusive under LISTA and current, ordered by its own
// temporary index and holding the selection with its delete marks, whether it was copied
// through the list index or from the whole archive. While another table holds the alias
// the list is not opened: the notice names the list and the other table stays.
TEST_F(ReportListsTest, TheListIsOpenExclusiveUnderListaWithItsIndex)
{
    archive_of(kShift);
    {   // M1-S-BRISAN carries a delete mark; the archive written a while ago all the same
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE("KUPON2"));
        rt::DBGOTO(4);
        ASSERT_TRUE(rt::RLOCK());
        rt::DBDELETE();
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
        fs::last_write_time(data_ / "KUPON2.DBF", fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    const app::WorkingContext& ctx = app::proc().ctx;
    struct Case {
        const char* name;
        exchange::TicketSelection selection;
        std::vector<std::string> names;   // in the order of the list's index
    };
    const Case cases[] = {
        {"by the list index", exchange::machine_tickets(ctx), {"BLANK-M1-P", "M1-B", "M1-S", "M1-S-BRISAN", "M1-E"}},
        {"whole archive", exchange::order_tickets(ctx),
         {"BLANK-M1-P", "M1-B", "M1-S", "M1-S-BRISAN", "DRUGA-SMENA", "SUTRA", "M1-E", "M10-S", "M2-B", "M2-E"}},
    };
    app_test::make_table("CALLER.DBF", {{"A", 'C', 1, 0}});
    ASSERT_TRUE(rt::USE("CALLER"));
    const int caller = rt::SELECT();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        osnovka::EC_P();
        ASSERT_TRUE(exchange::make_report_list(c.selection, "MAS_ID_+str(ZUVA_,3)", "LISTA ZA SMENU"));
        EXPECT_EQ(rt::ALIAS(), "LISTA");
        EXPECT_EQ(rt::INDEXKEY(), "MAS_ID_+str(ZUVA_,3)");
        EXPECT_EQ(rt::DBF().parent_path(), osnovka::tmp_folder());
        EXPECT_EQ(rt::DBF().stem().string().rfind("LD", 0), 0u) << rt::DBF();
        std::vector<std::string> names, deleted;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
            names.push_back(rt::ALLTRIM(rt::as_text(rt::FIELDGET("MAT_NAME_"))));
            if (rt::DELETED())
                deleted.push_back(names.back());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(deleted, std::vector<std::string>{"M1-S-BRISAN"});
        rt::UseOptions again;
        again.alias = "DRUGI";
        EXPECT_FALSE(rt::USE(rt::DBF().string(), again)) << "the list is held exclusive";
        rt::SELECT("LISTA");
        rt::DBCLOSEAREA();
        rt::SELECT(caller);
        osnovka::EC_K();
    }

    app_test::make_table("DRUGA.DBF", {{"A", 'C', 1, 0}});
    rt::UseOptions other;
    other.alias = "LISTA";
    ASSERT_TRUE(rt::USE("DRUGA", other));
    rt::SELECT(caller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        osnovka::EC_P();
        EXPECT_FALSE(exchange::make_report_list(c.selection, "MAS_ID_+str(ZUVA_,3)", "LISTA ZA SMENU"));
        EXPECT_EQ(rt::SELECT(), caller);
    }
    EXPECT_EQ(notice_tables(), (std::vector<std::string>{"LISTA ZA SMENU", "LISTA ZA SMENU"}));
    EXPECT_TRUE(boxes_titled("GREŠKA PRI UPISU").empty());
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
    rt::SELECT("LISTA");
    EXPECT_EQ(rt::DBF().filename(), "DRUGA.DBF") << "the other table keeps the alias";
}

// The archive's list index is reused while the archive has not been written since it was
// built; a ticket added afterwards makes the report build it again, so it is listed.
TEST_F(ReportListsTest, ArchiveIndexIsRebuiltAfterTheArchiveChanged)
{
    archive_of(kShift);
    script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");
    ASSERT_TRUE(REPORT_ZA_SMENU(3, "MASINA"));
    const fs::path ntx = data_ / "KUPON2S.NTX";
    ASSERT_TRUE(fs::exists(ntx));
    const auto built = fs::last_write_time(ntx);

    script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");
    ASSERT_TRUE(REPORT_ZA_SMENU(3, "MASINA"));
    EXPECT_EQ(fs::last_write_time(ntx), built) << "the stamped index is used as it is";

    append_to_archive({"Z", 7, "M1", "NOVI-ZASTOJ"});
    osnovka::TMP_ISPRAZNI();   // the next report file is then the only one
    script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");
    ASSERT_TRUE(REPORT_ZA_SMENU(3, "MASINA"));
    EXPECT_EQ(printed(), (std::vector<std::string>{"BLANK-M1-P", "M1-B", "M1-S", "M1-S-BRISAN", "NOVI-ZASTOJ", "M1-E"}));
}

// The archive's list index cannot be built (a folder stands at its name): the report is not
// made, and its error box comes once the archive is let go, so that every terminal closing
// its list meanwhile has the archive at once.
TEST_F(ReportListsTest, AListIndexThatCannotBeBuiltIsToldWithTheArchiveLetGo)
{
    archive_of(kShift);
    fs::create_directory(data_ / "KUPON2S.NTX");
    test_support::OpenedWhileShown watch("KUPON2.DBF", {"box error"});
    std::ostream log(&watch);
    script().set_log(&log);
    script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");
    EXPECT_FALSE(REPORT_ZA_SMENU(3, "MASINA"));
    script().set_log(nullptr);
    EXPECT_EQ(watch.seen, std::vector<std::string>{"box error: opened"});
    const std::vector<std::string> errors = boxes_titled("INDEKS KUPON2S");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("GREŠKA PRI UPISU U TABELU\n", 0), 0u) << errors[0];
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
    EXPECT_FALSE(rt::USED("KUPON2"));
    EXPECT_TRUE(last_text_report().empty());
}

TEST_F(ReportListsTest, DeclinedOrBusyArchiveGivesNoReport)
{
    archive_of(kShift);
    script().answer_no("SMENSKI KUPONI ZA SMENU I SVE MAŠINE");
    EXPECT_FALSE(REPORT_ZA_SMENU(2, "ALL"));
    EXPECT_TRUE(last_text_report().empty());

    shifts_test::OtherProgram other("KUPON2");
    ASSERT_TRUE(other.holding());
    script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");
    EXPECT_FALSE(REPORT_ZA_SMENU(2, "MASINA"));
    script().answer_yes("SVI KUPONI ZA PROIZVODNI NALOG");
    EXPECT_FALSE(REPORT_ZA_NALOGE(2, "ALL"));
    EXPECT_EQ(notice_tables(), (std::vector<std::string>{"ARHIVA KUPONA", "ARHIVA KUPONA"}));
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
    EXPECT_TRUE(last_text_report().empty());
    EXPECT_FALSE(rt::USED("KUPON2"));
}

// The scripted backend, with one thing more: when the wait notice closes (the list is
// made, the report is about to be written) the temporary folder becomes a plain file,
// so the report file cannot be made.
class TmpLostAtWaitClose : public gui::Backend {
public:
    TmpLostAtWaitClose(gui::Backend& inner, fs::path blocker) : inner_(inner), blocker_(std::move(blocker)) {}

    void run_dialog(gui::OpenDialog& d) override { inner_.run_dialog(d); }
    void refresh(gui::OpenDialog& d, int i) override { inner_.refresh(d, i); }
    void close(gui::OpenDialog& d) override { inner_.close(d); }
    gui::BoxAnswer show_box(const gui::Box& box) override
    {
        if (box.kind == gui::BoxKind::WaitClose && saved_.empty()) {
            saved_ = osnovka::proc().tmp_folder;
            osnovka::proc().tmp_folder = blocker_;
        }
        return inner_.show_box(box);
    }
    rt::Date pop_date(const rt::Date& start) override { return inner_.pop_date(start); }
    void spawn_url(const std::string& target) override { inner_.spawn_url(target); }
    void clear_typeahead() override { inner_.clear_typeahead(); }
    void tone(double frequency) override { inner_.tone(frequency); }
    void focus(gui::OpenDialog& d, int i) override { inner_.focus(d, i); }
    void set_geometry(gui::OpenDialog& d, const gui::Geometry& g) override { inner_.set_geometry(d, g); }
    void browse_changed(gui::OpenDialog& d, int i) override { inner_.browse_changed(d, i); }

    // The temporary folder as it was.
    void restore()
    {
        if (!saved_.empty())
            osnovka::proc().tmp_folder = saved_;
        saved_.clear();
    }

private:
    gui::Backend& inner_;
    fs::path blocker_;
    fs::path saved_;
};

// A report file that cannot be written is a failed report: its error box is shown and
// the shift report answers false.
TEST_F(ReportListsTest, ShiftReportWhoseFileCannotBeWrittenAnswersFalse)
{
    archive_of(kShift);
    const fs::path blocker = data_ / "NIJE-FOLDER";
    std::ofstream(blocker) << "x";
    gui::Backend& scripted = gui::current_backend();
    TmpLostAtWaitClose backend(scripted, blocker);
    gui::use_script_backend(&backend);
    script().answer_yes("SMENSKI KUPONI ZA SMENU I SVE MAŠINE");

    const bool made = REPORT_ZA_SMENU(3, "ALL");

    backend.restore();
    gui::use_script_backend(&scripted);
    EXPECT_FALSE(made);
    const std::vector<std::string> errors = boxes_titled("GREŠKA PRI UPISU");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("IZVEŠTAJ NIJE UPISAN U FAJL:\n" + blocker.string(), 0), 0u) << errors[0];
    EXPECT_FALSE(rt::USED("LISTA"));
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
}

// The order's tickets of every shift, the earliest shift first; the start and end
// records are counted but not printed; designations differing only by blanks match,
// by letter case do not.
TEST_F(ReportListsTest, WorkOrderReportOfAllShifts)
{
    archive_of({
        {"B", 1, "M1", "D11-B", 1, "20250311"},
        {"S", 3, "M1", "D11-S", 1, "20250311"},
        {"E", 9, "M1", "D11-E", 1, "20250311"},
        {"B", 1, "M1", "D10-B", 2, "20250310"},
        {"S", 3, "M1", "D10-S2", 2, "20250310", " RN-15 "},
        {"M", 6, "M1", "D10-MALA-SLOVA", 2, "20250310", "rn-15"},
        {"P", 5, "M1", "D10-DRUGI", 2, "20250310", "RN-16"},
        {"E", 9, "M1", "D10-E", 2, "20250310"},
        {"G", 8, "M2", "D10-M2-G", 1, "20250310"},
    });
    script().answer_yes("SVI KUPONI ZA PROIZVODNI NALOG");

    EXPECT_TRUE(REPORT_ZA_NALOGE(3, "ALL"));

    EXPECT_EQ(boxes_titled("SVI KUPONI ZA PROIZVODNI NALOG"),
              (std::vector<std::string>{"Lista svih kupona koji su urađeni za proizvodni nalog:\nRN-15 0000000000154\n"}));
    EXPECT_EQ(printed(), (std::vector<std::string>{"D10-M2-G", "D10-S2", "D11-S"}));
    const std::vector<std::string> lines = lines_of(last_text_report());
    EXPECT_EQ(report_line(2), "DATUM: 10.03.2025");
    EXPECT_EQ(report_line(3), "SMENA: 1");
    EXPECT_EQ(report_line(5), "(4) LISTA SVIH KUPONA PO NALOGU: RN-15 0000000000154");
    std::vector<std::string> ordinals;
    for (const std::string& line : lines)
        if (line.size() == 12 && line[8] >= '0' && line[8] <= '9')
            ordinals.push_back(rt::ALLTRIM(line));
    EXPECT_EQ(ordinals, (std::vector<std::string>{"1", "3", "6"})) << "B and E records count without a block";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kMargin + std::string(74, '=')), 0);
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
}

TEST_F(ReportListsTest, WorkOrderReportOfTheCurrentShift)
{
    archive_of({
        {"S", 3, "M2", "M2-S"},
        {"S", 3, "M1", "M1-S"},
        {"S", 3, "M1", "DRUGA-SMENA", 2},
        {"S", 3, "M1", "DRUGI-NALOG", 1, "20250310", "RN-16"},
    });
    script().answer_yes("SMENSKI KUPONI ZA PROIZVODNI NALOG");

    EXPECT_TRUE(REPORT_ZA_NALOGE(3, "SMENA"));

    EXPECT_EQ(boxes_titled("SMENSKI KUPONI ZA PROIZVODNI NALOG"),
              (std::vector<std::string>{"Lista svih kupona koji su urađeni za proizvodni nalog:\nRN-15 0000000000154\n"
                                        "u smeni 1 od 10.03.2025\n"}));
    EXPECT_EQ(printed(), (std::vector<std::string>{"M1-S", "M2-S"}));
    EXPECT_EQ(report_line(5), "(3) LISTA KUPONA U SMENI PO NALOGU: RN-15 0000000000154");
}

} // namespace
} // namespace exchange_test
