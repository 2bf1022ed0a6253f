// Closing a shift-machine list: the merge by UUID_ and the retries while the archive is
// held by another program.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>

#include <sys/stat.h>

#include "shifts/list_close.h"
#include "runtime/index_stamp.h"
#include "runtime/ntx.h"
#include "shifts/list_open.h"
#include "shifts/list_tables.h"
#include "shifts_fixture.h"

namespace shifts_test {
namespace {

// Hands each line the scripted backend logs to a function: a test's way to act while
// the operator reads a box.
class LineWatch : public std::streambuf {
public:
    explicit LineWatch(std::function<void(const std::string&)> on_line) : on_line_(std::move(on_line)) {}

protected:
    int overflow(int c) override
    {
        if (c == '\n') {
            on_line_(line_);
            line_.clear();
        } else if (c != traits_type::eof()) {
            line_ += static_cast<char>(c);
        }
        return c;
    }

private:
    std::function<void(const std::string&)> on_line_;
    std::string line_;
};

class ListCloseTest : public ShiftsTest {
protected:
    void SetUp() override
    {
        ShiftsTest::SetUp();
        ASSERT_TRUE(open_new_list());
        script_.reset();   // only what the close shows from here on
        script_ = std::make_unique<gui::Script>();
    }
    // During the shift ticket 3 of the working list was changed and a ticket added.
    void change_and_add_ticket()
    {
        rt::UseOptions opt;
        opt.alias = "W";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        rt::DBGOTO(3);
        rt::FIELDPUT("MAT_QTU_", 4.25);
        std::vector<rt::Value> copy = rt::SCATTER();
        copy[tf::UUID_] = std::string("NEW-TICKET");
        copy[tf::INIT_] = std::string("*");
        ASSERT_TRUE(rt::DBAPPEND());
        rt::GATHER(copy);
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }
};

TEST_F(ListCloseTest, ChangedTicketsInPlaceNewOnesAppended)
{
    // A second list in the archive stays as it is.
    set_context(2, date("20250310"), "M1");
    shifts::NEW_TO_KUPON2();
    change_and_add_ticket();
    int counter = 0;
    EXPECT_TRUE(shifts::END_LISTE_KUPON(counter, "RESTART"));
    EXPECT_EQ(box_texts(), std::vector<std::string>{"OK|RESTART"});
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(working().empty());
    const Rows a = archive();
    ASSERT_EQ(a.size(), 19u);
    EXPECT_EQ(rt::as_number(a[2][tf::MAT_QTU_]), 4.25);
    EXPECT_EQ(trimmed(a[18][tf::UUID_]), "NEW-TICKET");
    EXPECT_EQ(text(a[18][tf::INIT_]), "*");

    // An empty working list: nothing changes, the notice all the same, and the archive is
    // not indexed for it (the index file of the merge before stays).
    const auto index_file = [] {
        struct stat st {};
        return ::stat("KUPON2U.NTX", &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t merged_with = index_file();
    ASSERT_NE(merged_with, ino_t(0));
    EXPECT_TRUE(shifts::END_LISTE_KUPON(counter));
    EXPECT_EQ(archive().size(), 19u);
    EXPECT_EQ(box_texts().back(), "OK|ARHIVIRANO");
    EXPECT_EQ(index_file(), merged_with);
}

// The entries (key and record number) of an index file in key order, read from the file
// as it lies.
std::vector<std::pair<std::string, std::uint32_t>> entries_of(const char* ntx)
{
    std::vector<std::pair<std::string, std::uint32_t>> out;
    const std::unique_ptr<rt::NtxFile> f = rt::NtxFile::open(ntx);
    for (std::uint32_t r = f->first(); r != 0; r = f->next())
        out.emplace_back(f->current_key(), r);
    return out;
}

// The same for the list index built anew from the archive as it is.
std::vector<std::pair<std::string, std::uint32_t>> fresh_list_index_entries()
{
    {
        rt::AreaKeeper keep;
        rt::UseOptions opt;
        opt.shared = false;
        opt.readonly = true;
        EXPECT_TRUE(rt::USE("KUPON2", opt));
        EXPECT_TRUE(rt::INDEX_ON(shifts::LIST_KEY_EXPR, "FRESH")) << rt::last_error();
        rt::DBCLOSEAREA();
    }
    return entries_of("FRESH.NTX");
}

// A close keeps the list index current when the look-up at the list's opening left it so:
// the tickets it adds and the keys it changes are in it, and it carries the archive's
// stamp, so a report right after uses it as it is. A close after the archive was written
// otherwise leaves it alone, and any later write of the archive ends the stamp.
TEST_F(ListCloseTest, TheListIndexStaysCurrentThroughAClose)
{
    // The new list was added to the archive with the index kept current.
    ASSERT_TRUE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));
    EXPECT_EQ(entries_of("KUPON2S.NTX"), fresh_list_index_entries());
    // Written by another program after the look-up: the close leaves the index alone.
    {
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE("KUPON2"));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::DBCLOSEAREA();
    }
    change_and_add_ticket();
    ASSERT_TRUE(shifts::END_LISTE_KUPON_());
    EXPECT_FALSE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));

    ASSERT_TRUE(shifts::START_LISTE_KUPON(false));   // the same list again: looked up, nothing added
    ASSERT_TRUE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));
    change_and_add_ticket();
    {
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        rt::DBGOTO(4);
        rt::FIELDPUT("MAS_ID_", std::string("M9"));   // a key the close changes
        rt::DBCLOSEAREA();
    }
    ASSERT_TRUE(shifts::END_LISTE_KUPON_());
    EXPECT_TRUE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));
    const auto kept = entries_of("KUPON2S.NTX");
    EXPECT_EQ(kept, fresh_list_index_entries());
    EXPECT_EQ(kept.size(), archive().size());
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const auto& e) { return e.first.ends_with("M9        "); }), 1);

    // Another program changes a ticket in place right away: the stamp is gone.
    {
        rt::UseOptions opt;
        opt.shared = true;
        ASSERT_TRUE(rt::USE("KUPON2", opt));
        rt::DBGOTO(2);
        ASSERT_TRUE(rt::RLOCK());
        rt::FIELDPUT("MAS_ID_", std::string("M7"));
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }
    EXPECT_FALSE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));
}

