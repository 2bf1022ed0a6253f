#pragma once
// The 20 demo workers in a scratch data folder, and readers of the register's rows.
#include <functional>
#include <string>
#include <vector>

#include "app/ticket_tables.h"
#include "registers/workers/workers_demo.h"
#include "registers/workers/workers_table.h"
#include "registers/workers/workers_window.h"
#include "support/app_fixture.h"

namespace workers_test {

class DemoWorkers : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(registers::workers::RADNICI_DBF());
        ASSERT_TRUE(registers::workers::DEMO_LISTA_RADNIKA());
    }

    // Runs the register window: `steps` inside it, then EXIT unless the steps closed it.
    void in_window(std::function<void(gui::Dialog&)> steps)
    {
        script().on_dialog("LISTA RADNIKA NA RADNIM MAŠINAMA", [steps](gui::Dialog& d) {
            steps(d);
            if (!d.closed())
                d.press("EXIT");
        });
        registers::workers::RADNICI_BROWSER(false);
        script().verify();
    }

    static std::size_t field_index(const std::string& field)
    {
        const rt::Structure s = registers::workers::RADNICI_STRUCTURE();
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i].name == field)
                return i;
        return s.size();
    }

    // One field of every worker, trimmed, in record order.
    std::vector<std::string> column(const std::string& field)
    {
        std::vector<std::string> out;
        for (const auto& row : app_test::read_rows("RADNICI")) {
            const rt::Value& v = row.at(field_index(field));
            out.push_back(rt::is_number(v) ? std::to_string(static_cast<long>(rt::as_number(v)))
                                           : rt::ALLTRIM(rt::as_text(v)));
        }
        return out;
    }

    // A field of the worker with this code ("<none>" when there is none).
    std::string field_of(int code, const std::string& field)
    {
        const auto codes = column("RBR_");
        const auto values = column(field);
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == std::to_string(code))
                return values[i];
        return "<none>";
    }

    void set_field(int code, const std::string& field, const rt::Value& value)
    {
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE("RADNICI", {.alias = "EDIT", .shared = false}));
        ASSERT_TRUE(rt::LOCATE([&] { return rt::as_number(rt::FIELDGET("RBR_")) == code; })) << code;
        rt::FIELDPUT(field, value);
        rt::DBCLOSEAREA();
    }

    // The first line of every message box shown, "TITLE|line" (wait notices, inputs and
    // questions left out).
    std::vector<std::string> box_heads() const
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script_->boxes())
            if (b.kind != gui::BoxKind::WaitOpen && b.kind != gui::BoxKind::WaitClose && b.kind != gui::BoxKind::Input
                && b.kind != gui::BoxKind::Question)
                out.push_back(b.title + "|" + (b.lines.empty() ? "" : b.lines[0]));
        return out;
    }
};

} // namespace workers_test
