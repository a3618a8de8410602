#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "measure/measure.h"
#include "measure/historical.h"
#include "measure/measure_report.h"
#include "sim/simulation_state.h"

namespace {

// ---- the measurement ----

// Exactly `cycles` whole cycles of each track: a tolerance no error bound reaches.
const Real AnyError = 1;

TMeasureSettings Settings(int32_t molecules, int32_t frameSpeed, int64_t cycles) {
  TMeasureSettings settings{molecules, frameSpeed, {}, cycles};
  settings.Tolerance = AnyError;
  return settings;
}

// What snaps to other molecules add to the speed: whole spacings over the time measured.
Real SkipSpeed(const TWaterSpeedMeasurement& result, const TTrackMeasurement& track) {
  return track.Direction * track.Skips * result.MoleculeSpacing / (static_cast<Real>(track.Frames) * TimeStep);
}

struct TSetting {
  int32_t Molecules;
  int32_t FrameSpeed;
  int32_t WaterSpeed;
};

void PrintTo(const TSetting& setting, std::ostream* out) {
  *out << setting.Molecules << " molecules, frame speed " << setting.FrameSpeed << ", water speed "
       << setting.WaterSpeed;
}

class MeasuredSpeed : public testing::TestWithParam<TSetting> {};

// Settings in which no photon skips a molecule over 20 cycles: each then
// passes one spacing per cycle, and the measured speed is the prediction.
TEST_P(MeasuredSpeed, IsThePredictionWithinHalfAPercent) {
  const TSetting setting = GetParam();
  const TWaterSpeedMeasurement result =
      MeasureWaterSpeed(Settings(setting.Molecules, setting.FrameSpeed, 20), setting.WaterSpeed);
  for (const TTrackMeasurement& track : result.Tracks) {
    SCOPED_TRACE(testing::Message() << "track " << track.Track);
    EXPECT_GE(track.Cycles, 20);
    EXPECT_EQ(track.AmbiguousFrames, 0);
    EXPECT_EQ(track.Skips, 0);
    EXPECT_LT(Abs(track.Measured - track.Predicted), Real(0.005) * Abs(track.Predicted))
        << "measured " << static_cast<double>(track.Measured) << ", predicted " << static_cast<double>(track.Predicted);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, MeasuredSpeed,
                         testing::Values(TSetting{4, 0, 40}, // the window's defaults
                                         TSetting{2, 30, 50}, TSetting{3, 0, 30}, TSetting{10, 60, 40},
                                         TSetting{99, 0, 40}),
                         [](const testing::TestParamInfo<TSetting>& row) {
                           return "Molecules" + std::to_string(row.param.Molecules) + "FrameSpeed" +
                                  std::to_string(row.param.FrameSpeed) + "WaterSpeed" +
                                  std::to_string(row.param.WaterSpeed);
                         });

TEST(Measurement, FollowsTheTracksSignsAndFresnelAtFrameSpeedZero) {
  const TWaterSpeedMeasurement result = MeasureWaterSpeed(Settings(4, 0, 5), 50);
  EXPECT_EQ(result.WaterVelocity, 459);
  // c = 918, n = 1.5, w = 459: full drag c/n +- w, Fresnel c/n +- w (1 - 1/n^2),
  // relativistic (c/n +- w) / (1 +- w/(n c)).
  const double full[] = {153, -1071, 1071, -153};
  const double fresnel[] = {357, -867, 867, -357};
  const double relativistic[] = {229.5, -803.25, 803.25, -229.5};
  for (int i = 0; i < TrackCount; ++i) {
    const TTrackMeasurement& track = result.Tracks[i];
    EXPECT_EQ(track.Direction, i % 2 == 0 ? 1 : -1);
    EXPECT_EQ(track.WithWater, i == 1 || i == 2);
    ASSERT_TRUE(track.FullDrag && track.Fresnel && track.Relativistic);
    EXPECT_NEAR(static_cast<double>(*track.FullDrag), full[i], 1e-9);
    EXPECT_NEAR(static_cast<double>(*track.Fresnel), fresnel[i], 1e-9);
    EXPECT_NEAR(static_cast<double>(*track.Relativistic), relativistic[i], 1e-9);
  }
  const TWaterSpeedMeasurement moving = MeasureWaterSpeed(Settings(4, 30, 1), 50);
  EXPECT_FALSE(moving.Tracks[0].FullDrag || moving.Tracks[0].Fresnel || moving.Tracks[0].Relativistic);
}

// With five molecules or more a snap reaches at most two spacings, less than
// half the ring: nothing is ambiguous, and every difference from the
// prediction is the molecules the snaps skipped.
TEST(Measurement, CountsSkippedMoleculesAndExplainsTheDifferenceByThem) {
  const TWaterSpeedMeasurement result = MeasureWaterSpeed(Settings(10, 0, 20), 60);
  int64_t skips = 0;
  for (const TTrackMeasurement& track : result.Tracks) {
    SCOPED_TRACE(testing::Message() << "track " << track.Track);
    EXPECT_EQ(track.AmbiguousFrames, 0);
    skips += std::llabs(track.Skips);
    EXPECT_LT(Abs(track.Measured - track.Predicted - SkipSpeed(result, track)), Real(1e-4) * Abs(track.Predicted));
  }
  EXPECT_GT(skips, 0) << "pick a setting in which some photon skips a molecule";
}

using TReportText = std::string (*)(const TMeasureSettings&, const std::vector<TWaterSpeedMeasurement>&);

std::string NarrowTable(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results) {
  return MeasureTableText(settings, results);
}

std::string WideTable(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results) {
  return MeasureTableText(settings, results, TTableForm::Wide);
}


// With two molecules the snap on arrival can send a track 4 photon one
// spacing on, half the ring: which way round it went is unknown, and the
// output says so instead of a number.
TEST(Measurement, SaysAmbiguousWhereASnapCouldHaveGoneEitherWay) {
  const TMeasureSettings settings = Settings(2, 0, 20);
  const std::vector<TWaterSpeedMeasurement> results = {MeasureWaterSpeed(settings, 20)};
  const TTrackMeasurement& track4 = results[0].Tracks[3];
  EXPECT_GT(track4.AmbiguousFrames, 0);
  EXPECT_TRUE(track4.Ambiguous());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(results[0].Tracks[i].Ambiguous()) << "track " << i + 1;
  }

  for (const TReportText write : {NarrowTable, WideTable}) {
    const std::string table = write(settings, results);
    const size_t row = table.find("\n   20     4 -x    against ");
    ASSERT_NE(row, std::string::npos) << table;
    const std::string tableRow4 = table.substr(row + 1, table.find('\n', row + 1) - row - 1);
    EXPECT_NE(tableRow4.find(" -  "), std::string::npos) << tableRow4; // no skips counted
    EXPECT_NE(tableRow4.find("  ambiguous "), std::string::npos) << tableRow4;
    EXPECT_EQ(tableRow4.substr(tableRow4.size() - 2), " ?") << tableRow4; // marked where it stands
    EXPECT_NE(table.find("\nAmbiguous rows (?): 1.\n"), std::string::npos);
  }

  const std::string csv = MeasureCsvText(settings, results);
  EXPECT_EQ(csv.rfind(std::string(MeasureCsvHeader) + "\n", 0), 0u);
  const size_t csvRow = csv.find("\n2,0,20,4,-x,against,");
  ASSERT_NE(csvRow, std::string::npos) << csv;
  const std::string csvRow4 = csv.substr(csvRow + 1);
  EXPECT_NE(csvRow4.find(",n/a,n/a,n/a,"), std::string::npos) << csvRow4; // skips, measured, measured/c
}

TEST(MeasureReport, TableAndCsvHaveARowPerWaterSpeedAndTrack) {
  const TMeasureSettings settings = Settings(99, 60, 2);
  const std::vector<TWaterSpeedMeasurement> results = {MeasureWaterSpeed(settings, 0), MeasureWaterSpeed(settings, 99)};
  const std::string csv = MeasureCsvText(settings, results);
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = csv.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(csv.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 9u);
  for (size_t k = 1; k < lines.size(); ++k) {
    EXPECT_EQ(std::count(lines[k].begin(), lines[k].end(), ','), 27) << lines[k];
    EXPECT_NE(lines[k].find(",n/a,n/a,n/a,n/a,"), std::string::npos) << "no Fresnel at frame speed 60";
  }
  const std::string table = NarrowTable(settings, results);
  EXPECT_EQ(table.rfind("Fresnel drag measured from the model: 99 molecules, frame speed 60 %\n", 0), 0u);
  EXPECT_NE(table.find("\n   99     4 -x    against"), std::string::npos);
  EXPECT_NE(table.find("both with the apparatus at rest only"), std::string::npos);
}

// The lines of a text, without their newlines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// A student reads the table in a terminal: the legend comes first, every line
// fits in 100 columns, and each row whose speed includes skips is marked.
TEST(MeasureReport, NarrowTableFitsAHundredColumnsWithItsLegendFirstAndSkipsMarked) {
  const TMeasureSettings settings = Settings(10, 0, 20);
  const std::vector<TWaterSpeedMeasurement> results = {MeasureWaterSpeed(settings, 60)};
  const std::string table = NarrowTable(settings, results);
  size_t longest = 0;
  for (const std::string& line : Lines(table)) {
    longest = std::max(longest, line.size());
    EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank: '" << line << "'";
  }
  EXPECT_LE(longest, 100u) << table;
  const size_t heading = table.find("\nwater track");
  ASSERT_NE(heading, std::string::npos);
  for (const char* legend : {"  skips         molecules the photon passed over", "not a measurement error",
                             "  *             a row with skips", "  ?             ambiguous"}) {
    EXPECT_LT(table.find(legend), heading) << legend;
  }
  int64_t marked = 0;
  for (const TTrackMeasurement& track : results[0].Tracks) {
    const std::string start = "\n   60     " + std::to_string(track.Track) + " ";
    const size_t row = table.find(start);
    ASSERT_NE(row, std::string::npos) << start;
    const std::string line = table.substr(row + 1, table.find('\n', row + 1) - row - 1);
    EXPECT_EQ(line.ends_with(" *"), track.Skips != 0) << line;
    marked += track.Skips != 0 ? 1 : 0;
  }
  ASSERT_GT(marked, 0) << "pick a setting in which some photon skips a molecule";
  EXPECT_NE(table.find("\nRows with skips (*): " + std::to_string(marked) + ".\n"), std::string::npos);

  // The wide form keeps the speeds in px/t as well.
  const std::string wide = WideTable(settings, results);
  EXPECT_NE(wide.find("px/t"), std::string::npos);
  size_t widest = 0;
  for (const std::string& line : Lines(wide)) {
    widest = std::max(widest, line.size());
  }
  EXPECT_GT(widest, 100u);
}

TEST(MeasureReport, OneMoleculeIsSingular) {
  const TMeasureSettings settings = Settings(1, 0, 2);
  const std::string table = NarrowTable(settings, {MeasureWaterSpeed(settings, 0)});
  EXPECT_EQ(table.rfind("Fresnel drag measured from the model: 1 molecule, frame speed 0 %\n", 0), 0u);
  EXPECT_EQ(MoleculesText(4), "4 molecules");
}

} // namespace

