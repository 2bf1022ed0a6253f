// The ticket text report line by line: the heading, the ticket blocks of the kinds, the
// downtime minutes and the result block, in the file's own form (a leading line break,
// the margin of 8, code page 1250).
#include "exchange/ticket_text_report.h"
#include "exchange_fixture.h"
#include "runtime/codepage.h"

namespace exchange_test {
namespace {

using exchange::REPORT_ZA_NALOGE_TXT;
using exchange::REPORT_ZA_SMENU_TXT;
using exchange::ZNAK_KUPON;

// Padded on the right to n letters.
std::string pad(const std::string& s, std::size_t n, char fill = ' ')
{
    // The fill counts letters through rt::LEN, not bytes, so "Š" takes one place of n.
    return s + std::string(n - rt::LEN(s), fill);
}

// Every report line begins with this margin of 8 blanks.
const std::string kMargin(8, ' ');
// The dashes close each ticket block; the equals signs frame the start and end tickets.
const std::string kDashes(74, '-');
const std::string kEquals(74, '=');

class TicketTextReportTest : public ExchangeTest {
protected:
    // The rows as the list LISTA in the shift report's order, the caller's area current.
    void open_list(const Rows& rows)
    {
        // LST gets the ticket layout; CALLER is a one-field table whose area stands for the
        // caller's.
        app_test::make_table("LST.DBF", app::KUPON_STRUCTURE(), rows);
        app_test::make_table("CALLER.DBF", {{"A", 'C', 1, 0}});
        rt::UseOptions opt;
        opt.alias = "LISTA";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("LST", opt));
        // The list is ordered by machine, then by the kind's ordinal in 3 places: "M1" with 3
        // gives the key "M1  3".
        ASSERT_TRUE(rt::INDEX_ON("MAS_ID_+str(ZUVA_,3)", "LSTI"));
        ASSERT_TRUE(rt::USE("CALLER"));
        // The caller's area is current when the report is called, and the report must leave it
        // current.
        caller_ = rt::SELECT();
    }

    // The report's lines without the margin; the file's form checked on the way.
    std::vector<std::string> report(const Rows& rows, bool order_layout = false)
    {
        open_list(rows);
        // Output kind 3 only writes the file; it shows no box.
        const std::string file = order_layout ? REPORT_ZA_NALOGE_TXT("NASLOV Č", 3) : REPORT_ZA_SMENU_TXT("NASLOV Č", 3);
        EXPECT_EQ(rt::SELECT(), caller_);
        EXPECT_TRUE(rt::USED("LISTA")) << "the list stays open for the caller";
        const std::string bytes = bytes_of(file);
        // The file's first line is empty because the file starts with CR LF.
        EXPECT_EQ(bytes.substr(0, 2), "\r\n") << "the file begins with a line break";
        // "Škart" is found in its code page 1250 bytes, so the file is not stored as UTF-8.
        EXPECT_NE(bytes.find(rt::to_cp1250("Škart")), std::string::npos) << "code page 1250 on disk";
        std::vector<std::string> out;
        for (const std::string& line : lines_of(file)) {
            // The empty first line has no margin, so it is kept as a "<first>" marker instead of
            // being checked; the marker is checked and dropped after the loop.
            if (out.empty() && line.empty() && bytes.size() > 2) {
                out.push_back("<first>");
                continue;
            }
            EXPECT_EQ(line.substr(0, 8), kMargin) << line;
            out.push_back(line.substr(8));
        }
        EXPECT_EQ(out.front(), "<first>");
        out.erase(out.begin());
        return out;
    }

    static std::vector<std::string> heading(const std::string& date, const std::string& shift)
    {
        // The heading is six lines, so the first ticket block starts at index 6 of report()'s
        // lines.
        return {" ", "DATUM: " + date, "SMENA: " + shift, " ", "NASLOV Č", " "};
    }

