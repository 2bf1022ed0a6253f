/*
 * Tests the table structure update (DBF_CREATE_UPDATE), the start's check that ends the program
 * (TABLE_READY_OR_END) and the structure compare (DC_ISSTRU) on real files in the fixture's data
 * folder. Most tests first build ROBA.DBF from kOld with two rows via make_old, then check the
 * resulting structure, the rows, the ".XXX" copy of the old table and the boxes recorded by the
 * GUI script. A rebuild must carry values over by field name and keep deletion marks. A failed
 * rebuild must leave ROBA.DBF byte for byte as it was. A table held by another holder is either
 * waited for silently or reported in one box.
 */
#include <gtest/gtest.h>

#include "app/structure_update.h"
#include "support/app_fixture.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

namespace fs = std::filesystem;
using app_test::make_table;
using app_test::parse_structure;
using app_test::read_rows;
using app_test::structure_of;

// Each entry is name, type, width and decimals, separated by semicolons for parse_structure; the
// rebuild cases change this list by one field, one width or the order.
const char* const kOld = "NAZIV_ C 20 0; KOL_ N 8 2; DATUM_ D 8 0; AKTIVAN_ L 1 0";

class StructureUpdate : public app_test::DataFolderTest {
protected:
    void make_old()
    {
        // The first row has non-ASCII letters and a date that a rebuild must keep; the second has
        // an empty date and false, and is the record deleted in the deletion-mark test.
        make_table("ROBA.DBF", parse_structure(kOld),
                   {{std::string("ŽICA ČELIČNA"), 12.5, rt::STOD("20260301"), true},
                    {std::string("KONAC"), 3.0, rt::Date(), false}});
    }
};

TEST_F(StructureUpdate, AMissingTableIsCreatedAndAnnounced)
{
    // With the last argument true the creation is announced in one box, and no ".XXX" copy is made
    // because there was no old table to keep.
    EXPECT_TRUE(app::DBF_CREATE_UPDATE("ROBA.DBF", parse_structure(kOld), "DBFNTX", true));
    EXPECT_EQ(structure_of("ROBA.DBF"), parse_structure(kOld));
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "|Create: ROBA.DBF");
    EXPECT_FALSE(rt::FILE_EXISTS("ROBA.XXX"));
}

