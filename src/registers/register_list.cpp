// The five registers of the program.
#include "registers/register_list.h"

#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_ops.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_table.h"

namespace registers {

std::vector<frame::Register> REGISTERS()
{
    return {
        artikli::REGISTAR(),
        zastoji::ZASTOJI_REGISTER(),
        radnici::RADNICI_REGISTER(),
        nalozi::NALOZI_REGISTER(),
        masine::MASHINE_REGISTER(),
    };
}

} // namespace registers
