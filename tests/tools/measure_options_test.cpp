#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "option_refusals.h"
#include "tests/case_name.h"
#include "tools/measure/measure_options.h"

namespace {

// ---- the list of water speeds ----

struct TListCase {
  const char* Text;
  std::vector<int32_t> Speeds;
};

void PrintTo(const TListCase& item, std::ostream* out) { *out << '"' << item.Text << '"'; }

class WaterSpeedList : public testing::TestWithParam<TListCase> {};

TEST_P(WaterSpeedList, ReadsSortedEachOnce) {
  const auto speeds = ParseWaterSpeedList(GetParam().Text);
  ASSERT_TRUE(speeds) << GetParam().Text;
  EXPECT_EQ(*speeds, GetParam().Speeds);
}

INSTANTIATE_TEST_SUITE_P(Good, WaterSpeedList,
                         testing::Values(TListCase{"40", {40}}, TListCase{"0,99", {0, 99}},
                                         TListCase{"90-95", {90, 91, 92, 93, 94, 95}},
                                         TListCase{"0-10/3", {0, 3, 6, 9, 10}}, // the end is always in
                                         TListCase{"0-99/99", {0, 99}}, TListCase{"7-7", {7}},
                                         TListCase{"5,1,5,0-2", {0, 1, 2, 5}}, TListCase{"007", {7}}),
                         [](const testing::TestParamInfo<TListCase>& row) { return CaseName(row.index, row.param.Text); });

TEST(WaterSpeedList, DefaultIsEveryFifthAndTheTop) {
  std::vector<int32_t> expected;
  for (int32_t speed = 0; speed <= 95; speed += 5) {
    expected.push_back(speed);
  }
  expected.push_back(99);
  EXPECT_EQ(DefaultWaterSpeeds(), expected);
  EXPECT_EQ(ParseWaterSpeedList("0-99/5"), expected);
}

class BadWaterSpeedList : public testing::TestWithParam<const char*> {};

TEST_P(BadWaterSpeedList, IsRefused) { EXPECT_FALSE(ParseWaterSpeedList(GetParam())) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(Bad, BadWaterSpeedList,
                         testing::Values("", ",", "1,", ",1", "1,,2", "100", "-1", "+5", " 5", "5 ", "x", "1.5", "10-5",
                                         "0-100", "0-99/0", "0-99/", "-5", "0-", "5/2", "1-2-3", "0-99/5/2", "0-99/100",
                                         "99999999999999999999"),
                         [](const testing::TestParamInfo<const char*>& row) { return CaseName(row.index, row.param); });

// ---- which options go together ----

TEST(MeasureOptions, EveryOptionOfTheMeasurement) {
  std::string error;
  const auto options = Parse({"--measure", "--molecules", "3", "--frame-speed", "20", "--water-speeds", "0-20/10",
                              "--cycles=7", "--jobs", "3", "--csv", "--plot", "out/fresnel.PNG"},
                             error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->Measure.Enabled);
  EXPECT_EQ(options->Scene.MoleculeCount, 3);
  EXPECT_EQ(options->Scene.FrameSpeed, 20);
  EXPECT_EQ(options->Measure.WaterSpeeds, (std::vector<int32_t>{0, 10, 20}));
  EXPECT_EQ(options->Measure.Cycles, 7);
  EXPECT_EQ(options->Measure.Jobs, 3);
  EXPECT_TRUE(options->Measure.Csv);
  EXPECT_EQ(options->Measure.PlotFile, "out/fresnel.PNG");

  const auto defaults = Parse({"--measure"}, error);
  ASSERT_TRUE(defaults) << error;
  EXPECT_EQ(defaults->Measure.WaterSpeeds, DefaultWaterSpeeds());
  EXPECT_EQ(defaults->Measure.Cycles, 10);
  EXPECT_EQ(defaults->Measure.Jobs, 0); // one per processor
  EXPECT_FALSE(defaults->Measure.Csv);
  EXPECT_TRUE(defaults->Measure.PlotFile.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Measure, OptionsRefuse,
    testing::Values(
        TRefusal{{"--measure", "--every", "2"},
                 "fizeau-trace: --every is an option of the trace and cannot be used with --measure"},
        TRefusal{{"--frames", "9", "--measure"},
                 "fizeau-trace: --frames is an option of the trace and cannot be used with --measure"},
        TRefusal{{"--measure", "--first-frame=1"},
                 "fizeau-trace: --first-frame is an option of the trace and cannot be used with --measure"},
        TRefusal{{"--measure", "--water-speed", "40"},
                 "fizeau-trace: --water-speed is an option of the trace and cannot be used with --measure (it "
                 "takes --water-speeds LIST)"},
        TRefusal{{"--cycles", "5"}, "fizeau-trace: --cycles works only with --measure"},
        TRefusal{{"--csv"}, "fizeau-trace: --csv works only with --measure"},
        TRefusal{{"--water-speeds", "5"}, "fizeau-trace: --water-speeds works only with --measure"},
        TRefusal{{"--plot", "a.png"}, "fizeau-trace: --plot works only with --measure"},
        TRefusal{{"--measure", "--water-speeds", "0-100"},
                 "fizeau-trace: --water-speeds takes a comma list of integers 0..99 and ranges A-B or A-B/S, not "
                 "'0-100'"},
        TRefusal{{"--measure", "--water-speeds"},
                 "fizeau-trace: --water-speeds needs a value: a comma list of integers 0..99 and ranges A-B or A-B/S"},
        TRefusal{{"--measure", "--plot", "fresnel.jpg"},
                 "fizeau-trace: --plot takes a file name ending in .png, not 'fresnel.jpg'"},
        TRefusal{{"--measure", "--plot", "docs/.png"},
                 "fizeau-trace: --plot takes a file name ending in .png, not 'docs/.png'"},
        TRefusal{{"--measure", "--cycles", "0"}, "fizeau-trace: --cycles takes an integer from 1 to 1000000, not '0'"},
        TRefusal{{"--measure=yes"}, "fizeau-trace: --measure takes no value"},
        TRefusal{{"--measure", "--jobs", "0"}, "fizeau-trace: --jobs takes an integer from 1 to 256, not '0'"},
        TRefusal{{"--measure", "--jobs=257"}, "fizeau-trace: --jobs takes an integer from 1 to 256, not '257'"},
        TRefusal{{"--jobs", "2"}, "fizeau-trace: --jobs works only with --measure"},
        TRefusal{{"--wide"}, "fizeau-trace: --wide works only with --measure"},
        TRefusal{{"--measure", "--csv", "--wide"},
                 "fizeau-trace: --wide is a form of the table and cannot be used with --csv"}),
    RefusalName);

} // namespace
