/*
 * Checks that each kind of runtime value reports its type letter, U for none and C, N, D and L,
 * and that the typed accessors return the held value, or the empty value of the asked type when
 * the value holds another type.
 */
#include <gtest/gtest.h>

#include "runtime/value.h"

namespace {

TEST(Value, TypeLettersAndConvertingAccessors)
{
    const rt::Value nil;
    const rt::Value text = std::string("ABC");
    const rt::Value number = 12.5;
    const rt::Value date = rt::Date::from_ymd(2026, 1, 2);
    const rt::Value logical = true;
    EXPECT_EQ(rt::type_letter(nil), 'U');
    EXPECT_EQ(rt::type_letter(text), 'C');
    EXPECT_EQ(rt::type_letter(number), 'N');
    EXPECT_EQ(rt::type_letter(date), 'D');
    EXPECT_EQ(rt::type_letter(logical), 'L');
    EXPECT_EQ(rt::as_text(text), "ABC");
    EXPECT_EQ(rt::as_number(number), 12.5);
    EXPECT_EQ(rt::as_date(date), rt::Date::from_ymd(2026, 1, 2));
    EXPECT_TRUE(rt::as_logical(logical));
    // Another type gives the empty value of the asked type.
    EXPECT_EQ(rt::as_text(number), "");
    EXPECT_EQ(rt::as_number(text), 0.0);
    // A value holding nothing gives an empty date, not an error.
    EXPECT_TRUE(rt::as_date(nil).empty());
    EXPECT_FALSE(rt::as_logical(text));
}

} // namespace
