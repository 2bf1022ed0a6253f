// The archive browser on a small archive: one row per date, shift and machine in that
// order, the date search, the printed list of groups, and opening a list for work and
// storing it back, also with tickets still left in the working list.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "browsers/archive_browser.h"
#include "browsers/archive_groups.h"
#include "browsers/archive_ops.h"
#include "browsers/group_list.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/temp.h"
#include "shifts/shifts_fixture.h"
#include "support/busy_budget.h"

namespace {

using namespace shifts_test;
using browsers::arhiva::BROWSER_KUPONA_ARHIVA;

const char* const kArchive = "ARHIVA KUPONA ZA SMENU-MAŠINU*";
const char* const kShift = "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU*";

class ArchiveBrowser : public ShiftsTest {
protected:
    void SetUp() override
    {
        ShiftsTest::SetUp();
        app::proc().program.computer = "OFFICE RAČUNAR RADI ZA KUPON RAČUNAR  R3";
        // Lists added out of order: the browser sorts them by date, shift and machine.
        struct L {
            int shift;
            const char* day;
            const char* machine;
        };
        for (const L& l : {L{1, "20250310", "M1"}, L{2, "20250310", "M1"}, L{1, "20250311", "M1"},
                           L{1, "20250310", "M0"}, L{3, "20250309", "M2"}}) {
            set_context(l.shift, date(l.day), l.machine);
            uuids_.push_back(shifts::NEW_TO_KUPON2());
            ASSERT_FALSE(uuids_.back().empty());
        }
        set_context(1, date("20250310"), "M1");
    }
    void in_archive(std::function<void(gui::Dialog&)> steps)
    {
        script().on_dialog(kArchive, [steps](gui::Dialog& d) {
            steps(d);
            if (!d.closed())
                d.press("EXIT");
        });
        EXPECT_TRUE(BROWSER_KUPONA_ARHIVA());
    }
    std::string row_key(gui::Dialog& d)
    {
        const std::vector<std::string> t = d.row_texts();
        return rt::ALLTRIM(t.at(0)) + " " + rt::ALLTRIM(t.at(1)) + " " + rt::ALLTRIM(t.at(2)) + " "
               + rt::ALLTRIM(t.at(5));
    }
    std::vector<std::string> uuids_;
};

TEST_F(ArchiveBrowser, OneRowPerDateShiftAndMachineInThatOrder)
{
    // A second list under the key of the first: one row, carrying the first list's UUID.
    {
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON2", opt));
        rt::DBGOTO(1);
        const std::vector<rt::Value> first = rt::SCATTER();
        ASSERT_TRUE(rt::DBAPPEND());
        rt::GATHER(first);
        rt::FIELDPUT("UUIDSMENE_", std::string("DRUGA-LISTA-0000-0000-0000-00000000ZZZZ"));
        rt::DBCLOSEAREA();
    }
    const int before = rt::SELECT();
    in_archive([&](gui::Dialog& d) {
        EXPECT_EQ(d.title(), "ARHIVA KUPONA ZA SMENU-MAŠINU ( 5 ) ");
        ASSERT_EQ(d.row_count(), 5);
        std::vector<std::string> rows;
        for (long n = 1; n <= 5; ++n) {
            d.row(n);
            rows.push_back(row_key(d));
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"1 09.03.2025 3 M2", "2 10.03.2025 1 M0", "3 10.03.2025 1 M1",
                                                  "4 10.03.2025 2 M1", "5 11.03.2025 1 M1"}));
        d.row(3);
        EXPECT_EQ(d.row_texts().at(9), rt::RIGHT(uuids_[0], 4));
        d.press("Lista kupona: Zastoji");          // the report menu does nothing
        EXPECT_EQ(d.current_row(), 3);
        d.choose();                                 // neither does choosing a row
        EXPECT_EQ(d.current_row(), 3);
        EXPECT_TRUE(working().empty());
        for (const char* b : {"OBRADA;GRUPE KUPONA", "ŠTAMPA LISTE;GRUPA KUPONA", "DATUM SMENE;PRONAĐI"})
            EXPECT_TRUE(d.enabled(b)) << b;
    });
    EXPECT_EQ(rt::SELECT(), before);
    EXPECT_EQ(rt::AREA("TOTALI"), 0);
    EXPECT_FALSE(rt::FILE_EXISTS("KUPON2D.NTX"));   // the order was the program's own
}

// The archive read shared: the browser opens while another program reads the archive (it
// archives its list), and while the browser stands open, other programs have the archive
// shared or alone as they need.
TEST_F(ArchiveBrowser, TheArchiveIsOpenedSharedAndLeftToOthersWhileTheWindowStands)
{
    OtherProgram reader("KUPON2", true);
    ASSERT_TRUE(reader.holding());
    in_archive([](gui::Dialog& d) { EXPECT_EQ(d.row_count(), 5); });
    EXPECT_TRUE(notices().empty());
}

TEST_F(ArchiveBrowser, TheOpenWindowHoldsNoTicketTable)
{
    in_archive([](gui::Dialog&) {
        OtherProgram alone("KUPON2");
        EXPECT_TRUE(alone.holding());
    });
}

