/*
 * Tests how the workers, work-order, downtime and article registers open their tables with an
 * index while a second work area, alias HELD, already has the same table open, either shared or
 * exclusive. Each case defines the table, holds it through hold(), calls the register's open
 * routine and then checks the active alias, the controlling order and the boxes the scripted GUI
 * recorded. rt::DBCLOSEALL ends every case, so the next one starts with no work areas open and can
 * hold its table again.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "support/app_fixture.h"
#include "registers/articles/articles_demo.h"
#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_open.h"
#include "registers/downtime/downtime_window.h"
#include "registers/downtime/downtime_table.h"
#include "registers/orders/orders_open.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_demo.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_window.h"
#include "registers/workers/workers_table.h"

namespace {

class RegisterOpens : public app_test::DataFolderTest {
protected:
    // Opens the file under alias HELD, playing the other program that has the table open; shared
    // selects a shared or an exclusive open. ASSERT_TRUE returns only from hold itself on failure,
    // so the calling test carries on.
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
    // This first open runs with no other area on the table, so it can build RADNICI.NTX; the later
    // open depends on that file being on disk.
    EXPECT_TRUE(registers::workers::START_DBF_NTX_SIFARNIKR());   // builds RADNICI.NTX
    EXPECT_EQ(rt::ALIAS(), "SIFARNIKR");
    EXPECT_EQ(rt::INDEXKEY(), "G0_+RNAZIV_");
    // Closing every area first is what lets hold() open RADNICI again under HELD, and it shows
    // that the second open reuses the index instead of inheriting this one's area.
    rt::DBCLOSEALL();
    // The hold is shared, so the second open succeeds only if it needs neither an exclusive open
    // nor a rebuild.
    hold("RADNICI", true);
    EXPECT_TRUE(registers::workers::START_DBF_NTX_SIFARNIKA());   // no rebuild, the index on disk
    EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
    // Order 1 means the index from disk is controlling, not natural record order.
    EXPECT_EQ(rt::ORDNUMBER(), 1);
    // A good open shows no box at all, not even a wait notice.
    EXPECT_TRUE(script().boxes().empty());
}

// An exclusive hold (shared false) must make each register's open fail, and its TableNotAvailable
// box must carry that register's own list title as the first line.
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
        // A refused open must leave no SIFARNIK1 area behind.
        EXPECT_FALSE(rt::USED("SIFARNIK1"));
        ASSERT_FALSE(script().boxes().empty());
        EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
        EXPECT_EQ(script().boxes().back().lines.at(0), c.notice);
        // Releases HELD so the next case can hold its own table.
        rt::DBCLOSEALL();
    }
}

// An index that is missing or damaged while another program has the table open (so it
// cannot be built anew): the open and the window say what is wrong, the index, and blame
// no other program.
TEST_F(RegisterOpens, AnUnusableIndexWhileTheTableIsHeldIsNamed)
{
    const struct {
        const char* file;
        const char* index;
        std::function<void()> define;
        std::function<bool()> open;
        std::function<void()> window;
    } cases[] = {
        {"RADNICI", "RADNICI.NTX", [] { registers::workers::RADNICI_DBF(); },
         registers::workers::START_DBF_NTX_SIFARNIKA, [] { registers::workers::RADNICI_BROWSER(false); }},
        {"ZASTOJI", "ZASTOJI.NTX", [] { registers::downtime::ZASTOJI_DBF(); },
         registers::downtime::START_DBF_NTX_SIFARNIKA, [] { registers::downtime::ZASTOJ___BROWSER(true); }},
    };
    for (const auto& c : cases) {
        // Each table is tried twice: once with its index erased, once with an index file that
        // holds plain text.
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (damaged ? " damaged" : " missing"));
            c.define();
            // Erasing first means the damaged case starts from no index at all, and the missing
            // case really has none.
            rt::FERASE(c.index);
            if (damaged) {
                std::FILE* f = std::fopen(c.index, "wb");
                ASSERT_NE(f, nullptr);
                std::fputs("not an index at all", f);
                std::fclose(f);
            }
            // Because the hold is shared, the open cannot take the table alone to rebuild the
            // index, so it has to report.
            hold(c.file, true);
            // Counting boxes before the open keeps the checks to the two boxes this case adds.
            const std::size_t first = script().boxes().size();
            EXPECT_FALSE(c.open());
            EXPECT_FALSE(rt::USED("SIFARNIK1"));
            c.window();   // no window opens (no dialog is expected)
            EXPECT_FALSE(rt::USED("SIFARNIK1"));
            // Exactly two new boxes: one from the failed open and one from the window call, which
            // gives up without opening a dialog.
            ASSERT_EQ(script().boxes().size(), first + 2);
            for (std::size_t i = first; i < first + 2; ++i) {
                const gui::BoxRecord& b = script().boxes()[i];
                EXPECT_EQ(b.kind, gui::BoxKind::Error);
                // Each box must name the index after "INDEKS ", e.g. "INDEKS ZASTOJI.NTX"; the
                // streamed text shows the whole box on failure.
                EXPECT_NE(b.text().find(std::string("INDEKS ") + c.index), std::string::npos) << b.text();
            }
            rt::DBCLOSEALL();
        }
    }
}

// The demo registers come with their indexes: they open while another program holds
// the table, before anyone had it alone.
TEST_F(RegisterOpens, DemoRegistersComeWithTheirIndexes)
{
    const struct {
        const char* file;
        std::function<void()> make;
        std::function<bool()> open;
    } cases[] = {
        {"RADNICI",
         [] {
             registers::workers::RADNICI_DBF();
             registers::workers::DEMO_LISTA_RADNIKA();
         },
         registers::workers::START_DBF_NTX_SIFARNIKA},
        {"ZASTOJI",
         [] {
             registers::downtime::ZASTOJI_DBF();
             registers::downtime::DEMO_LISTA_ZASTOJA();
         },
         registers::downtime::START_DBF_NTX_SIFARNIKA},
        {"SP_ROBE",
         [] {
             registers::articles::ARTIKLI_DBF();
             registers::articles::DEMO_LISTA_ARTIKALA();
         },
         [] {
             // The ticket card's shared open of the articles by their code index.
             return rt::USE("SP_ROBE", {.alias = "SIFARNIK1"}) && rt::SET_INDEX({"SP_ROBES", "SP_ROBEN"});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Making the demo rows also leaves the index on disk, which is why the shared open below
        // needs no rebuild.
        c.make();
        hold(c.file, true);
        // For SP_ROBE the lambda opens the table and sets two index files; order 1 then means
        // SP_ROBES, the first one listed, controls.
        ASSERT_TRUE(c.open());
        EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
        EXPECT_EQ(rt::ORDNUMBER(), 1);
        rt::DBGOTOP();
        // DBGOTOP followed by EOF false shows that the demo rows can be read through the index.
        EXPECT_FALSE(rt::EOF_());
        EXPECT_TRUE(script().boxes().empty());
        rt::DBCLOSEALL();
    }
}

} // namespace
