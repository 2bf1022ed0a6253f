#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/shift_table.h"
#include "app/ticket_tables.h"
#include "app/process.h"
#include "mainwindow/main_window.h"
#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/ini.h"
#include "platform/vuzuzozuv/database.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/shifts_fixture.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using gui::Dialog;
using mainwindow_test::kPassword;
using mainwindow_test::today_text;

const char* const kTitle = "LOC | KUPON SISTEM ZA PRAĆENJE PROIZVODNJE  ver. *";
const char* const kEntry = "KUPONI - UPIS U KUPONE";
const char* const kChange = "PROMENI SMENU-MAŠINU-NALOG";
const char* const kKindS =
    "K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)";
const char* const kKindG =
    "K U P O N I  Z A  G O T O V E  P R O I Z V O D E;IZLAZ GOTOVIH PROIZVODA IZ RADNE MAŠINE (G)";

std::string machine(int n)
{
    const app::WorkingContext& ctx = app::proc().ctx;
    const std::string* mas[] = {&ctx.mas1, &ctx.mas2, &ctx.mas3, &ctx.mas4};
    return "MAŠINA " + std::to_string(n) + ";" + *mas[n - 1];
}

std::string order(int n)
{
    return "Proizvodni nalog;za radnu mašinu " + std::to_string(n);
}

class MainWindow : public mainwindow_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        demo_registers();
        configure(2, 3);
    }
    // Runs one pass of the window with `handler`; its result (true: restart).
    bool run(std::function<void(Dialog&)> handler)
    {
        script().on_dialog(kTitle, std::move(handler));
        return mainwindow::GLAVNI_MENI();
    }
    bool shown(const std::string& title)
    {
        for (const gui::BoxRecord& b : script().boxes())
            if (b.title == title)
                return true;
        return false;
    }
    // Opens the configured list from the ticket-entry button (a new list, or with the
    // question of an existing one: yes).
    void open_list(Dialog& d, const char* question = "NOVA RADNA SMENA")
    {
        script().answer_yes(question);
        d.press(kEntry);
    }
};

TEST_F(MainWindow, AFreshWindowMarksTheCurrentShiftAndTheActiveMachine)
{
    const bool restart = run([&](Dialog& d) {
        const app::ProgramStyle& s = app::proc().program.style;
        EXPECT_EQ(d.caption("oDATUM"), "DATUM;" + today_text());
        EXPECT_EQ(d.caption("oGRUPA"), "GRUPA;A");
        EXPECT_FALSE(d.enabled("oGRUPA"));   // button_grupa_onoff absent
        for (int n = 1; n <= 3; ++n) {
            const std::string shift = "SMENA " + std::to_string(n);
            EXPECT_EQ(d.enabled(shift), n == 2) << shift;
            EXPECT_EQ(d.colors(shift), (gui::ColorPair{s.base.co1, n == 2 ? s.base.co2 : s.co17})) << shift;
        }
        for (int n = 1; n <= 4; ++n) {
            EXPECT_TRUE(d.enabled(machine(n))) << n;
            EXPECT_EQ(d.colors(machine(n)), (gui::ColorPair{s.base.co1, n == 3 ? s.base.co2 : s.co10})) << n;
            EXPECT_EQ(d.enabled(order(n)), n == 3) << n;
        }
        EXPECT_FALSE(d.hidden(kEntry));
        EXPECT_TRUE(d.hidden(kChange));
        EXPECT_TRUE(d.hidden("saynalogveliki"));
        EXPECT_FALSE(d.hidden("Datum smene           " + today_text()));
        EXPECT_FALSE(d.hidden(kKindS));
        EXPECT_FALSE(d.enabled(kKindS));
        EXPECT_EQ(d.caption("saynalogmali"), "Nalog  " + ctx().oznaka___naloga);
        EXPECT_TRUE(d.exists("             ( PRODUCTION KUPON RAČUNAR  R3 ) "));
        EXPECT_TRUE(d.exists(ctx().naziv___masine));   // the machine name stands without a label
        // The shift choice leaves the group button off while the INI key is absent.
        script().on_dialog("DATUM SMENE", [](Dialog& dialog) { dialog.press("OK"); });
        d.press("oDATUM");
        EXPECT_TRUE(d.enabled("SMENA 3"));
        EXPECT_FALSE(d.enabled("oGRUPA"));
        d.press("KRAJ");
    });
    EXPECT_FALSE(restart);
    // The configured list is not in the archive: the warning, then the start notice closed.
    ASSERT_TRUE(shown("ZADATA JE NOVA NEPOSTOJEĆA SMENA"));
    for (const gui::BoxRecord& b : script().boxes()) {
        if (b.title == "ZADATA JE NOVA NEPOSTOJEĆA SMENA") {
            EXPECT_EQ(b.lines.front(), "NE POSTOJI SMENA (2) SA MAŠINOM (3) OD " + today_text());
        }
    }
}