TEST_F(ArchiveBrowser, DateSearchStandsOnTheFirstListOfTheDate)
{
    script().answer_text("DATUM", "10.03.2025");
    script().answer_text("DATUM", "12.03.2025");
    script().cancel("DATUM");
    in_archive([](gui::Dialog& d) {
        d.row(5);
        d.press("DATUM SMENE;PRONAĐI");
        EXPECT_EQ(d.current_row(), 2);             // shift 1, machine M0
        d.row(4);
        d.press("DATUM SMENE;PRONAĐI");            // no list that day: stays
        EXPECT_EQ(d.current_row(), 4);
        d.press("DATUM SMENE;PRONAĐI");            // cancelled: stays, silently
        EXPECT_EQ(d.current_row(), 4);
    });
    EXPECT_EQ(titles(gui::BoxKind::Error), (std::vector<std::string>{"STOP"}));
    for (const gui::BoxRecord& b : script().boxes())
        if (b.kind == gui::BoxKind::Error) {
            EXPECT_EQ(b.lines.at(0), "Datum 12.03.2025 ne postoji");
        }
}

TEST_F(ArchiveBrowser, OpeningAListWorksOnItAndStoresItBack)
{
    script().answer_yes("DODAJ NOVI KUPON DUPLIRANJEM KUPONA");
    app_test::write_admin_marker(program_);
    const std::string adm = (program_ / "adm").string();
    in_archive([&](gui::Dialog& d) {
        script().on_dialog(kShift, [](gui::Dialog& s) {
            EXPECT_EQ(s.title(), "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU (9)");
            s.row(3);
            s.press("DODAJ");
            s.press("EXIT");
        });
        d.row(1);
        d.press("OBRADA;GRUPE KUPONA");
        EXPECT_EQ(d.current_row(), 1);
        EXPECT_EQ(d.title(), "ARHIVA KUPONA ZA SMENU-MAŠINU ( 5 ) ");
    });
    long of_m2 = 0;
    for (const auto& r : archive())
        of_m2 += text(r[tf::UUIDSMENE_]) == uuids_[4];
    EXPECT_EQ(of_m2, 10);
    EXPECT_TRUE(working().empty());
}

// An archive of an earlier version: its lists carry no id until a look-up gives them theirs.
// The browser gives a list its id as a start's look-up does (every list of the archive gets
// its own) and opens it with its own tickets; nothing is refused for the missing id.
TEST_F(ArchiveBrowser, AListOfAnOlderArchiveGetsItsIdAndOpens)
{
    {
        rt::UseOptions opt;
        opt.alias = "KUPON2";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON2", opt));
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            rt::FIELDPUT(tf::name(tf::UUIDSMENE_), std::string());
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }
    in_archive([&](gui::Dialog& d) {
        script().on_dialog(kShift, [](gui::Dialog& s) {
            EXPECT_EQ(s.title(), "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU (9)");
            s.press("EXIT");
        });
        d.row(1);
        d.press("OBRADA;GRUPE KUPONA");
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(9)).size(), 4u) << "the row shows the id given";
    });
    EXPECT_TRUE(titles(gui::BoxKind::Error).empty()) << titles(gui::BoxKind::Error).front();
    std::map<std::string, std::set<std::string>> ids;   // list (shift, date, machine): its ids
    for (const auto& r : archive())
        ids[std::to_string(static_cast<int>(rt::as_number(r[tf::SMENA_]))) + rt::DTOS(rt::as_date(r[tf::SMEND_])) + trimmed(r[tf::MAS_ID_])].insert(
            trimmed(r[tf::UUIDSMENE_]));
    ASSERT_EQ(ids.size(), 5u);
    std::set<std::string> all;
    for (const auto& [list, of_list] : ids) {
        ASSERT_EQ(of_list.size(), 1u) << list;
        EXPECT_EQ(of_list.begin()->size(), 36u) << list;
        all.insert(*of_list.begin());
    }
    EXPECT_EQ(all.size(), 5u);
    EXPECT_TRUE(working().empty());
    EXPECT_EQ(archive().size(), 45u);
}

TEST_F(ArchiveBrowser, ATicketLeftInTheWorkingListIsKeptWhenAnotherListIsOpened)
{
    // The working list holds the first list with a change not yet merged.
    {
        script().answer_yes("NASTAVAK RADA SA SMENOM");
        ASSERT_TRUE(shifts::START_LISTE_KUPON());
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        rt::DBGOTO(2);
        rt::FIELDPUT("MAT_NAME_", std::string("NESPOJENA IZMENA"));
        rt::DBCLOSEAREA();
    }
    // The archive held by another program: nothing opens and the working list stays.
    in_archive([&](gui::Dialog& d) {
        {
            OtherProgram other("KUPON2");
            ASSERT_TRUE(other.holding());
            d.row(1);
            d.press("OBRADA;GRUPE KUPONA");
        }
        EXPECT_FALSE(d.closed());
    });
    const Rows kept = working();
    ASSERT_EQ(kept.size(), 9u);
    EXPECT_EQ(trimmed(kept[1][tf::MAT_NAME_]), "NESPOJENA IZMENA");
    for (const std::string& title : script().dialogs())
        EXPECT_FALSE(gui::title_matches(kShift, title)) << title;

    // With the archive free the change goes into the archive before the list is opened.
    in_archive([&](gui::Dialog& d) {
        script().on_dialog(kShift, [](gui::Dialog& s) {
            EXPECT_EQ(s.row_count(), 9);
            s.press("EXIT");
        });
        d.row(1);
        d.press("OBRADA;GRUPE KUPONA");
    });
    bool merged = false;
    for (const auto& r : archive())
        merged = merged || (text(r[tf::UUIDSMENE_]) == uuids_[0] && trimmed(r[tf::MAT_NAME_]) == "NESPOJENA IZMENA");
    EXPECT_TRUE(merged);
    EXPECT_TRUE(working().empty());
}

