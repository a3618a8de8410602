#include <gtest/gtest.h>

#include <vector>

#include "option_refusals.h"

namespace {

TEST(TraceOptions, DefaultsWithoutArguments) {
  std::string error;
  const auto options = Parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->Scene.MoleculeCount, 4);
  EXPECT_EQ(options->Scene.FrameSpeed, 0);
  EXPECT_EQ(options->Scene.WaterSpeed, 40);
  EXPECT_EQ(options->Trace.Frames, 3334);
  EXPECT_EQ(options->Trace.FirstFrame, 0);
  EXPECT_EQ(options->Trace.Every, 1);
  EXPECT_FALSE(options->Help);
  EXPECT_FALSE(options->Version);
}

TEST(TraceOptions, VersionIsAFlagBesideTheOthers) {
  std::string error;
  const auto options = Parse({"--version", "--molecules", "7"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->Version);
  EXPECT_FALSE(options->Help);
  EXPECT_EQ(options->Scene.MoleculeCount, 7);
}

TEST(TraceOptions, EveryOptionAtItsLimitsAndTheLastOneWins) {
  std::string error;
  const auto options = Parse({"--molecules", "1", "--frame-speed", "99", "--water-speed", "0", "--frames",
                              "2147483647", "--first-frame", "1", "--every", "9223372036854775807",
                              "--molecules=99", "--water-speed", "+7"},
                             error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->Scene.MoleculeCount, 99);
  EXPECT_EQ(options->Scene.FrameSpeed, 99);
  EXPECT_EQ(options->Scene.WaterSpeed, 7);
  EXPECT_EQ(options->Trace.Frames, 2147483647);
  EXPECT_EQ(options->Trace.FirstFrame, 1);
  EXPECT_EQ(options->Trace.Every, INT64_MAX);
  EXPECT_EQ(options->Scene.Options, TModelOptions{}); // the window's n and molecules

  const auto model = Parse({"--refractive-index", "1.333", "--relativistic", "--refractive-index=3"}, error);
  ASSERT_TRUE(model) << error;
  EXPECT_EQ(model->Scene.Options.RefractiveIndexThousandths, 3000);
  EXPECT_EQ(model->Scene.Options.Molecules, TMoleculeKind::Relativistic);
  EXPECT_FALSE(model->Scene.Options.SkipFree);

  // The step is the scene's, so it goes with every command.
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--skip-free"}, {"--skip-free", "--measure"}, {"--video", "a.gif", "--skip-free"},
        {"--snapshot", "5:a.ppm", "--skip-free"}}) {
    const auto skipFree = Parse(args, error);
    ASSERT_TRUE(skipFree) << error;
    EXPECT_TRUE(skipFree->Scene.Options.SkipFree) << args.front();
  }

  // A wavelength and dispersive molecules, in either order, on every command.
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--dispersive", "--wavelength", "589"},
        std::vector<const char*>{"--wavelength=589", "--dispersive", "--measure"},
        std::vector<const char*>{"--wavelength", "589", "--dispersive", "--snapshot", "1:a.ppm", "--frames", "2"},
        std::vector<const char*>{"--skip-free", "--wavelength", "589", "--dispersive"}}) {
    const auto dispersive = Parse(args, error);
    ASSERT_TRUE(dispersive) << error;
    EXPECT_EQ(dispersive->Scene.Options.WavelengthNm, 589);
    EXPECT_TRUE(dispersive->Scene.Options.Dispersive);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trace, OptionsRefuse,
    testing::Values(
        TRefusal{{"--molecules", "0"}, "fizeau-trace: --molecules takes an integer from 1 to 99, not '0'"},
        TRefusal{{"--molecules", "100"}, "fizeau-trace: --molecules takes an integer from 1 to 99, not '100'"},
        TRefusal{{"--molecules", "12x"}, "fizeau-trace: --molecules takes an integer from 1 to 99, not '12x'"},
        TRefusal{{"--water-speed", "-1"}, "fizeau-trace: --water-speed takes an integer from 0 to 99, not '-1'"},
        TRefusal{{"--frame-speed", " 5"}, "fizeau-trace: --frame-speed takes an integer from 0 to 99, not ' 5'"},
        TRefusal{{"--frames", "0"}, "fizeau-trace: --frames takes an integer from 1 to 2147483647, not '0'"},
        TRefusal{{"--frames", "2147483648"},
                 "fizeau-trace: --frames takes an integer from 1 to 2147483647, not '2147483648'"},
        TRefusal{{"--first-frame", "2"}, "fizeau-trace: --first-frame takes 0 or 1, not '2'"},
        TRefusal{{"--every", "0"}, "fizeau-trace: --every takes an integer of at least 1, not '0'"},
        TRefusal{{"--every", "99999999999999999999"},
                 "fizeau-trace: --every takes an integer of at least 1, not '99999999999999999999'"},
        TRefusal{{"--every", ""}, "fizeau-trace: --every takes an integer of at least 1, not ''"},
        TRefusal{{"--frames", "+-3"}, "fizeau-trace: --frames takes an integer from 1 to 2147483647, not '+-3'"},
        TRefusal{{"--frames"}, "fizeau-trace: --frames needs a value: an integer from 1 to 2147483647"},
        TRefusal{{"--speed", "3"}, "fizeau-trace: unknown option '--speed' (try --help)"},
        TRefusal{{"4"}, "fizeau-trace: unknown option '4' (try --help)"},
        TRefusal{{"--molecules", "4", "--molecules", "x"},
                 "fizeau-trace: --molecules takes an integer from 1 to 99, not 'x'"},
        TRefusal{{"--refractive-index", "1.3333"}, "fizeau-trace: --refractive-index takes a number from 1 to 3 "
                                                   "with at most three decimals, not '1.3333'"},
        TRefusal{{"--refractive-index", "3.001"}, "fizeau-trace: --refractive-index takes a number from 1 to 3 "
                                                  "with at most three decimals, not '3.001'"},
        TRefusal{{"--refractive-index", "1,5"}, "fizeau-trace: --refractive-index takes a number from 1 to 3 "
                                                "with at most three decimals, not '1,5'"},
        TRefusal{{"--refractive-index"}, "fizeau-trace: --refractive-index needs a value: a number from 1 to 3 "
                                         "with at most three decimals"},
        TRefusal{{"--relativistic=yes"}, "fizeau-trace: --relativistic takes no value"},
        TRefusal{{"--wavelength", "379"},
                 "fizeau-trace: --wavelength takes a whole number of nanometres from 380 to 760, not '379'"},
        TRefusal{{"--wavelength", "589.5"},
                 "fizeau-trace: --wavelength takes a whole number of nanometres from 380 to 760, not '589.5'"},
        TRefusal{{"--wavelength", "589", "--refractive-index", "1.333"},
                 "fizeau-trace: --wavelength sets n to water's at that wavelength and cannot be used with "
                 "--refractive-index"},
        TRefusal{{"--dispersive", "--measure"},
                 "fizeau-trace: --dispersive needs --wavelength NM (dispersive molecules see the light's wavelength)"},
        TRefusal{{"--dispersive=1", "--wavelength", "589"}, "fizeau-trace: --dispersive takes no value"},
        TRefusal{{"--skip-free=1"}, "fizeau-trace: --skip-free takes no value"}),
    RefusalName);

} // namespace