TEST_F(MainWindow, TheDataModeEntryFollowsTheApplicationModeOfTheStart)
{
    const struct {
        const char* mode;
        const char* entry;
        bool marker_after;
    } cases[] = {
        {"ADS", "ADS", true},    // server mode: the entry asks and keeps the marker ADS
        {"LOC", "LOC", false},   // local mode: the entry asks and erases it
        {"ads", "LOC", false},   // only exactly "ADS" is server mode
    };
    for (const auto& c : cases) {
        app::proc().startup.APLIKACIJA = c.mode;
        script().on_dialog(std::string(c.mode) + " | KUPON SISTEM ZA PRAĆENJE PROIZVODNJE  ver. *", [&](Dialog& d) {
            EXPECT_TRUE(d.exists(c.entry)) << c.mode;
            EXPECT_FALSE(d.exists(std::string(c.entry) == "ADS" ? "LOC" : "ADS")) << c.mode;
            script().answer_yes("NAČIN RADA SA BAZOM PODATAKA");
            d.press(c.entry);
            EXPECT_FALSE(d.closed()) << c.mode;
            EXPECT_TRUE(d.exists(c.entry)) << c.mode;   // the caption stays until the next build
            d.press("KRAJ");
        });
        EXPECT_FALSE(mainwindow::GLAVNI_MENI()) << c.mode;
        EXPECT_EQ(marker("ADS"), c.marker_after) << c.mode;
    }
}

TEST_F(MainWindow, TheFramesPanelsAndButtonsStandWhereTheLayoutPutsThem)
{
    const struct {
        std::string name;   // caption or object variable
        const char* parent;
        double row, col, width, height;
        gui::Font font;     // empty: not looked at
    } cases[] = {
        {"oBOX1", "", 6.4, 2, 92.5, 25, {}},
        {"oBOX2", "", 6.4, 2, 92.5, 25, {}},
        {"oDATUM", "oBOX1", 0, 0, 18.5, 4, {"Archivo Narrow", 16, true}},
        {"oGRUPA", "oBOX1", 0, 18.5, 18.5, 4, {}},
        {"SMENA 1", "oBOX1", 0, 37, 18.5, 4, {}},
        {"SMENA 3", "oBOX1", 0, 74, 18.5, 4, {}},
        {"MAŠINA 1;*", "oBOX1", 5, 0, 23.1, 4, {}},
        {"MAŠINA 4;*", "oBOX1", 5, 69.3, 23.1, 4, {}},
        {"Proizvodni nalog;za radnu mašinu 1", "oBOX1", 9, 0, 23.1, 4, {"Archivo Narrow", 14, true}},
        {"Proizvodni nalog;za radnu mašinu 4", "oBOX1", 9, 69.3, 23.1, 4, {}},
        {"Datum smene           " + today_text(), "oBOX1", 15, 1, 0, 0, {"Consolas", 11, true}},
        {"Rukovalac mašinom    *", "oBOX1", 19, 40, 0, 0, {}},
        {"saynalogmali", "oBOX1", 20, 40, 0, 0, {}},
        {kEntry, "oBOX1", 22, 0, 74.08, 3, {"Verdana", 20, true}},
        {"444", "oBOX1", 22, 74.08, 18.52, 3, {"Marlett", 36}},
        {"SMENA, PROIZVODNA MAŠINA I PROIZVODNI NALOG", "oBOX2", 2, 2, 0, 0, {"Verdana", 14, true}},
        {"4", "oBOX2", 3.2, 85, 0, 0, {"Marlett", 36}},
        {"Datum smene           " + today_text(), "oBOX2", 5.2, 2, 0, 0, {"Consolas", 16, true}},
        {"Rukovalac mašinom     *", "oBOX2", 17.2, 2, 0, 0, {}},
        {"saynalogveliki", "oBOX2", 19.2, 2, 0, 0, {}},
        {kChange, "oBOX2", 22.2, 0, 74.08, 3, {"Verdana", 14, true}},
        {"333", "oBOX2", 22.2, 74.08, 18.52, 3, {"Marlett", 36}},
        {kKindS, "", 0, 95.5, 92.6, 6, {"Archivo Narrow", 16, true}},
        {"K U P O N I  Z A  P O T R O Š N I*", "", 6.4, 95.5, 92.6, 6, {}},
        {"K U P O N I  Z A  Z A S T O J*", "", 12.8, 95.5, 92.6, 6, {}},
        {"K U P O N I  Z A  P O L U P R O I Z V O D E*", "", 19.2, 95.5, 92.6, 6, {}},
        {kKindG, "", 25.6, 95.5, 92.6, 6, {}},
    };
    EXPECT_FALSE(run([&](Dialog& d) {
        const gui::GetList& list = *d.state().list;
        for (const auto& c : cases) {
            // The element whose object variable or caption is the name ("*" at the end: a prefix).
            const bool prefix = c.name.back() == '*';
            const std::string name = prefix ? c.name.substr(0, c.name.size() - 1) : c.name;
            int parent_matches = 0;
            for (const gui::Element& e : list) {
                const std::string caption = e.caption();
                const bool named = e.id == name || (prefix ? caption.rfind(name, 0) == 0 : caption == name);
                if (!named || e.parent != c.parent)
                    continue;
                ++parent_matches;
                EXPECT_NEAR(e.row, c.row, 1e-9) << c.name << " in " << c.parent;
                EXPECT_NEAR(e.col, c.col, 1e-9) << c.name << " in " << c.parent;
                EXPECT_NEAR(e.width, c.width, 1e-9) << c.name << " in " << c.parent;
                EXPECT_NEAR(e.height, c.height, 1e-9) << c.name << " in " << c.parent;
                if (!c.font.empty()) {
                    EXPECT_EQ(e.font, c.font) << c.name << " in " << c.parent;
                }
            }
            EXPECT_EQ(parent_matches, 1) << c.name << " in " << c.parent;
        }
        d.press("KRAJ");
    }));
}

