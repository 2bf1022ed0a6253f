// KUPON1 on a data folder whose archive an older version left: its tickets without the list
// id field, its indexes gone. The start brings it to the ticket record, and start after start
// the chosen shift opens for ticket entry with its own tickets only.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "narrow_archive.h"
#include "program_run.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;
using e2e::ini_value;
using e2e::RunOutput;

class OlderArchiveStart : public e2e::ProgramRun {
protected:
    // The list ids the archive's tickets carry, by list ("shift date machine"), and the
    // number of tickets of the raw-material kind ("S") of each list.
    struct ArchiveLists {
        std::uint32_t tickets = 0;
        std::map<std::string, std::set<std::string>> ids;
        std::map<std::string, int> raw_material;
    };

    ArchiveLists read_archive()
    {
        ArchiveLists out;
        rt::UseOptions opt;
        opt.alias = "ARCHIVE";
        opt.readonly = true;
        if (!rt::USE((data() / "KUPON2.DBF").string(), opt)) {
            ADD_FAILURE() << rt::last_error();
            return out;
        }
        out.tickets = rt::LASTREC();
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
            const std::string list = rt::STR(rt::as_number(rt::FIELDGET("SMENA_")), 1) + " "
                                     + rt::DTOC(rt::as_date(rt::FIELDGET("SMEND_"))) + " "
                                     + rt::ALLTRIM(rt::as_text(rt::FIELDGET("MAS_ID_")));
            out.ids[list].insert(rt::ALLTRIM(rt::as_text(rt::FIELDGET("UUIDSMENE_"))));
            out.raw_material[list] += rt::ALLTRIM(rt::as_text(rt::FIELDGET("ZNAK_"))) == "S";
        }
        rt::DBCLOSEAREA();
        return out;
    }

    std::uint32_t working_list_tickets()
    {
        rt::UseOptions opt;
        opt.alias = "WORKING";
        opt.readonly = true;
        if (!rt::USE((data() / "KUPON1.DBF").string(), opt)) {
            ADD_FAILURE() << rt::last_error();
            return 0;
        }
        const std::uint32_t n = rt::LASTREC();
        rt::DBCLOSEAREA();
        return n;
    }

    // The list the program's settings name as its shift: "shift date machine".
    std::string chosen_list()
    {
        const std::string ini = e2e::read_text(program_ / "KUPON1.INI");
        return rt::STR(rt::VAL(ini_value(ini, "KUPON", "nBroj___smene")), 1) + " "
               + ini_value(ini, "KUPON", "cDatum___startasmene") + " " + rt::ALLTRIM(ini_value(ini, "KUPON", "cOznaka___masine"));
    }
};

TEST_F(OlderArchiveStart, TwoStartsEachOpenTheirShiftAndTheArchiveKeepsItsTickets)
{
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    script("dialog LOC | KUPON*\npress KRAJ\n");
    r = run();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    const std::uint32_t tickets = read_archive().tickets;
    ASSERT_GT(tickets, 0u);

    e2e::narrow_archive(data());
    if (HasFatalFailure())
        return;
    for (const auto& entry : fs::directory_iterator(data())) {
        const std::string name = rt::UPPER(entry.path().filename().string());
        if (name.rfind("KUPON2", 0) == 0 && rt::UPPER(entry.path().extension().string()) == ".NTX")
            fs::remove(entry.path());
    }

    script("dialog LOC | KUPON*\n"
           "press SMENA 1\n"
           "dialog LOC | KUPON*\n"
           "press KUPONI - UPIS U KUPONE\n"
           "press K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)\n"
           "dialog RADNI KUPONI (*\n"
           "press EXIT\n"
           // Back to change mode: the list goes into the archive.
           "press PROMENI SMENU-MAŠINU-NALOG\n"
           "press KRAJ\n");
    std::string first_id;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        r = run();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        if (start == 1) {
            EXPECT_NE(r.log.find("Promenjena struktura za: KUPON2.DBF"), std::string::npos) << r.log;
        }
        EXPECT_EQ(r.log.find("NIJE U RADNOJ LISTI"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("NEPOSTOJEĆA SMENA"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("box error"), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("ARHIVIRANO"), std::string::npos) << r.log;

        const ArchiveLists archive = read_archive();
        EXPECT_EQ(archive.tickets, tickets);
        const std::string list = chosen_list();
        ASSERT_EQ(archive.ids.count(list), 1u) << list;
        const std::set<std::string>& ids = archive.ids.at(list);
        ASSERT_EQ(ids.size(), 1u) << list;
        EXPECT_EQ(ids.begin()->size(), 36u) << list;
        if (start == 1)
            first_id = *ids.begin();
        EXPECT_EQ(*ids.begin(), first_id);
        // The kind list showed the raw-material tickets of this one shift.
        const std::string title = "RADNI KUPONI (" + std::to_string(archive.raw_material.at(list)) + ")";
        EXPECT_NE(r.log.find(title), std::string::npos) << title << "\n" << r.log;
        EXPECT_EQ(working_list_tickets(), 0u);
    }
    // No ticket of the archive is left without the id of its list.
    for (const auto& [list, ids] : read_archive().ids)
        EXPECT_EQ(ids.count(""), 0u) << list;
}

} // namespace
