// What a start finds of the programs' own swaps and copies stopped on their way, before it
// checks any table.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include "app/new_database.h"
#include "app/stopped_work.h"
#include "app/table_swap.h"
#include "app/ticket_tables.h"
#include "runtime/files.h"
#include "runtime/workarea.h"
#include "support/app_fixture.h"
#include "support/ends_in_time.h"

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

// Something other than a plan at the plan's name (a FIFO, a link to /dev/zero, a folder, a
// second name of another file, a file far larger than any plan) is neither read nor waited on:
// the start says it once, naming what stands there, whose it is and how to remove it, and goes
// on, the thing left standing and every table as it was. A generation refuses to write its plan
// over it, with the same words. Each start runs in a child: one that waits fails the test.
TEST_F(StoppedWork, WhatStandsAtThePlansNameIsSaidAndNeverReadOrWaitedOn)
{
    const fs::path victim = root_ / "VICTIM.TXT";
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* said;
        const char* remedy;
        bool (*stands)(fs::file_status);
    } cases[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo("GENERISANJE.TXT", 0600), 0); }, "stoji FIFO (imenovana cev)", "rm '",
         [](fs::file_status st) { return fs::is_fifo(st); }},
        {"link to /dev/zero", [] { fs::create_symlink("/dev/zero", "GENERISANJE.TXT"); },
         "stoji veza (link) ka /dev/zero", "rm '", [](fs::file_status st) { return fs::is_symlink(st); }},
        {"folder", [] { fs::create_directory("GENERISANJE.TXT"); }, "stoji folder", "Premestite ili uklonite",
         [](fs::file_status st) { return fs::is_directory(st); }},
        {"second name of another file", [&] { fs::create_hard_link(victim, "GENERISANJE.TXT"); },
         "stoji datoteka sa 2 imena (hard link)", "rm '", [](fs::file_status st) { return fs::is_regular_file(st); }},
        {"file far too large",
         [] {
             std::ofstream("GENERISANJE.TXT") << "x";
             fs::resize_file("GENERISANJE.TXT", rt::kSmallFileMost + 1);
         },
         "stoji datoteka od 1048577 bajtova, mnogo veća od bilo kog plana", "rm '", [](fs::file_status st) { return fs::is_regular_file(st); }},
    };
    const passwd* me = ::getpwuid(::geteuid());
    ASSERT_NE(me, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::directory_entry& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        make_table("SMENA.DBF", parse_structure(kShape), {{std::string("STARA")}});
        make_table("KUPON2.DBF", parse_structure(kShape), {{std::string("ARHIVA")}});
        std::ofstream(victim) << "ZRTVA|KUPON2.DBF|KUPON2COPY.DBF|0\r\nZAMENA\r\n";
        c.plant();
        const std::optional<std::string> answer = test_support::answer_in_child([&] {
            app::FINISH_STOPPED_WORK();
            app::NEDOVRSENA_GODINA();
            std::string said;
            for (const std::string& box : box_texts())
                said += box + "\x1e";
            app::HeldSwapPlan plan;
            const bool written = plan.write({{"KUPON2.GEN", "KUPON2.DBF", "KUPON2COPY.DBF", false, {}}});
            return said + "\x1f" + (written ? std::string("written") : "refused " + rt::last_error());
        });
        ASSERT_TRUE(answer.has_value()) << "the start waited";
        const std::string path = (data_ / "GENERISANJE.TXT").string();
        const std::size_t cut = answer->find('\x1f');
        ASSERT_NE(cut, std::string::npos) << *answer;
        const std::string boxes = answer->substr(0, cut);
        const std::string refusal = answer->substr(cut + 1);
        ASSERT_EQ(std::count(boxes.begin(), boxes.end(), '\x1e'), 1) << boxes;
        EXPECT_TRUE(boxes.starts_with("NEPOZNAT FAJL U FOLDERU PODATAKA|Na mestu GENERISANJE.TXT "
                                      "(plan formiranja poslovne godine) " + std::string(c.said)))
            << boxes;
        EXPECT_TRUE(refusal.starts_with("refused Na mestu GENERISANJE.TXT (plan formiranja poslovne godine) "
                                        + std::string(c.said)))
            << refusal;
        for (const std::string& text : {boxes, refusal}) {
            EXPECT_NE(text.find(", vlasnik " + std::string(me->pw_name) + ":"), std::string::npos) << text;
            EXPECT_NE(text.find(path), std::string::npos) << text;
            EXPECT_NE(text.find(c.remedy), std::string::npos) << text;
            for (const char* untrue : {"PREKINUTO", "NEMA DATOTEKE", "Obrisan", "U TOKU"})
                EXPECT_EQ(text.find(untrue), std::string::npos) << text;
        }
        EXPECT_NE(refusal.find("Zatim ponovite formiranje."), std::string::npos) << refusal;
        EXPECT_TRUE(c.stands(fs::symlink_status("GENERISANJE.TXT"))) << "left standing";
        EXPECT_EQ(first_name("SMENA.DBF"), "STARA");
        EXPECT_EQ(first_name("KUPON2.DBF"), "ARHIVA");
        EXPECT_FALSE(fs::exists("KUPON2COPY.DBF"));
        std::ifstream kept(victim);
        std::string line;
        std::getline(kept, line);
        EXPECT_EQ(line, "ZRTVA|KUPON2.DBF|KUPON2COPY.DBF|0\r");
    }
}