TEST_F(MainWindow, TheDateAndGroupButtonsSwitchThePanelToTheShiftChoice)
{
    ASSERT_TRUE(osnovka::INI_WRITE("L", "PODACI", "button_grupa_onoff", true, ini()));
    for (const char* button : {"oDATUM", "oGRUPA"}) {
        const bool date = std::string(button) == "oDATUM";
        const bool restart = run([&](Dialog& d) {
            const app::ProgramStyle& s = app::proc().program.style;
            script().on_dialog(date ? "DATUM SMENE" : "GRUPA SMENE", [&](Dialog& dialog) {
                // The panel is in the shift-choice state before the dialog opens.
                EXPECT_FALSE(d.enabled(order(3)));
                dialog.press(date ? "5" : "C");   // one day on / group C
                if (date)
                    dialog.press("OK");
            });
            d.press(button);
            for (int n = 1; n <= 3; ++n)
                EXPECT_TRUE(d.enabled("SMENA " + std::to_string(n))) << button << n;
            for (int n = 1; n <= 4; ++n) {
                EXPECT_FALSE(d.enabled(machine(n))) << button << n;
                EXPECT_FALSE(d.enabled(order(n))) << button << n;
            }
            // The dialog wrote its choice on the button; the next refresh shows the mark
            // of the change and the configured value again.
            EXPECT_EQ(d.caption(button), date ? "DATUM;15.12.2026" : "GRUPA;C");
            EXPECT_EQ(d.colors(button).bg, s.base.co2) << button;
            d.press("Aktiviraj virtuelnu tastaturu");   // its item refreshes the window
            EXPECT_EQ(d.colors(button), (gui::ColorPair{s.base.co1, 3})) << button;
            EXPECT_EQ(d.caption(button), date ? "DATUM;" + today_text() : "GRUPA;A");
            d.press("KRAJ");
        });
        EXPECT_FALSE(restart);
    }
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "SMENA", "odatum_smene", ini())), "15.12.2026");
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "SMENA", "ogrupa_smene", ini())), "C");
}

TEST_F(MainWindow, AShiftButtonRestartsTheWindowWithTheNewShift)
{
    // The current shift's button, pressed in the normal state, sets that shift again.
    EXPECT_TRUE(run([&](Dialog& d) { d.press("SMENA 2"); }));
    EXPECT_EQ(ctx().broj___smene, 2);
    EXPECT_TRUE(run([&](Dialog& d) {
        script().on_dialog("DATUM SMENE", [](Dialog& dialog) { dialog.press("OK"); });
        d.press("oDATUM");
        d.press("SMENA 1");
    }));
    EXPECT_TRUE(run([&](Dialog& d) {
        EXPECT_EQ(ctx().broj___smene, 1);
        EXPECT_TRUE(d.enabled("SMENA 1"));
        EXPECT_FALSE(d.enabled("SMENA 2"));
        EXPECT_EQ(d.colors("SMENA 1").bg, app::proc().program.style.base.co2);
        // The active machine's button makes it active again and restarts.
        d.press(machine(3));
    }));
    EXPECT_FALSE(run([&](Dialog& d) {
        EXPECT_EQ(ctx().broj___masine, 3);
        d.press("KRAJ");
    }));
}