// ---- the refractive index and the molecules' kind ----

namespace {

TMeasureSettings WithOptions(int32_t molecules, int32_t frameSpeed, int64_t cycles, int32_t thousandths,
                             TMoleculeKind kind) {
  TMeasureSettings settings{molecules, frameSpeed, {}, cycles, {thousandths, kind}};
  settings.Tolerance = AnyError;
  return settings;
}

// Light along x as Einstein's sum gives it, in units of c.
Real EinsteinOverC(const TTrackMeasurement& track, Real n, Real beta) {
  const Real m = (track.WithWater ? track.Direction : -track.Direction) * beta;
  return PredictedVelocity(TPrediction::Relativistic, 1, n, track.Direction, m);
}

} // namespace

// Relativistic molecules make the mean speed of every track the relativistic
// sum, at every n and water speed: rows without skips measure it to within
// the frames' discreteness (about 2e-5 c over 20 cycles, 8e-6 over 50).
TEST(Relativistic, RowsWithoutSkipsMeasureEinsteinsSum) {
  int rows = 0;
  for (const int32_t thousandths : {1000, 1333, 1500, 2400}) {
    const TMeasureSettings settings = WithOptions(4, 0, 20, thousandths, TMoleculeKind::Relativistic);
    const Real n = RefractiveIndexOf(settings.Options);
    for (const int32_t water : {5, 40, 90, 99}) {
      const TWaterSpeedMeasurement result = MeasureWaterSpeed(settings, water);
      const Real beta = result.WaterVelocity / result.LightSpeed;
      for (const TTrackMeasurement& track : result.Tracks) {
        SCOPED_TRACE(testing::Message() << "n " << thousandths << ", water " << water << ", track " << track.Track);
        ASSERT_TRUE(track.Relativistic);
        EXPECT_LT(Abs(*track.Relativistic / result.LightSpeed - EinsteinOverC(track, n, beta)), Real(1e-15));
        // The model's own prediction is Einstein's sum.
        EXPECT_LT(Abs(track.Predicted - *track.Relativistic), Real(1e-9) * result.LightSpeed);
        if (!track.Ambiguous() && track.Skips == 0) {
          EXPECT_LT(Abs(track.Measured - *track.Relativistic) / result.LightSpeed, Real(5e-5));
          ++rows;
        }
      }
    }
  }
  EXPECT_GT(rows, 40); // n = 1 alone gives 16, with no hold and no skip
}

