// A new row that the table refuses: the adds of the shared registers (workers, work
// orders, downtime reasons, machines: the kit's checked append) show the register's
// notice and write nothing into the row that was current.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "registers/downtime/downtime_card.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_demo.h"
#include "registers/machines/machines_ops.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_demo.h"
#include "registers/orders/orders_ops.h"
#include "registers/orders/orders_table.h"
#include "registers/orders/orders_window.h"
#include "registers/workers/workers_demo.h"
#include "registers/workers/workers_ops.h"
#include "registers/workers/workers_table.h"
#include "registers/workers/workers_window.h"
#include "runtime/filelock.h"
#include "support/app_fixture.h"

namespace {

// Each test starts from a plain data folder.
class RefusedAppend : public app_test::DataFolderTest {};

TEST_F(RefusedAppend, TheNoticeAndNoRowOverwritten)
{
    // One case per register. fill creates and seeds the table, add calls that register's
    // DODAJ_SLOG, and code_field is the field compared before and after the add. notice is the
    // expected first line of the refusal box.
    const struct {
        const char* table;
        std::function<void()> fill;
        std::function<void()> add;
        const char* code_field;
        const char* notice;
    } cases[] = {
        {"RADNICI",
         [] {
             registers::workers::RADNICI_DBF();
             registers::workers::DEMO_LISTA_RADNIKA();
         },
         [] { registers::workers::DODAJ_SLOG({}); }, "RBR_", "LISTA RADNIKA NA MAŠINAMA"},
        {"NALOZI",
         [] {
             registers::orders::NALOZI_DBF();
             registers::orders::DEMO_LISTA_NALOGA();
         },
         [] { EXPECT_FALSE(registers::orders::DODAJ_SLOG({})); }, "NALOGO_", "LISTA RADNIH NALOGA"},
        {"ZASTOJI",
         [] {
             registers::downtime::ZASTOJI_DBF();
             registers::downtime::DEMO_LISTA_ZASTOJA();
         },
         [] { registers::downtime::DODAJ_SLOG({}); }, "ZBRINV_", "LISTA ZASTOJA RADNIH MAŠINA"},
        {"MASHINE",
         [] {
             registers::machines::MASHINE_DBF();
             registers::machines::DEMO_LISTA_MASINA();
         },
         [] { EXPECT_FALSE(registers::machines::DODAJ_SLOG({})); }, "MBRINV_", "LISTA RADNIH MAŠINA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        c.fill();
        const auto before = app_test::read_rows(c.table);
        // Answers any text question with 4321, so a register that asks for a code before appending
        // gets one.
        script().answer_text("*", "4321");
        // The adds work on the SIFARNIK1 area. Opening it read-only makes the append fail.
        ASSERT_TRUE(rt::USE(c.table, {.alias = "SIFARNIK1", .readonly = true}));
        const rt::Value current = rt::FIELDGET(c.code_field);
        c.add();
        // The row that was current before the add keeps its code, so nothing was written into it.
        EXPECT_EQ(rt::FIELDGET(c.code_field), current);
        rt::DBCLOSEAREA();
        // The file on disk is unchanged: no row was added or altered.
        EXPECT_EQ(app_test::read_rows(c.table), before);
        ASSERT_FALSE(script().boxes().empty());
        EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
        EXPECT_EQ(script().boxes().back().lines.at(0), c.notice);
    }
}

// Another program holds the table's append byte (its own append or commit never ends):
// the add is refused with the register's notice, and closing the window afterwards closes
// it; the program goes on. The workers window closes every table, the orders window its own.
TEST_F(RefusedAppend, TheWindowStillClosesAfterARefusedAdd)
{
    // asks_code marks the window that asks for a code on DODAJ, which is only the workers window.
    const struct {
        const char* file;
        std::function<void()> fill;
        const char* window;
        std::function<void()> run;
        bool asks_code;
    } cases[] = {
        {"RADNICI.DBF",
         [] {
             registers::workers::RADNICI_DBF();
             registers::workers::DEMO_LISTA_RADNIKA();
         },
         "LISTA RADNIKA NA RADNIM MAŠINAMA", [] { registers::workers::RADNICI_BROWSER(false); }, true},
        {"NALOZI.DBF",
         [] {
             registers::orders::NALOZI_DBF();
             registers::orders::DEMO_LISTA_NALOGA();
         },
         "LISTA RADNIH NALOGA SA KOJIMA PROGRAM RADI", [] { registers::orders::NALOZI_BROWSER(true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        c.fill();
        const auto before = app_test::read_rows(c.file);
        // A separate descriptor outside the runtime's areas takes the append lock, as another
        // program would.
        const int other = ::open(c.file, O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_TRUE(rt::lock_append(other));
        // Only boxes shown after this point are counted for this case.
        const std::size_t first = script().boxes().size();
        if (c.asks_code)
            script().answer_text("*", "4321");
        script().on_dialog(c.window, [](gui::Dialog& d) {
            d.press("DODAJ");
            d.press("EXIT");
        });
        // The run must come back without an exception after the refused add.
        EXPECT_NO_THROW(c.run());
        script().verify();
        // The lock is released and the descriptor closed before the file is read back.
        rt::unlock_append(other);
        ::close(other);
        EXPECT_EQ(app_test::read_rows(c.file), before);
        std::vector<gui::BoxKind> kinds;
        for (std::size_t i = first; i < script().boxes().size(); ++i) {
            const gui::BoxKind kind = script().boxes()[i].kind;
            if (kind == gui::BoxKind::TableNotAvailable || kind == gui::BoxKind::Error)
                kinds.push_back(kind);
        }
        // Among the new error and table-not-available boxes there is exactly one
        // table-not-available box: the refusal gives one notice and closing the window adds none.
        EXPECT_EQ(kinds, std::vector<gui::BoxKind>{gui::BoxKind::TableNotAvailable});
    }
}

} // namespace