TEST_F(MainWindow, AMachineWithoutADesignationIsRefusedAndTheWindowStaysAsItWas)
{
    {
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        ASSERT_TRUE(rt::LOCATE([] { return rt::as_number(rt::FIELDGET("REBROJ_")) == 4; }));
        rt::FIELDPUT("OZNAKA_", std::string(""));
        rt::DBCLOSEAREA();
    }
    EXPECT_FALSE(run([&](Dialog& d) {
        ASSERT_EQ(machine(4), "MAŠINA 4;");
        d.press(machine(4));
        EXPECT_FALSE(d.closed());
        EXPECT_FALSE(win().xIZLAZ);
        EXPECT_EQ(script().boxes().back().text(), "Ne može se aktivirati mašina koja nema upisanu oznaku");
        EXPECT_TRUE(d.enabled(order(3)));
        d.press("KRAJ");
    }));
    EXPECT_EQ(ctx().broj___masine, 3);
}

TEST_F(MainWindow, TicketEntryModeSwapsTheFramesAndEnablesTheKindButtons)
{
    EXPECT_FALSE(run([&](Dialog& d) {
        open_list(d);
        ASSERT_TRUE(app::proc().program.kuponi___ON);
        EXPECT_TRUE(d.hidden(kEntry));
        EXPECT_TRUE(d.hidden("444"));
        EXPECT_TRUE(d.hidden("SMENA 2"));
        EXPECT_FALSE(d.hidden(kChange));
        EXPECT_FALSE(d.hidden("333"));
        EXPECT_FALSE(d.hidden("saynalogveliki"));
        for (const char* kind : {kKindS, kKindG})
            EXPECT_TRUE(d.enabled(kind));
        // An order changed from the ticket card refreshes both order lines by name.
        ctx().oznaka___naloga = "NALOG 77";
        gui::DC_GETREFRESH("saynalogmali");
        gui::DC_GETREFRESH("saynalogveliki");
        EXPECT_EQ(d.caption("saynalogveliki"), "Nalog                 NALOG 77");
        EXPECT_EQ(d.caption("saynalogmali"), "Nalog  NALOG 77");
        // A kind button opens the list of its kind; leaving it writes the list back.
        script().on_dialog("RADNI KUPONI (*", [](Dialog& list) { list.press("EXIT"); });
        d.press(kKindG);
        EXPECT_EQ(script().boxes().back().text(), "SNIMLJENO");
        EXPECT_TRUE(app::proc().program.kuponi___ON);
        EXPECT_FALSE(d.enabled("KRAJ"));
        // The arrow changes back like the button: change mode first, then the merge.
        win().brojac_pokusaja = 3;
        d.press("333");
        EXPECT_FALSE(app::proc().program.kuponi___ON);
        EXPECT_EQ(win().brojac_pokusaja, 0);
        EXPECT_TRUE(shown("OK"));
        EXPECT_FALSE(d.hidden(kEntry));
        EXPECT_FALSE(d.enabled(kKindS));
        d.press("KRAJ");
    }));
    EXPECT_EQ(records("KUPON1"), 0);
    EXPECT_EQ(records("KUPON2"), 9);
}

TEST_F(MainWindow, AChangeWhoseArchivingGaveUpStaysInChangeModeWithTheCount)
{
    EXPECT_FALSE(run([&](Dialog& d) {
        open_list(d);
        // Another user holds the archive: every attempt fails, the fourth gives up.
        rt::UseOptions hold;
        hold.alias = "HOLD";
        hold.shared = false;
        ASSERT_TRUE(rt::USE("KUPON2", hold)) << rt::last_error();
        d.press(kChange);
        EXPECT_FALSE(app::proc().program.kuponi___ON);
        EXPECT_FALSE(d.hidden(kEntry));
        EXPECT_TRUE(d.hidden(kChange));
        EXPECT_EQ(win().brojac_pokusaja, 4);
        EXPECT_TRUE(shown("KUPONI NISU ARHIVIRANI"));
        EXPECT_EQ(records("KUPON1"), 9);   // nothing lost: the list waits in the working list
        rt::SELECT("HOLD");
        rt::DBCLOSEAREA();
        // The next change counts from 0 again and archives.
        open_list(d, "NASTAVAK RADA SA SMENOM");
        d.press(kChange);
        EXPECT_EQ(win().brojac_pokusaja, 0);
        EXPECT_EQ(records("KUPON1"), 0);
        d.press("KRAJ");
    }));
}

