#pragma once
// The five registers made and filled with their demo rows, in the order their rows take
// from each other (the machines take crews and current work orders from the workers and
// the work orders made before them).
#include <gtest/gtest.h>

#include "registers/articles/articles_demo.h"
#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_demo.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_demo.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_demo.h"
#include "registers/workers/workers_table.h"

namespace registers_test {

inline void make_demo_registers()
{
    ASSERT_TRUE(registers::workers::RADNICI_DBF());
    ASSERT_TRUE(registers::workers::DEMO_LISTA_RADNIKA());
    ASSERT_TRUE(registers::orders::NALOZI_DBF());
    ASSERT_TRUE(registers::orders::DEMO_LISTA_NALOGA());
    ASSERT_TRUE(registers::machines::MASHINE_DBF());
    ASSERT_TRUE(registers::machines::DEMO_LISTA_MASINA());
    ASSERT_TRUE(registers::downtime::ZASTOJI_DBF());
    ASSERT_TRUE(registers::downtime::DEMO_LISTA_ZASTOJA());
    ASSERT_TRUE(registers::articles::ARTIKLI_DBF());
    ASSERT_TRUE(registers::articles::DEMO_LISTA_ARTIKALA());
}

} // namespace registers_test
