#include <gtest/gtest.h>

#include <vector>

#include "trace_options.h"

namespace {

std::optional<TTraceOptions> Parse(std::vector<const char*> args, std::string& error) {
  return ParseTraceOptions(args, error);
}

TEST(TraceOptions, DefaultsWithoutArguments) {
  std::string error;
  const auto options = Parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->Molecules, 4);
  EXPECT_EQ(options->FrameSpeed, 0);
  EXPECT_EQ(options->WaterSpeed, 40);
  EXPECT_EQ(options->Frames, 3334);
  EXPECT_EQ(options->FirstFrame, 0);
  EXPECT_EQ(options->Every, 1);
  EXPECT_FALSE(options->Help);
  EXPECT_FALSE(options->Version);
}

TEST(TraceOptions, VersionIsAFlagBesideTheOthers) {
  std::string error;
  const auto options = Parse({"--version", "--molecules", "7"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->Version);
  EXPECT_FALSE(options->Help);
  EXPECT_EQ(options->Molecules, 7);
}

TEST(TraceOptions, EveryOptionAtItsLimitsAndTheLastOneWins) {
  std::string error;
  const auto options = Parse({"--molecules", "1", "--frame-speed", "99", "--water-speed", "0", "--frames",
                              "2147483647", "--first-frame", "1", "--every", "9223372036854775807",
                              "--molecules=99", "--water-speed", "+7"},
                             error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->Molecules, 99);
  EXPECT_EQ(options->FrameSpeed, 99);
  EXPECT_EQ(options->WaterSpeed, 7);
  EXPECT_EQ(options->Frames, 2147483647);
  EXPECT_EQ(options->FirstFrame, 1);
  EXPECT_EQ(options->Every, INT64_MAX);
}

struct TBadCase {
  std::vector<const char*> Args;
  const char* Message;
};

class TraceOptionsRejects : public testing::TestWithParam<TBadCase> {};

TEST_P(TraceOptionsRejects, WithOneLineNamingTheOption) {
  std::string error;
  EXPECT_FALSE(Parse(GetParam().Args, error));
  EXPECT_EQ(error, GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceOptionsRejects,
    testing::Values(
        TBadCase{{"--molecules", "0"}, "fizeau-trace: --molecules takes an integer from 1 to 99, not '0'"},
        TBadCase{{"--molecules", "100"}, "fizeau-trace: --molecules takes an integer from 1 to 99, not '100'"},
        TBadCase{{"--molecules", "12x"}, "fizeau-trace: --molecules takes an integer from 1 to 99, not '12x'"},
        TBadCase{{"--water-speed", "-1"}, "fizeau-trace: --water-speed takes an integer from 0 to 99, not '-1'"},
        TBadCase{{"--frame-speed", " 5"}, "fizeau-trace: --frame-speed takes an integer from 0 to 99, not ' 5'"},
        TBadCase{{"--frames", "0"}, "fizeau-trace: --frames takes an integer from 1 to 2147483647, not '0'"},
        TBadCase{{"--frames", "2147483648"},
                 "fizeau-trace: --frames takes an integer from 1 to 2147483647, not '2147483648'"},
        TBadCase{{"--first-frame", "2"}, "fizeau-trace: --first-frame takes 0 or 1, not '2'"},
        TBadCase{{"--every", "0"}, "fizeau-trace: --every takes an integer of at least 1, not '0'"},
        TBadCase{{"--every", "99999999999999999999"},
                 "fizeau-trace: --every takes an integer of at least 1, not '99999999999999999999'"},
        TBadCase{{"--every", ""}, "fizeau-trace: --every takes an integer of at least 1, not ''"},
        TBadCase{{"--frames", "+-3"}, "fizeau-trace: --frames takes an integer from 1 to 2147483647, not '+-3'"},
        TBadCase{{"--frames"}, "fizeau-trace: --frames needs a value: an integer from 1 to 2147483647"},
        TBadCase{{"--speed", "3"}, "fizeau-trace: unknown option '--speed' (try --help)"},
        TBadCase{{"4"}, "fizeau-trace: unknown option '4' (try --help)"},
        TBadCase{{"--molecules", "4", "--molecules", "x"},
                 "fizeau-trace: --molecules takes an integer from 1 to 99, not 'x'"}));

} // namespace
