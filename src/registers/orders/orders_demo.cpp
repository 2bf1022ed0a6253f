/*
 * Fills a work-order table with three fixed demo orders. DEMO_LISTA_NALOGA opens the named table
 * exclusive under the alias NALOZI and appends one row for each kOrders entry. It writes every
 * field of the NALOZI layout into each row, then commits and closes the area.
 */
#include "registers/orders/orders_demo.h"

#include <string>

#include "app/table_open.h"
#include "runtime/workarea.h"

namespace registers::orders {

namespace {

// One demo row. Only the texts and the planned dates are given; the other fields get fixed values
// when the row is written.
struct DemoOrder {
    const char* NALOGO_;
    const char* NALOGB_;
    const char* NALOG_;
    const char* DATUM_;    // also DATUMP_; "yyyymmdd"
    const char* DATUMZ_;
    const char* UUID_;
};

const DemoOrder kOrders[] = {
    {"Čelik Promet d.o.o. Beograd", "0088964500019", "X96-0001", "20231111", "20231220",
     "3df7dff4-28e6-49e2-b793-e4866cdcccb1"},
    {"Metal Trade d.o.o. Novi Sad", "0088964500026", "X96-0002", "20231113", "20231230",
     "d1df36ed-a7a4-4391-9955-940627dff5fb"},
    {"(GP) GOTOVI PROIZVODI Serbia", "0088964599990", "X96-9999", "20230101", "20230701",
     "10c29145-eeec-40ce-812f-7510bf907486"},
};

} // namespace

bool DEMO_LISTA_NALOGA(const std::string& table)
{
    rt::AreaKeeper keep;
    if (!app::USE_OR_NOTICE(table, "NALOZI", false))
        return false;
    for (const DemoOrder& o : kOrders) {
        app::APPEND_BLANK();
        rt::FIELDPUT("NALOGO_", std::string(o.NALOGO_));
        rt::FIELDPUT("NALOGB_", std::string(o.NALOGB_));
        rt::FIELDPUT("NALOG_", std::string(o.NALOG_));
        // The date of the order and its planned start both come from DATUM_.
        rt::FIELDPUT("DATUM_", rt::STOD(o.DATUM_));
        rt::FIELDPUT("DATUMP_", rt::STOD(o.DATUM_));
        rt::FIELDPUT("DATUMZ_", rt::STOD(o.DATUMZ_));
        // The actual start and end dates are left as default Date values.
        rt::FIELDPUT("DATUMPP_", rt::Date());
        rt::FIELDPUT("DATUMZZ_", rt::Date());
        rt::FIELDPUT("ZUVA_", 0.0);
        rt::FIELDPUT("UUID_", std::string(o.UUID_));
        rt::FIELDPUT("FLAG_", false);
        rt::FIELDPUT("ZNAK_", std::string(" "));
    }
    // Commit comes before the close, so the appended rows are written while the area is still
    // open.
    rt::DBCOMMITALL();
    rt::DBCLOSEAREA();
    return true;
}

} // namespace registers::orders
