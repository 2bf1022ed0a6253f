// The five registers of the program.
#include "registers/frame/register_list.h"

#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_ops.h"
#include "registers/orders/orders_demo.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_table.h"

namespace registers::frame {

namespace {

// A register whose own description is not written yet: what the year generator needs.
Register demo_entry(const char* file, const char* what, std::function<rt::Structure()> structure,
                    std::function<bool(const std::string&, bool)> create, std::function<bool()> fill)
{
    // Only what the year generator needs is set; alias stays "SIFARNIK1", and the index list,
    // notices and row-operation fields stay empty strings or empty lists.
    Register reg;
    reg.file = file;
    reg.what = what;
    reg.structure = std::move(structure);
    reg.create = std::move(create);
    reg.fill = std::move(fill);
    return reg;
}

} // namespace

std::vector<Register> REGISTERS()
{
    // The list order is the order the year generator builds the demo tables; the downtime and
    // work-order entries come from demo_entry, the other three from their registers' own
    // descriptions.
    return {
        artikli::REGISTAR(),
        demo_entry("ZASTOJI.DBF", "ZASTOJA", zastoji::ZASTOJI_STRUCTURE, zastoji::ZASTOJI_DBF,
                   zastoji::DEMO_LISTA_ZASTOJA),
        radnici::RADNICI_REGISTER(),
        demo_entry("NALOZI.DBF", "NALOGA", nalozi::NALOZI_STRUCTURE, nalozi::NALOZI_DBF,
                   nalozi::DEMO_LISTA_NALOGA),
        masine::MASHINE_REGISTER(),
    };
}

} // namespace registers::frame