TEST_F(MainWindow, ARefusedListLeavesTheWindowInChangeMode)
{
    EXPECT_FALSE(run([&](Dialog& d) {
        script().answer_no("NOVA RADNA SMENA");
        d.press("444");
        EXPECT_FALSE(app::proc().program.kuponi___ON);
        EXPECT_FALSE(d.hidden(kEntry));
        EXPECT_FALSE(d.enabled(kKindS));
        d.press("KRAJ");
    }));
    EXPECT_EQ(records("KUPON2"), 0);
}

TEST_F(MainWindow, TheMenuGatesFollowTicketEntryAndAdministratorMode)
{
    const std::vector<std::string> always = {"LOC", "Lokacija Baze podataka programa", "Slika na ceo ekran (Full Screen)",
                                             "Aktiviraj virtuelnu tastaturu", " Isključene Operacije u ovom meniju",
                                             " * Promenu grupa po smenama testiraj"};
    const std::vector<std::string> gate1 = {"KRAJ", " Slanje arhive kupona na ERP", "1. Lista Radnih Mašina",
                                            "5. Lista artikala za kupone", " * Password sistem programa",
                                            "Knjiga programa", "Skraćeni help",
                                            " Grupa Kupona (Kuponi za ovu Smenu i Mašinu"};
    const std::vector<std::string> gate2 = {" * Adresa ERP serverske baze podataka", " * Preuzmi sa USB arhivu kupona",
                                            " * Arhiva Kupona (Kuponi za sve Smene i Mašine)",
                                            " * Napravi Demo-Test arhivu kupona ", " * Ukloni obrisane kupone iz databaze "};
    auto check = [&](Dialog& d, bool entry, bool admin) {
        const std::string where = std::string(entry ? "entry" : "change") + (admin ? ", admin" : "");
        for (const std::string& c : always)
            EXPECT_TRUE(d.enabled(c)) << c << " / " << where;
        for (const std::string& c : gate1)
            EXPECT_EQ(d.enabled(c), !entry) << c << " / " << where;
        for (const std::string& c : gate2)
            EXPECT_EQ(d.enabled(c), !entry && admin) << c << " / " << where;
    };
    // Administrator mode from the marker file at the start.
    app_test::write_admin_marker(program_);
    EXPECT_FALSE(run([&](Dialog& d) {
        ASSERT_TRUE(app::proc().program.admin);
        check(d, false, true);
        open_list(d);
        check(d, true, true);
        d.press(kChange);
        // Alt+F12 refused: administrator mode off, the window refreshed.
        script().answer_password("administrator --- ON", "pogresna");
        d.key(gui::K_ALT_F12);
        EXPECT_FALSE(app::proc().program.admin);
        check(d, false, false);
        open_list(d, "NASTAVAK RADA SA SMENOM");   // the list exists now
        check(d, true, false);
        d.press(kChange);
        // Alt+F12 accepted: on again.
        script().answer_password("administrator --- OFF", kPassword);
        d.key(gui::K_ALT_F12);
        check(d, false, true);
        EXPECT_TRUE(marker("adm"));
        // The marker erased by hand: the mode holds until the next switch or build.
        fs::remove(program_ / "adm");
        d.press("Aktiviraj virtuelnu tastaturu");   // refreshes the window
        check(d, false, true);
        d.press("KRAJ");
    }));
    EXPECT_FALSE(marker("adm"));
}

TEST_F(MainWindow, RegisterItemsRestartAndOthersKeepTheWindowOpen)
{
    struct Case {
        const char* item;
        bool restart;
        const char* window;   // the register window the item opens (left with EXIT)
    };
    const Case cases[] = {
        {"1. Lista Radnih Mašina", true, "LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI"},
        {"2. Lista Radnih Naloga", true, "LISTA RADNIH NALOGA SA KOJIMA PROGRAM RADI"},
        {"3. Lista Rukovaoca Mašinama", true, "LISTA RADNIKA NA RADNIM MAŠINAMA"},
        {"4. Lista zastoja u radu Mašina", false, "LISTA ZASTOJA RADNIH MAŠINA"},
        {"5. Lista artikala za kupone", false, "LISTA ARTIKALA*"},
        {" Lista Kupona za smenu i jednu mašinu", false, nullptr},
    };
    for (const Case& c : cases) {
        // The shift report asks first; "no" leaves the window as it was.
        const bool report = std::string(c.item) == " Lista Kupona za smenu i jednu mašinu";
        const bool restart = run([&](Dialog& d) {
            if (report)
                script().answer_no("SVI KUPONI ZA SMENU I JEDNU MAŠINU");
            if (c.window)
                script().on_dialog(c.window, [](Dialog& w) { w.press("EXIT"); });
            const std::size_t shown = script().boxes().size();
            d.press(c.item);
            if (!c.window)
                EXPECT_EQ(script().boxes().back().title, report ? "SVI KUPONI ZA SMENU I JEDNU MAŠINU" : "POSEBNA OPERACIJA")
                    << c.item;
            else
                EXPECT_EQ(script().boxes().size(), shown) << c.item;
            if (!d.closed())
                d.press("KRAJ");
        });
        EXPECT_EQ(restart, c.restart) << c.item;
    }
}

