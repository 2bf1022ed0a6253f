// Opening a shift-machine list: the nine obligatory tickets of a new list, reopening an
// existing one, and what the working list still held.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/ticket_blank.h"
#include "shifts_fixture.h"

namespace shifts_test {
namespace {

struct Expected {
    const char* kind;
    const char* name;
    const char* start_date;
    const char* start;
    const char* end_date;
    const char* end;
};

void expect_list(const Rows& rows, const std::vector<Expected>& want)
{
    ASSERT_EQ(rows.size(), want.size());
    const std::string list = text(rows[0][tf::UUIDSMENE_]);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE("ticket " + std::to_string(i + 1));
        EXPECT_EQ(text(r[tf::ZNAK_]), want[i].kind);
        EXPECT_EQ(rt::as_number(r[tf::ZUVA_]), static_cast<double>(i + 1));
        EXPECT_EQ(text(r[tf::INIT_]), "X");
        EXPECT_FALSE(rt::as_logical(r[tf::FLAG_]));
        EXPECT_EQ(trimmed(r[tf::MAT_NAME_]), want[i].name);
        EXPECT_EQ(rt::as_date(r[tf::MAT_DATE_]), date(want[i].start_date));
        EXPECT_EQ(text(r[tf::MAT_TIME_]), want[i].start);
        EXPECT_EQ(rt::as_date(r[tf::MAT_DATO_]), date(want[i].end_date));
        EXPECT_EQ(text(r[tf::MAT_TIMO_]), want[i].end);
        EXPECT_EQ(text(r[tf::UUIDSMENE_]), list);
        EXPECT_EQ(text(r[tf::UUID_]).size(), 36u);
        EXPECT_EQ(trimmed(r[tf::MAS_ID_]), "M1");
        EXPECT_EQ(trimmed(r[tf::PRO_NALO_]), "RN-15");
        EXPECT_EQ(trimmed(r[tf::SEF_ID_]), "A");
    }
}

std::string file_bytes(const char* file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// KUPON2_TO_KUPON1 refuses while another work area of this program holds the working
// list open.
void merge_refused_while_held(const std::string& uuid)
{
    rt::UseOptions opt;
    opt.alias = "OTHER";
    ASSERT_TRUE(rt::USE("KUPON1", opt));
    const int other = rt::SELECT();
    EXPECT_FALSE(shifts::KUPON2_TO_KUPON1(uuid));
    rt::SELECT(other);
    rt::DBCLOSEAREA();
}

TEST_F(ShiftsTest, NewListOfShiftOne)
{
    ASSERT_TRUE(open_new_list());
    const std::vector<Expected> want = {
        {"B", "*** START SMENE(1)  -  MAŠINA (M1)", "20250310", "07:00:01", "20250310", "15:00:00"},
        {"S", "REPROMATERIJAL - PRENOS IZ PRETHODNE SMENE", "20250310", "07:01:01", "20250310", "07:01:01"},
        {"S", "REPROMATERIJAL - PRIJEM U OVU SMENU", "20250310", "07:30:01", "20250310", "07:31:01"},
        {"M", "MATERIJAL POTROŠNI - PRENOS IZ PRETHODNE SMENE", "20250310", "07:01:31", "20250310", "07:01:31"},
        {"M", "MATERIJAL POTROŠNI - PRIJEM U OVU SMENU", "20250310", "07:40:01", "20250310", "07:41:01"},
        {"Z", "ZASTOJ - KVAR-OPRAVKA-ZAMENA DELOVA-PODEŠAVANJE", "20250310", "12:00:00", "20250310", "12:00:00"},
        {"P", "POLUPROIZVODI - PROIZVEDENI U OVOJ SMENI", "20250310", "14:00:00", "20250310", "14:59:00"},
        {"G", "PROIZVODI - PROIZVEDENI U OVOJ SMENI", "20250310", "14:00:00", "20250310", "14:59:00"},
        {"E", "*** KRAJ SMENE(1)  -  MAŠINA (M1)", "20250310", "07:00:01", "20250310", "15:00:00"},
    };
    expect_list(archive(), want);
    expect_list(working(), want);
    const Rows w = working();
    EXPECT_EQ(trimmed(w[0][tf::MAT_BAR_]), "Start: 10.03.2025");
    EXPECT_EQ(trimmed(w[8][tf::MAT_BAR_]), "Kraj: 10.03.2025");
    EXPECT_EQ(trimmed(w[1][tf::MAT_BAR_]), "Barcod-Šifra");
    // The context now names the list.
    EXPECT_EQ(app::proc().ctx.uuid___liste, text(w[0][tf::UUIDSMENE_]));
    EXPECT_EQ(app::proc().ctx.vreme___startasmene, "07:00:01");
}

TEST_F(ShiftsTest, NewListOfShiftThreeAcrossTheYearEnd)
{
    set_context(3, date("20251231"), "M1");
    ASSERT_TRUE(open_new_list());
    expect_list(working(), {
        {"B", "*** START SMENE(3)  -  MAŠINA (M1)", "20251231", "23:00:01", "20260101", "07:00:00"},
        {"S", "REPROMATERIJAL - PRENOS IZ PRETHODNE SMENE", "20251231", "23:01:01", "20251231", "23:01:01"},
        {"S", "REPROMATERIJAL - PRIJEM U OVU SMENU", "20251231", "23:30:01", "20251231", "23:31:01"},
        {"M", "MATERIJAL POTROŠNI - PRENOS IZ PRETHODNE SMENE", "20251231", "23:01:31", "20251231", "23:01:31"},
        {"M", "MATERIJAL POTROŠNI - PRIJEM U OVU SMENU", "20251231", "23:40:01", "20251231", "23:41:01"},
        {"Z", "ZASTOJ - KVAR-OPRAVKA-ZAMENA DELOVA-PODEŠAVANJE", "20260101", "04:00:00", "20260101", "04:00:00"},
        {"P", "POLUPROIZVODI - PROIZVEDENI U OVOJ SMENI", "20260101", "06:00:00", "20260101", "06:59:00"},
        {"G", "PROIZVODI - PROIZVEDENI U OVOJ SMENI", "20260101", "06:00:00", "20260101", "06:59:00"},
        {"E", "*** KRAJ SMENE(3)  -  MAŠINA (M1)", "20251231", "23:00:01", "20260101", "07:00:00"},
    });
    const Rows w = working();
    EXPECT_EQ(trimmed(w[8][tf::MAT_BAR_]), "Kraj: 01.01.2026");
    for (const auto& r : w)
        EXPECT_EQ(rt::as_date(r[tf::SMEND_]), date("20251231"));
}

TEST_F(ShiftsTest, ExistingListAsksUnlessAtStartUp)
{
    ASSERT_TRUE(open_new_list());
    int counter = 0;
    ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));
    ASSERT_TRUE(working().empty());

