// The card kit's captions and closing row.
#include <gtest/gtest.h>

#include "screens/card_kit.h"
#include "support/app_fixture.h"

namespace {

class CardKit : public app_test::DataFolderTest {};

TEST_F(CardKit, CardCaptionsPointAndTheSpacerKeepsThePacksPointer)
{
    // A one-column SP_ROBE table, opened under the alias SIFARNIK1, supplies the ROBS_ field that
    // the card binds.
    app_test::make_table("SP_ROBE.DBF", app_test::parse_structure("ROBS_ C 5 0"));
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "SIFARNIK1"}));
    screens::CardFrame c;
    screens::card_begin(c);
    screens::card_field(c, "ŠIFRA", "ROBS_", " Interna šifra artikla ");
    screens::card_exit(c, "Exit");
    // Only say-get elements are collected. The field's caption carries the arrow pointer, while
    // the single-space spacer after it keeps the default pointer.
    std::vector<std::pair<std::string, gui::Pointer>> labels;
    for (const gui::Element& e : c.GetList)
        if (e.kind == gui::DCSAYGET)
            labels.emplace_back(e.caption(), e.pointer);
    EXPECT_EQ(labels, (std::vector<std::pair<std::string, gui::Pointer>>{{"ŠIFRA", gui::Pointer::Arrow},
                                                                          {" ", gui::Pointer::Default}}));
}

} // namespace