// Tickets reach the archive with the numbers that follow from their other fields,
// whatever the working list held: a changed raw-material ticket its spent quantity, a
// copied consumable ticket (new to the archive) its own, a downtime its minutes.
TEST_F(ListCloseTest, TicketsReachTheArchiveWithTheirSpentQuantitiesAndDowntimeMinutes)
{
    rt::UseOptions opt;
    opt.alias = "W";
    opt.shared = false;
    ASSERT_TRUE(rt::USE("KUPON1", opt));
    rt::DBGOTO(3);
    ASSERT_EQ(trimmed(rt::FIELDGET("ZNAK_")), "S");
    rt::FIELDPUT("MAT_QTU_", 12.5);
    rt::FIELDPUT("MAT_QTO_", 2.0);
    rt::FIELDPUT("MAT_QTI_", 4.0);
    rt::DBGOTO(5);
    ASSERT_EQ(trimmed(rt::FIELDGET("ZNAK_")), "M");
    std::vector<rt::Value> copy = rt::SCATTER();
    copy[tf::UUID_] = std::string("NEW-M");
    copy[tf::MAT_QTU_] = 3.95;
    copy[tf::MAT_QTO_] = 0.05;
    copy[tf::MAT_QTI_] = 10.0;
    ASSERT_TRUE(rt::DBAPPEND());
    rt::GATHER(copy);
    rt::DBGOTO(6);
    ASSERT_EQ(trimmed(rt::FIELDGET("ZNAK_")), "Z");
    rt::FIELDPUT("MAT_TIME_", std::string("10:45:00"));
    rt::FIELDPUT("MAT_TIMO_", std::string("11:30:00"));
    rt::FIELDPUT("MAT_QTU_", 0.0);
    rt::DBCOMMIT();
    rt::DBCLOSEAREA();

    int counter = 0;
    EXPECT_TRUE(shifts::END_LISTE_KUPON(counter));
    const Rows a = archive();
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(rt::as_number(a[2][tf::MAT_QTI_]), 10.5);
    EXPECT_EQ(rt::as_number(a[2][tf::MAT_QTU_]), 12.5);
    EXPECT_EQ(trimmed(a[9][tf::UUID_]), "NEW-M");
    EXPECT_EQ(rt::as_number(a[9][tf::MAT_QTI_]), 3.9);
    EXPECT_EQ(rt::as_number(a[5][tf::MAT_QTU_]), 45);
}

