#pragma once
// A scratch data folder with the three ticket tables, an injected clock, and helpers
// for tickets (values by field name) and small register tables. The scratch ticket
// table KUPON0.DBF is opened exclusive under RAD1 as the kind list does.
#include <map>
#include <string>
#include <vector>

#include "app/list_users.h"
#include "app/process.h"
#include "app/ticket_tables.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "support/app_fixture.h"

namespace ticket_test {

using Fields = std::map<std::string, rt::Value>;

inline std::string text(const rt::Value& v) { return rt::as_text(v); }
inline std::string trimmed(const rt::Value& v) { return rt::ALLTRIM(rt::as_text(v)); }

// A ticket of a kind with a few fields set; the rest blank. `extra` overrides.
inline Fields ticket(const std::string& kind, const std::string& uuid, double zuva, const Fields& extra = {})
{
    Fields f{{"ZNAK_", kind},
             {"UUID_", uuid},
             {"ZUVA_", zuva},
             {"INIT_", std::string(" ")},
             {"FLAG_", false},
             {"MAS_ID_", std::string("M1")},
             {"MAS_NAME_", std::string("PRESA")},
             {"MAT_NAME_", kind + " " + uuid},
             {"MAT_DATE_", rt::STOD("20250310")},
             {"MAT_TIME_", std::string("10:00:00")},
             {"MAT_DATO_", rt::STOD("20250310")},
             {"MAT_TIMO_", std::string("11:00:00")},
             {"PRO_NALO_", std::string("RN-15")},
             {"SEF_ID_", std::string("A")},
             {"SMENA_", 1.0},
             {"SMEND_", rt::STOD("20250310")},
             {"UUIDSMENE_", std::string("LISTA-1")}};
    for (const auto& [k, v] : extra)
        f[k] = v;
    return f;
}

// Appends records with values by field name to an existing table.
inline void append_rows(const std::string& file, const std::vector<Fields>& rows)
{
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "APPENDROWS";
    opt.shared = false;
    ASSERT_TRUE(rt::USE(file, opt)) << rt::last_error();
    for (const Fields& row : rows) {
        ASSERT_TRUE(rt::DBAPPEND());
        for (const auto& [k, v] : row)
            rt::FIELDPUT(k, v);
    }
    rt::DBCOMMIT();
    rt::DBCLOSEAREA();
}

// The value of a field of every record of a table, in record order.
inline std::vector<std::string> column(const std::string& file, const std::string& field)
{
    rt::AreaKeeper keep;
    std::vector<std::string> out;
    rt::UseOptions opt;
    opt.alias = "COLUMN";
    if (!rt::USE(file, opt)) {
        ADD_FAILURE() << "cannot open " << file << ": " << rt::last_error();
        return out;
    }
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        out.push_back(rt::ALLTRIM(rt::as_text(rt::FIELDGET(field))));
    rt::DBCLOSEAREA();
    return out;
}

class TicketTest : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        set_now("20250310", "10:00:00");
        app::proc().program.kupon1_ini = (program_ / "KUPON1.INI").string();
        app::proc().startup.APLIKACIJA = "LOC";
        for (const char* t : {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
            app_test::make_table(t, app::KUPON_STRUCTURE());
        // The program works on the list the tickets below belong to, as after its start.
        ASSERT_TRUE(app::register_list_user("LISTA-1")) << rt::last_error();
    }
    void TearDown() override
    {
        app::drop_list_user();
        rt::reset_clock();
        DataFolderTest::TearDown();
    }

    void set_now(const std::string& yyyymmdd, const std::string& time)
    {
        const rt::Date d = rt::STOD(yyyymmdd);
        rt::set_clock({[d] { return d; }, [time] { return time; }});
    }

    // KUPON0.DBF with these tickets, open exclusive under RAD1 (current), on the first.
    void open_scratch(const std::vector<Fields>& tickets)
    {
        append_rows("KUPON0.DBF", tickets);
        rt::UseOptions opt;
        opt.alias = "RAD1";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON0.DBF", opt)) << rt::last_error();
        rt::DBGOTOP();
    }

    rt::Value rad1(const std::string& field) { return rt::FIELDGET("RAD1", field); }
    std::string rad1_text(const std::string& field) { return trimmed(rad1(field)); }
    void set_rad1(const std::string& field, const rt::Value& v) { rt::FIELDPUT("RAD1", field, v); }

    // Texts of the boxes of one kind shown so far.
    std::vector<std::string> boxes(gui::BoxKind kind) const
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script_->boxes())
            if (b.kind == kind)
                out.push_back(b.title + "|" + b.text());
        return out;
    }
};

} // namespace ticket_test
