#pragma once
// The 22 demo articles in a scratch data folder, and a reader of the register's rows.
#include <string>
#include <vector>

#include "app/process.h"
#include "registers/articles/articles_demo.h"
#include "registers/articles/articles_table.h"
#include "support/app_fixture.h"

namespace articles_test {

class DemoArticles : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(registers::articles::ARTIKLI_DBF());
        ASSERT_TRUE(registers::articles::DEMO_LISTA_ARTIKALA());
        app::proc().program.admin = true;
    }

    // Sets one field of the article with this code (the table closed again).
    void set_field(const std::string& code, const std::string& field, const rt::Value& value)
    {
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "EDIT", .shared = false}));
        ASSERT_TRUE(rt::LOCATE([&] { return rt::as_text(rt::FIELDGET("ROBS_")) == code; })) << code;
        rt::FIELDPUT(field, value);
        rt::DBCLOSEAREA();
    }

    // One field of every article, in record order.
    std::vector<std::string> column(const std::string& field)
    {
        std::vector<std::string> out;
        for (const auto& row : app_test::read_rows("SP_ROBE"))
            out.push_back(rt::ALLTRIM(rt::as_text(row[static_cast<std::size_t>(field_index(field))])));
        return out;
    }

    static int field_index(const std::string& field)
    {
        const rt::Structure s = registers::articles::ARTIKLI_STRUCTURE();
        for (std::size_t i = 0; i < s.size(); ++i)
            if (rt::ALLTRIM(s[i].name) == field)
                return static_cast<int>(i);
        return -1;
    }

    std::string field_of(const std::string& code, const std::string& field)
    {
        const auto codes = column("ROBS_");
        const auto values = column(field);
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code)
                return values[i];
        return "<none>";
    }
};

} // namespace articles_test
