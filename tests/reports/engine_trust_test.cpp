// The engine library of the program folder, which every terminal user may write: a library
// another user put in its place is never loaded, and the box names it; root's own engine in a
// sticky folder still loads and prints.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iterator>

#include "report_fixture.h"
#include "reports/etxtfile_to_fastreport.h"
#include "platform/osnovka/trusted_files.h"
#include "reports/frreportmanager.h"
#include "runtime/files.h"
#include "support/marker_library.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

class EngineTrust : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        mark = data / "engine.mark";
        ::setenv("KUPON_TEST_MARK", mark.c_str(), 1);
        std::ifstream in(KUPON_MARKER_LIBRARY, std::ios::binary);
        library = std::string(std::istreambuf_iterator<char>(in), {});
        // A planted library that is not loaded is refused, not one that could not load.
        ASSERT_TRUE(test_support::marker_needed_loaded()) << ::dlerror();
    }
    void TearDown() override
    {
        ::unsetenv("KUPON_TEST_MARK");
        ::chmod(prog.c_str(), 0700);
        ReportFixture::TearDown();
    }

    std::string report_text() const
    {
        const fs::path file = data / "smena.txt";
        EXPECT_TRUE(rt::WRITE_LINES(file.string(), {"IZVEŠTAJ SMENE 1", "RBr.|ŠIFRA|NAZIV", "   1  00001  ŽICA"}));
        return file.string();
    }

    fs::path mark;
    std::string library;   // the bytes of a library that leaves a mark when loaded
};

// Another user's library as the engine, as it would meet the program folder: the name taken
// over in a folder everyone may change (renamed away, theirs put in its place), or put where
// the engine was missing in a sticky folder (closed to others afterwards: root counts nothing
// in a folder others may add names to, not even its own engine). Neither is loaded; the report
// is not made.
TEST_F(EngineTrust, AnotherUsersLibraryIsNotLoaded)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    const fs::path engine = prog / "KORENDIR9.DLL";
    const fs::path away = prog / "KORENDIR9.OLD";
    const struct {
        const char* attack;
        mode_t folder;
        std::function<void()> take_over;
        std::function<void()> give_back;
        const char* reason_of;   // "file" or "folder": which the reason names first
        bool shift_report;       // also through the shift report's text output
    } cases[] = {
        {"renamed away and replaced (0777)", 0777,
         [&] {
             ASSERT_EQ(test_support::rename_as_other_user(engine, away), 0);
             ASSERT_EQ(test_support::own_file_of_other_user(engine, library, 0755), 0);
         },
         [&] {
             fs::remove(engine);
             fs::rename(away, engine);
         },
         "folder", false},
        {"put where it was missing (1777)", 01777,
         [&] {
             fs::rename(engine, away);
             ASSERT_EQ(test_support::own_file_of_other_user(engine, library, 0755), 0);
             ASSERT_EQ(::chmod(prog.c_str(), 0755), 0);
         },
         [&] {
             fs::remove(engine);
             fs::rename(away, engine);
         },
         "file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attack);
        osnovka::proc().refused_shown.clear();   // each case as a start of its own
        ASSERT_EQ(::chmod(prog.c_str(), c.folder), 0);
        c.take_over();
        std::size_t shown = script->boxes().size();
        const auto refused_box = [&] {
            ASSERT_EQ(script->boxes().size(), shown + 1);
            const gui::BoxRecord& box = script->boxes().back();
            ++shown;
            EXPECT_EQ(box.kind, gui::BoxKind::Error);
            ASSERT_GE(box.lines.size(), 3u) << box.text();
            EXPECT_EQ(box.lines[0], "Izveštaj nije napravljen: program za izveštaje nije učitan");
            EXPECT_EQ(box.lines[1], engine.string());
            const fs::path named = std::string(c.reason_of) == "file" ? engine : prog;
            EXPECT_EQ(box.lines[2].rfind(named.string() + ": ", 0), 0u) << box.lines[2];
        };

        const reports::frReportManager& manager = reports::new_report_manager();
        EXPECT_FALSE(manager.loaded());
        refused_box();
        if (c.shift_report) {
            EXPECT_FALSE(reports::ETXTFILE_TO_FASTREPORT(report_text(), {}, 1.0));
            refused_box();   // this report too says it is not made
            EXPECT_FALSE(rt::USED("DBFFILE")) << "the line table is closed";
        }
        EXPECT_FALSE(fs::exists(mark)) << "their library ran";
        EXPECT_TRUE(log_lines().empty()) << "no engine entry ran";
        EXPECT_TRUE(fs::is_empty(data / "pdf")) << "no report was made";
        c.give_back();
    }

    // Root's own engine in the sticky folder others may write does not count: they add names
    // there (a library of root's moved in where the engine was missing).
    ASSERT_EQ(::chmod(prog.c_str(), 01777), 0);
    osnovka::proc().refused_shown.clear();
    EXPECT_FALSE(reports::new_report_manager().loaded());
    ASSERT_FALSE(script->boxes().empty());
    EXPECT_NE(script->boxes().back().text().find(prog.string() + ": " + osnovka::kNamesAdded), std::string::npos)
        << script->boxes().back().text();
    // In a folder only root may write it counts: the report is made and printed.
    ASSERT_EQ(::chmod(prog.c_str(), 0755), 0);
    const std::size_t boxes = script->boxes().size();
    EXPECT_TRUE(reports::ETXTFILE_TO_FASTREPORT(report_text(), {}, 1.0));
    EXPECT_EQ(script->boxes().size(), boxes);
    const std::string pdf = report_files::pdf_text(data / "pdf" / "TXT-P.pdf");
    EXPECT_NE(pdf.find("IZVEŠTAJ SMENE 1"), std::string::npos) << pdf;
    EXPECT_FALSE(fs::exists(mark));
}

