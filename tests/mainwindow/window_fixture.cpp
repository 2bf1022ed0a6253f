/*
 * Sets up and tears down the WindowTest fixture. SetUp builds on the data-folder fixture, pins the
 * clock to the fixed date at 10:00:00, stores the level-5 password in a file under the scratch
 * root and resets the shared process state. TearDown undoes these steps in reverse order. Tests
 * call demo_registers and then configure to build their tables; marker and records only read.
 */
#include "window_fixture.h"

#include <cstdlib>

#include "app/shift_table.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/process.h"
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
#include "runtime/date.h"
#include "runtime/files.h"
#include "runtime/workarea.h"

namespace mainwindow_test {

std::string today_text()
{
    return "14.12.2026";
}

void WindowTest::SetUp()
{
    DataFolderTest::SetUp();
    // Both clock callbacks return constants, so every date and time read during a test is the same
    // whatever the real clock says.
    rt::set_clock({[] { return rt::CTOD(today_text()); }, [] { return std::string("10:00:00"); }});
    ::setenv("KUPON_PASSWORDS", (root_ / "passwords").c_str(), 1);
    std::string error;
    ASSERT_TRUE(osnovka::set_password(5, kPassword, error)) << error;
    // The working context, the window state and the folder text are process-wide, so they are
    // reset here or one test's leftovers would reach the next.
    app::proc().ctx = {};
    app::proc().startup.APLIKACIJA = "LOC";
    mainwindow::proc().win = {};
    osnovka::proc().data_folder_text = "\\\\R3\\KUPON\\FIRME\\FIRMA-01\\2001";
}

void WindowTest::TearDown()
{
    rt::DBCLOSEALL();
    rt::reset_clock();
    ::unsetenv("KUPON_PASSWORDS");
    osnovka::proc().data_folder_text.clear();
    DataFolderTest::TearDown();
}

void WindowTest::demo_registers()
{
    // Each register's table is created before its demo list fills it. An ASSERT failure returns
    // only from this helper, so a caller must wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(registers::orders::NALOZI_DBF());
    ASSERT_TRUE(registers::orders::DEMO_LISTA_NALOGA());
    ASSERT_TRUE(registers::workers::RADNICI_DBF());
    ASSERT_TRUE(registers::workers::DEMO_LISTA_RADNIKA());
    ASSERT_TRUE(registers::machines::MASHINE_DBF());
    ASSERT_TRUE(registers::machines::DEMO_LISTA_MASINA());
    ASSERT_TRUE(registers::articles::ARTIKLI_DBF());
    ASSERT_TRUE(registers::articles::DEMO_LISTA_ARTIKALA());
    ASSERT_TRUE(registers::downtime::ZASTOJI_DBF());
    ASSERT_TRUE(registers::downtime::DEMO_LISTA_ZASTOJA());
}

void WindowTest::configure(int shift, int button)
{
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.shared = false;
    ASSERT_TRUE(rt::USE("MASHINE", opt)) << rt::last_error();
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        rt::FIELDPUT("FLAG_", rt::as_number(rt::FIELDGET("REBROJ_")) == button);
    rt::DBCLOSEAREA();
    // The shift row uses the same date that the pinned clock returns.
    ASSERT_TRUE(app::SMENA_DBF(shift, std::string("A"), rt::CTOD(today_text())));
}

bool WindowTest::marker(const std::string& name) const
{
    return rt::FILE_EXISTS((program_ / name).string());
}

long WindowTest::records(const std::string& table)
{
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "COUNTED";
    // A table that cannot be opened counts as 0, so a missing table looks the same as an empty
    // one.
    if (!rt::USE(table, opt))
        return 0;
    long n = static_cast<long>(rt::LASTREC());
    rt::DBCLOSEAREA();
    return n;
}

} // namespace mainwindow_test
