// The shift panel's choices: shift date and crew group dialogs, shift number, active
// machine and work order.
#include <array>

#include "platform/gui/script.h"
#include "platform/osnovka/ini.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_table.h"
#include "shifts/shift_choice.h"
#include "shifts/shift_dialogs.h"
#include "shifts_fixture.h"

namespace shifts_test {
namespace {

class PanelTest : public ShiftsTest {
protected:
    // Both readers go to section SMENA of the file whose path the fixture's SetUp puts in
    // program.kupon1_ini. Type "C" reads a value as text and "N" as a number, so keys such as
    // obroj_smene and orednibroj_masine compare as doubles.
    std::string ini(const char* key) { return rt::as_text(osnovka::INI_READ("C", "SMENA", key, app::proc().program.kupon1_ini)); }
    double ini_n(const char* key) { return rt::as_number(osnovka::INI_READ("N", "SMENA", key, app::proc().program.kupon1_ini)); }
    // This is reset before each run and set only when the button's action runs. If the outer
    // dialog never presses the button, it stays false.
    bool changed_ = false;   // what the last dialog reported

    // A main-window stand-in whose button `id` runs `call` on itself; the caption the
    // button shows afterwards.
    std::string run_from_button(const std::string& id, const std::function<bool(const gui::ObjectRef&)>& call,
                                const std::string& inner_title, std::function<void(gui::Dialog&)> inner)
    {
        gui::GetList outer;
        gui::Element& b = gui::DC_GETTEMPLATE(outer, gui::DCPUSHBUTTONXP);
        b.id = id;
        // The caption is returned as "STARO" when the panel action does not rewrite it, as in the
        // closed group dialog.
        b.caption = "STARO";
        changed_ = false;
        // The action captures `outer` by reference. This is only valid because DC_READGUI below
        // runs while `outer` is still alive. The action hands `call` the button found by `id` in
        // that same list and keeps its result.
        b.action = [this, &outer, id, call] { changed_ = call(gui::object(outer, id)); };
        std::string caption;
        // The scripted PANEL dialog presses the button, which runs `call` and, inside it, the
        // inner dialog. It then reads the button's caption after the call has finished, and closes
        // the dialog so that DC_READGUI returns.
        script().on_dialog("PANEL", [&](gui::Dialog& d) {
            d.press(id);
            caption = d.caption(id);
            d.close();
        });
        // The inner script must be registered before DC_READGUI, because `call` opens its dialog
        // while the PANEL dialog is still running.
        script().on_dialog(inner_title, std::move(inner));
        gui::DialogOptions opt;
        opt.title = "PANEL";
        gui::DC_READGUI(outer, opt);
        return caption;
    }

    // Flags come back in record order, one per machine. MASHINE is opened under the alias FLAGS
    // without asking for exclusive use, so a table held exclusively elsewhere yields an empty
    // vector and the comparison fails instead of reading.
    std::vector<bool> active_flags()
    {
        std::vector<bool> out;
        rt::UseOptions opt;
        opt.alias = "FLAGS";
        if (!rt::USE("MASHINE", opt))
            return out;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            out.push_back(rt::as_logical(rt::FIELDGET("FLAG_")));
        rt::DBCLOSEAREA();
        return out;
    }

    // NALOZI.DBF with rows {number, designation, barcode}.
    void orders(const std::vector<std::array<std::string, 3>>& rows)
    {
        // The table is created empty and opened exclusively for the fill. An ASSERT failure in
        // this void helper only returns from it, so the test goes on with fewer rows.
        registers::orders::NALOZI_DBF();
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("NALOZI", opt));
        for (const auto& [number, designation, barcode] : rows) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("NALOG_", number);
            rt::FIELDPUT("NALOGO_", designation);
            rt::FIELDPUT("NALOGB_", barcode);
        }
        rt::DBCLOSEAREA();
    }

    // Every seeded machine gets the same name PRESA and FLAG_ true, so all start active. The tests
    // then see which flags the change clears. The number is stored as a double for the numeric
    // field REBROJ_.
    void machines(const std::vector<std::pair<int, std::string>>& rows)
    {
        registers::machines::MASHINE_DBF("MASHINE.DBF");
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        for (const auto& [n, oznaka] : rows) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("REBROJ_", static_cast<double>(n));
            rt::FIELDPUT("OZNAKA_", oznaka);
            rt::FIELDPUT("MNAZIV_", std::string("PRESA"));
            rt::FIELDPUT("FLAG_", true);
        }
        rt::DBCLOSEAREA();
    }
};