// An engine that does not count refuses every report of a start alike (nothing loaded, no
// entry run, no file made), and every report refused says so in a box naming the engine.
// Here the engine is a file every user may write.
TEST_F(EngineTrust, EveryReportARefusedEngineStopsHasItsBox)
{
    const fs::path engine = prog / "KORENDIR9.DLL";
    fs::remove(engine);
    std::ofstream(engine, std::ios::binary) << library;
    ASSERT_EQ(::chmod(engine.c_str(), 0666), 0);
    const auto refused_box = [&](std::size_t shown) {
        ASSERT_EQ(script->boxes().size(), shown + 1) << "each refused report has one box";
        const gui::BoxRecord& box = script->boxes().back();
        EXPECT_EQ(box.kind, gui::BoxKind::Error);
        ASSERT_GE(box.lines.size(), 3u) << box.text();
        EXPECT_EQ(box.lines[0], "Izveštaj nije napravljen: program za izveštaje nije učitan");
        EXPECT_EQ(box.lines[1], engine.string());
        EXPECT_EQ(box.lines[2].rfind(engine.string() + ": ", 0), 0u) << box.lines[2];
    };
    osnovka::proc().refused_shown.clear();
    std::size_t shown = script->boxes().size();
    EXPECT_FALSE(reports::new_report_manager().loaded());
    refused_box(shown++);
    for (int report = 0; report < 3; ++report) {
        SCOPED_TRACE(report);
        EXPECT_FALSE(reports::ETXTFILE_TO_FASTREPORT(report_text(), {}, 1.0));
        EXPECT_FALSE(rt::USED("DBFFILE")) << "the line table is closed";
        refused_box(shown++);
    }
    EXPECT_FALSE(fs::exists(mark)) << "the library ran";
    EXPECT_TRUE(log_lines().empty()) << "no engine entry ran";
    EXPECT_TRUE(fs::is_empty(data / "pdf")) << "no report was made";
}

} // namespace