    // "no" leaves the working list as it was.
    script().answer_no("NASTAVAK RADA SA SMENOM");
    EXPECT_FALSE(shifts::START_LISTE_KUPON());
    EXPECT_TRUE(working().empty());

    script().answer_yes("NASTAVAK RADA SA SMENOM");
    EXPECT_TRUE(shifts::START_LISTE_KUPON());
    EXPECT_EQ(working().size(), 9u);
    ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));

    // At start-up: no question.
    EXPECT_TRUE(shifts::START_LISTE_KUPON(false));
    EXPECT_EQ(working().size(), 9u);
    EXPECT_EQ(archive().size(), 9u);
    script().verify();
}

TEST_F(ShiftsTest, StartUpOpenLeavesTheLookUpAndTheListIndex)
{
    // Two lists on the archive; the second is opened at start-up.
    ASSERT_FALSE(shifts::NEW_TO_KUPON2().empty());
    set_context(2, date("20250310"), "M1");
    const std::string second = shifts::NEW_TO_KUPON2();
    int counter = 0;
    ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));   // KUPON2U now on UUID_

    EXPECT_TRUE(shifts::START_LISTE_KUPON(false));
    const Rows w = working();
    ASSERT_EQ(w.size(), 9u);
    for (const auto& r : w)
        EXPECT_EQ(trimmed(r[tf::UUIDSMENE_]), second);
    EXPECT_EQ(trimmed(w[0][tf::ZNAK_]), "B");
    EXPECT_EQ(app::proc().ctx.uuid___liste, second);
    const auto expression = [](const char* file) {
        std::ifstream in(file, std::ios::binary);
        std::string header(1024, '\0');
        in.read(header.data(), 1024);
        return std::string(header.c_str() + 22);
    };
    EXPECT_EQ(expression("KUPON2S.NTX"), "str(SMENA_)+DTOS(SMEND_)+MAS_ID_");
    EXPECT_EQ(expression("KUPON2U.NTX"), "UUIDSMENE_");
    script().verify();
}