TEST_F(MainWindow, KrajEndsTheProgramWithTheWorkingListMerged)
{
    // First pass: the list is created in the archive and merged back by the change button.
    EXPECT_FALSE(run([&](Dialog& d) {
        open_list(d);
        d.press(kChange);
        d.press("KRAJ");
    }));
    // The next start loads the configured list without questions and shows no warning.
    script().on_dialog(kTitle, [&](Dialog& d) {
        EXPECT_EQ(records("KUPON1"), 9);
        d.press("KRAJ");
    });
    const std::size_t before = script().boxes().size();
    EXPECT_FALSE(mainwindow::GLAVNI_MENI());
    bool warned = false, ended = false;
    for (std::size_t i = before; i < script().boxes().size(); ++i) {
        warned = warned || script().boxes()[i].title == "ZADATA JE NOVA NEPOSTOJEĆA SMENA";
        ended = ended || script().boxes()[i].text() == "END";
    }
    EXPECT_FALSE(warned);
    EXPECT_TRUE(ended);
    EXPECT_EQ(records("KUPON1"), 0);
    EXPECT_EQ(records("KUPON2"), 9);
}

TEST_F(MainWindow, TheWindowClosedByItsOwnButtonInTicketEntryModeEndsWithTheListMerged)
{
    EXPECT_FALSE(run([&](Dialog& d) {
        open_list(d);
        ASSERT_TRUE(app::proc().program.kuponi___ON);
        d.close();
    }));
    bool ended = false;
    for (const gui::BoxRecord& b : script().boxes())
        ended = ended || b.text() == "END";
    EXPECT_TRUE(ended);
    EXPECT_EQ(records("KUPON1"), 0);
    EXPECT_EQ(records("KUPON2"), 9);
}

TEST_F(MainWindow, AltF11RestartsTheWindowOnlyWhenTheComputerWasSwitched)
{
    // Without administrator mode the switch refuses and the window stays open.
    EXPECT_FALSE(run([&](Dialog& d) {
        d.key(gui::K_ALT_F11);
        EXPECT_FALSE(d.closed());
        EXPECT_EQ(script().boxes().back().text(), "Potrebno administratorsko ovlašćenje");
        d.press("KRAJ");
    }));
    // In administrator mode with the user's data address on production computer R1's
    // share, computer 7 is chosen: the address is rewritten and the window restarts.
    const fs::path share = root_ / "share";
    fs::create_directories(share / "FIRME" / "FIRMA-07" / "2001");
    std::string error;
    ASSERT_TRUE(osnovka::ini_put(program_ / "OSNOVKA.INI", "PUTANJE", "\\\\R1\\KUPON", share.string(), error)) << error;
    const std::string table = vuzuzozuv::server_table();
    fs::create_directories(fs::path(table).parent_path());
    app_test::make_table(table, {{"DB_ADRESA_", 'C', 254, 0}}, {{std::string("\\\\R1\\KUPON\\FIRME\\FIRMA-03\\2001")}});
    app_test::write_admin_marker(program_);
    EXPECT_TRUE(run([&](Dialog& d) {
        script().answer_text("Promena računara", "7");
        d.key(gui::K_ALT_F11);
    }));
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(app_test::read_rows(table).at(0).at(0))), "\\\\R1\\KUPON\\FIRME\\FIRMA-07\\2001");
}

TEST_F(MainWindow, ANewDatabaseRequestIsServedBeforeAnyTicketTable)
{
    ASSERT_TRUE(rt::MEMOWRIT((program_ / "dbfcontrol").string(), ""));
    std::vector<std::string> calls;
    app::proc().hooks.year_generator = [&](const std::string& kind, bool warnings, const std::string& group) {
        calls.push_back(kind + (warnings ? "/T/" : "/F/") + group);
        EXPECT_FALSE(rt::FILE_EXISTS("KUPON2.DBF"));
        return true;
    };
    EXPECT_TRUE(app_test::quits([] { mainwindow::GLAVNI_MENI(); }));
    app::proc().hooks = {};
    EXPECT_EQ(calls, std::vector<std::string>{"DEMO/F/A"});
    EXPECT_FALSE(marker("dbfcontrol"));
    EXPECT_TRUE(shown("NEW DATABASE"));
    EXPECT_TRUE(script().dialogs().empty());
}