TEST_F(ListCloseTest, FourAttemptsWhileTheArchiveIsHeldThenTheStopMessage)
{
    auto other = std::make_unique<OtherProgram>("KUPON2");
    ASSERT_TRUE(other->holding());
    int counter = 0;
    EXPECT_FALSE(shifts::END_LISTE_KUPON(counter));
    EXPECT_EQ(counter, 4);
    std::vector<std::string> shown;
    for (const gui::BoxRecord& b : script().boxes())
        shown.push_back(b.kind == gui::BoxKind::TableNotAvailable ? "notice" : b.title + "|" + b.lines[0]);
    EXPECT_EQ(shown, (std::vector<std::string>{
        "notice", "GREŠKA U ARHIVIRANJU PODATAKA|ARHIVIRANJE KUPONA: neuspelo 1",
        "notice", "GREŠKA U ARHIVIRANJU PODATAKA|ARHIVIRANJE KUPONA: neuspelo 2",
        "notice", "GREŠKA U ARHIVIRANJU PODATAKA|ARHIVIRANJE KUPONA: neuspelo 3",
        "notice", "KUPONI NISU ARHIVIRANI|STOP: KUPONI NISU ARHIVIRANI",
    }));
    EXPECT_NE(notices()[0].find("ARHIVA KUPONA"), std::string::npos);
    EXPECT_EQ(working().size(), 9u);
    // A table in use is no damage: each retry message says the table is in use.
    for (std::size_t i : {1u, 3u, 5u})
        EXPECT_EQ(script().boxes()[i].lines.at(2), "Kuponi nisu arhivirani jer tabelu kupona") << i;
    for (const gui::BoxRecord& b : script().boxes())
        EXPECT_EQ(rt::UPPER(b.text()).find("OŠTEĆ"), std::string::npos) << b.text();
    // Nothing is lost, and the boxes say so: the tickets wait in the working list for the
    // next opening, which archives them.
    for (const gui::BoxRecord& b : script().boxes()) {
        EXPECT_EQ(b.text().find("IZGUBLJENE"), std::string::npos) << b.text();
        EXPECT_EQ(b.text().find("bez\nprihvatanja"), std::string::npos) << b.text();
    }
    EXPECT_NE(script().boxes().back().text().find("SAČUVANE SU U RADNOJ LISTI KUPONA\n"
                                                  "I BIĆE ARHIVIRANE PRI SLEDEĆEM OTVARANJU"),
              std::string::npos)
        << script().boxes().back().text();
    EXPECT_NE(script().boxes()[1].text().find("ostaju\nu radnoj listi do sledećeg otvaranja kupona"),
              std::string::npos)
        << script().boxes()[1].text();
    other.reset();
    ASSERT_TRUE(shifts::END_LISTE_KUPON_());
    EXPECT_EQ(archive().size(), 9u);
    EXPECT_TRUE(working().empty());
}

// A blank record in the working list (left by a program killed between an append and its
// values) is no ticket: the merge leaves it out of the archive and says so.
TEST_F(ListCloseTest, ARecordWithoutUuidIsNotArchivedAndIsReported)
{
    ASSERT_NO_FATAL_FAILURE(append_blank_record());
    ASSERT_EQ(working().size(), 10u);
    ASSERT_TRUE(shifts::END_LISTE_KUPON_());
    const Rows a = archive();
    ASSERT_EQ(a.size(), 9u);
    for (const auto& r : a)
        EXPECT_FALSE(trimmed(r[tf::UUID_]).empty());
    EXPECT_TRUE(working().empty());
    ASSERT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{"ARHIVIRANJE KUPONA"});
    EXPECT_NE(script().boxes().back().text().find("1 ZAPISA BEZ OZNAKE KUPONA (UUID_)"), std::string::npos)
        << script().boxes().back().text();
}

TEST_F(ListCloseTest, FirstAttemptFailsTheRetrySucceeds)
{
    auto other = std::make_unique<OtherProgram>("KUPON2");
    ASSERT_TRUE(other->holding());
    // The other program lets the archive go while the operator reads the retry message.
    LineWatch watch([&](const std::string& line) {
        if (line.find("GREŠKA U ARHIVIRANJU PODATAKA") != std::string::npos)
            other.reset();
    });
    std::ostream log(&watch);
    script().set_log(&log);
    int counter = 0;
    EXPECT_FALSE(shifts::END_LISTE_KUPON(counter, "RESTART"));
    script().set_log(nullptr);
    EXPECT_EQ(counter, 1);
    std::vector<std::string> shown;
    for (const gui::BoxRecord& b : script().boxes())
        shown.push_back(b.kind == gui::BoxKind::TableNotAvailable ? "notice" : b.title + "|" + b.lines[0]);
    // The retry is a call of its own: the default notice, not the caller's text.
    EXPECT_EQ(shown, (std::vector<std::string>{
        "notice", "GREŠKA U ARHIVIRANJU PODATAKA|ARHIVIRANJE KUPONA: neuspelo 1", "OK|ARHIVIRANO"}));
    EXPECT_TRUE(working().empty());
    EXPECT_EQ(archive().size(), 9u);

    // A counter left at 4 by an archiving that gave up: a merge that succeeds still
    // shows its notice.
    counter = 4;
    EXPECT_TRUE(shifts::END_LISTE_KUPON(counter, "END"));
    EXPECT_EQ(box_texts().back(), "OK|END");
    EXPECT_EQ(counter, 4);
}