// The model's own speed in closed form (what the page's explanation shows)
// is the prediction each run takes from the model's cycle periods, for both
// kinds of molecule, with and against the water; the Galilean one is
// Fresnel's drag to first order and departs from it at high speed, the
// relativistic one is Einstein's sum.
TEST(ModelVelocity, IsTheRunsPredictionForBothKinds) {
  for (const TMoleculeKind kind : {TMoleculeKind::Galilean, TMoleculeKind::Relativistic}) {
    for (const int32_t thousandths : {1000, 1333, 1500, 2999}) {
      const TMeasureSettings settings = WithOptions(7, 0, 1, thousandths, kind);
      const Real n = RefractiveIndexOf(settings.Options);
      for (const int32_t water : {0, 5, 90, 99}) {
        const TWaterSpeedMeasurement result = MeasureWaterSpeed(settings, water);
        const Real c = result.LightSpeed;
        for (const TTrackMeasurement& track : result.Tracks) {
          SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", n " << thousandths << ", water "
                                          << water << ", track " << track.Track);
          const Real m = (track.WithWater ? track.Direction : -track.Direction) * Abs(result.WaterVelocity);
          const Real model = ModelVelocity(kind, c, n, track.Direction, m);
          EXPECT_LT(Abs(model - track.Predicted), Real(1e-12) * c);
          if (kind == TMoleculeKind::Relativistic) {
            EXPECT_LT(Abs(model - *track.Relativistic), Real(1e-12) * c);
          }
        }
      }
    }
  }
  // Galilean at n = 1.5, 90 % of c, light against the water: +0.074 c, where
  // Fresnel's drag says +0.167 c and Einstein's sum -0.583 c.
  EXPECT_NEAR(static_cast<double>(ModelVelocity(TMoleculeKind::Galilean, 1, 1.5, 1, -0.9)), 0.07440, 5e-5);
  EXPECT_NEAR(static_cast<double>(PredictedVelocity(TPrediction::Fresnel, 1, 1.5, 1, -0.9)), 0.16667, 5e-5);
  EXPECT_NEAR(static_cast<double>(PredictedVelocity(TPrediction::Relativistic, 1, 1.5, 1, -0.9)), -0.58333, 5e-5);
  // To first order the Galilean model is Fresnel's drag: at 0.1 % of c the
  // two differ by about the square of the water's speed only.
  for (const Real s : {Real(1), Real(-1)}) {
    const Real m = Real(0.001);
    EXPECT_LT(Abs(ModelVelocity(TMoleculeKind::Galilean, 1, 1.333, s, m) -
                  PredictedVelocity(TPrediction::Fresnel, 1, 1.333, s, m)),
              Real(2e-6));
  }
}

