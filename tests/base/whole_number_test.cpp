#include "base/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/keyed_text.h"

namespace {

constexpr int64_t Lowest = std::numeric_limits<int64_t>::min();
constexpr int64_t Highest = std::numeric_limits<int64_t>::max();

struct TCase {
  std::string_view Text;
  int64_t Min;
  int64_t Max;
  TWholeNumberReading Reading;
  int64_t Value;
};

// What each text reads as, and the same from UTF-16 code units.
TEST(WholeNumber, ReadsASignAndDigitsAgainstItsRange) {
  using enum TWholeNumberReading;
  const TCase cases[] = {
      {"12", 0, 99, InRange, 12},
      {"+7", 0, 99, InRange, 7},
      {"-5", -10, 10, InRange, -5},
      {"007", 0, 99, InRange, 7},
      {"-0", 0, 99, InRange, 0},
      {"150", 0, 99, Above, 99},
      {"-1", 0, 99, Below, 0},
      // Of any length: still a whole number, only a far one.
      {"99999999999999999999999", 0, 99, Above, 99},
      {"-99999999999999999999999", 0, 99, Below, 0},
      {"9223372036854775807", Lowest, Highest, InRange, Highest},
      {"9223372036854775808", Lowest, Highest, Above, Highest},
      {"-9223372036854775808", Lowest, Highest, InRange, Lowest},
      {"-9223372036854775809", Lowest, Highest, Below, Lowest},
      // No whole number: the minimum.
      {"", 2, 99, NoNumber, 2},
      {"+", 2, 99, NoNumber, 2},
      {"-", 2, 99, NoNumber, 2},
      {"+-5", 2, 99, NoNumber, 2},
      {"--5", 2, 99, NoNumber, 2},
      {"1.5", 2, 99, NoNumber, 2},
      {" 7", 2, 99, NoNumber, 2},
      {"7 ", 2, 99, NoNumber, 2},
      {"abc", 2, 99, NoNumber, 2},
      {"0x10", 2, 99, NoNumber, 2},
      {"99999999999999999999x", 2, 99, NoNumber, 2},
  };
  for (const TCase& c : cases) {
    const std::u16string wide(c.Text.begin(), c.Text.end());
    for (const TWholeNumber read : {ReadWholeNumber(c.Text, c.Min, c.Max),
                                    ReadWholeNumber(std::u16string_view(wide), c.Min, c.Max)}) {
      EXPECT_EQ(read.Reading, c.Reading) << "'" << c.Text << "'";
      EXPECT_EQ(read.Value, c.Value) << "'" << c.Text << "'";
    }
    const std::optional<int64_t> parsed = ParseWholeNumber(c.Text, c.Min, c.Max);
    EXPECT_EQ(parsed, c.Reading == InRange ? std::optional<int64_t>(c.Value) : std::nullopt) << "'" << c.Text << "'";
    EXPECT_EQ(ParseWholeNumber(std::u16string_view(wide), c.Min, c.Max), parsed) << "'" << c.Text << "'";
  }
  // Only ASCII digits count: an Arabic-Indic three and a fullwidth seven are no digits.
  EXPECT_EQ(ReadWholeNumber(std::u16string_view(u"\u0663"), 0, 9).Reading, NoNumber);
  EXPECT_EQ(ReadWholeNumber(std::u16string_view(u"1\uff17"), 0, 99).Reading, NoNumber);
}

TEST(WholeNumber, DigitsBeyondTheLimitReadAsOneMore) {
  EXPECT_EQ(ReadDigits(std::string_view("999"), 999), 999u);
  EXPECT_EQ(ReadDigits(std::string_view("1000"), 999), 1000u);
  EXPECT_EQ(ReadDigits(std::string_view("123456789012345678901234567890"), 5), 6u);
  EXPECT_EQ(ReadDigits(std::string_view("9"), 5), 6u);
  EXPECT_EQ(ReadDigits(std::string_view("0000000000000000000000000000012"), 99), 12u);
  EXPECT_EQ(ReadDigits(std::string_view(""), 99), std::nullopt);
  EXPECT_EQ(ReadDigits(std::string_view("+1"), 99), std::nullopt);
  EXPECT_EQ(ReadDigits(std::string_view("12345678901234567890123x"), 99), std::nullopt);
}

TEST(ClampToRange, ClampsUnlessTheBoundsAreEqual) {
  EXPECT_EQ(ClampToRange(150, 0, 99), 99);
  EXPECT_EQ(ClampToRange(-5, 0, 99), 0);
  EXPECT_EQ(ClampToRange(0, 2, 99), 2);
  EXPECT_EQ(ClampToRange(40, 0, 99), 40);
  EXPECT_EQ(ClampToRange(150, 5, 5), 150);
}

TEST(KeyedText, FillsEveryNameItHasAndLeavesTheOthers) {
  EXPECT_EQ(FillTemplate("{a} and {a}, {b}", {{"a", "x{a}"}}), "x{a} and x{a}, {b}");
  EXPECT_EQ(FillTemplate("n = {n}", {{"n", "1.333"}, {"m", "2"}}), "n = 1.333");
}

} // namespace