TEST_F(ListCloseTest, FailedWriteKeepsTheWorkingListForTheNextMerge)
{
    change_and_add_ticket();
    // The archive cannot grow to take the new ticket.
    const std::string report = with_file_size_limit(std::filesystem::file_size("KUPON2.DBF"), [this] {
        std::string r = shifts::END_LISTE_KUPON_() ? "true" : "false";
        for (const gui::BoxRecord& b : script().boxes())
            r += "\n" + b.title + "|" + b.lines.at(0);
        return r + (rt::USED() || rt::AREA("KUPON1") || rt::AREA("KUPON2") ? "\nopen" : "\nclosed");
    });
    EXPECT_EQ(report, "false\nARHIVIRANJE KUPONA|GREŠKA PRI UPISU U TABELU\nclosed");
    ASSERT_EQ(working().size(), 10u);

    // The next merge brings everything over.
    ASSERT_TRUE(shifts::END_LISTE_KUPON_());
    const Rows a = archive();
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(rt::as_number(a[2][tf::MAT_QTU_]), 4.25);
    EXPECT_EQ(trimmed(a[9][tf::UUID_]), "NEW-TICKET");
    EXPECT_TRUE(working().empty());
}

TEST_F(ListCloseTest, CounterLeftAtThreeStopsAtOnce)
{
    OtherProgram other("KUPON1");
    ASSERT_TRUE(other.holding());
    int counter = 3;
    EXPECT_FALSE(shifts::END_LISTE_KUPON(counter, "END"));
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{"KUPONI NISU ARHIVIRANI"});
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].find("RADNA LISTA KUPONA"), std::string::npos);
}

// The retry message tells why the merge failed: a working list held by another program is
// in use, a working list whose header a check found damaged is damaged (the runtime's own
// reason). The tickets stay in the working list either way.
TEST_F(ListCloseTest, TheRetryMessageTellsABusyTableFromADamagedOne)
{
    const auto retry_lines = [this] {
        for (const gui::BoxRecord& b : script().boxes())
            if (b.title == "GREŠKA U ARHIVIRANJU PODATAKA")
                return b.lines;
        return std::vector<std::string>{};
    };
    int counter = 2;   // one retry message, then the stop message
    {
        OtherProgram other("KUPON1");
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(shifts::END_LISTE_KUPON(counter));
    }
    std::vector<std::string> lines = retry_lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ARHIVIRANJE KUPONA: neuspelo 3");
    EXPECT_EQ(lines[2], "Kuponi nisu arhivirani jer tabelu kupona");
    EXPECT_EQ(lines[3], "koristi drugi program ili računar. ");
    EXPECT_EQ(lines[4], "Sačekajte oko 10 minuta pa:");
    EXPECT_EQ(working().size(), 9u);

    const std::string whole = [] {
        std::ifstream in("KUPON1.DBF", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    {
        std::fstream f("KUPON1.DBF", std::ios::binary | std::ios::in | std::ios::out);
        f.write(std::string(32, '\xFF').data(), 32);
    }
    script_.reset();
    script_ = std::make_unique<gui::Script>();
    counter = 2;
    EXPECT_FALSE(shifts::END_LISTE_KUPON(counter));
    lines = retry_lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Kuponi nisu arhivirani zbog greške:");
    EXPECT_EQ(lines[3].rfind("Oštećena ili nepoznata tabela", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find("KUPON1.DBF"), std::string::npos) << lines[3];
    EXPECT_EQ(archive().size(), 9u);

    // Mended, the working list is merged with all its tickets.
    {
        std::ofstream out("KUPON1.DBF", std::ios::binary | std::ios::trunc);
        out.write(whole.data(), static_cast<std::streamsize>(whole.size()));
    }
    ASSERT_TRUE(shifts::END_LISTE_KUPON_());
    EXPECT_TRUE(working().empty());
    EXPECT_EQ(archive().size(), 9u);
}

TEST_F(ListCloseTest, DeletedTicketsAreWrittenBackAndMergeIsRepeatable)
{
    {
        rt::UseOptions opt;
        opt.alias = "W";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        rt::DBGOTO(4);
        rt::FIELDPUT("FLAG_", true);
        rt::DBCLOSEAREA();
    }
    const Rows before = working();
    ASSERT_TRUE(shifts::END_LISTE_KUPON_());
    // The same tickets merged a second time change nothing.
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(), before);
    ASSERT_TRUE(shifts::END_LISTE_KUPON_());
    const Rows a = archive();
    ASSERT_EQ(a.size(), 9u);
    EXPECT_TRUE(rt::as_logical(a[3][tf::FLAG_]));
}

} // namespace
} // namespace shifts_test