// Holds and flights share Fresnel's coefficient between them: a third and
// two ninths at n = 1.5; nothing at n = 1.
TEST(DragShares, HoldsAndFlightsAddUpToFresnel) {
  for (const Real n : {Real(1), Real(1.333), Real(1.5), Real(2.4), Real(3)}) {
    const TDragShares shares = DragShares(n);
    EXPECT_LT(Abs(shares.Holds + shares.Flights - FresnelCoefficient(n)), Real(1e-18)) << static_cast<double>(n);
  }
  EXPECT_DOUBLE_EQ(static_cast<double>(DragShares(1.5).Holds), 1.0 / 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(DragShares(1.5).Flights), 2.0 / 9);
  EXPECT_EQ(DragShares(1).Holds + DragShares(1).Flights, 0);
}

// In a relativistic world the apparatus's motion changes nothing inside it.
TEST(Relativistic, FrameSpeedMeasuresAsAtRest) {
  const TMeasureSettings moving = WithOptions(5, 50, 10, 1333, TMoleculeKind::Relativistic);
  const TMeasureSettings still = WithOptions(5, 0, 10, 1333, TMoleculeKind::Relativistic);
  TMeasureSettings movingList = moving;
  movingList.WaterSpeeds = {0, 60};
  TMeasureSettings stillList = still;
  stillList.WaterSpeeds = {0, 60};
  std::string a = MeasureCsvText(movingList, {MeasureWaterSpeed(moving, 0), MeasureWaterSpeed(moving, 60)});
  const std::string b = MeasureCsvText(stillList, {MeasureWaterSpeed(still, 0), MeasureWaterSpeed(still, 60)});
  for (size_t at = 0; (at = a.find("\n5,50,", at)) != std::string::npos;) {
    a.replace(at, 6, "\n5,0,");
  }
  EXPECT_EQ(a, b);
}

