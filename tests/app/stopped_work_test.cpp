// What a start finds of the programs' own swaps and copies stopped on their way, before it
// checks any table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/new_database.h"
#include "app/stopped_work.h"
#include "app/table_swap.h"
#include "app/ticket_tables.h"
#include "runtime/files.h"
#include "runtime/workarea.h"
#include "support/app_fixture.h"

namespace {

namespace fs = std::filesystem;
using app_test::make_table;
using app_test::parse_structure;
using app_test::read_rows;

class StoppedWork : public app_test::DataFolderTest {};

const char* const kShape = "NAZIV_ C 20 0";

std::size_t names_of(const char* file)
{
    struct stat st {};
    return ::lstat(file, &st) == 0 ? st.st_nlink : 0;
}

std::string first_name(const char* table)
{
    const auto rows = read_rows(table);
    return rows.empty() ? "" : rt::ALLTRIM(rt::as_text(rows[0][0]));
}

void two_tables(const char* old_table, const char* fresh)
{
    make_table(old_table, parse_structure(kShape), {{std::string("STARA")}});
    make_table(fresh, parse_structure(kShape), {{std::string("NOVA")}});
}

// Each state a kill leaves (the old table under its own name and the name it is kept as, the
// fresh one beside it; without second names the old table under its kept name only), and
// the table the start leaves in its place: the new shift, the old table of a structure update
// (rebuilt at its next check), each copy a file of its own. Nothing is shown.
TEST_F(StoppedWork, EachStoppedSwapIsFinishedOrUndoneAndCopiesGetFilesOfTheirOwn)
{
    const struct {
        const char* name;
        std::function<void()> left;
        const char* table;
        const char* holds;                  // the table's first row after the start
        std::vector<const char*> gone;      // names the start removes
        std::vector<const char*> one_name;  // each of them with one name
    } cases[] = {
        {"shift change", [] { two_tables("SMENA.DBF", "SMENA.NEW"); ASSERT_TRUE(rt::FILE_LINK("SMENA.DBF", "SMENA.OLD")); },
         "SMENA.DBF", "NOVA", {"SMENA.NEW", "SMENA.OLD"}, {"SMENA.DBF"}},
        {"shift change without second names",
         [] { two_tables("SMENA.OLD", "SMENA.NEW"); }, "SMENA.DBF", "NOVA", {"SMENA.NEW", "SMENA.OLD"}, {"SMENA.DBF"}},
        {"structure update", [] { two_tables("ROBA.DBF", "ROBA.NEW"); ASSERT_TRUE(rt::FILE_LINK("ROBA.DBF", "ROBA.XXX")); },
         "ROBA.DBF", "STARA", {"ROBA.NEW", "ROBA.XXX"}, {"ROBA.DBF"}},
        {"structure update without second names",
         [] { two_tables("ROBA.XXX", "ROBA.NEW"); }, "ROBA.DBF", "STARA", {"ROBA.NEW", "ROBA.XXX"}, {"ROBA.DBF"}},
        {"archive copies of a generation undone",
         [] {
             make_table("KUPON2_20250310_100000.DBF", parse_structure(kShape), {{std::string("STARA")}});
             ASSERT_TRUE(rt::FILE_LINK("KUPON2_20250310_100000.DBF", "KUPON2COPY.DBF"));
             ASSERT_TRUE(rt::FILE_LINK("KUPON2_20250310_100000.DBF", "KUPON2_20250310_100000_2.DBF"));
         },
         "KUPON2COPY.DBF", "STARA", {},
         {"KUPON2COPY.DBF", "KUPON2_20250310_100000.DBF", "KUPON2_20250310_100000_2.DBF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::directory_entry& e : fs::directory_iterator("."))
            fs::remove(e.path());
        c.left();
        app::FINISH_STOPPED_WORK();
        EXPECT_EQ(first_name(c.table), c.holds);
        for (const char* name : c.gone)
            EXPECT_FALSE(rt::FILE_EXISTS(name)) << name;
        for (const char* name : c.one_name)
            EXPECT_EQ(names_of(name), 1u) << name;
        EXPECT_EQ(box_texts(), std::vector<std::string>{});
    }
}

// A second name that no protocol of the programs gives (a table linked to a file of another
// name), and a swap going on now (its fresh table held open) are left as they are.
TEST_F(StoppedWork, UnexplainedSecondNamesAndSwapsGoingOnAreLeftAlone)
{
    two_tables("SMENA.DBF", "SMENA.NEW");
    ASSERT_TRUE(rt::FILE_LINK("SMENA.DBF", "SMENA.OLD"));
    make_table("RADNICI.DBF", parse_structure(kShape), {{std::string("STARA")}});
    ASSERT_TRUE(rt::FILE_LINK("RADNICI.DBF", "DRUGO.DBF"));
    {
        rt::UseOptions opt;
        opt.alias = "HELD";
        ASSERT_TRUE(rt::USE("SMENA.NEW", opt)) << rt::last_error();
        app::FINISH_STOPPED_WORK();
        rt::DBCLOSEAREA();
    }
    EXPECT_EQ(first_name("SMENA.DBF"), "STARA");
    EXPECT_EQ(names_of("SMENA.DBF"), 2u);
    EXPECT_EQ(names_of("RADNICI.DBF"), 2u);
    EXPECT_EQ(box_texts(), std::vector<std::string>{});
    // Once nobody holds it, the next start finishes it.
    app::FINISH_STOPPED_WORK();
    EXPECT_EQ(first_name("SMENA.DBF"), "NOVA");
    EXPECT_EQ(names_of("RADNICI.DBF"), 2u);
}

// A table with a second name nothing explains is refused at its check in one box that says so
// and how to mend it: neither another program's use nor a damaged archive.
TEST_F(StoppedWork, ATableWithAnUnexplainedSecondNameIsRefusedWithItsRemedy)
{
    make_table("KUPON2.DBF", app::KUPON_STRUCTURE());
    ASSERT_TRUE(rt::FILE_LINK("KUPON2.DBF", "DRUGO.DBF"));
    app::FINISH_STOPPED_WORK();
    EXPECT_TRUE(app_test::quits([] { app::KUPON_DBF("KUPON2.DBF", true); }));
    const std::vector<std::string> said = box_texts();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("HARD LINK"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(" -xdev -samefile '" + (data_ / "KUPON2.DBF").string() + "'"), std::string::npos)
        << said[0];
    EXPECT_EQ(said[0].find("OŠTEĆEN"), std::string::npos) << said[0];
    EXPECT_EQ(said[0].find("DRUGI PROGRAM"), std::string::npos) << said[0];
}

// While a generation's swap is not finished (here: one running elsewhere holds its plan), the
// archive's second name is its own: the box says so, and what lets the swap finish.
TEST_F(StoppedWork, ASecondNameOfAGenerationNotFinishedNamesTheGeneration)
{
    make_table("KUPON2.DBF", app::KUPON_STRUCTURE());
    ASSERT_TRUE(rt::FILE_LINK("KUPON2.DBF", "KUPON2COPY.DBF"));
    app::HeldSwapPlan plan;
    ASSERT_TRUE(plan.write({{"KUPON2.GEN", "KUPON2.DBF", "KUPON2COPY.DBF", false, {}}})) << rt::last_error();
    app::FINISH_STOPPED_WORK();
    EXPECT_TRUE(app_test::quits([] { app::KUPON_DBF("KUPON2.DBF", true); }));
    const std::vector<std::string> said = box_texts();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("formiranje poslovne godine koje nije završeno"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("Zatvorite druge KUPON programe"), std::string::npos) << said[0];
    EXPECT_EQ(said[0].find("samefile"), std::string::npos) << said[0];
}

// A link, a FIFO or a second name of another file put at a name the protocols work through is
// said for what it is, with the way to remove it, and left standing; nothing is done through it,
// and it is neither an interrupted generation nor a missing file.
TEST_F(StoppedWork, APlantedNameIsSaidForWhatItIsAndLeftStanding)
{
    enum class Plant { Link, Fifo, SecondName };
    const struct {
        const char* name;
        const char* at;
        Plant plant;
        const char* said;
    } cases[] = {
        {"link at the year's file", "KUPON2.GEN", Plant::Link, "stoji veza (link) ka "},
        {"FIFO at the year's file", "KUPON2.GEN", Plant::Fifo, "stoji FIFO (imenovana cev)"},
        {"second name at the year's file", "KUPON2.GEN", Plant::SecondName, "stoji datoteka sa 2 imena (hard link)"},
        {"FIFO at the new shift", "SMENA.NEW", Plant::Fifo, "stoji FIFO (imenovana cev)"},
        {"link at the new shift", "SMENA.NEW", Plant::Link, "stoji veza (link) ka "},
    };
    const fs::path victim = root_ / "VICTIM.DBF";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::directory_entry& e : fs::directory_iterator("."))
            fs::remove(e.path());
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        make_table("SMENA.DBF", parse_structure(kShape), {{std::string("STARA")}});
        make_table(victim.string(), parse_structure(kShape), {{std::string("ZRTVA")}});
        switch (c.plant) {
        case Plant::Link: ASSERT_EQ(::symlink(victim.c_str(), c.at), 0); break;
        case Plant::Fifo: ASSERT_EQ(::mkfifo(c.at, 0600), 0); break;
        case Plant::SecondName: ASSERT_EQ(::link(victim.c_str(), c.at), 0); break;
        }
        app::FINISH_STOPPED_WORK();
        app::NEDOVRSENA_GODINA();
        const std::vector<std::string> said = box_texts();
        ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said[0]);
        EXPECT_TRUE(said[0].starts_with("NEPOZNAT FAJL U FOLDERU PODATAKA|Na mestu " + std::string(c.at))) << said[0];
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("rm '" + (data_ / c.at).string() + "'"), std::string::npos) << said[0];
        for (const char* untrue : {"PREKINUTO", "NEMA DATOTEKE", "Obrisan"})
            EXPECT_EQ(said[0].find(untrue), std::string::npos) << said[0];
        struct stat st {};
        ASSERT_EQ(::lstat(c.at, &st), 0) << "left standing";
        EXPECT_EQ(c.plant == Plant::Link, S_ISLNK(st.st_mode));
        EXPECT_EQ(c.plant == Plant::Fifo, S_ISFIFO(st.st_mode));
        EXPECT_EQ(first_name(victim.c_str()), "ZRTVA");
        EXPECT_EQ(first_name("SMENA.DBF"), "STARA");
    }
}

} // namespace