// The clock starts on 01.01.2025. The presses "6", "6", "5" bring the field to 31.12.2024, so
// stepping crosses the year boundary. OK writes the date to the button caption after "DATUM;" and
// to odatum_smene, and reports a change.
TEST_F(PanelTest, DateDialogStepsOverTheYearAndStoresTheDate)
{
    set_now("20250101", "08:00:00");
    EXPECT_EQ(run_from_button("oDATUM", shifts::IZMENA_DATUMA_SMENE, "DATUM SMENE", [](gui::Dialog& d) {
        EXPECT_EQ(d.text("NEW_DATUM_SMENE"), "01.01.2025");
        d.press("6");
        d.press("6");
        d.press("5");
        EXPECT_EQ(d.text("NEW_DATUM_SMENE"), "31.12.2024");
        d.press("OK");
    }), "DATUM;31.12.2024");
    EXPECT_EQ(ini("odatum_smene"), "31.12.2024");
    EXPECT_TRUE(changed_);
}

// Closing at once ignores the stored 01.02.2025 and keeps the fixture clock's date, 10.03.2025.
// That date is written back to the INI and shown, but no change is reported.
TEST_F(PanelTest, DateDialogClosedAtOnceStoresToday)
{
    osnovka::INI_WRITE("C", "SMENA", "odatum_smene", std::string("01.02.2025"), app::proc().program.kupon1_ini);
    EXPECT_EQ(run_from_button("oDATUM", shifts::IZMENA_DATUMA_SMENE, "DATUM SMENE", [](gui::Dialog& d) { d.close(); }), "DATUM;10.03.2025");
    EXPECT_EQ(ini("odatum_smene"), "10.03.2025");
    EXPECT_FALSE(changed_);
}

TEST_F(PanelTest, DateTypedAndConfirmed)
{
    EXPECT_EQ(run_from_button("oDATUM", shifts::IZMENA_DATUMA_SMENE, "DATUM SMENE", [](gui::Dialog& d) {
        EXPECT_TRUE(d.type("NEW_DATUM_SMENE", "15.04.2025"));
        d.press("OK");
    }), "DATUM;15.04.2025");
    EXPECT_EQ(ini("odatum_smene"), "15.04.2025");
}

// The dialog caption shows the context's group. Pressing letter D stores D and rewrites the
// caption.
TEST_F(PanelTest, GroupDialog)
{
    app::proc().ctx.grupa___smene = "B";
    EXPECT_EQ(run_from_button("oGRUPA", shifts::IZMENA_GRUPE_SMENE, "GRUPA SMENE", [](gui::Dialog& d) {
        EXPECT_EQ(d.caption("           GRUPA = B"), "           GRUPA = B");
        d.press("D");
    }), "GRUPA;D");
    EXPECT_EQ(ini("ogrupa_smene"), "D");
    EXPECT_TRUE(changed_);

    // Closed without a letter: the current group is stored again, the caption stays.
    EXPECT_EQ(run_from_button("oGRUPA", shifts::IZMENA_GRUPE_SMENE, "GRUPA SMENE", [](gui::Dialog& d) { d.close(); }), "STARO");
    // The group stored again is the context's B, not the D just written to the INI.
    EXPECT_EQ(ini("ogrupa_smene"), "B");
    EXPECT_FALSE(changed_);
}

// Two workers are seeded, in groups A and C through G0_. A shift row can therefore only name
// "RADNIK A" or "RADNIK C", depending on the group used.
class ShiftNumberTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        registers::workers::RADNICI_DBF("RADNICI.DBF");
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("RADNICI", opt));
        for (const char* g : {"A", "C"}) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("RNAZIV_", std::string("RADNIK ") + g);
            rt::FIELDPUT("G0_", std::string(g));
        }
        rt::DBCLOSEAREA();
    }
    // An empty vector is returned when SMENA.DBF has no rows, so callers assert non-empty before
    // indexing columns.
    std::vector<rt::Value> first_shift_row()
    {
        const Rows r = app_test::read_rows("SMENA.DBF");
        return r.empty() ? std::vector<rt::Value>{} : r[0];
    }
};

