// The ticket counters of the registers on a row whose key is blank: a machine without a
// designation, an order without a barcode and a reason without a code count the working
// list's tickets whose field is blank too; a worker without a barcode is on no ticket.
#include <gtest/gtest.h>

#include <functional>

#include "app/ticket_tables.h"
#include "registers/downtime/downtime_ops.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_lists.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_ops.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_lists.h"
#include "registers/workers/workers_table.h"
#include "support/app_fixture.h"

namespace {

class BlankKeyCount : public app_test::DataFolderTest {};

// Three tickets with a blank field and one that names "K1" in it.
void working_list(const std::vector<std::string>& fields)
{
    ASSERT_TRUE(app::KUPON_DBF("KUPON1.DBF"));
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "K", .shared = false}));
    for (const char* value : {"", "K1", "  ", ""}) {
        ASSERT_TRUE(rt::DBAPPEND());
        for (const std::string& f : fields)
            rt::FIELDPUT(f, std::string(value));
    }
    rt::DBCLOSEAREA();
}

TEST_F(BlankKeyCount, ABlankKeyCountsTheBlankTicketsExceptForAWorker)
{
    const struct {
        const char* table;
        std::function<void()> create;
        const char* key_field;
        std::vector<std::string> ticket_fields;
        std::function<bool()> count;
        double blank_count;
    } cases[] = {
        {"MASHINE", [] { registers::machines::MASHINE_DBF(); }, "OZNAKA_", {"MAS_ID_"},
         [] { return registers::machines::ZUVA_BROJAC(); }, 3},
        {"NALOZI", [] { registers::orders::NALOZI_DBF(); }, "NALOGB_", {"PRO_NAL_"},
         [] { return registers::orders::ZUVA_BROJAC(); }, 3},
        {"ZASTOJI", [] { registers::downtime::ZASTOJI_DBF(); }, "ZBRINV_", {"MAT_ID_"},
         [] { return registers::downtime::ZUVA_BROJAC(); }, 3},
        {"RADNICI", [] { registers::workers::RADNICI_DBF(); }, "RBARCOD_", {"RAD_NIK_", "SEF_SME_"},
         [] { return registers::workers::ZUVA_BROJAC(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        c.create();
        working_list(c.ticket_fields);
        ASSERT_TRUE(rt::USE(c.table, {.alias = "SIFARNIK1", .shared = false}));
        for (const char* key : {"", "K1", "K2"}) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT(c.key_field, std::string(key));
            rt::FIELDPUT("ZUVA_", 9.0);
        }
        EXPECT_TRUE(c.count());
        std::vector<double> counts;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            counts.push_back(rt::as_number(rt::FIELDGET("ZUVA_")));
        EXPECT_EQ(counts, (std::vector<double>{c.blank_count, 1, 0}));
        rt::DBCLOSEALL();
        rt::FERASE("KUPON1.DBF");
    }
}

} // namespace
