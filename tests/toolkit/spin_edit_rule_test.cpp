/*
 * Pins down how the text of a spin edit becomes a number and back. One table of texts runs through
 * both the narrow and the UTF-16 reader, which must agree: an optional sign and ASCII digits that
 * fit 32 bits give the integer, and the other texts give the minimum. Further tests cover code
 * units with no narrow counterpart and the formatting of plain decimals.
 */
#include "toolkit/spin_edit_rule.h"

#include <gtest/gtest.h>

#include "tests/case_name.h"

namespace {

struct TReadCase {
  const char* Text;
  int32_t Expected; // read with a minimum of 2
};

class SpinEditRead : public testing::TestWithParam<TReadCase> {};

TEST_P(SpinEditRead, ReadsTheIntegerOrTheMinimum) {
  EXPECT_EQ(ReadSpinEditValue(GetParam().Text, 2), GetParam().Expected) << '"' << GetParam().Text << '"';
}

// The widget reads its UTF-16 text directly; each byte widened to one code unit must read the same.
TEST_P(SpinEditRead, ReadsTheSameFromUtf16) {
  const std::string_view text = GetParam().Text;
  std::u16string wide;
  for (const char c : text) {
    // Where char is signed, a direct cast would turn the byte 0xd9 into 0xffd9 instead of 0x00d9.
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  EXPECT_EQ(ReadSpinEditValue(std::u16string_view(wide), 2), GetParam().Expected) << '"' << text << '"';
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
    [](const testing::TestParamInfo<TReadCase>& row) { return CaseName(row.index, row.param.Text); });

TEST(SpinEditRule, Utf16CodeUnitsOutsideAsciiAreNoDigits) {
  EXPECT_EQ(ReadSpinEditValue(u"\u0663", 2), 2);         // Arabic-Indic digit three
  EXPECT_EQ(ReadSpinEditValue(u"\uFF17", 2), 2);         // fullwidth digit seven
  EXPECT_EQ(ReadSpinEditValue(u"1\U0001D7D8", 2), 2);    // a digit outside the basic plane
  EXPECT_EQ(ReadSpinEditValue(u"\u0137", 2), 2);         // low byte is '7'
  // The explicit length keeps the NUL and the 5 in the view. A reader that stopped at the NUL
  // would give 4.
  EXPECT_EQ(ReadSpinEditValue(std::u16string_view(u"4\0" "5", 3), 2), 2);
  EXPECT_EQ(ReadSpinEditValue(u"-2147483648", 2), INT32_MIN);
  EXPECT_EQ(ReadSpinEditValue(u"+0042", 2), 42);
}

TEST(SpinEditRule, FormatsPlainDecimal) {
  EXPECT_EQ(FormatSpinEditValue(0), "0");
  EXPECT_EQ(FormatSpinEditValue(99), "99");
  EXPECT_EQ(FormatSpinEditValue(-5), "-5");
  // The magnitude of INT32_MIN does not fit an int32_t, so negating it before formatting would
  // overflow.
  EXPECT_EQ(FormatSpinEditValue(INT32_MIN), "-2147483648");
}

} // namespace
