// A new row that the table refuses: the adds of the shared registers (workers, work
// orders, downtime reasons, machines: the kit's checked append) show the register's
// notice and write nothing into the row that was current.
#include <gtest/gtest.h>

#include "registers/downtime/downtime_card.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_demo.h"
#include "registers/machines/machines_ops.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_demo.h"
#include "registers/orders/orders_ops.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_demo.h"
#include "registers/workers/workers_ops.h"
#include "registers/workers/workers_table.h"
#include "support/app_fixture.h"

namespace {

class RefusedAppend : public app_test::DataFolderTest {};

TEST_F(RefusedAppend, TheNoticeAndNoRowOverwritten)
{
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
        script().answer_text("*", "4321");
        ASSERT_TRUE(rt::USE(c.table, {.alias = "SIFARNIK1", .readonly = true}));
        const rt::Value current = rt::FIELDGET(c.code_field);
        c.add();
        EXPECT_EQ(rt::FIELDGET(c.code_field), current);
        rt::DBCLOSEAREA();
        EXPECT_EQ(app_test::read_rows(c.table), before);
        ASSERT_FALSE(script().boxes().empty());
        EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
        EXPECT_EQ(script().boxes().back().lines.at(0), c.notice);
    }
}

} // namespace