TEST_F(ShiftsTest, TicketEntryButtonSwitchesTheModeWhenTheListOpens)
{
    gui::GetList window;
    script().answer_no("NOVA RADNA SMENA");
    shifts::KUPON_BUTTON(window);
    EXPECT_FALSE(app::proc().program.kuponi___ON);
    script().answer_yes("NOVA RADNA SMENA");
    shifts::KUPON_BUTTON(window);
    EXPECT_TRUE(app::proc().program.kuponi___ON);
    EXPECT_EQ(working().size(), 9u);
}

TEST_F(ShiftsTest, MissingListAtStartUpIsNotCreated)
{
    EXPECT_FALSE(shifts::START_LISTE_KUPON(false));
    EXPECT_TRUE(archive().empty());
    script().answer_no("NOVA RADNA SMENA");
    EXPECT_FALSE(shifts::START_LISTE_KUPON());
    EXPECT_TRUE(archive().empty());
    script().verify();
}

TEST_F(ShiftsTest, TrimmedDesignationFindsItsOwnList)
{
    // Lists of machine "M1" and of machine "M1X" on the same shift.
    set_context(1, date("20250310"), "M1X");
    ASSERT_FALSE(shifts::NEW_TO_KUPON2().empty());
    set_context(1, date("20250310"), "M1");
    const std::string m1 = shifts::NEW_TO_KUPON2();
    // The work-order change leaves the designation trimmed in the context.
    app::proc().ctx.oznaka___masine = "M1";
    EXPECT_EQ(shifts::KONTROLA_SMENE_U_KUPON2_ARHIVI(), m1);
}

TEST_F(ShiftsTest, NewListIsNotMadeTwice)
{
    const std::string first = shifts::NEW_TO_KUPON2();
    ASSERT_EQ(first.size(), 36u);
    // Another computer looked up the list before it existed and creates it now.
    EXPECT_EQ(shifts::NEW_TO_KUPON2(), first);
    EXPECT_EQ(archive().size(), 9u);
}

TEST_F(ShiftsTest, TicketsLeftInTheWorkingListAreMergedBeforeTheListOpens)
{
    ASSERT_TRUE(open_new_list());
    // A ticket changed in the working list, then the program stopped without a merge.
    {
        rt::UseOptions opt;
        opt.alias = "W";
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        rt::DBGOTO(2);
        ASSERT_TRUE(rt::RLOCK());
        rt::FIELDPUT("MAT_QTU_", 7.5);
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }
    EXPECT_TRUE(shifts::START_LISTE_KUPON(false));
    const Rows a = archive();
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(rt::as_number(a[1][tf::MAT_QTU_]), 7.5);
    EXPECT_EQ(rt::as_number(working()[1][tf::MAT_QTU_]), 7.5);
}

TEST_F(ShiftsTest, WorkingListIsKeptWhenItsMergeFails)
{
    ASSERT_TRUE(open_new_list());
    const std::string uuid = app::proc().ctx.uuid___liste;
    // Another program holds the working list open: it cannot be merged nor made anew.
    ASSERT_NO_FATAL_FAILURE(merge_refused_while_held(uuid));
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].find("RADNA LISTA KUPONA"), std::string::npos) << notices()[0];
    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{"RADNA LISTA KUPONA"});
    EXPECT_EQ(working().size(), 9u);
}

