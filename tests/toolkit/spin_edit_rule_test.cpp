#include "toolkit/spin_edit_rule.h"

#include <gtest/gtest.h>

namespace {

struct TReadCase {
  const char* Text;
  int32_t Expected; // read with a minimum of 2
};

class SpinEditRead : public testing::TestWithParam<TReadCase> {};

TEST_P(SpinEditRead, ReadsTheIntegerOrTheMinimum) {
  EXPECT_EQ(ReadSpinEditValue(GetParam().Text, 2), GetParam().Expected) << '"' << GetParam().Text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpinEditRead,
    testing::Values(TReadCase{"4", 4}, TReadCase{"150", 150}, TReadCase{"-5", -5}, TReadCase{"+7", 7},
                    TReadCase{"0", 0}, TReadCase{"007", 7}, TReadCase{"", 2}, TReadCase{"-", 2},
                    TReadCase{"+", 2}, TReadCase{".", 2}, TReadCase{"1.5", 2}, TReadCase{"abc", 2},
                    TReadCase{"1e3", 2}, TReadCase{" 7", 2}, TReadCase{"7 ", 2}, TReadCase{"--1", 2},
                    TReadCase{"2147483647", 2147483647}, TReadCase{"-2147483648", INT32_MIN},
                    TReadCase{"2147483648", 2}, TReadCase{"-2147483649", 2},
                    TReadCase{"99999999999999999999", 2}, TReadCase{"\xd9\xa3", 2}),
    [](const testing::TestParamInfo<TReadCase>& row) { return "Case" + std::to_string(row.index); });

TEST(SpinEditRule, ClampsUnlessTheBoundsAreEqual) {
  EXPECT_EQ(ClampSpinEditValue(150, 0, 99), 99);
  EXPECT_EQ(ClampSpinEditValue(-5, 0, 99), 0);
  EXPECT_EQ(ClampSpinEditValue(0, 2, 99), 2);
  EXPECT_EQ(ClampSpinEditValue(40, 0, 99), 40);
  EXPECT_EQ(ClampSpinEditValue(150, 5, 5), 150);
}

TEST(SpinEditRule, FormatsPlainDecimal) {
  EXPECT_EQ(FormatSpinEditValue(0), "0");
  EXPECT_EQ(FormatSpinEditValue(99), "99");
  EXPECT_EQ(FormatSpinEditValue(-5), "-5");
  EXPECT_EQ(FormatSpinEditValue(INT32_MIN), "-2147483648");
}

} // namespace