// A generation stopped with its archive under both names and the copy an earlier one kept set
// aside: a start that finishes it keeps the old archive as the copy; one that cannot (the new
// year is gone) puts the earlier copy back. No name is left shared or hidden.
TEST_F(StoppedWork, AStoppedGenerationKeepsOrPutsBackTheCopyKeptEarlier)
{
    const struct {
        const char* name;
        bool year_there;     // KUPON2.GEN still stands
        const char* archive; // KUPON2.DBF's first row after the start
        const char* copy;    // KUPON2COPY.DBF's
        const char* said;
    } cases[] = {
        {"finished", true, "NOVA", "STARA", "Zamena je sada završena"},
        {"the year gone", false, "STARA", "RANIJA", "KUPON2.DBF - ostala kakva je bila"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::directory_entry& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        make_table("SMENA.DBF", parse_structure(kShape), {{std::string("SMENA")}});
        make_table("KUPON2.DBF", parse_structure(kShape), {{std::string("STARA")}});
        make_table(rt::kept_earlier_name(data_ / "KUPON2COPY.DBF").string(), parse_structure(kShape),
                   {{std::string("RANIJA")}});
        if (c.year_there)
            make_table("KUPON2.GEN", parse_structure(kShape), {{std::string("NOVA")}});
        ASSERT_TRUE(rt::FILE_LINK("KUPON2.DBF", "KUPON2COPY.DBF"));
        std::ofstream("GENERISANJE.TXT") << "KUPON2.GEN|KUPON2.DBF|KUPON2COPY.DBF|0\r\nZAMENA\r\n";
        app::FINISH_STOPPED_WORK();
        const std::vector<std::string> said = box_texts();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        EXPECT_EQ(first_name("KUPON2.DBF"), c.archive);
        EXPECT_EQ(first_name("KUPON2COPY.DBF"), c.copy);
        EXPECT_EQ(names_of("KUPON2.DBF"), 1u);
        EXPECT_EQ(names_of("KUPON2COPY.DBF"), 1u);
        EXPECT_FALSE(rt::KEPT_EARLIER_STANDS("KUPON2COPY.DBF"));
        EXPECT_FALSE(fs::exists("GENERISANJE.TXT"));
        EXPECT_FALSE(fs::exists("KUPON2.GEN"));
    }
}

} // namespace
