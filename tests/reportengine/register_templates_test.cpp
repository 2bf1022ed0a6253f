// Every register list template over tables of its register's structure: the title,
// the headings and the rows come out, with no template or field error.
#include <gtest/gtest.h>

#include <functional>

#include "reportengine/engine_fixture.h"
#include "runtime/date.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;

// One table for the test: name is its file name (name.DBF), its alias and the data set name given
// to SetWorkArea.
struct DataSet {
    std::string name;
    rt::Structure structure;
    std::vector<std::vector<rt::Value>> rows;
};

// name is the template's base name under bin/REPORT and also the test's name; each text in
// expected must be found in the PDF.
struct RegisterList {
    const char* name;
    std::vector<DataSet> datasets;
    std::vector<std::string> expected;   // title, headings and cell texts
};

// Makes a row as long as the structure, with a default rt::Value in each field not named; a name
// missing from the structure is ignored. With downtimes(), ZBRINV_ and ZNAZIV_ fill slots 0 and 2
// of the 8.
std::vector<rt::Value> row_of(const rt::Structure& s, const std::vector<std::pair<std::string, rt::Value>>& values)
{
    std::vector<rt::Value> row(s.size());
    for (const auto& [field, value] : values)
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i].name == field)
                row[i] = value;
    return row;
}

rt::Structure workers()
{
    return {{"RBR_", 'N', 4, 0},      {"RBARCOD_", 'C', 13, 0}, {"RNAZIV_", 'C', 50, 0},  {"RDATUM_", 'D', 8, 0},
            {"ZUVA_", 'N', 7, 0},     {"UUID_", 'C', 36, 0},    {"O0_", 'C', 1, 0},       {"G0_", 'C', 1, 0},
            {"MASINA1_", 'C', 10, 0}, {"MASINA2_", 'C', 10, 0}, {"MASINA3_", 'C', 10, 0}, {"MASINA4_", 'C', 10, 0},
            {"FLAG_", 'L', 1, 0},     {"ZNAK_", 'C', 1, 0}};
}

rt::Structure orders()
{
    return {{"NALOGO_", 'C', 30, 0}, {"NALOGB_", 'C', 13, 0}, {"NALOG_", 'C', 12, 0},  {"DATUM_", 'D', 8, 0},
            {"DATUMP_", 'D', 8, 0},  {"DATUMZ_", 'D', 8, 0},  {"DATUMPP_", 'D', 8, 0}, {"DATUMZZ_", 'D', 8, 0},
            {"ZUVA_", 'N', 7, 0},    {"UUID_", 'C', 36, 0},   {"FLAG_", 'L', 1, 0},    {"ZNAK_", 'C', 1, 0}};
}

rt::Structure downtimes()
{
    return {{"ZBRINV_", 'C', 5, 0}, {"ZBARCOD_", 'C', 25, 0}, {"ZNAZIV_", 'C', 50, 0}, {"ZDATUM_", 'D', 8, 0},
            {"ZUVA_", 'N', 7, 0},   {"UUID_", 'C', 36, 0},    {"FLAG_", 'L', 1, 0},    {"ZNAK_", 'C', 1, 0}};
}

// 10 fixed fields, then R, S, O and G for each of 1 to 8 (32 fields), then the two order fields:
// 44 in all.
rt::Structure machines()
{
    rt::Structure s = {{"MBRINV_", 'C', 5, 0}, {"MBARCOD_", 'C', 13, 0}, {"MNAZIV_", 'C', 50, 0},
                       {"MDATUM_", 'D', 8, 0}, {"ZUVA_", 'N', 7, 0},     {"UUID_", 'C', 36, 0},
                       {"FLAG_", 'L', 1, 0},   {"ZNAK_", 'C', 1, 0},     {"OZNAKA_", 'C', 10, 0},
                       {"REBROJ_", 'N', 1, 0}};
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        s.push_back({"R" + n + "_", 'C', 50, 0});
        s.push_back({"S" + n + "_", 'C', 13, 0});
        s.push_back({"O" + n + "_", 'C', 1, 0});
        s.push_back({"G" + n + "_", 'C', 1, 0});
    }
    s.push_back({"NALOGO_", 'C', 30, 0});
    s.push_back({"NALOGB_", 'C', 13, 0});
    return s;
}

