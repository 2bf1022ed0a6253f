// The five registers of the program.
#include "registers/register_list.h"

#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_table.h"

namespace registers {

// Returns copies of the five register descriptions, in the order the year generator builds their
// demo tables.
std::vector<frame::Register> REGISTERS()
{
    return {
        articles::SP_ROBE_REGISTER(),
        downtime::ZASTOJI_REGISTER(),
        workers::RADNICI_REGISTER(),
        orders::NALOZI_REGISTER(),
        machines::MASHINE_REGISTER(),
    };
}

} // namespace registers
