// The article import from a small accounting folder: two warehouse tables, a field of a
// type our engine does not know, the local table replaced only when the new one is
// complete.
#include "app/barcode_digits.h"
#include "exchange/article_import.h"
#include "exchange_fixture.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/process.h"
#include "registers/articles/articles_table.h"

namespace exchange_test {
namespace {

using exchange::PREUZIMANJE_SP_ROBE;

class ArticleImportTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ASSERT_TRUE(osnovka::INI_WRITE("C", "PODACI", "server_database", std::string(kServer),
                                       app::proc().program.kupon1_ini));
        accounting_articles({{"53105", "01", "AB12CD34"}, {"00002", "01", "EF56GH78"}, {"00003", "09", "IJ90KL12"}});
        warehouse("OS_03.DBF", {{"53105", "03"}, {"00002", "03"}, {"99999", "03"}});
        warehouse("OS_07.DBF", {{"53105", "07"}, {"53105", "77"}});
        app_test::make_table("SP_ROBE.DBF", registers::articles::ARTIKLI_STRUCTURE(), {article("LOKAL", "05")});
    }

    std::vector<rt::Value> article(const std::string& code, const std::string& mags)
    {
        std::vector<rt::Value> row(registers::articles::ARTIKLI_STRUCTURE().size());
        row[1] = code;
        row[2] = "ARTIKAL " + code;
        row[15] = mags;
        return row;
    }

    // The accounting table: the articles' layout and one more field, written as text and
    // then given the type "Y" that the engine carries raw.
    void accounting_articles(const std::vector<std::array<std::string, 3>> rows)
    {
        rt::Structure s = registers::articles::ARTIKLI_STRUCTURE();
        s.push_back({"VALUTA_", 'C', 8, 0});
        Rows values;
        for (const auto& r : rows) {
            auto row = article(r[0], r[1]);
            row.push_back(r[2]);
            values.push_back(row);
        }
        const fs::path file = firm_ / "SP_ROBE.DBF";
        app_test::make_table(file.string(), s, values);
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(32 + 32 * static_cast<std::streamoff>(s.size() - 1) + 11);
        f.put('Y');
    }

    void warehouse(const std::string& name, const std::vector<std::array<std::string, 2>>& rows)
    {
        Rows values;
        for (const auto& r : rows)
            values.push_back({std::string(r[0]), std::string(r[1]), 1.0});
        app_test::make_table((firm_ / name).string(), {{"ROBS_", 'C', 5, 0}, {"MAGS_", 'C', 2, 0}, {"KOL_", 'N', 10, 2}},
                             values);
    }

    // code -> {MAGS_, ROBK_, the last field} of a table.
    static std::map<std::string, std::array<std::string, 3>> articles_of(const fs::path& file)
    {
        std::map<std::string, std::array<std::string, 3>> out;
        for (const auto& row : app_test::read_rows(file.string()))
            out[rt::ALLTRIM(rt::as_text(row[1]))] = {rt::ALLTRIM(rt::as_text(row[15])), rt::ALLTRIM(rt::as_text(row[3])),
                                                     row.size() > 26 ? rt::as_text(row[26]) : ""};
        return out;
    }
};

TEST_F(ArticleImportTest, ReplacesTheLocalArticlesWithTheAccountingOnesAndTheirWarehouseCodes)
{
    script().answer_yes("");
    PREUZIMANJE_SP_ROBE();

    EXPECT_EQ(box_texts().back(), "|PREUZETO");
    using A = std::array<std::string, 3>;
    const std::map<std::string, A> expected{
        {"53105", A{"77", "0000000531054", "AB12CD34"}},
        {"00002", A{"03", app::BARCOD("00002"), "EF56GH78"}},
        {"00003", A{"09", app::BARCOD("00003"), "IJ90KL12"}},
    };
    EXPECT_EQ(articles_of(data_ / "SP_ROBE.DBF"), expected) << "the local article LOKAL is gone";
    const auto accounting = articles_of(firm_ / "SP_ROBE.DBF");
    EXPECT_EQ(accounting.at("53105")[0], "77") << "the last warehouse record of the code wins";
    EXPECT_EQ(accounting.at("00002")[0], "03");
    EXPECT_EQ(accounting.at("53105")[1], "") << "the barcodes are set only in the local table";
    EXPECT_EQ(accounting.at("53105")[2], "AB12CD34") << "the foreign field kept its bytes";
    EXPECT_EQ(bytes_of(data_ / "SP_ROBE.DBF").at(32 + 32 * 26 + 11), 'Y') << "the foreign field's type is kept";
    EXPECT_FALSE(fs::exists(firm_ / "SP_ROBES.NTX")) << "no index is left in the accounting folder";
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
    EXPECT_FALSE(osnovka::proc().progress_open);

    // A second run gives the same table.
    const std::string first = bytes_of(data_ / "SP_ROBE.DBF");
    script().answer_yes("");
    PREUZIMANJE_SP_ROBE();
    EXPECT_EQ(articles_of(data_ / "SP_ROBE.DBF"), expected);
    EXPECT_EQ(bytes_of(data_ / "SP_ROBE.DBF").size(), first.size());
}

