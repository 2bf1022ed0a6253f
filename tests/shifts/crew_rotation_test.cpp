// The rotation of the crew groups and the administrator's test and change of it.
#include "shifts/crew_rotation.h"
#include "shifts_fixture.h"

namespace shifts_test {
namespace {

TEST(Rotation, TableOfStartGroupAndCyclePosition)
{
    // Each row is a start group and each column a cycle position from 1 to 4. Every step moves the
    // three-letter window one letter back in the cycle A, B, C, D, so start A at position 2 gives
    // D, A, B.
    const char* want[4][4] = {
        {"ABC", "DAB", "CDA", "BCD"},
        {"BCD", "ABC", "DAB", "CDA"},
        {"CDA", "BCD", "ABC", "DAB"},
        {"DAB", "CDA", "BCD", "ABC"},
    };
    const char* starts[4] = {"A", "B", "C", "D"};
    for (int s = 0; s < 4; ++s) {
        for (int krug = 1; krug <= 4; ++krug) {
            const auto g = shifts::grupa_za_smene(starts[s], krug);
            EXPECT_EQ(g[0] + g[1] + g[2], want[s][krug - 1]) << starts[s] << " " << krug;
        }
    }
    // A lowercase start group is not recognised, and its first slot comes back empty.
    EXPECT_EQ(shifts::grupa_za_smene("a", 1)[0], "");
}

// One day for the parameterised group test, with the whole box text expected for it.
struct TestCase {
    const char* day;
    const char* text;
};

class GroupTest : public ShiftsTest, public ::testing::WithParamInterface<TestCase> {};

TEST_P(GroupTest, ShowsTheShiftOneGroupOfEachStartGroup)
{
    set_now("20250601", "10:00:00");
    set_context(1, date(GetParam().day), "M1");
    // The context's own group B is set so the test can show that GRUPA_START leaves it unchanged.
    app::proc().ctx.grupa___smene = "B";
    shifts::GRUPA_START();
    // The box lists what each start group maps to on that day. The shift number and the group in
    // the context stay as they were.
    EXPECT_EQ(box_texts(), std::vector<std::string>{std::string("Zamena grupa po smenama|") + GetParam().text});
    EXPECT_EQ(app::proc().ctx.broj___smene, 1);
    EXPECT_EQ(app::proc().ctx.grupa___smene, "B");
}

// 1 and 5 January, four days apart, both map each group to itself. 2 January moves it one back, so
// B gives A. 31 December 2024 gives no group at all.
INSTANTIATE_TEST_SUITE_P(Days, GroupTest, ::testing::Values(
    TestCase{"20250101", "Za DATUM 01.01.2025\nZa SMENA 1\n \nZadaj A dobiješ A\nZadaj B dobiješ B\n"
                         "Zadaj C dobiješ C\nZadaj D dobiješ D\n"},
    TestCase{"20250102", "Za DATUM 02.01.2025\nZa SMENA 1\n \nZadaj A dobiješ D\nZadaj B dobiješ A\n"
                         "Zadaj C dobiješ B\nZadaj D dobiješ C\n"},
    TestCase{"20250105", "Za DATUM 05.01.2025\nZa SMENA 1\n \nZadaj A dobiješ A\nZadaj B dobiješ B\n"
                         "Zadaj C dobiješ C\nZadaj D dobiješ D\n"},
    TestCase{"20241231", "Za DATUM 31.12.2024\nZa SMENA 1\n \nZadaj A dobiješ \nZadaj B dobiješ \n"
                         "Zadaj C dobiješ \nZadaj D dobiješ \n"}));

TEST_F(ShiftsTest, GroupTestOnlyForShiftOne)
{
    set_context(2, date("20250310"), "M1");
    shifts::GRUPA_START();
    // Shift 2 is refused with a STOP box and no mapping.
    EXPECT_EQ(box_texts(), std::vector<std::string>{"STOP|Smena mora biti postavljena na SMENA 1"});
}

TEST_F(ShiftsTest, GroupChangeLeftOrDeclinedGeneratesNothing)
{
    // The archive holds one ticket, so the count at the end shows that no left or declined path
    // generated anything.
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("KEEP")}});
    // Buttons 5 and 0 end the change without asking the question.
    script().answer_button("Promena grupa radnika po smenama", 5);
    shifts::PROMENA_GRUPA_PO_SMENAMA();
    script().answer_button("Promena grupa radnika po smenama", 0);
    shifts::PROMENA_GRUPA_PO_SMENAMA();
    // Button 3 leads to the question for group C, as the texts checked below show. Declining that
    // question ends the run.
    script().answer_button("Promena grupa radnika po smenama", 3).answer_no("Promena grupa radnika po smenama");
    shifts::PROMENA_GRUPA_PO_SMENAMA();
    // Accepting the change but declining the archive question still generates nothing.
    script().answer_button("Promena grupa radnika po smenama", 3)
        .answer_yes("Promena grupa radnika po smenama")
        .answer_no("RADNA ARHIVA KUPONA");
    shifts::PROMENA_GRUPA_PO_SMENAMA();
    script().verify();
    EXPECT_EQ(archive().size(), 1u);
    // Only the two button-3 runs asked the change question, and both asked it for group C.
    std::vector<std::string> questions;
    for (const gui::BoxRecord& b : script().boxes())
        if (b.kind == gui::BoxKind::Question && b.title == "Promena grupa radnika po smenama")
            questions.push_back(b.text());
    EXPECT_EQ(questions, std::vector<std::string>(2, "Generisanje godišnje arhive kupona\n"
                                                     "koja u smeni SMENA 1 ima grupu: C\n"));
}

} // namespace
} // namespace shifts_test