    static std::vector<std::string> results(const std::vector<std::string>& totals, const std::string& rm = "",
                                            const std::string& pp = "", const std::string& gp = "")
    {
        // The result block is 11 lines, which is why the tests take the last 11 lines as the
        // totals.
        return {" ",
                "  R E Z U L T A T  I Z V R Š E N I H  O P E R A C I J A",
                "  " + std::string(53, '='),
                "  Primljen repromaterijal     : " + totals[0] + " " + rm,
                "  Neutrošen repromaterijal    : " + totals[1] + " " + rm,
                "  Utrošen repromaterijal      : " + totals[2] + " " + rm,
                "  Proizvedeni poluproizvodi   : " + totals[3] + " " + pp,
                "  Škart poluproizvodi         : " + totals[4] + " " + pp,
                "  Proizvedeni gotovi proizvodi: " + totals[5] + " " + gp,
                "  Škart gotovi proizvodi      : " + totals[6] + " " + gp,
                "  Zastoji mašina u minutima   : " + totals[7] + " Minuta"};
    }

    // Totals are right-aligned in 18 places: "0.00" gets 14 blanks before it.
    static std::string total(const char* v) { return pad("", 18 - std::string(v).size()) + v; }

    static std::vector<rt::Value> ticket_of(const char* znak, double zuva, double qtu, double qto)
    {
        // Every field that block_head and article_line print is filled here, so the expected lines
        // can be built from fixed texts.
        return ticket({{tf::ZNAK_, std::string(znak)}, {tf::ZUVA_, zuva}, {tf::PRO_NALO_, std::string("RN-15")},
                       {tf::MAS_ID_, std::string("M1")}, {tf::MAS_NAME_, std::string("PRESA")},
                       {tf::SEF_ID_, std::string("A")}, {tf::SEF_NAME_, std::string("ŠEF SMENE")},
                       {tf::RAD_ID_, std::string("A")}, {tf::RAD_NAME_, std::string("RUKOVAOC")},
                       {tf::MAT_ID_, std::string("00001")}, {tf::MAT_NAME_, std::string("ŽICA ČELIČNA")},
                       {tf::MAT_QTU_, qtu}, {tf::MAT_QTO_, qto}, {tf::MAT_MER_, std::string("KG")},
                       {tf::MAT_DATE_, shifts_test::date("20250310")}, {tf::MAT_TIME_, std::string("07:00:01")},
                       {tf::SMENA_, 1.0}, {tf::SMEND_, shifts_test::date("20250310")}});
    }

    // Ticket-block lines 2 to 8 of ticket_of's tickets.
    static std::vector<std::string> block_head(const std::string& ordinal, const std::string& caption,
                                               const std::string& description)
    {
        // These 7 lines, the article line, two quantity lines and the dashes make a block of 11
        // lines.
        return {pad(ordinal, 4),
                "  Nalog     : " + pad("RN-15", 30),
                "  Mašina    : " + pad("M1", 10) + "  " + pad("PRESA", 50),
                "  Šef Smene : " + pad("A", 7) + "  " + pad("ŠEF SMENE", 50),
                "  Radnik    : " + pad("A", 7) + "  " + pad("RUKOVAOC", 50),
                "  " + caption,
                "  " + pad(description, 50, '.') + "Smena (1)  10.03.2025"};
    }

    // The article id, the name filled to 46 letters, and the time "07:00:01" cut to its first 5.
    static const std::string article_line() { return "  -Naziv    : 00001  " + pad("ŽICA ČELIČNA", 46) + " 07:00"; }

    template <class... V>
    static std::vector<std::string> join(const V&... parts)
    {
        std::vector<std::string> out;
        (out.insert(out.end(), parts.begin(), parts.end()), ...);
        return out;
    }