// While another program holds the local register, the new table cannot be put in place:
// the old one stays and the box says so.
TEST_F(ArticleImportTest, LocalTableHeldElsewhereKeepsTheOldTable)
{
    const std::string before = bytes_of(data_ / "SP_ROBE.DBF");
    {
        shifts_test::OtherProgram other("SP_ROBE");
        ASSERT_TRUE(other.holding());
        script().answer_yes("");
        PREUZIMANJE_SP_ROBE();
    }
    ASSERT_FALSE(box_texts().empty());
    EXPECT_EQ(box_texts().back().rfind("|NIJE PREUZETO, PONOVI KASNIJE\n", 0), 0u) << box_texts().back();
    EXPECT_NE(box_texts().back().find("nije promenjena"), std::string::npos);
    EXPECT_EQ(bytes_of(data_ / "SP_ROBE.DBF"), before);
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
}

// A warehouse table that is there but cannot be read (the accounting program holds it
// exclusive, it lacks the warehouse code, it is no table at all) would leave its
// warehouse codes out of the articles: the import stops before anything is written, so
// the accounting table keeps the codes of the warehouse tables before it, and the local
// table stays.
TEST_F(ArticleImportTest, WarehouseTableThatCannotBeReadStopsTheImportBeforeAnyWrite)
{
    enum class Fault { HeldExclusive, NoWarehouseCode, NotATable };
    for (const Fault fault : {Fault::HeldExclusive, Fault::NoWarehouseCode, Fault::NotATable}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const fs::path os07 = firm_ / "OS_07.DBF";
        if (fault == Fault::NoWarehouseCode)
            app_test::make_table(os07.string(), {{"ROBS_", 'C', 5, 0}, {"KOL_", 'N', 10, 2}},
                                 {{std::string("53105"), 1.0}});
        if (fault == Fault::NotATable)
            std::ofstream(os07, std::ios::binary | std::ios::trunc) << "ovo nije tabela, samo tekst....";
        const std::string before = bytes_of(data_ / "SP_ROBE.DBF");
        const std::string accounting = bytes_of(firm_ / "SP_ROBE.DBF");
        {
            std::unique_ptr<shifts_test::OtherProgram> other;
            if (fault == Fault::HeldExclusive) {
                other = std::make_unique<shifts_test::OtherProgram>(os07.string());
                ASSERT_TRUE(other->holding());
            }
            script().answer_yes("");
            PREUZIMANJE_SP_ROBE();
        }
        ASSERT_FALSE(box_texts().empty());
        const std::string shown = box_texts().back();
        EXPECT_EQ(shown.rfind("|NIJE PREUZETO, PONOVI KASNIJE\n", 0), 0u) << shown;
        EXPECT_NE(shown.find("OS_07.DBF"), std::string::npos) << shown;
        EXPECT_EQ(bytes_of(data_ / "SP_ROBE.DBF"), before);
        EXPECT_TRUE(bytes_of(firm_ / "SP_ROBE.DBF") == accounting) << "no warehouse code written before the refusal";
        EXPECT_EQ(osnovka::proc().wait_depth, 0);
        EXPECT_FALSE(osnovka::proc().progress_open);
        EXPECT_FALSE(rt::USED("ROBA"));
        EXPECT_FALSE(rt::USED("ROBA0"));
    }
}

