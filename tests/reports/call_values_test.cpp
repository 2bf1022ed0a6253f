// Named call values: visible by name to everything a call reaches, hiding outer values
// of the same name, and gone when the call returns.
#include <gtest/gtest.h>

#include "runtime/callvalues.h"

namespace {

std::string text_of(const char* name)
{
    const rt::CallValue* v = rt::find_call_value(name);
    return v ? rt::as_text(v->value) : "<none>";
}

TEST(NamedCallValues, InnerCallHidesOuterValuesUntilItReturns)
{
    rt::CallValueScope outer;
    outer.create("tmp_RetVal", rt::call_value_of(std::string("spolja")));
    {
        rt::CallValueScope inner;
        inner.create("tmp_RetVal", rt::call_value_of(std::string()));
        EXPECT_TRUE(rt::set_call_value("tmp_RetVal", rt::call_value_of(std::string("iznutra"))));
        EXPECT_EQ(text_of("tmp_RetVal"), "iznutra");
        // A value the outer call creates meanwhile outlives the inner scope.
        outer.create("tmp_Param", rt::call_value_of(std::string("dodat")));
    }
    EXPECT_EQ(text_of("tmp_RetVal"), "spolja");
    EXPECT_EQ(text_of("tmp_Param"), "dodat");
}

TEST(NamedCallValues, NothingExistsOutsideACall)
{
    {
        rt::CallValueScope call;
        call.create("tmp_Result", rt::call_value_of(std::string()));
    }
    EXPECT_EQ(rt::find_call_value("tmp_Result"), nullptr);
    EXPECT_FALSE(rt::set_call_value("tmp_Result", rt::call_value_of(1.0)));
    EXPECT_TRUE(rt::get_call_value("tmp_Result").is_empty());
}

TEST(NamedCallValues, ArraysAreSharedWithTheCaller)
{
    auto items = std::make_shared<std::vector<rt::CallValue>>(1);
    rt::CallValueScope call;
    rt::CallValue v;
    v.array = items;
    call.create("tmp_Param", v);
    rt::find_call_value("tmp_Param")->array->resize(4);
    EXPECT_EQ(items->size(), 4u);
}

} // namespace