    int caller_ = 0;
};

TEST_F(TicketTextReportTest, EmptyListPrintsTheHeadingAndZeroTotals)
{
    // With no tickets every one of the eight totals is 0.00.
    const std::string zero = total("0.00");
    // An empty list prints a blank date "  .  .    " and shift 0.
    EXPECT_EQ(report({}), join(heading("  .  .    ", "0"), results({zero, zero, zero, zero, zero, zero, zero, zero})));
}

TEST_F(TicketTextReportTest, LeftOverRawMaterialTicket)
{
    // Ordinal 2 of kind S is the left-over kind, so the caption adds "(ostatak iz prethodne
    // smene)"; the used total is 100.50 - 12.25 = 88.25.
    const auto lines = report({ticket_of("S", 2, 100.5, 12.25)});
    const std::vector<std::string> block = join(
        block_head("1", "R E P R O  M A T E R I J A L (ostatak iz prethodne smene)", "ULAZ REPRO MATERIJALA NA RADNU MAŠINU"),
        std::vector<std::string>{article_line(), "  -Količina : 100.50 KG ", "  -Ostatak  : 12.25 KG ", kDashes});
    EXPECT_EQ(lines, join(heading("10.03.2025", "1"), block,
                          results({total("100.50"), total("12.25"), total("88.25"), total("0.00"), total("0.00"),
                                   total("0.00"), total("0.00"), total("0.00")},
                                  "KG ")));
}

// 23:59:00 to 00:00:30 runs over midnight: 90 seconds, printed as 2 minutes but counted
// as 1.50 in the total.
TEST_F(TicketTextReportTest, DowntimeTicketShowsElapsedTimeAndMinutes)
{
    // The downtime runs from MAT_DATE_/MAT_TIME_ to MAT_DATO_/MAT_TIMO_, across midnight into the
    // next day.
    auto z = ticket_of("Z", 7, 0, 0);
    z[tf::MAT_TIME_] = std::string("23:59:00");
    z[tf::MAT_DATO_] = shifts_test::date("20250311");
    z[tf::MAT_TIMO_] = std::string("00:00:30");
    const auto lines = report({z});
    const std::string indent(42, ' ');
    const std::vector<std::string> block = join(
        block_head("1", "Z A S T O J  U  R A D U  M A Š I N E", "KVAR, OPRAVKA, ZAMENA DELOVA, PODEŠAVANJE"),
        std::vector<std::string>{"  -Naziv    : 00001  " + pad("ŽICA ČELIČNA", 46) + " 23:59",
                                 indent + "-od    : 10.03.2025 23:59", indent + "-do    : 11.03.2025 00:00",
                                 indent + "-utrošeno vreme :   00:01", indent + "-u minutima     :      2", kDashes});
    const std::string zero = total("0.00");
    EXPECT_EQ(lines, join(heading("10.03.2025", "1"), block,
                          results({zero, zero, zero, zero, zero, zero, zero, total("1.50")})));
}

// PRENETO = 10 + 20 - 20 (the last left-over), PRIMLJENO = 150 - 10, UTROSENO = 140 - 20.
TEST_F(TicketTextReportTest, TotalsOfTwoRawMaterialTickets)
{
    const auto lines = report({ticket_of("S", 3, 100, 10), ticket_of("S", 3, 50, 20)});
    // The result block is the last 11 lines.
    const std::vector<std::string> tail(lines.end() - 11, lines.end());
    EXPECT_EQ(tail, results({total("140.00"), total("20.00"), total("120.00"), total("0.00"), total("0.00"),
                             total("0.00"), total("0.00"), total("0.00")},
                            "KG "));
    // Index 6 is the first block's ordinal line, right after the six heading lines.
    EXPECT_EQ(lines[6], "1   ");
    EXPECT_EQ(lines[6 + 11], "2   ") << "the second block follows the first block's 11 lines";
    // The caption is the sixth line of the block, at index 6 + 5.
    EXPECT_EQ(lines[6 + 5], "  R E P R O  M A T E R I J A L") << "ordinal 3 carries no left-over note";
}

// Texts are padded and cut by letters, not bytes: the machine designation filled up to its
// whole 10 letters, the article name cut to 46, the time (a field of 8) to its first 5, the
// others filled up to their widths.
TEST_F(TicketTextReportTest, TextsArePaddedAndCutByLetters)
{
    // This name is 50 letters but more bytes, so it must be printed whole with no fill.
    const std::string name50 = std::string(45, 'A') + "ŽŠĐČĆ";
    struct Case {
        const char* machine;
        const char* machine_cut;
        std::string article, article_cut;
        const char* time;
        const char* time_cut;
        const char* order;
    };
    // The second case has a machine of exactly 10 letters (no fill), an article cut to 45 A + "Ž",
    // a time cut to "Š7:0Ž", and an order of 27 letters filled to 30. In the third case, the
    // 9-letter machine gets one blank, the article loses its four Š, "07" is filled to 5, and 30 Đ
    // need no fill.
    const Case cases[] = {
        {"M1", "M1        ", "ŽICA", pad("ŽICA", 46), "07:00:01", "07:00", "RN-15"},
        {"ŠČĆŽĐ12345", "ŠČĆŽĐ12345", name50, std::string(45, 'A') + "Ž", "Š7:0Ž:01", "Š7:0Ž",
         "Čelik Promet d.o.o. Beograd"},
        {"1234Š6789", "1234Š6789 ", std::string(46, 'B') + "ŠŠŠŠ", std::string(46, 'B'), "07", "07   ",
         "ĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        auto t = ticket_of("S", 3, 1, 0);
        t[tf::MAS_ID_] = std::string(c.machine);
        t[tf::MAS_NAME_] = name50;
        t[tf::MAT_NAME_] = c.article;
        t[tf::MAT_TIME_] = std::string(c.time);
        t[tf::PRO_NALO_] = std::string(c.order);
        const auto lines = report({t});
        // The lines checked are 7 (order), 8 (machine) and 13 (article), all inside the block that
        // starts at 6.
        ASSERT_GT(lines.size(), 13u);
        EXPECT_EQ(lines[7], "  Nalog     : " + pad(c.order, 30));
        EXPECT_EQ(lines[8], "  Mašina    : " + std::string(c.machine_cut) + "  " + name50);
        EXPECT_EQ(lines[13], "  -Naziv    : 00001  " + c.article_cut + " " + c.time_cut);
        // All tables are closed so the next case's open_list can make and open LST and CALLER
        // again.
        rt::DBCLOSEALL();
    }
}

// Machines whose designations share their first letters are told apart in both layouts:
// the machine line carries the designation whole, in its 10 letters, then the name.
TEST_F(TicketTextReportTest, MachineLineCarriesTheWholeDesignation)
{
    // The first two designations share "M1/ZS", so the whole designation must print to tell them
    // apart.
    const char* const machines[] = {"M1/ZSW", "M1/ZS1", "WDC-0012"};
    for (const bool order_layout : {false, true}) {
        SCOPED_TRACE(order_layout ? "work-order layout" : "shift layout");
        Rows rows;
        for (const char* machine : machines) {
            auto t = ticket_of("S", 3, 1, 0);
            t[tf::MAS_ID_] = std::string(machine);
            rows.push_back(t);
        }
        std::vector<std::string> printed;
        // rfind with position 0 tests whether the line starts with the machine caption.
        for (const std::string& line : report(rows, order_layout))
            if (line.rfind("  Mašina    : ", 0) == 0)
                printed.push_back(line);
        // The list is in designation order.
        EXPECT_EQ(printed, (std::vector<std::string>{"  Mašina    : " + pad("M1/ZS1", 10) + "  " + pad("PRESA", 50),
                                                     "  Mašina    : " + pad("M1/ZSW", 10) + "  " + pad("PRESA", 50),
                                                     "  Mašina    : " + pad("WDC-0012", 10) + "  " + pad("PRESA", 50)}));
        rt::DBCLOSEALL();
    }
}

// The start and end tickets frame the list with their name and date; the work-order
// layout leaves them out but counts them.
TEST_F(TicketTextReportTest, StartAndEndTicketsFrameTheShiftLayoutOnly)
{
    // Ordinal 1 puts B first and 9 puts E last, with G at 8 between them in the index.
    auto b = ticket_of("B", 1, 0, 0);
    auto e = ticket_of("E", 9, 0, 0);
    b[tf::MAT_NAME_] = e[tf::MAT_NAME_] = std::string("PRESA");
    const Rows rows{b, ticket_of("G", 8, 5, 1), e};
    // The frame line is the name filled to 50, then 12 blanks, then the ticket's date.
    const std::string name = "  " + pad("PRESA", 50) + std::string(12, ' ') + "10.03.2025";
    const auto shift = report(rows);
    EXPECT_EQ(std::vector<std::string>(shift.begin() + 6, shift.begin() + 9), (std::vector<std::string>{kEquals, name, kEquals}));
    // The end frame's three lines sit just before the 11 result lines.
    EXPECT_EQ(std::vector<std::string>(shift.end() - 14, shift.end() - 11), (std::vector<std::string>{kEquals, name, kEquals}));
    EXPECT_NE(std::find(shift.begin(), shift.end(), "  -Škart    : 1.00 KG "), shift.end());

    rt::DBCLOSEALL();
    // The work-order layout prints only G, but its ordinal is "2" because the B ticket before it
    // is counted.
    const auto order = report(rows, true);
    const std::vector<std::string> expected = join(
        heading("10.03.2025", "1"),
        block_head("2", "G O T O V I  R O I Z V O D I", "IZLAZ GOTOVIH PROIZVODA IZ RADNE MAŠINE"),
        std::vector<std::string>{article_line(), "  -Količina : 5.00 KG ", "  -Škart    : 1.00 KG ", kDashes},
        results({total("0.00"), total("0.00"), total("0.00"), total("0.00"), total("0.00"), total("5.00"),
                 total("1.00"), total("0.00")},
                "", "", "KG "));
    EXPECT_EQ(order, expected);
}

// Output kind 1 shows the file in the text preview; any kind but 1 and 2 only writes it.
TEST_F(TicketTextReportTest, TextPreviewShowsTheFileAndOtherKindsShowNothing)
{
    open_list({ticket_of("M", 6, 2, 0)});
    const std::string file = REPORT_ZA_SMENU_TXT("NASLOV Č", 1);
    // Kind 1 shows one read-only text box titled with the file's path, and its lines keep the
    // margin.
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& shown = script().boxes()[0];
    EXPECT_EQ(shown.kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(shown.title, file);
    EXPECT_NE(std::find(shown.lines.begin(), shown.lines.end(), kMargin + "  -Količina : 2.00 KG "), shown.lines.end());

    // Kind 5 only writes the file, so the box count stays at 1.
    REPORT_ZA_NALOGE_TXT("NASLOV Č", 5);
    EXPECT_EQ(script().boxes().size(), 1u);
}

TEST(TicketKinds, CaptionAndDescriptionOfEachKind)
{
    EXPECT_EQ(ZNAK_KUPON("M"), "P O T R O Š N I  M A T E R I J A L");
    // With 2 as the second argument the kind's description comes back instead of its spaced
    // caption.
    EXPECT_EQ(ZNAK_KUPON("M", 2), "UTROŠAK POTROŠNOG MATERIJALA NA RADNOJ MAŠINI");
    EXPECT_EQ(ZNAK_KUPON("P", 1), "P O L U P R O I Z V O D I");
    EXPECT_EQ(ZNAK_KUPON("B", 7), "Datum i vreme starta smene, mašina i radnici");
    EXPECT_EQ(ZNAK_KUPON("E", 1), "K R A J  S M E N E");
    // An unknown kind gives an empty text.
    EXPECT_EQ(ZNAK_KUPON("X", 1), "");
}

} // namespace
} // namespace exchange_test