// With both choices stored, shift 3 takes date 20.03.2025 and group C. Column 13 of the new row
// names the group's worker, and the number is kept in obroj_smene.
TEST_F(ShiftNumberTest, StoredDateAndGroup)
{
    osnovka::INI_WRITE("C", "SMENA", "odatum_smene", std::string("20.03.2025"), app::proc().program.kupon1_ini);
    osnovka::INI_WRITE("C", "SMENA", "ogrupa_smene", std::string("C"), app::proc().program.kupon1_ini);
    EXPECT_TRUE(shifts::IZMENA_BROJA_SMENE(3));
    const auto r = first_shift_row();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(rt::as_number(r[0]), 3);
    EXPECT_EQ(rt::as_date(r[1]), date("20250320"));
    EXPECT_EQ(trimmed(r[13]), "RADNIK C");
    EXPECT_EQ(ini_n("obroj_smene"), 3);
}

// An unreadable stored date falls back to the clock's 10.03.2025. With no stored group, column 17
// gets the fixture context's group A. Exactly one SMENA row results.
TEST_F(ShiftNumberTest, WithoutStoredChoiceTheCurrentDateAndGroup)
{
    osnovka::INI_WRITE("C", "SMENA", "odatum_smene", std::string("kriv datum"), app::proc().program.kupon1_ini);
    EXPECT_TRUE(shifts::IZMENA_BROJA_SMENE(2));
    const auto r = first_shift_row();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(rt::as_date(r[1]), date("20250310"));
    EXPECT_EQ(trimmed(r[17]), "A");
    EXPECT_EQ(app_test::read_rows("SMENA.DBF").size(), 1u);
}

// Machine number 2 appears on two records. Only the first, M2, becomes active, and every other
// flag, M2B's included, is cleared.
TEST_F(PanelTest, ActiveMachine)
{
    machines({{1, "M1"}, {2, "M2"}, {2, "M2B"}, {3, ""}});
    EXPECT_TRUE(shifts::IZMENA_BROJA_MASINE(2));
    EXPECT_EQ(active_flags(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(ini_n("orednibroj_masine"), 2);
    EXPECT_EQ(ini("oznaka_masine").substr(0, 2), "M2");

    // A button without designation, or without a machine, cannot be made active.
    EXPECT_FALSE(shifts::IZMENA_BROJA_MASINE(3));
    EXPECT_FALSE(shifts::IZMENA_BROJA_MASINE(4));
    EXPECT_EQ(active_flags(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>(2, "STOP"));
    EXPECT_EQ(ini_n("orednibroj_masine"), 2);
}

// The machines list left open on another terminal holds MASHINE.DBF shared: the machine and
// its work order are changed beside it, each row under its record lock. A row that terminal
// edits now (its card open) is not written over: the notice, and every mark as it was.
TEST_F(PanelTest, MachineAndWorkOrderChangeBesideAnOpenMachinesList)
{
    machines({{1, "M1"}, {2, "M2"}, {3, "M3"}});
    orders({{"X96-0001", "RN-14", "0088964500019"}});
    {
        // The scope ends the other program, releasing the table, before the second part starts. A
        // shared open without a record lock lets both changes through with no notice.
        OtherProgram list("MASHINE", true);
        ASSERT_TRUE(list.holding());
        EXPECT_TRUE(shifts::IZMENA_BROJA_MASINE(2));
        EXPECT_EQ(active_flags(), (std::vector<bool>{false, true, false}));
        script().on_dialog("LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI", [](gui::Dialog& d) {
            d.row(1);
            d.press("PREUZMI");
        });
        EXPECT_TRUE(shifts::IZMENA_BROJA_NALOGA(2));
        EXPECT_EQ(app::proc().ctx.oznaka___naloga, "RN-14");
    }
    EXPECT_TRUE(notices().empty());
    {
        // With record 2 locked there, neither the switch to machine 3 nor the order for machine 2
        // is written. Machine 2 stays the active one, and each refused call adds a notice starting
        // with "SPISAK RADNIH MAŠINA".
        OtherProgram card("MASHINE", true, 2);   // machine 2's card open there
        ASSERT_TRUE(card.holding());
        EXPECT_FALSE(shifts::IZMENA_BROJA_MASINE(3));
        EXPECT_EQ(active_flags(), (std::vector<bool>{false, true, false}));
        script().on_dialog("LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI", [](gui::Dialog& d) {
            d.row(1);
            d.press("PREUZMI");
        });
        EXPECT_FALSE(shifts::IZMENA_BROJA_NALOGA(2));
    }
    ASSERT_EQ(notices().size(), 2u);
    for (const std::string& notice : notices())
        EXPECT_EQ(notice.rfind("SPISAK RADNIH MAŠINA", 0), 0u) << notice;
    EXPECT_EQ(ini_n("orednibroj_masine"), 2);
}

TEST_F(PanelTest, WorkOrderFromThePicker)
{
    machines({{1, "M1"}, {2, "M2"}});
    // The second order has a padded designation and an empty barcode, which leads to the STOP box
    // demanding both.
    orders({{"X96-0001", "RN-14", "0088964500019"}, {"77", " RN-15 ", ""}});
    std::vector<std::string> rows;
    script().on_dialog("LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI", [&](gui::Dialog& d) {
        rows = d.row_texts();   // the machine has no order yet: the first row
        d.row(2);
        d.press("PREUZMI");
    });
    EXPECT_TRUE(shifts::IZMENA_BROJA_NALOGA(2));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rt::ALLTRIM(rows[0]), "RN-14");
    // After the STOP box the order is still taken, with barcode 1111111111111. The OK box then
    // lists the machine number, designation, name and the chosen order.
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
        "STOP|ZA PROIZVODNI NALOG\nMARAJU SE UPISATI\n         i OZNAKA \n         i BARCOD \n",
        "OK|MAŠINA BROJ 2\nM2\nPRESA\nRadi sa nalogom:\nRN-15\n1111111111111\n"}));
    EXPECT_EQ(ini("oznakaopis_naloga"), "RN-15");
    EXPECT_EQ(ini("obarcod_naloga"), "1111111111111");
    EXPECT_EQ(app::proc().ctx.barcod___naloga, "1111111111111");
    EXPECT_EQ(app::proc().ctx.oznaka___masine, "M2");
    rt::UseOptions opt;
    opt.alias = "CHECK";
    ASSERT_TRUE(rt::USE("MASHINE", opt));
    // Record 2 is machine 2. Its own NALOGO_ and NALOGB_ now carry the order.
    rt::DBGOTO(2);
    EXPECT_EQ(trimmed(rt::FIELDGET("NALOGB_")), "1111111111111");
    EXPECT_EQ(trimmed(rt::FIELDGET("NALOGO_")), "RN-15");
    rt::DBCLOSEAREA();

    // The next change opens the picker on the machine's order.
    script().on_dialog("LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI", [&](gui::Dialog& d) {
        EXPECT_EQ(d.current_row(), 2);
        d.row(1);
        // The first call had no row to start from. This one starts on row 2, the machine's stored
        // order, and choose() takes row 1 without PREUZMI.
        d.choose();
    });
    EXPECT_TRUE(shifts::IZMENA_BROJA_NALOGA(2));
    EXPECT_EQ(app::proc().ctx.oznaka___naloga, "RN-14");
    EXPECT_EQ(app::proc().ctx.barcod___naloga, "0088964500019");
}