// Galilean molecules in real water (n = 1.333): at small water speeds each
// track's measured drag coefficient lies within 1 % of Fresnel's 1 - 1/n^2
// (the model's own departs from it by about the water's speed in units of
// c), and the pair estimate of a view within 0.2 % at 5 %.
TEST(DragCoefficient, GalileanWaterFollowsFresnelAtSmallSpeeds) {
  const TMeasureSettings settings = WithOptions(20, 0, 200, 1333, TMoleculeKind::Galilean);
  const Real fresnel = FresnelCoefficient(RefractiveIndexOf(settings.Options));
  EXPECT_LT(Abs(fresnel - Real(0.437219)), Real(1e-6));
  for (const int32_t water : {1, 2}) {
    const TWaterSpeedMeasurement result = MeasureWaterSpeed(settings, water);
    for (const TTrackMeasurement& track : result.Tracks) {
      SCOPED_TRACE(testing::Message() << "water " << water << ", track " << track.Track);
      ASSERT_EQ(track.Skips, 0);
      ASSERT_TRUE(track.DragCoefficient);
      EXPECT_LT(Abs(*track.DragCoefficient / fresnel - 1), Real(0.01));
    }
  }
  const TWaterSpeedMeasurement five = MeasureWaterSpeed(settings, 5);
  for (const std::optional<Real>& pair : five.PairCoefficient) {
    ASSERT_TRUE(pair);
    EXPECT_LT(Abs(*pair / fresnel - 1), Real(0.002));
  }
  // Water at rest drags nothing: no coefficient.
  const TWaterSpeedMeasurement still = MeasureWaterSpeed(settings, 0);
  EXPECT_FALSE(still.Tracks[0].DragCoefficient || still.PairCoefficient[0]);
}

// ---- the skip-free step ----

struct TSkipFreeScene {
  int32_t Molecules;
  int32_t Thousandths;
  TMoleculeKind Kind;
};

void PrintTo(const TSkipFreeScene& scene, std::ostream* out) {
  *out << scene.Molecules << " molecules, n " << scene.Thousandths << "/1000, "
       << (scene.Kind == TMoleculeKind::Relativistic ? "relativistic" : "Galilean");
}

class SkipFreeMeasureAll : public testing::TestWithParam<TSkipFreeScene> {};