// An empty working list of the ticket record that another program only reads (a view, a copy)
// is used as it is, by a start and by a list opened from the archive: the list opens beside
// the reader, without a notice. One of another structure cannot be made anew while it is
// read: that is said, and it stays as it is.
TEST_F(ShiftsTest, AnEmptyWorkingListAReaderHoldsIsUsedAsItIs)
{
    ASSERT_TRUE(open_new_list());
    const std::string list = app::proc().ctx.uuid___liste;
    int counter = 0;
    ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));
    ASSERT_TRUE(working().empty());
    for (const bool at_start : {true, false}) {
        SCOPED_TRACE(at_start ? "a start" : "a list opened from the archive");
        app::drop_list_user();
        app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
        OtherProgram reader("KUPON1", true);
        ASSERT_TRUE(reader.holding());
        EXPECT_TRUE(at_start ? shifts::START_LISTE_KUPON(false) : shifts::KUPON2_TO_KUPON1(list));
        EXPECT_TRUE(notices().empty()) << notices().front();
        const Rows w = working();
        ASSERT_EQ(w.size(), 9u);
        EXPECT_EQ(trimmed(w[0][tf::UUIDSMENE_]), list);
        EXPECT_EQ(app::own_list(), list);
    }

    app::drop_list_user();
    const rt::Structure other = app_test::parse_structure("ZNAK_ C 1 0; UUID_ C 36 0");
    app_test::make_table("KUPON1.DBF", other);
    {
        OtherProgram reader("KUPON1", true);
        ASSERT_TRUE(reader.holding());
        EXPECT_FALSE(shifts::KUPON2_TO_KUPON1(list));
    }
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].find("KUPONI ZA SMENU I MAŠINU"), std::string::npos) << notices()[0];
    EXPECT_EQ(app_test::structure_of("KUPON1.DBF"), other);
    EXPECT_EQ(app::own_list(), "");
}

// Another program reads the look-up's index KUPON2S (a report, another xBase program): the
// look-up builds its own copy and is neither refused nor kept waiting; the index read is left
// as it is. A list is found, made and opened as ever.
TEST_F(ShiftsTest, TheLookUpsIndexReadByAnotherProgramRefusesNoLookUp)
{
    ASSERT_TRUE(open_new_list());
    const std::string list = app::proc().ctx.uuid___liste;
    int counter = 0;
    ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));
    // The reader: a copy of the archive read in KUPON2S's order.
    ASSERT_GT(rt::FILE_COPY("KUPON2.DBF", "CITAC.DBF"), 0);
    rt::UseOptions opt;
    opt.alias = "CITAC";
    ASSERT_TRUE(rt::USE("CITAC", opt));
    const int reader = rt::SELECT();
    ASSERT_TRUE(rt::SET_INDEX({"KUPON2S"})) << rt::last_error();
    const std::string index_before = file_bytes("KUPON2S.NTX");

    EXPECT_EQ(shifts::open_shift_list(false), shifts::ListStart::Opened);
    EXPECT_EQ(working().size(), 9u);
    EXPECT_EQ(app::proc().ctx.uuid___liste, list);
    ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));
    EXPECT_EQ(shifts::KONTROLA_SMENE_U_KUPON2_ARHIVI(), list);
    set_context(2, date("20250310"), "M1");
    EXPECT_EQ(shifts::open_shift_list(false), shifts::ListStart::NotInArchive);
    EXPECT_TRUE(open_new_list());
    EXPECT_EQ(archive().size(), 18u);

    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{});
    EXPECT_TRUE(notices().empty()) << notices().front();
    EXPECT_EQ(file_bytes("KUPON2S.NTX"), index_before);
    rt::SELECT(reader);
    rt::DBCLOSEAREA();
    script().verify();
}