// A folder named dbfcontrol (made instead of the file) is no request: it would stay after the
// new database and ask for one at every start. Nothing is built; a box names the folder, its
// owner and the command that removes it, and the main window opens on the database as it is.
TEST_F(MainWindow, AFolderAtTheNewDatabaseRequestIsRefused)
{
    std::filesystem::create_directories(program_ / "dbfcontrol" / "x");
    int builds = 0;
    app::proc().hooks.year_generator = [&](const std::string&, bool, const std::string&) {
        ++builds;
        return true;
    };
    EXPECT_FALSE(run([&](Dialog& d) { d.press("KRAJ"); }));
    app::proc().hooks = {};
    EXPECT_EQ(builds, 0);
    ASSERT_FALSE(script().boxes().empty());
    const gui::BoxRecord& refused = script().boxes().front();
    EXPECT_EQ(refused.kind, gui::BoxKind::Error);
    EXPECT_NE(refused.text().find((program_ / "dbfcontrol").string() + ": na mestu zahteva stoji folder"),
              std::string::npos)
        << refused.text();
    EXPECT_NE(refused.text().find("rm -r -- '" + (program_ / "dbfcontrol").string() + "'"), std::string::npos)
        << refused.text();
    EXPECT_TRUE(std::filesystem::is_directory(program_ / "dbfcontrol" / "x"));
}

TEST_F(MainWindow, OnlyADamagedContextEndsTheProgramWithTheNewDatabaseInstruction)
{
    // A broken shift number is damage: the check's box, the instruction, the end.
    {
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("SMENA", opt));
        rt::FIELDPUT("SBR_", 0.0);
        rt::DBCLOSEAREA();
    }
    EXPECT_TRUE(app_test::quits([] { mainwindow::GLAVNI_MENI(); }));
    EXPECT_TRUE(script().dialogs().empty());
    ASSERT_GE(script().boxes().size(), 2u);
    EXPECT_EQ(script().boxes()[script().boxes().size() - 2].title, "ISPRAVITI GREŠKE");
    const gui::BoxRecord& last = script().boxes().back();
    ASSERT_EQ(last.lines.size(), 6u);
    EXPECT_EQ(last.lines.front(), "Baza podataka programa ne postoji ili je oštećena.");
    EXPECT_EQ(last.lines.back(), "program KUPON1.EXE");
}

