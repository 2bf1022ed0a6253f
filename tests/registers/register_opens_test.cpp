#include <gtest/gtest.h>

#include "support/app_fixture.h"
#include "registers/downtime/downtime_open.h"
#include "registers/downtime/downtime_table.h"
#include "registers/orders/orders_open.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_table.h"

namespace {

class RegisterOpens : public app_test::DataFolderTest {
protected:
    void hold(const std::string& file, bool shared)
    {
        rt::UseOptions opt;
        opt.alias = "HELD";
        opt.shared = shared;
        ASSERT_TRUE(rt::USE(file, opt));
    }
};

TEST_F(RegisterOpens, WorkersOpenWithTheirIndexEvenWhileTheTableIsShared)
{
    registers::workers::RADNICI_DBF();
    EXPECT_TRUE(registers::workers::START_DBF_NTX_SIFARNIKR());   // builds RADNICI.NTX
    EXPECT_EQ(rt::ALIAS(), "SIFARNIKR");
    EXPECT_EQ(rt::INDEXKEY(), "G0_+RNAZIV_");
    rt::DBCLOSEALL();
    hold("RADNICI", true);
    EXPECT_TRUE(registers::workers::START_DBF_NTX_SIFARNIKA());   // no rebuild, the index on disk
    EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
    EXPECT_EQ(rt::ORDNUMBER(), 1);
    EXPECT_TRUE(script().boxes().empty());
}

TEST_F(RegisterOpens, ARefusedOpenGivesTheRegistersNotice)
{
    const struct {
        const char* file;
        std::function<void()> define;
        std::function<bool()> open;
        const char* notice;
    } cases[] = {
        {"RADNICI", [] { registers::workers::RADNICI_DBF(); }, registers::workers::START_DBF_NTX_SIFARNIKA,
         "LISTA RADNIKA NA MAŠINAMA"},
        {"NALOZI", [] { registers::orders::NALOZI_DBF(); }, registers::orders::START_DBF_NTX_SIFARNIKA,
         "LISTA RADNIH NALOGA"},
        {"ZASTOJI", [] { registers::downtime::ZASTOJI_DBF(); }, registers::downtime::START_DBF_NTX_SIFARNIKA,
         "LISTA ZASTOJA RADNIH MAŠINA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        c.define();
        hold(c.file, false);
        EXPECT_FALSE(c.open());
        EXPECT_FALSE(rt::USED("SIFARNIK1"));
        ASSERT_FALSE(script().boxes().empty());
        EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
        EXPECT_EQ(script().boxes().back().lines.at(0), c.notice);
        rt::DBCLOSEALL();
    }
}

TEST_F(RegisterOpens, ANeverBuiltIndexWhileTheTableIsHeldIsRefused)
{
    registers::downtime::ZASTOJI_DBF();
    hold("ZASTOJI", true);
    EXPECT_FALSE(registers::downtime::START_DBF_NTX_SIFARNIKA());
    EXPECT_FALSE(rt::USED("SIFARNIK1"));
    EXPECT_EQ(script().boxes().back().lines.at(0), "LISTA ZASTOJA RADNIH MAŠINA");
}

} // namespace