TEST_F(ArchiveBrowser, GroupListLines)
{
    rt::UseOptions opt;
    opt.shared = false;
    ASSERT_TRUE(rt::USE("KUPON2", opt));
    rt::DBGOTO(1);
    rt::FIELDPUT("RAD_NAME_", std::string("RUKOVAOC SA DUGIM IMENOM"));   // 24 characters
    const std::string groups = osnovka::GDE_TMP("TT");
    ASSERT_TRUE(browsers::arhiva::write_group_table(groups));
    rt::DBCLOSEAREA();
    opt.alias = "TOTALI";
    ASSERT_TRUE(rt::USE(groups, opt));
    rt::DBGOTO(3);
    EXPECT_EQ(browsers::arhiva::STAMPA_LISTE_GRUPA_KUPONA(2), "");
    EXPECT_EQ(rt::RECNO(), 3u);
    const std::string file = browsers::arhiva::STAMPA_LISTE_GRUPA_KUPONA();
    EXPECT_EQ(rt::RECNO(), 1u);
    rt::DBCLOSEAREA();
    std::vector<std::string> lines;
    ASSERT_TRUE(rt::READ_LINES(file, lines));
    ASSERT_EQ(lines.size(), 1u + 5 + 5 + 3 + 2);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[2], "  LISTA SVIH GRUPA KUPONA DATUM--SMENA--MAŠINA   ( u računaru broj: "
                        "OFFICE RAČUNAR RADI ZA KUPON RAČUNAR  R3 | ComputerName: "
                            + osnovka::NET_NAME() + " )");
    const std::string heading = lines[4];
    EXPECT_EQ(rt::LEN(heading), 167u);
    EXPECT_EQ(rt::LEFT(heading, 30), "  RBr. DATUM SMEN BR GR RUKOVA");
    // Shift 3, then a blank line before the shift-1 rows, then one before shift 2 and
    // one before the next day's shift 1.
    EXPECT_EQ(rt::LEFT(lines[6], 27), "  1    09.03.2025 3  A  RUK");
    EXPECT_EQ(lines[7], "   ");
    EXPECT_EQ(rt::LEFT(lines[8], 20), "  2    10.03.2025 1 ");
    EXPECT_EQ(rt::SUBSTR(lines[9], 25, 23), "RUKOVAOC SA DUGIM IMEN ");   // cut to 22
    EXPECT_EQ(lines[10], "   ");
    EXPECT_EQ(rt::LEFT(lines[11], 20), "  4    10.03.2025 2 ");
    EXPECT_EQ(lines[12], "   ");
    EXPECT_EQ(rt::RIGHT(lines[13], 4), rt::RIGHT(uuids_[2], 4));
    EXPECT_EQ(lines[14], "   ");
    EXPECT_EQ(lines[15], "   ");
}

} // namespace

namespace {

using EmptyArchive = shifts_test::ShiftsTest;

TEST_F(EmptyArchive, ShowsNoRowOpensNothingAndHelpsUnderItsTitle)
{
    script().on_dialog(kArchive, [](gui::Dialog& d) {
        EXPECT_EQ(d.title(), "ARHIVA KUPONA ZA SMENU-MAŠINU ( 0 ) ");
        EXPECT_EQ(d.row_count(), 0);
        d.press("OBRADA;GRUPE KUPONA");           // no row: nothing opens
        d.press("HELP");
        d.press("EXIT");
    });
    EXPECT_TRUE(BROWSER_KUPONA_ARHIVA());
    ASSERT_FALSE(script().boxes().empty());
    const gui::BoxRecord& help = script().boxes().back();
    EXPECT_EQ(help.title, "ARHIVA KUPONA ZA SMENU-MAŠINU ( 0 ) ");
    EXPECT_EQ(help.lines.size(), 1u + 177);      // the heading, then the text
}

TEST_F(EmptyArchive, AnArchiveHeldElsewhereOpensNoWindow)
{
    const test_support::BusyBudget budget("300");
    shifts_test::OtherProgram other("KUPON2");
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(BROWSER_KUPONA_ARHIVA());
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(rt::LEFT(notices().at(0), 13), "ARHIVA KUPONA");
}

} // namespace
