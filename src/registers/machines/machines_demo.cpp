#include "registers/machines/machines_demo.h"

#include <array>
#include <filesystem>
#include <string>

#include "app/barcode_digits.h"
#include "app/table_open.h"
#include "app/uuid.h"
#include "registers/machines/machines_crew.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::machines {

namespace {

struct DemoMachine {
    const char* OZNAKA_;
    int inventory;
    const char* MNAZIV_;
};

const DemoMachine kMachines[] = {
    {"WDC-001", 111, "Mašina Wire Drawing Calibrator"},
    {"M1/ZSW", 222, "Mašina za čelična vlakna Valov-Grif-Ravna"},
    {"M1/SA", 333, "Mašina za proizvodnju mikro vlakana"},
    {"M1/ZS1", 444, "Mašina za proizvodnju čeličnih abraziva"},
};

struct Order {
    std::string NALOGO_, NALOGB_;
};

// The register `name` ("NALOZI") made together with the machines `table`: a table made
// under a name of the year generation ("MASHINE.GEN") reads the registers made beside it
// under theirs ("NALOZI.GEN"), which are not yet in place.
std::string made_beside(const std::string& table, const std::string& name)
{
    const std::string ext = rt::UPPER(std::filesystem::path(table).extension().string());
    return ext == ".GEN" ? name + ext : name;
}

// The first four work orders of `table` in record order; blanks past the end or when the
// table cannot be opened (no message).
std::array<Order, 4> first_orders(const std::string& table)
{
    std::array<Order, 4> orders;
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "NALOZI";
    if (!rt::USE(table, opt))
        return orders;
    rt::DBGOTOP();
    for (Order& o : orders) {
        o = {rt::as_text(rt::FIELDGET("NALOGO_")), rt::as_text(rt::FIELDGET("NALOGB_"))};
        rt::DBSKIP();
    }
    rt::DBCLOSEAREA();
    return orders;
}

} // namespace

bool DEMO_LISTA_MASINA(const std::string& table)
{
    rt::AreaKeeper keep;
    const std::array<Order, 4> orders = first_orders(made_beside(table, "NALOZI"));
    const std::string workers = made_beside(table, "RADNICI");
    if (!app::USE_OR_NOTICE(table, "MASINA", false))
        return false;
    for (int i = 0; i < 4; ++i) {
        const DemoMachine& m = kMachines[i];
        app::APPEND_BLANK();
        rt::FIELDPUT("REBROJ_", static_cast<double>(i + 1));
        rt::FIELDPUT("OZNAKA_", std::string(m.OZNAKA_));
        rt::FIELDPUT("MBRINV_", rt::STRZERO(m.inventory, 5));
        rt::FIELDPUT("MBARCOD_", app::BARCOD(rt::as_text(rt::FIELDGET("MBRINV_"))));
        rt::FIELDPUT("MNAZIV_", std::string(m.MNAZIV_));
        rt::FIELDPUT("MDATUM_", rt::DATE());
        rt::FIELDPUT("UUID_", app::UUID());
        rt::FIELDPUT("NALOGO_", orders[i].NALOGO_);
        rt::FIELDPUT("NALOGB_", orders[i].NALOGB_);
        if (i == 0)
            rt::FIELDPUT("FLAG_", true);
        const std::string designation = rt::as_text(rt::FIELDGET("OZNAKA_"));
        for (const char* group : {"A", "B", "C", "D"})
            PREUZIMANJE_RADNIKA_IZ_KARTICE_RADNIKA(i + 1, designation, group, workers);
    }
    rt::DBCOMMITALL();
    rt::DBCLOSEAREA();
    return true;
}

} // namespace registers::machines