// A start tells a shift truly absent from the archive from a look-up that could not be made:
// only the first may be answered with the box about a new shift; the others said why already.
TEST_F(ShiftsTest, OnlyAShiftTrulyAbsentIsToldAsNotInTheArchive)
{
    EXPECT_EQ(shifts::open_shift_list(false), shifts::ListStart::NotInArchive);
    // Something else stands at the index's name: the look-up cannot be made.
    std::filesystem::remove("KUPON2S.NTX");
    std::filesystem::create_directory("KUPON2S.NTX");
    EXPECT_EQ(shifts::open_shift_list(false), shifts::ListStart::Failed);
    ASSERT_EQ(titles(gui::BoxKind::Error).size(), 1u);
    EXPECT_EQ(titles(gui::BoxKind::Error)[0], "INDEKS KUPON2S");
    std::filesystem::remove("KUPON2S.NTX");
    // A full disk: the look-up's index cannot be written.
    const std::string full = with_file_size_limit(1500, [] {
        return std::to_string(static_cast<int>(shifts::open_shift_list(false)));
    });
    EXPECT_EQ(full, std::to_string(static_cast<int>(shifts::ListStart::Failed)));
    app::proc().ctx.broj___smene = 0;
    EXPECT_EQ(shifts::open_shift_list(false), shifts::ListStart::NoShift);
    EXPECT_TRUE(archive().empty());
}

// The working list taken by another program between the copy and the load: the context
// cannot be loaded, and that is said, not passed over as a list opened.
TEST_F(ShiftsTest, ContextNotLoadedFromAWorkingListHeldElsewhereIsReported)
{
    ASSERT_TRUE(open_new_list());
    const std::string list = app::proc().ctx.uuid___liste;
    app::proc().ctx.uuid___liste = "";
    OtherProgram other("KUPON1");
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(shifts::KUPON1_KONFIGURACIONE_VARIJABLE(list));
    EXPECT_EQ(app::proc().ctx.uuid___liste, "");
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].find("KUPONI ZA SMENU I MAŠINU"), std::string::npos) << notices()[0];
    EXPECT_FALSE(rt::USED());
}

TEST_F(ShiftsTest, TicketOfAnUnknownKindIsNamedAsAnArticle)
{
    rt::UseOptions opt;
    opt.alias = "KUPON2";
    opt.shared = false;
    ASSERT_TRUE(rt::USE("KUPON2", opt));
    EXPECT_TRUE(shifts::KUPON_DODAJ_BLANKO_KUPON("X", "LIST"));
    EXPECT_EQ(text(rt::FIELDGET("ZNAK_")), "X");
    EXPECT_EQ(trimmed(rt::FIELDGET("MAT_NAME_")), "NAZIV ARTIKLA");
    EXPECT_EQ(trimmed(rt::FIELDGET("MAT_ID_")), "*****");
    EXPECT_EQ(trimmed(rt::FIELDGET("UUIDSMENE_")), "LIST");
    rt::DBCLOSEAREA();
}

// Tickets of an older archive carry no list id: a blank id names no list, and the copy takes
// none of them (nor any other ticket) into the working list.
TEST_F(ShiftsTest, ABlankListIdCopiesNothingFromTheArchive)
{
    ASSERT_FALSE(shifts::NEW_TO_KUPON2().empty());
    {
        rt::UseOptions opt;
        opt.alias = "KUPON2";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON2", opt));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(shifts::KUPON_DODAJ_BLANKO_KUPON("S", ""));
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }
    for (const std::string& blank : {std::string(), std::string(36, ' ')}) {
        const std::size_t before = script().boxes().size();
        EXPECT_FALSE(shifts::KUPON2_TO_KUPON1(blank));
        EXPECT_TRUE(working().empty());
        EXPECT_EQ(app::own_list(), "");
        ASSERT_EQ(script().boxes().size(), before + 1);
        EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::Error);
        EXPECT_EQ(script().boxes().back().lines.at(0), "LISTA SMENE NEMA OZNAKU LISTE (UUIDSMENE_)");
    }
    EXPECT_EQ(archive().size(), 14u);
}

} // namespace
} // namespace shifts_test

namespace shifts_test {
namespace {

TEST(TimeOffset, HoursWrapAroundMidnight)
{
    struct Case {
        const char* time;
        double seconds;
        const char* want;
    };
    for (const Case& c : {Case{"23:59:30", 60, "00:00:30"}, Case{"07:00:00", -10800, "04:00:00"},
                          Case{"00:00:30", -60, "23:59:30"}, Case{"23:00:01", 1860, "23:31:01"}})
        EXPECT_EQ(shifts::VremeOperacije(c.time, c.seconds), c.want) << c.time << " " << c.seconds;
}

} // namespace
} // namespace shifts_test