// The DATUMP_ value is expected back with the day and month in two digits, dots between them and a
// four-digit year, and FLAG_ true is expected as DA. oRADNICI is the only list with two data sets,
// REG and TMP, both of the workers structure.
std::vector<RegisterList> register_lists()
{
    const rt::Date start = rt::Date::from_ymd(2026, 3, 1);
    return {
        {"oARTIKLI",
         {{"REG", report_files::article_structure(), {report_files::article("53105", "ŽICA ČELIČNA", "0000000531054")}}},
         {"LISTA ARTIKALA", "NAZIV ARTIKLA", "ŽICA ČELIČNA", "53105", "0000000531054"}},
        {"oRADNICI",
         {{"REG", workers(),
           {row_of(workers(), {{"RBR_", 17.0}, {"RNAZIV_", std::string("ĐORĐEVIĆ ŽARKO")}, {"RBARCOD_", std::string("2000000000176")},
                               {"O0_", std::string("R")}, {"G0_", std::string("A")}, {"MASINA1_", std::string("EKS-1")}})}},
          {"TMP", workers(), {row_of(workers(), {{"G0_", std::string("A")}, {"MASINA1_", std::string("ŠTAMPA-2")}})}}},
         {"LISTA RADNIKA NA RADNIM PROIZVODNIM MAŠINAMA", "PREZIME I IME", "ĐORĐEVIĆ ŽARKO", "EKS-1",
          "GRUPE NA MAŠINAMA", "ŠTAMPA-2"}},
        {"oNALOZI",
         {{"REG", orders(),
           {row_of(orders(), {{"NALOGO_", std::string("NALOG ČELIK 7")}, {"NALOGB_", std::string("1234567890128")},
                              {"DATUMP_", start}, {"FLAG_", true}})}}},
         {"LISTA RADNIH PROIZVODNIH NALOGA", "PZAVRŠETAK", "NALOG ČELIK 7", "01.03.2026", "DA"}},
        {"oZASTOJI",
         {{"REG", downtimes(), {row_of(downtimes(), {{"ZBRINV_", std::string("00007")}, {"ZNAZIV_", std::string("KVAR ĐUBRIVA")}})}}},
         {"LISTA RAZLOGA ZASTOJA", "NAZIV ZASTOJA", "KVAR ĐUBRIVA", "00007"}},
        {"oMASINE",
         {{"REG", machines(),
           {row_of(machines(), {{"MBRINV_", std::string("00003")}, {"MNAZIV_", std::string("EKSTRUDER ČEŠLJA")},
                                {"OZNAKA_", std::string("EKS-1")}, {"REBROJ_", 2.0}})}}},
         {"LISTA MAŠINA", "NAZIV MAŠINE", "EKSTRUDER ČEŠLJA", "EKS-1"}},
    };
}

class RegisterTemplateTest : public EngineFixture, public ::testing::WithParamInterface<RegisterList> {};

TEST_P(RegisterTemplateTest, PrintsItsDataSetsWithoutErrors)
{
    // Each table is registered right after it is made, passing the area selected once make_table
    // returns.
    for (const DataSet& ds : GetParam().datasets) {
        ASSERT_TRUE(report_files::make_table(dir / (ds.name + ".DBF"), ds.structure, ds.name, ds.rows))
            << rt::last_error();
        call("SetWorkArea", {ds.name, static_cast<double>(rt::SELECT()), 0.0, 0.0});
    }
    const std::string path = KUPON_BINARY_DIR "/bin/REPORT/" + std::string(GetParam().name) + ".FR3";
    ASSERT_EQ(call("LoadFromFile", {path}), 1);
    EXPECT_EQ(call("ShowReport", {0.0}), 1);

    const std::string text = report_files::pdf_text(pdf);
    // The report must not carry the word GREŠKA, nor an ellipsis, which the message ties to a cut
    // heading or value.
    EXPECT_EQ(text.find("GREŠKA"), std::string::npos) << text;
    EXPECT_EQ(text.find("…"), std::string::npos) << "a heading or a short value is cut\n" << text;
    for (const std::string& e : GetParam().expected)
        EXPECT_NE(text.find(e), std::string::npos) << e << "\n" << text;
    // One row per data set fits on one page.
    EXPECT_NE(text.find("Strana 1 od 1"), std::string::npos) << text;
}

// Each case is named after its template, for example oMASINE.
INSTANTIATE_TEST_SUITE_P(RegisterLists, RegisterTemplateTest, ::testing::ValuesIn(register_lists()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
