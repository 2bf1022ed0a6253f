#pragma once
// The three demo work orders in a scratch data folder.
#include <gtest/gtest.h>

#include "registers/orders/orders_demo.h"
#include "registers/orders/orders_table.h"
#include "support/app_fixture.h"

namespace orders_test {

class DemoOrders : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(registers::orders::NALOZI_DBF());
        ASSERT_TRUE(registers::orders::DEMO_LISTA_NALOGA());
    }
};

} // namespace orders_test