TEST_F(StructureUpdate, AnEqualTableIsLeftAloneEvenWithOtherLetterCase)
{
    make_old();
    // An unchanged write time shows the table was not rewritten, even though both the file name
    // and the field names are given in lowercase.
    const auto before = fs::last_write_time(data_ / "ROBA.DBF");
    rt::Structure lower = parse_structure(kOld);
    for (auto& f : lower)
        f.name = rt::LOWER(f.name);
    EXPECT_TRUE(app::DBF_CREATE_UPDATE("roba.dbf", lower, "DBFNTX", true));
    EXPECT_EQ(fs::last_write_time(data_ / "ROBA.DBF"), before);
    EXPECT_FALSE(rt::FILE_EXISTS("ROBA.XXX"));
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(StructureUpdate, ChangedStructuresAreRebuiltKeepingValuesByName)
{
    // Character fields come back padded to their new width by characters, not bytes: "ŽICA
    // ČELIČNA" has 12 characters, so 8 spaces make it 20. A new field comes back blank and a
    // dropped field is lost.
    const struct {
        const char* name;
        const char* list;
        std::vector<rt::Value> first_row;
    } cases[] = {
        {"one field more", "NAZIV_ C 20 0; KOL_ N 8 2; DATUM_ D 8 0; AKTIVAN_ L 1 0; NOVO_ C 5 0",
         {std::string("ŽICA ČELIČNA        "), 12.5, rt::STOD("20260301"), true, std::string("     ")}},
        {"one field less", "NAZIV_ C 20 0; KOL_ N 8 2; DATUM_ D 8 0",
         {std::string("ŽICA ČELIČNA        "), 12.5, rt::STOD("20260301")}},
        {"wider field", "NAZIV_ C 30 0; KOL_ N 8 2; DATUM_ D 8 0; AKTIVAN_ L 1 0",
         {std::string("ŽICA ČELIČNA                  "), 12.5, rt::STOD("20260301"), true}},
        {"fields in another order", "KOL_ N 8 2; NAZIV_ C 20 0; DATUM_ D 8 0; AKTIVAN_ L 1 0",
         {12.5, std::string("ŽICA ČELIČNA        "), rt::STOD("20260301"), true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh old table, so its checks of ROBA.XXX see only the copy
        // made by this rebuild.
        rt::FERASE("ROBA.DBF");
        rt::FERASE("ROBA.XXX");
        make_old();
        // With the last argument false none of the four rebuilds shows a box, which is checked
        // after the loop.
        ASSERT_TRUE(app::DBF_CREATE_UPDATE("ROBA.DBF", parse_structure(c.list), "DBFNTX", false))
            << rt::last_error();
        EXPECT_EQ(structure_of("ROBA.DBF"), parse_structure(c.list));
        const auto rows = read_rows("ROBA.DBF");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], c.first_row);
        // The old table stays beside it, whole, as the ".XXX" copy.
        EXPECT_EQ(structure_of("ROBA.XXX"), parse_structure(kOld));
        EXPECT_EQ(read_rows("ROBA.XXX").size(), 2u);
        // No intermediate ROBA.NEW may remain once the rebuilt table is in place.
        EXPECT_FALSE(rt::FILE_EXISTS("ROBA.NEW"));
    }
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(StructureUpdate, DeletedRecordsAreCarriedOverWithTheirMark)
{
    make_old();
    rt::UseOptions opt;
    // The table is opened exclusive here so that DBDELETE can mark record 2 ("KONAC").
    opt.shared = false;
    ASSERT_TRUE(rt::USE("ROBA", opt));
    rt::DBGOTO(2);
    rt::DBDELETE();
    rt::DBCLOSEAREA();
    ASSERT_TRUE(app::DBF_CREATE_UPDATE("ROBA.DBF", parse_structure("NAZIV_ C 30 0")));
    ASSERT_TRUE(rt::USE("ROBA", opt));
    // A count of 2 shows the deleted record was copied into the new table rather than dropped.
    EXPECT_EQ(rt::RECCOUNT(), 2u);
    rt::DBGOTO(2);
    EXPECT_TRUE(rt::DELETED());
    EXPECT_EQ(rt::TRIM(rt::as_text(rt::FIELDGET("NAZIV_"))), "KONAC");
}

TEST_F(StructureUpdate, AFailedRebuildLeavesTheOriginalUntouched)
{
    make_old();
    // An older ".XXX" copy that is open elsewhere cannot be replaced, so the new table
    // cannot be put in place after it was filled.
    make_table("ROBA.XXX", parse_structure("STARO_ C 5 0"));
    rt::UseOptions opt;
    opt.alias = "OLDCOPY";
    // ROBA.XXX stays open under the alias OLDCOPY for the whole update.
    ASSERT_TRUE(rt::USE("ROBA.XXX", opt));
    // The whole file is read as bytes, so the later comparison proves nothing was written to it.
    const std::string before = rt::MEMOREAD("ROBA.DBF");
    EXPECT_FALSE(app::DBF_CREATE_UPDATE("ROBA.DBF", parse_structure("NAZIV_ C 30 0; KOL_ N 8 2"),
                                        "DBFNTX", true));
    rt::DBCLOSEALL();
    EXPECT_EQ(rt::MEMOREAD("ROBA.DBF"), before);
    EXPECT_EQ(read_rows("ROBA.DBF").size(), 2u);
    EXPECT_EQ(structure_of("ROBA.XXX"), parse_structure("STARO_ C 5 0"));
    EXPECT_FALSE(rt::FILE_EXISTS("ROBA.NEW"));
    ASSERT_FALSE(box_texts().empty());
    EXPECT_TRUE(box_texts().back().starts_with("STOP|Neuspela promena strukture za: ROBA.DBF\n")) << box_texts().back();
    EXPECT_NE(box_texts().back().find("ROBA.XXX"), std::string::npos) << "the reason names the copy held open";
}

TEST_F(StructureUpdate, ATableHeldElsewhereIsNotRebuilt)
{
    make_old();
    // The budget bounds the wait on the held table, so the update gives up and returns false
    // within the test.
    const test_support::BusyBudget budget("1500");
    rt::UseOptions opt;
    opt.alias = "HELD";
    // The table is held open here under the alias HELD, so the update cannot get ROBA for itself.
    ASSERT_TRUE(rt::USE("ROBA", opt));
    EXPECT_FALSE(app::DBF_CREATE_UPDATE("ROBA.DBF", parse_structure("NAZIV_ C 30 0"), "DBFNTX", false));
    rt::DBCLOSEALL();
    EXPECT_EQ(structure_of("ROBA.DBF"), parse_structure(kOld));
    EXPECT_EQ(read_rows("ROBA.DBF").size(), 2u);
    // No copy exists, so the rebuild stopped before it wrote anything.
    EXPECT_FALSE(rt::FILE_EXISTS("ROBA.XXX"));
}

// Programs starting together check and open the same tables; each holds one for a moment.
// A check or a rebuild that finds the table held waits until the other program lets go, and
// says nothing.
TEST_F(StructureUpdate, ATableAnotherProgramHoldsForAMomentIsWaitedFor)
{
    const struct {
        const char* what;
        const char* structure;
        bool held_shared;
        int tries;   // the refused opens the other program waits to see
    } cases[] = {
        {"the check waits while the other program holds the table exclusive", kOld, false, 1},
        {"the rebuild waits while the other program has the table open", "NAZIV_ C 30 0; KOL_ N 8 2", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make_old();
        gui::Script script;
        {
            // The other holder lets go only after seeing c.tries refused opens. In the first case
            // it holds the table exclusive, so even the check is refused. In the second it holds
            // it shared, so the rebuild is the step that must wait.
            test_support::HeldUntilTried other("ROBA", c.held_shared, c.tries);
            ASSERT_TRUE(other.holding());
            // quits reports whether the code ended the program; a wait that succeeds must not.
            EXPECT_FALSE(app_test::quits([&] {
                EXPECT_TRUE(app::TABLE_READY_OR_END("ROBA.DBF", parse_structure(c.structure), true, "OŠTEĆENA JE LISTA",
                                                    "OŠTEĆENA LISTA"));
            }));
            // A true result shows the table really was tried while held, so the test proved a wait
            // and not just an open that came after the release.
            EXPECT_TRUE(other.let_go_after_tries()) << "the table was tried while it was held";
        }
        EXPECT_EQ(structure_of("ROBA.DBF"), parse_structure(c.structure));
        EXPECT_EQ(read_rows("ROBA.DBF").size(), 2u);
        std::vector<std::string> shown;
        // Wait boxes and info boxes are allowed; any other box would be a notice that this case
        // forbids.
        for (const auto& b : script.boxes())
            if (b.kind != gui::BoxKind::WaitOpen && b.kind != gui::BoxKind::WaitClose && b.kind != gui::BoxKind::Info)
                shown.push_back(b.text());
        // gtest builds the message only on failure, so front() is reached only when shown has an
        // element.
        EXPECT_TRUE(shown.empty()) << shown.front();
        // Removing both files lets the next case's make_old start from scratch.
        fs::remove("ROBA.DBF");
        fs::remove("ROBA.XXX");
    }
}

// A table that is busy or cannot be created is not damaged: one box says what happened
// and the program ends without the damaged-table text.
TEST_F(StructureUpdate, ATableNotAvailableOrNotCreatedEndsWithOneBoxThatSaysSo)
{
    make_old();
    struct Case {
        const char* file;
        bool hold;
        gui::BoxKind kind;
        const char* first_line;
    };
    // A table held elsewhere ends with a not-available box. A table in a missing folder cannot be
    // created and ends with an error box instead.
    const Case cases[] = {
        {"ROBA.DBF", true, gui::BoxKind::TableNotAvailable, "Neuspela kontrola strukture za: ROBA.DBF"},
        {"NEMA/ROBA.DBF", false, gui::BoxKind::Error, "TABELA NEMA/ROBA.DBF NIJE NAPRAVLJENA"},
    };
    const test_support::BusyBudget budget("1500");
    for (const Case& c : cases) {
        // Both notice settings must end the same way, with exactly one box.
        for (bool notices : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (notices ? " with notices" : " without notices"));
            gui::Script script;
            rt::UseOptions opt;
            opt.alias = "HELD";
            opt.shared = false;
            if (c.hold) {
                ASSERT_TRUE(rt::USE("ROBA", opt));
            }
            EXPECT_TRUE(app_test::quits([&] {
                app::TABLE_READY_OR_END(c.file, parse_structure(kOld), notices, "OŠTEĆENA JE LISTA", "OŠTEĆENA LISTA");
            }));
            // The holding area is closed before the next iteration opens ROBA again.
            rt::DBCLOSEALL();
            // A held table: the wait box names it, then the one notice.
            ASSERT_EQ(script.waits().size(), c.hold ? 1u : 0u);
            if (c.hold) {
                EXPECT_EQ(script.waits()[0].lines.at(1), "ROBA.DBF");
            }
            const std::vector<gui::BoxRecord>& boxes = script.boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, c.kind);
            EXPECT_EQ(boxes[0].lines.at(0), c.first_line);
        }
    }
    // Neither the held case nor the failed create touched the original rows.
    EXPECT_EQ(read_rows("ROBA.DBF").size(), 2u);
}

TEST_F(StructureUpdate, EmptyNameOrListIsAProgrammersError)
{
    // An empty name and an empty structure list are each refused with one Stop box, which makes
    // two boxes in all.
    EXPECT_FALSE(app::DBF_CREATE_UPDATE("", parse_structure(kOld)));
    EXPECT_FALSE(app::DBF_CREATE_UPDATE("ROBA.DBF", {}));
    ASSERT_EQ(script().boxes().size(), 2u);
    for (const auto& b : script().boxes()) {
        EXPECT_EQ(b.kind, gui::BoxKind::Stop);
        EXPECT_EQ(b.text(), "GREŠKA PROGRAMERA");
    }
}

TEST_F(StructureUpdate, DcIsstruCodes)
{
    make_old();
    rt::UseOptions opt;
    ASSERT_TRUE(rt::USE("ROBA", opt));
    const rt::Structure same = parse_structure(kOld);
    // DC_ISSTRU compares the list with the table open in the current work area.
    EXPECT_TRUE(app::DC_ISSTRU(same).equal);
    const auto shorter = app::DC_ISSTRU(parse_structure("NAZIV_ C 20 0; KOL_ N 8 2"));
    EXPECT_FALSE(shorter.equal);
    // A list shorter than the table gives MoreFields. With the second argument false, that
    // difference is not counted and the result is equal.
    EXPECT_EQ(shorter.code, app::StruCode::MoreFields);
    EXPECT_TRUE(app::DC_ISSTRU(parse_structure("NAZIV_ C 20 0; KOL_ N 8 2"), false).equal);
    const auto renamed = app::DC_ISSTRU(parse_structure("IME_ C 20 0; KOL_ N 8 2; DATUM_ D 8 0; AKTIVAN_ L 1 0"));
    EXPECT_TRUE(renamed.name_changed);
    EXPECT_EQ(renamed.code, app::StruCode::Different);
    const auto retyped = app::DC_ISSTRU(parse_structure("NAZIV_ C 20 0; KOL_ C 8 0; DATUM_ D 8 0; AKTIVAN_ L 1 0"));
    EXPECT_TRUE(retyped.type_changed);
    const auto longer = app::DC_ISSTRU(parse_structure(std::string(kOld) + "; X_ C 1 0"));
    // A list with one field more than the table gives FewerFields.
    EXPECT_EQ(longer.code, app::StruCode::FewerFields);
    rt::DBCLOSEAREA();
    // With the area closed there is no table to compare against, so the code is NoTable.
    EXPECT_EQ(app::DC_ISSTRU(same).code, app::StruCode::NoTable);

    // Names are compared on their first 10 characters, without regard to case.
    make_table("DUGO.DBF", parse_structure("SIFRA_ARTI C 5 0"));
    ASSERT_TRUE(rt::USE("DUGO", opt));
    // "SIFRA_ARTI" has 10 characters. "sifra_artikla" matches it on its first 10 characters
    // ignoring case, but the 9-character "SIFRA_ART" does not.
    EXPECT_TRUE(app::DC_ISSTRU(parse_structure("sifra_artikla C 5 0")).equal);
    EXPECT_TRUE(app::DC_ISSTRU(parse_structure("SIFRA_ART C 5 0")).name_changed);
    rt::DBCLOSEAREA();
}

} // namespace