// An accounting or warehouse table whose last record was cut in half (a copy stopped
// half-way, a share that dropped) would read one record short: the import is refused with
// the fault named, before anything is written here or in the accounting folder. A whole
// table without its end mark is no fault.
TEST_F(ArticleImportTest, TableCutShortIsRefusedBeforeAnyWrite)
{
    // The file's last record cut in half, the end mark gone with it.
    const auto cut = [](const fs::path& file) {
        const std::string b = bytes_of(file);
        const std::size_t record = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
        fs::resize_file(file, b.size() - 1 - record / 2);
    };
    struct Case {
        const char* table;
        const char* named;
    };
    const Case cases[] = {{"SP_ROBE.DBF", "najavljenih slogova: 3, celih: 2"},
                          {"OS_07.DBF", "najavljenih slogova: 2, celih: 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const fs::path file = firm_ / c.table;
        const std::string whole = bytes_of(file);
        cut(file);
        const std::string before = bytes_of(data_ / "SP_ROBE.DBF");
        const std::string accounting = bytes_of(firm_ / "SP_ROBE.DBF");
        script().answer_yes("");
        PREUZIMANJE_SP_ROBE();
        ASSERT_FALSE(box_texts().empty());
        const std::string shown = box_texts().back();
        EXPECT_EQ(shown.rfind("|NIJE PREUZETO, PONOVI KASNIJE\n", 0), 0u) << shown;
        EXPECT_NE(shown.find(c.named), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.table), std::string::npos) << shown;
        EXPECT_NE(shown.find("nije promenjena"), std::string::npos) << shown;
        EXPECT_TRUE(bytes_of(data_ / "SP_ROBE.DBF") == before) << "the program's articles stay";
        EXPECT_TRUE(bytes_of(firm_ / "SP_ROBE.DBF") == accounting) << "nothing written in the accounting table";
        EXPECT_EQ(osnovka::proc().wait_depth, 0);
        EXPECT_FALSE(osnovka::proc().progress_open);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    }

    // Both tables whole but without their end marks: taken.
    for (const char* table : {"SP_ROBE.DBF", "OS_07.DBF"})
        fs::resize_file(firm_ / table, fs::file_size(firm_ / table) - 1);
    script().answer_yes("");
    PREUZIMANJE_SP_ROBE();
    EXPECT_EQ(box_texts().back(), "|PREUZETO");
    EXPECT_EQ(articles_of(data_ / "SP_ROBE.DBF").size(), 3u);
    EXPECT_EQ(articles_of(data_ / "SP_ROBE.DBF").at("53105")[0], "77");
}

TEST_F(ArticleImportTest, DeclinedMissingOrBusyAccountingTableChangesNothing)
{
    const std::string before = bytes_of(data_ / "SP_ROBE.DBF");
    const std::string accounting = bytes_of(firm_ / "SP_ROBE.DBF");
    script().answer_no("");
    PREUZIMANJE_SP_ROBE();
    {
        shifts_test::OtherProgram other((firm_ / "SP_ROBE.DBF").string());
        ASSERT_TRUE(other.holding());
        script().answer_yes("");
        PREUZIMANJE_SP_ROBE();
        EXPECT_EQ(notice_tables(), (std::vector<std::string>{"SP_ROBE.DBF"}));
    }
    EXPECT_EQ(bytes_of(firm_ / "SP_ROBE.DBF"), accounting);

    fs::remove(firm_ / "SP_ROBE.DBF");
    script().answer_yes("");
    PREUZIMANJE_SP_ROBE();
    EXPECT_EQ(box_texts().back(), "|PODACI NISU PREUZETI u fajl: SP_ROBE.DBF\nDatabaza Knjigovodstva DBK nije nađena\n"
                                  "na adresi: \n" + std::string(kServer) + "\\SP_ROBE.DBF");

    // No address: refused before any file is looked for at the root.
    ASSERT_TRUE(osnovka::INI_WRITE("C", "PODACI", "server_database", std::string(""), app::proc().program.kupon1_ini));
    script().answer_yes("");
    PREUZIMANJE_SP_ROBE();
    EXPECT_NE(box_texts().back().find("nije zadata"), std::string::npos) << box_texts().back();
    EXPECT_EQ(bytes_of(data_ / "SP_ROBE.DBF"), before);
}

} // namespace
} // namespace exchange_test