// A shift date outside the business year and a machine without a work order are choices
// of the panel: the check says what is wrong, the window opens and nothing asks for a
// new database; the panel then corrects the choice.
TEST_F(MainWindow, AShiftDateOrAMissingOrderChosenOnThePanelOpensTheWindowToCorrectIt)
{
    struct Case {
        const char* what;
        std::function<void()> choose;
        std::string error;
        std::function<void(Dialog&)> correct;
    };
    const std::vector<Case> cases = {
        {"shift date of the next year",
         [] { ASSERT_TRUE(app::SMENA_DBF(1, std::string("A"), rt::CTOD("01.01.2027"))); },
         "Datum smene neispravan - dozvoljena godina je 2026",
         [](Dialog& d) {
             EXPECT_TRUE(d.enabled("oDATUM"));
             d.close();
         }},
        {"machine 4 of the demo has no work order", [this] { configure(1, 4); },
         "Opis ili Oznaka naloga neispravan - opis nije upisan",
         [](Dialog& d) {
             // The active machine's order button is there to give it one.
             EXPECT_TRUE(d.enabled(order(4)));
             d.close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure(2, 3);
        c.choose();
        const std::size_t before = script().boxes().size();
        bool opened = false;
        EXPECT_FALSE(app_test::quits([&] {
            run([&](Dialog& d) {
                opened = true;
                c.correct(d);
            });
        }));
        EXPECT_TRUE(opened);
        std::vector<std::string> titles;
        for (std::size_t i = before; i < script().boxes().size(); ++i) {
            const gui::BoxRecord& b = script().boxes()[i];
            titles.push_back(b.title);
            EXPECT_EQ(b.text().find("dbfcontrol"), std::string::npos) << b.text();
            if (b.title == "ISPRAVITI GREŠKE") {
                EXPECT_NE(b.text().find(c.error), std::string::npos) << b.text();
            }
        }
        EXPECT_EQ(std::count(titles.begin(), titles.end(), "ISPRAVITI GREŠKE"), 1);
        // The check's box has said what is wrong; no second warning about the list.
        EXPECT_EQ(std::count(titles.begin(), titles.end(), "ZADATA JE NOVA NEPOSTOJEĆA SMENA"), 0);
    }
}

// Stepping the shift date past 31.12 and pressing a shift button: the date is refused
// where it is chosen and the shift stays as it was.
TEST_F(MainWindow, AShiftDateOfTheNextYearIsRefusedWhenTheShiftIsChosen)
{
    run([&](Dialog& d) {
        script().on_dialog("DATUM SMENE", [](Dialog& dialog) {
            for (int day = 14; day <= 31; ++day)
                dialog.press("5");
            EXPECT_EQ(dialog.text("NEW_DATUM_SMENE"), "01.01.2027");
            dialog.press("OK");
        });
        d.press("oDATUM");
        d.press("SMENA 1");
    });
    long refused = 0;
    for (const gui::BoxRecord& b : script().boxes())
        refused += b.kind == gui::BoxKind::Error && b.title == "DATUM SMENE"
                   && b.lines.at(0) == "Datum smene neispravan - dozvoljena godina je 2026";
    EXPECT_EQ(refused, 1);
    // The next start finds the shift as it was and opens the window without a word.
    const std::size_t before = script().boxes().size();
    run([&](Dialog& d) {
        EXPECT_EQ(ctx().broj___smene, 2);
        EXPECT_EQ(rt::DTOC(ctx().datum___startasmene), today_text());
        d.close();
    });
    for (std::size_t i = before; i < script().boxes().size(); ++i)
        EXPECT_NE(script().boxes()[i].title, "ISPRAVITI GREŠKE");
}

// KUPON1.INI that cannot be written (here another program holds it open): the start says so
// once for the file, not once a write or a key, and the window opens.
TEST_F(MainWindow, AnIniThatCannotBeWrittenIsSaidOnceAtTheStart)
{
    ASSERT_TRUE(rt::MEMOWRIT(ini(), "[PODACI]\r\n"));
    const int held = ::open(ini().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(rt::lock_share(held, false));
    bool opened = false;
    run([&](Dialog& d) {
        opened = true;
        d.close();
    });
    EXPECT_TRUE(opened);
    long ini_errors = 0;
    for (const gui::BoxRecord& b : script().boxes())
        ini_errors += b.kind == gui::BoxKind::Error && b.text().find("KUPON1.INI") != std::string::npos;
    ::close(held);
    EXPECT_EQ(ini_errors, 1);
}

// A table that is not available is said once, by its notice: no damaged-archive box
// follows it at the start, and no warning that the shift does not exist when the list
// could not be loaded.
TEST_F(MainWindow, AnArchiveHeldElsewhereIsSaidOnceByItsNotice)
{
    for (const char* table : {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
        app_test::make_table(table, app::KUPON_STRUCTURE());
    const auto notices = [&] {
        long n = 0;
        for (const gui::BoxRecord& b : script().boxes())
            n += b.kind == gui::BoxKind::TableNotAvailable;
        return n;
    };
    {
        // Exclusive: the start cannot even check the table and ends after the notice.
        shifts_test::OtherProgram other("KUPON2", false);
        ASSERT_TRUE(other.holding());
        EXPECT_TRUE(app_test::quits([] { mainwindow::GLAVNI_MENI(); }));
        EXPECT_EQ(notices(), 1);
        EXPECT_FALSE(shown("OŠTEĆENA ARHIVA KUPONA"));
        EXPECT_TRUE(script().dialogs().empty());
    }
    {
        // Shared: the tables check out, the list cannot be looked up in the archive.
        shifts_test::OtherProgram other("KUPON2", true);
        ASSERT_TRUE(other.holding());
        long before_window = -1;
        run([&](Dialog& d) {
            before_window = notices();
            d.close();
        });
        EXPECT_EQ(before_window, 2);
        EXPECT_FALSE(shown("ZADATA JE NOVA NEPOSTOJEĆA SMENA"));
    }
}

// A start whose look-up could not be made (something else stands at the look-up index's name)
// says why in its own box, and no box then calls the configured shift a new one.
TEST_F(MainWindow, AStartWhoseLookUpFailedSaysWhyAndNotThatTheShiftIsNew)
{
    for (const char* table : {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
        app_test::make_table(table, app::KUPON_STRUCTURE());
    std::filesystem::remove("KUPON2S.NTX");
    std::filesystem::create_directory("KUPON2S.NTX");
    run([&](Dialog& d) { d.close(); });
    std::filesystem::remove("KUPON2S.NTX");
    EXPECT_TRUE(shown("INDEKS KUPON2S"));
    EXPECT_FALSE(shown("ZADATA JE NOVA NEPOSTOJEĆA SMENA"));
}

} // namespace