TEST_F(PanelTest, WorkOrderNotPickedStoresNothing)
{
    machines({{1, "M1"}});
    orders({{"X96-0001", "RN-14", "0088964500019"}});
    // Leaving with EXIT returns false and shows no box.
    script().on_dialog("LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI", [](gui::Dialog& d) { d.press("EXIT"); });
    EXPECT_FALSE(shifts::IZMENA_BROJA_NALOGA(1));
    // The order table held alone elsewhere: the open's one notice, nothing picked.
    rt::UseOptions alone;
    alone.alias = "HELD";
    alone.shared = false;
    // The exclusive open here under alias HELD makes the picker's own open fail. That failure
    // gives one "PODACI NISU DOSTUPNI" box.
    ASSERT_TRUE(rt::USE("NALOZI", alone));
    EXPECT_FALSE(shifts::IZMENA_BROJA_NALOGA(1));
    rt::DBCLOSEAREA();
    // The table is free again but has only machine 1, so number 4 gives the untitled "PODACI SU
    // OŠTEĆENI" box.
    EXPECT_FALSE(shifts::IZMENA_BROJA_NALOGA(4));
    std::vector<std::string> first_lines;
    for (const gui::BoxRecord& b : script().boxes())
        first_lines.push_back(b.title + "|" + b.lines.at(0));
    EXPECT_EQ(first_lines, (std::vector<std::string>{"PODACI NISU DOSTUPNI|LISTA RADNIH NALOGA",
                                                     "|PODACI SU OŠTEĆENI"}));
    // None of the three calls stored a designation.
    EXPECT_EQ(ini("oznakaopis_naloga"), "");
}

} // namespace
} // namespace shifts_test