// "Measure all" with the skip-free step, the default water speeds 0 to 99 %
// and the default cycles and tolerance: no row with skips, none ambiguous,
// and each measured speed within 1e-4 c of the model's own prediction (the
// frames' steps leave it within the tolerance, 1e-5 c).
TEST_P(SkipFreeMeasureAll, HasNoSkipsAndMeasuresThePrediction) {
  const TSkipFreeScene scene = GetParam();
  const TMeasureSettings settings{scene.Molecules, 0, DefaultWaterSpeeds(), DefaultMeasureCycles,
                                  {scene.Thousandths, scene.Kind, true}};
  for (const int32_t water : settings.WaterSpeeds) {
    const TWaterSpeedMeasurement result = MeasureWaterSpeed(settings, water);
    const Real c = result.LightSpeed;
    EXPECT_TRUE(result.SkipFree);
    for (const TTrackMeasurement& track : result.Tracks) {
      SCOPED_TRACE(testing::Message() << "water " << water << ", track " << track.Track);
      EXPECT_EQ(track.Skips, 0);
      EXPECT_EQ(track.AmbiguousFrames, 0);
      EXPECT_GE(track.Cycles, DefaultMeasureCycles);
      EXPECT_LE(track.ErrorBound, DefaultMeasureTolerance * c);
      // At most the bound, up to the rounding of the reals (a cycle that
      // begins exactly at a frame's time may count from that frame or the next).
      EXPECT_LE(Abs(track.Measured - track.Predicted), track.ErrorBound * (1 + Real(1e-9)));
      EXPECT_LT(Abs(track.Measured - track.Predicted), Real(1e-4) * c);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SkipFreeMeasureAll,
    testing::ValuesIn([] {
      std::vector<TSkipFreeScene> scenes;
      for (const int32_t molecules : {4, 10, 20, 99}) {
        for (const int32_t thousandths : {1333, 1500}) {
          for (const TMoleculeKind kind : {TMoleculeKind::Galilean, TMoleculeKind::Relativistic}) {
            scenes.push_back({molecules, thousandths, kind});
          }
        }
      }
      return scenes;
    }()),
    [](const testing::TestParamInfo<TSkipFreeScene>& row) {
      return "Molecules" + std::to_string(row.param.Molecules) + "N" + std::to_string(row.param.Thousandths) +
             (row.param.Kind == TMoleculeKind::Relativistic ? "Relativistic" : "Galilean");
    });

// The skip-free measurement finds each cycle's first frame and the photon's
// place there without stepping the frames between; stepping every frame
// gives the same numbers to the bit, over one and two molecules, short holds,
// the fastest apparatus and both kinds of molecule.
TEST(SkipFreeMeasurement, IsTheSteppedOneBitForBit) {
  struct {
    int32_t Molecules, FrameSpeed, Thousandths;
    TMoleculeKind Kind;
    std::vector<int32_t> Water;
  } const rows[] = {
      {4, 0, 1333, TMoleculeKind::Galilean, {0, 40, 99}},     {1, 0, 1500, TMoleculeKind::Galilean, {30}},
      {2, 99, 1500, TMoleculeKind::Galilean, {1, 95}},       {99, 99, 1001, TMoleculeKind::Galilean, {99}},
      {10, 60, 2400, TMoleculeKind::Relativistic, {5, 90}}, {20, 0, 3000, TMoleculeKind::Galilean, {60}},
  };
  for (const auto& row : rows) {
    TMeasureSettings settings{row.Molecules, row.FrameSpeed, row.Water, 3, {row.Thousandths, row.Kind, true}};
    settings.Tolerance = Real(1) / Real(10000);
    for (const int32_t water : row.Water) {
      SCOPED_TRACE(testing::Message() << row.Molecules << " molecules, frame speed " << row.FrameSpeed << ", n "
                                      << row.Thousandths << ", water " << water);
      const TWaterSpeedMeasurement quick = MeasureWaterSpeed(settings, water);
      const TWaterSpeedMeasurement stepped = MeasureWaterSpeedStepped(settings, water);
      EXPECT_EQ(quick.FramesRun, stepped.FramesRun);
      EXPECT_EQ(MeasureCsvRows(settings, quick), MeasureCsvRows(settings, stepped));
      for (int i = 0; i < TrackCount; ++i) {
        EXPECT_EQ(RealBits(quick.Tracks[i].Displacement), RealBits(stepped.Tracks[i].Displacement));
        EXPECT_EQ(quick.Tracks[i].Frames, stepped.Tracks[i].Frames);
        EXPECT_EQ(stepped.Tracks[i].AmbiguousFrames, 0);
        EXPECT_EQ(stepped.Tracks[i].Skips, 0);
      }
    }
  }
}

// Every historical measurement carries its source, read whole from the data
// file; Michelson and Morley's coefficient is the one their paper gives.
TEST(Historical, EveryRowReadsWholeWithItsSource) {
  const std::string_view csv = HistoricalMeasurementsCsv();
  const size_t lines = static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n'));
  ASSERT_EQ(HistoricalMeasurements().size() + 1, lines) << "a row that does not read as 15 fields";
  for (const THistoricalMeasurement& m : HistoricalMeasurements()) {
    SCOPED_TRACE(m.Experiment);
    EXPECT_GT(m.Year, 1800);
    EXPECT_FALSE(m.Authors.empty() || m.Title.empty() || m.Journal.empty() || m.Url.empty() || m.Note.empty());
    EXPECT_NE(Citation(m).find(std::to_string(m.Year)), std::string::npos);
  }
  const THistoricalMeasurement& mm = HistoricalMeasurements().front();
  EXPECT_EQ(mm.Year, 1886);
  EXPECT_EQ(mm.Quantity, "drag_coefficient");
  EXPECT_DOUBLE_EQ(mm.Value, 0.434);
  EXPECT_DOUBLE_EQ(mm.Uncertainty.value_or(0), 0.02);
  EXPECT_EQ(Citation(mm), "A. A. Michelson and E. W. Morley (1886), Influence of Motion of the Medium on the Velocity "
                          "of Light, American Journal of Science, 3rd series 31, 377-386");
}
