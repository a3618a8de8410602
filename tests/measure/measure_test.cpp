#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "measure/fringes.h"
#include "measure/historical.h"
#include "measure/measure.h"
#include "measure/measure_report.h"
#include "measure/zeeman.h"
#include "sim/dispersion.h"
#include "sim/scenario.h"
#include "sim/simulation_state.h"

namespace {

// The parts of `text` between the `separator`s.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts{""};
  for (const char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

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
    EXPECT_EQ(std::count(lines[k].begin(), lines[k].end(), ','), 29) << lines[k];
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

// Light that stands still against the apparatus (relativistic molecules with
// c/n equal to the water's speed: n = 2 at 50 %, 1.25 at 80 %, 2.5 at 40 %)
// has a prediction of exactly 0, of which no percentage can be taken: the
// table and the CSV say n/a there, never an infinity.
TEST(MeasureReport, NoPercentOfAPredictionOfZero) {
  const struct {
    int32_t Thousandths;
    int32_t Water;
  } cases[] = {{2000, 50}, {1250, 80}, {2500, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.Thousandths << ", water " << c.Water);
    const TMeasureSettings settings = WithOptions(4, 0, 2, c.Thousandths, TMoleculeKind::Relativistic);
    const std::vector<TWaterSpeedMeasurement> results{MeasureWaterSpeed(settings, c.Water)};
    const TTrackMeasurement* still = nullptr;
    for (const TTrackMeasurement& track : results.front().Tracks) {
      still = track.Predicted == 0 ? &track : still;
    }
    ASSERT_NE(still, nullptr) << "a track whose light stands still";
    for (const TTableForm form : {TTableForm::Narrow, TTableForm::Wide}) {
      const std::string table = MeasureTableText(settings, results, form);
      EXPECT_EQ(table.find("inf"), std::string::npos) << table;
      EXPECT_EQ(table.find("nan"), std::string::npos) << table;
      EXPECT_NE(table.find("n/a"), std::string::npos) << table;
    }
    // The CSV's difference_percent of that track's row.
    const std::string csv = MeasureCsvText(settings, results);
    const std::vector<std::string> header = Split(MeasureCsvHeader, ',');
    const size_t column = static_cast<size_t>(
        std::find(header.begin(), header.end(), "difference_percent") - header.begin());
    const std::vector<std::string> lines = Split(csv, '\n');
    ASSERT_GT(lines.size(), static_cast<size_t>(still->Track));
    const std::vector<std::string> row = Split(lines[static_cast<size_t>(still->Track)], ',');
    ASSERT_EQ(row.size(), header.size());
    EXPECT_EQ(row[column], "n/a");
    EXPECT_EQ(csv.find("inf"), std::string::npos) << csv;
  }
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
// (the model's own departs from it by about (w/c) (n - 1)/n^3, 0.3 % at 2 %),
// and the pair estimate of a view within 0.2 % at 5 %.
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

// A single track's drag coefficient departs from Fresnel's at first order in
// the water's speed, by -sigma (w/c) (n - 1)/n^3 (Galilean) or
// -sigma (w/c) (n^2 - 1)/n^3 (relativistic); the pair estimate only at second
// order, by -(w/c)^2 (n - 1)^2/n^4 or +(w/c)^2 (n^2 - 1)/n^4 (docs/physics.md).
TEST(DragCoefficient, ASingleTrackDepartsAtFirstOrderThePairAtSecond) {
  for (const TMoleculeKind kind : {TMoleculeKind::Galilean, TMoleculeKind::Relativistic}) {
    const bool relativistic = kind == TMoleculeKind::Relativistic;
    for (const Real n : {Real(1.333), Real(1.5), Real(2), Real(3)}) {
      const Real fresnel = FresnelCoefficient(n);
      const Real square = relativistic ? (n * n - 1) / (n * n * n * n) : -(n - 1) * (n - 1) / (n * n * n * n);
      for (const Real beta : {Real(0.001), Real(0.01)}) {
        SCOPED_TRACE(testing::Message() << "relativistic " << relativistic << ", n " << static_cast<double>(n)
                                        << ", w/c " << static_cast<double>(beta));
        const Real with = (ModelVelocity(kind, 1, n, 1, beta) - 1 / n) / beta;
        const Real against = (1 / n - ModelVelocity(kind, 1, n, 1, -beta)) / beta;
        const Real departure = SingleTrackDeparture(kind, n);
        // What is left beyond first order is of order beta^2.
        EXPECT_LT(Abs(with - (fresnel - beta * departure)), Real(2) * beta * beta);
        EXPECT_LT(Abs(against - (fresnel + beta * departure)), Real(2) * beta * beta);
        EXPECT_LT(Abs((with + against) / 2 - (fresnel + beta * beta * square)), Real(2) * beta * beta * beta * beta);
      }
    }
  }
  // Real water at 10 % of c: the tracks and the pairs of docs/physics.md.
  // Light toward +x, the water with it (sigma +1) or against it (-1).
  const auto track = [](TMoleculeKind kind, Real sigma) {
    return static_cast<double>((ModelVelocity(kind, 1, 1.333, 1, sigma * Real(0.1)) - 1 / Real(1.333)) /
                               (sigma * Real(0.1)));
  };
  EXPECT_NEAR(track(TMoleculeKind::Galilean, 1), 0.422799, 5e-7);
  EXPECT_NEAR(track(TMoleculeKind::Galilean, -1), 0.450935, 5e-7);
  EXPECT_NEAR(track(TMoleculeKind::Relativistic, 1), 0.406708, 5e-7);
  EXPECT_NEAR(track(TMoleculeKind::Relativistic, -1), 0.472678, 5e-7);
  EXPECT_NEAR(static_cast<double>(SingleTrackDeparture(TMoleculeKind::Galilean, 1.5)), 0.5 / 3.375, 1e-15);
  EXPECT_EQ(SingleTrackDeparture(TMoleculeKind::Relativistic, 1), Real(0));
}

// Light in the model never outruns c; Fresnel's formula does beyond
// n/(n + 1). Once the water is faster than c/n, Einstein's sum carries the
// light against it backwards, below full drag, with a single track's k above
// 1, and meets full drag at exactly c/n; Galilean light against the water
// turns back only where beta (1 + beta) = 1/(n - 1), and its k stays below 1.
TEST(FastWater, BeyondTheSpeedOfLightInTheWater) {
  for (const Real n : {Real(1.333), Real(1.5), Real(2), Real(3)}) {
    SCOPED_TRACE(static_cast<double>(n));
    for (int percent = 1; percent <= 99; ++percent) {
      const Real beta = Real(percent) / 100;
      for (const TMoleculeKind kind : {TMoleculeKind::Galilean, TMoleculeKind::Relativistic}) {
        EXPECT_LT(ModelVelocity(kind, 1, n, 1, beta), Real(1));
      }
      EXPECT_EQ(PredictedVelocity(TPrediction::Fresnel, 1, n, 1, beta) > 1, beta > n / (n + 1)) << percent;
      const Real against = PredictedVelocity(TPrediction::Relativistic, 1, n, 1, -beta);
      EXPECT_EQ(against < 0, beta > 1 / n) << percent;
      EXPECT_EQ((1 / n - against) / beta > 1, beta > 1 / n) << percent;
      EXPECT_EQ(against < PredictedVelocity(TPrediction::FullDrag, 1, n, 1, -beta), beta > 1 / n) << percent;
      const Real galilean = ModelVelocity(TMoleculeKind::Galilean, 1, n, 1, -beta);
      EXPECT_EQ(galilean < 0, beta * (1 + beta) > 1 / (n - 1)) << percent;
      EXPECT_LT((1 / n - galilean) / beta, Real(1));
    }
    const Real atLight = 1 / n;
    EXPECT_LT(Abs(PredictedVelocity(TPrediction::Relativistic, 1, n, 1, -atLight)), Real(1e-18));
  }
  EXPECT_EQ(ModelVelocity(TMoleculeKind::Galilean, 1, 1, 1, 0.9), Real(1));
}

// From about 40 % of c at n = 1.333 and 1.5 the Galilean model lies 0.02 c
// from both Fresnel's line and Einstein's curve (the table of
// docs/physics.md); close to n = 1 it never does, and at n = 1 all three are c.
TEST(GalileanDepartureSpeed, IsTheTablesAndNoneNearOne) {
  const Real tolerance = GalileanLeaveTolerance();
  EXPECT_EQ(tolerance, Real(2) / 100);
  const std::pair<double, double> table[] = {{1.05, 0.6916}, {1.1, 0.5282}, {1.333, 0.3954},
                                             {1.5, 0.3906},  {2, 0.3620},   {3, 0.4374}};
  for (const auto& [index, speed] : table) {
    const std::optional<Real> found = GalileanDepartureSpeed(index, tolerance);
    ASSERT_TRUE(found) << index;
    EXPECT_NEAR(static_cast<double>(*found), speed, 1e-4) << index;
  }
  EXPECT_FALSE(GalileanDepartureSpeed(1.001, tolerance));
  EXPECT_FALSE(GalileanDepartureSpeed(1, tolerance));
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
                                  {.RefractiveIndexThousandths = scene.Thousandths,
                                   .Molecules = scene.Kind,
                                   .SkipFree = true}};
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
// the fastest apparatus, both kinds of molecule and dispersive ones (a
// wavelength given: each track holds for its own time).
TEST(SkipFreeMeasurement, IsTheSteppedOneBitForBit) {
  struct {
    int32_t Molecules, FrameSpeed, Thousandths;
    TMoleculeKind Kind;
    std::vector<int32_t> Water;
    int32_t WavelengthNm = 0;
  } const rows[] = {
      {4, 0, 1333, TMoleculeKind::Galilean, {0, 40, 99}},     {1, 0, 1500, TMoleculeKind::Galilean, {30}},
      {2, 99, 1500, TMoleculeKind::Galilean, {1, 95}},       {99, 99, 1001, TMoleculeKind::Galilean, {99}},
      {10, 60, 2400, TMoleculeKind::Relativistic, {5, 90}}, {20, 0, 3000, TMoleculeKind::Galilean, {60}},
      {5, 0, 1500, TMoleculeKind::Galilean, {1, 40, 90}, 589}, {9, 50, 1500, TMoleculeKind::Relativistic, {60}, 450},
  };
  for (const auto& row : rows) {
    TMeasureSettings settings{row.Molecules, row.FrameSpeed, row.Water, 3,
                              {.RefractiveIndexThousandths = row.Thousandths,
                               .Molecules = row.Kind,
                               .WavelengthNm = row.WavelengthNm,
                               .Dispersive = row.WavelengthNm != 0,
                               .SkipFree = true}};
    settings.Tolerance = Real(1) / Real(10000);
    for (const int32_t water : row.Water) {
      SCOPED_TRACE(testing::Message() << row.Molecules << " molecules, frame speed " << row.FrameSpeed << ", n "
                                      << row.Thousandths << ", " << row.WavelengthNm << " nm, water " << water);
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

// ---- the wavelength, water's dispersion and dispersive molecules ----

namespace {

TMeasureSettings Dispersive(int32_t molecules, int64_t cycles, int32_t nanometres, TMoleculeKind kind) {
  TModelOptions options;
  options.WavelengthNm = nanometres;
  options.Dispersive = true;
  options.Molecules = kind;
  return {molecules, 0, {}, cycles, options};
}

} // namespace

// Daimon and Masumura's water at 20 degrees C: n at sodium's D line as the
// tables give it, and Lorentz's coefficient at 589 nm about 0.451 (his own
// figure for the D line) against Fresnel's 0.4375; the formula's slope is
// its difference quotient.
TEST(Dispersion, WaterAtTheDLineGivesLorentzsCoefficient) {
  const Real d = WavelengthMicrometres(589);
  EXPECT_NEAR(static_cast<double>(WaterRefractiveIndex(d)), 1.33336, 5e-5);
  EXPECT_NEAR(static_cast<double>(FresnelCoefficient(WaterRefractiveIndex(d))), 0.4375, 5e-4);
  EXPECT_NEAR(static_cast<double>(WaterLorentzCoefficient(d)), 0.451, 5e-4);
  for (const int32_t nm : {380, 450, 589, 700, 760}) {
    const Real lambda = WavelengthMicrometres(nm);
    const Real h = Real(1) / 1000000;
    const Real quotient = (WaterRefractiveIndex(lambda + h) - WaterRefractiveIndex(lambda - h)) / (2 * h);
    EXPECT_LT(Abs(WaterIndexSlope(lambda) / quotient - 1), Real(1e-6)) << nm;
    // Shorter light is slowed more: n falls with the wavelength, and
    // Lorentz's coefficient stands above Fresnel's.
    EXPECT_LT(WaterIndexSlope(lambda), 0) << nm;
    EXPECT_GT(WaterLorentzCoefficient(lambda), FresnelCoefficient(WaterRefractiveIndex(lambda))) << nm;
  }
  TModelOptions options;
  options.WavelengthNm = 589;
  EXPECT_EQ(RefractiveIndexOf(options), WaterRefractiveIndex(d));
}

// The wavelength a molecule sees: the light's own in still water; to first
// order lambda (1 + s n beta), shifted by the light's speed in the water and
// not by c; and exactly the wavelength whose n it is defined by, where it
// stays inside the formula's range.
TEST(Dispersion, MoleculesSeeTheWavelengthShiftedByTheLightsSpeedInTheWater) {
  const Real lambda = WavelengthMicrometres(589);
  const Real n = WaterRefractiveIndex(lambda);
  for (const bool relativistic : {false, true}) {
    EXPECT_EQ(SeenWavelength(lambda, 0, 1, relativistic), lambda);
    for (const Real s : {Real(1), Real(-1)}) {
      const Real beta = Real(1) / 100000;
      const Real shift = SeenWavelength(lambda, beta, s, relativistic) / lambda - 1;
      EXPECT_LT(Abs(shift / (s * n * beta) - 1), Real(1e-4));
      for (const Real fast : {Real(0.05), Real(0.4)}) {
        const Real seen = SeenWavelength(lambda, fast, s, relativistic);
        const Real gamma = relativistic ? 1 / Sqrt(1 - fast * fast) : Real(1);
        EXPECT_LT(Abs(seen - Abs(gamma * lambda * (1 + s * fast * WaterRefractiveIndex(seen)))), Real(1e-15));
      }
    }
  }
  // Water faster than the light that meets it is held at the formula's edge.
  EXPECT_EQ(SeenWavelength(lambda, Real(0.99), 1, true), LongestFittedWavelength());
}

// Dispersive molecules reproduce Lorentz's term: at 1 to 5 % of c each view's
// pair estimate of k lies within 1 % of Lorentz's coefficient (about 3 %
// above Fresnel's) at blue, yellow and red light, for both kinds of
// molecule, and at 1 % each track's own k does too with Galilean ones (a
// single track departs from it to first order in the water's speed, by
// about 0.4 % here, 0.8 % with relativistic molecules). Rows without skips:
// a snap that sends a photon to another molecule adds a spacing.
TEST(Dispersion, DispersiveMoleculesMeasureLorentzsCoefficient) {
  int views = 0;
  for (const TMoleculeKind kind : {TMoleculeKind::Galilean, TMoleculeKind::Relativistic}) {
    for (const int32_t nm : {450, 589, 700}) {
      const TMeasureSettings settings = Dispersive(5, 30, nm, kind);
      const Real lorentz = WaterLorentzCoefficient(WavelengthMicrometres(nm));
      for (const int32_t water : {1, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", " << nm << " nm, water " << water);
        const TWaterSpeedMeasurement result = MeasureWaterSpeed(settings, water);
        ASSERT_TRUE(result.LorentzCoefficient);
        EXPECT_EQ(*result.LorentzCoefficient, lorentz);
        for (const TTrackMeasurement& track : result.Tracks) {
          ASSERT_TRUE(track.DragCoefficient);
          if (water == 1 && kind == TMoleculeKind::Galilean && track.Skips == 0) {
            EXPECT_LT(Abs(*track.DragCoefficient / lorentz - 1), Real(0.01)) << "track " << track.Track;
          }
        }
        for (int view = 0; view < ViewCount; ++view) {
          if (result.Tracks[2 * view].Skips != 0 || result.Tracks[2 * view + 1].Skips != 0) {
            continue;
          }
          const std::optional<Real>& pair = result.PairCoefficient[view];
          ASSERT_TRUE(pair);
          EXPECT_LT(Abs(*pair / lorentz - 1), Real(0.01)) << static_cast<double>(*pair);
          ++views;
        }
      }
    }
  }
  EXPECT_GE(views, 30); // of 36
}

// Relativistic dispersive molecules: every track's measured speed is
// Einstein's sum with the n of the wavelength its molecules see, to 1e-4 c,
// at slow and fast water, once the spacings that the window's skips added
// are taken off (the skip-free step has none to take off); the tracks with
// and against the water see different wavelengths.
TEST(Dispersion, RelativisticDispersiveMoleculesMeasureEinsteinsSumWithTheirOwnN) {
  for (const bool skipFree : {false, true}) {
    TMeasureSettings settings = Dispersive(20, 40, 589, TMoleculeKind::Relativistic);
    settings.Options.SkipFree = skipFree;
    int rows = 0;
    for (const int32_t water : {5, 40, 90}) {
      const TWaterSpeedMeasurement result = MeasureWaterSpeed(settings, water);
      const Real c = result.LightSpeed;
      EXPECT_NE(result.Tracks[1].RefractiveIndex, result.Tracks[0].RefractiveIndex);
      for (const TTrackMeasurement& track : result.Tracks) {
        SCOPED_TRACE(testing::Message() << (skipFree ? "skip-free" : "window") << ", water " << water << ", track "
                                        << track.Track);
        const Real m = (track.WithWater ? track.Direction : -track.Direction) * Abs(result.WaterVelocity);
        const Real n = SeenRefractiveIndex(TMoleculeKind::Relativistic, 589, c, track.Direction, m);
        EXPECT_EQ(track.RefractiveIndex, n);
        const Real einstein = PredictedVelocity(TPrediction::Relativistic, c, n, track.Direction, m);
        ASSERT_TRUE(track.Relativistic);
        EXPECT_EQ(*track.Relativistic, einstein);
        ASSERT_FALSE(track.Ambiguous());
        EXPECT_LT(Abs(track.Measured - SkipSpeed(result, track) - einstein) / c, Real(1e-4));
        rows += track.Skips == 0 ? 1 : 0;
      }
    }
    if (skipFree) {
      EXPECT_EQ(rows, 12);
    }
  }
}

// A wavelength without dispersive molecules is the model at water's n(lambda):
// the same run, bit for bit, as that n would give; dispersive molecules in
// still water hold as long as plain ones.
TEST(Dispersion, AWavelengthAloneIsTheModelAtWatersIndex) {
  THeadlessModel plain({7, 0, 30, {1500, TMoleculeKind::Galilean, 589, false}});
  THeadlessModel still({7, 0, 0, {1500, TMoleculeKind::Galilean, 589, true}});
  THeadlessModel stillPlain({7, 0, 0, {1500, TMoleculeKind::Galilean, 589, false}});
  for (THeadlessModel* model : {&plain, &still, &stillPlain}) {
    model->Start(0);
    model->Run(500, [] { return true; });
  }
  EXPECT_EQ(plain.State.RefractiveIndex, WaterRefractiveIndex(WavelengthMicrometres(589)));
  for (int i = 0; i < TrackCount; ++i) {
    EXPECT_EQ(plain.State.TrackDelay[i], plain.State.AbsorptionDelay);
    EXPECT_EQ(still.State.TrackDelay[i], stillPlain.State.TrackDelay[i]);
    EXPECT_EQ(still.State.PhotonPos[i], stillPlain.State.PhotonPos[i]);
  }
}

// The CSV's two columns after the pair coefficient: the wavelength and
// Lorentz's coefficient, empty without a wavelength (then the step's two).
TEST(Dispersion, CsvEndsWithTheWavelengthAndLorentzsCoefficient) {
  EXPECT_TRUE(std::string(MeasureCsvHeader)
                  .ends_with(",pair_coefficient,wavelength_nm,lorentz_coefficient,model,error_bound_over_c"));
  const TMeasureSettings plain = Settings(4, 0, 1);
  EXPECT_TRUE(MeasureCsvRows(plain, MeasureWaterSpeed(plain, 10)).find(",,,window,") != std::string::npos);
  const TMeasureSettings dispersive = Dispersive(4, 1, 700, TMoleculeKind::Galilean);
  const std::string rows = MeasureCsvRows(dispersive, MeasureWaterSpeed(dispersive, 10));
  EXPECT_NE(rows.find(",700," + PrintReal("%.12Lg", WaterLorentzCoefficient(WavelengthMicrometres(700))) + ",window,"),
            std::string::npos)
      << rows;
  const std::string table = MeasureTableText(dispersive, {MeasureWaterSpeed(dispersive, 10)});
  EXPECT_NE(table.find(", 700 nm, dispersive molecules\n"), std::string::npos) << table;
  EXPECT_NE(table.find("  Lorentz's k       1 - 1/n^2 - (lambda/n) dn/dlambda = 0.446"), std::string::npos) << table;
}

// ---- Fizeau's fringes ----

// Fizeau's apparatus (two tubes of 1.487 m, water at 7.059 m/s, light of
// about 526 nm): reversing the current shifts the fringes by 0.41 by
// Fresnel's coefficient and 0.95 with full drag; he reported 0.46 observed
// against 0.40 and 0.92 calculated.
TEST(Fringes, FizeausApparatusGivesFresnelsAndFullDragsShifts) {
  const THistoricalApparatus& fizeau = HistoricalApparatus().front();
  ASSERT_EQ(fizeau.Experiment, "Fizeau");
  EXPECT_EQ(fizeau.Year, 1851);
  EXPECT_DOUBLE_EQ(fizeau.TubeLength(), 1.487);
  EXPECT_DOUBLE_EQ(fizeau.WaterSpeed, 7.059);
  ASSERT_TRUE(fizeau.WavelengthNm && fizeau.ObservedShift && fizeau.FresnelShift && fizeau.FullDragShift);
  EXPECT_DOUBLE_EQ(*fizeau.ObservedShift, 0.46);
  EXPECT_DOUBLE_EQ(*fizeau.FresnelShift, 0.40);
  EXPECT_DOUBLE_EQ(*fizeau.FullDragShift, 0.92);
  const auto shift = [&](TFringePrediction prediction) {
    return static_cast<double>(
        WaterReversalFringeShift(prediction, fizeau.TubeLength(), fizeau.WaterSpeed, *fizeau.WavelengthNm));
  };
  EXPECT_NEAR(shift(TFringePrediction::Fresnel), 0.41, 0.01);
  EXPECT_NEAR(shift(TFringePrediction::FullDrag), 0.95, 0.01);
  // Lorentz's term adds about 3.7 % at 526 nm.
  EXPECT_NEAR(shift(TFringePrediction::Lorentz) / shift(TFringePrediction::Fresnel), 1.037, 0.003);
  EXPECT_NE(Citation(fizeau).find("Comptes rendus"), std::string::npos);
  EXPECT_NE(Citation(fizeau).find(" 33, 349-355"), std::string::npos);
}

// The formula 4 L n^2 k v / (lambda c) at other apparatus, worked by hand:
// each factor enters as it should.
TEST(Fringes, ShiftIsFourLNSquaredKVOverLambdaC) {
  struct TCase {
    double Length, Speed, Wavelength, N, K, Shift; // the shift per direction, by hand
  };
  const TCase cases[] = {
      {1.5, 7, 500, 1.3, 0.4, 4 * 1.5 * 1.69 * 0.4 * 7 / (500e-9 * 299792458)},
      {3.0755, 7.65, 589, 1.3334, 0.434, 4 * 3.0755 * 1.3334 * 1.3334 * 0.434 * 7.65 / (589e-9 * 299792458)},
      {10, 1, 700, 1, 1, 40 / (700e-9 * 299792458)},
  };
  for (const TCase& c : cases) {
    const Real shift = FringeShift(c.Length, c.Speed, c.Wavelength, c.N, c.K);
    EXPECT_NEAR(static_cast<double>(shift), c.Shift, 1e-12 * c.Shift) << c.Length;
    EXPECT_EQ(ReversalFringeShift(c.Length, c.Speed, c.Wavelength, c.N, c.K), 2 * shift);
  }
  // Michelson and Morley's second series: l = 6.151 m of moving water per
  // beam at 7.65 m/s; with their 0.434 at 589 nm about 0.85 on reversing, as
  // their observations of the double displacement lie.
  const THistoricalApparatus& second = HistoricalApparatus()[2];
  EXPECT_EQ(second.Series, "2");
  EXPECT_TRUE(second.LengthIsPath);
  EXPECT_DOUBLE_EQ(second.TubeLength(), 6.151 / 2);
  const Real n = WaterRefractiveIndex(WavelengthMicrometres(589));
  EXPECT_NEAR(static_cast<double>(ReversalFringeShift(second.TubeLength(), second.WaterSpeed, 589, n, 0.434)), 0.85,
              0.05);
}

// Every apparatus row reads whole with its source.
TEST(Fringes, EveryApparatusRowReadsWholeWithItsSource) {
  const std::string_view csv = HistoricalApparatusCsv();
  ASSERT_EQ(HistoricalApparatus().size() + 1, static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')));
  for (const THistoricalApparatus& a : HistoricalApparatus()) {
    SCOPED_TRACE(a.Experiment + " " + a.Series);
    EXPECT_GT(a.Length, 1);
    EXPECT_GT(a.WaterSpeed, 1);
    EXPECT_FALSE(a.Authors.empty() || a.Title.empty() || a.Journal.empty() || a.Url.empty() || a.Note.empty());
  }
}

// The shift observed on reversing: Fizeau's as he published it; Michelson
// and Morley's from their double displacement reduced to 10 m and 1 m/s,
// taken back to each series' own l and v.
TEST(Fringes, ObservedShiftsAsPublishedOrFromTheReducedOnes) {
  const std::vector<THistoricalApparatus>& all = HistoricalApparatus();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(ObservedReversalShift(all[0]), static_cast<Real>(0.46));
  ASSERT_TRUE(all[1].ReducedShift && all[2].ReducedShift);
  EXPECT_NEAR(static_cast<double>(*ObservedReversalShift(all[1])), 0.1858 * 0.3022 * 8.72, 1e-12);
  EXPECT_NEAR(static_cast<double>(*ObservedReversalShift(all[2])), 0.1838 * 0.6151 * 7.65, 1e-12);
  // With their x = 0.434 and sodium light the formula gives about what they saw.
  const Real n = WaterRefractiveIndex(WavelengthMicrometres(589));
  EXPECT_NEAR(static_cast<double>(ReversalFringeShift(all[2].TubeLength(), all[2].WaterSpeed, 589, n, 0.434) /
                                  *ObservedReversalShift(all[2])),
              1, 0.06);
  THistoricalApparatus none = all[1];
  none.ReducedShift.reset();
  EXPECT_FALSE(ObservedReversalShift(none));
}

// The fringes' k of a measurement: the mean of the views' pair estimates,
// leaving out a view with a skip or without an estimate.
TEST(Fringes, FringeCoefficientIsTheMeanOfTheCleanViewsPairs) {
  TWaterSpeedMeasurement m;
  m.PairCoefficient[0] = static_cast<Real>(0.45);
  m.PairCoefficient[1] = static_cast<Real>(0.47);
  EXPECT_EQ(FringeCoefficient(m), (static_cast<Real>(0.45) + static_cast<Real>(0.47)) / 2);
  m.Tracks[3].Skips = -1;
  EXPECT_EQ(FringeCoefficient(m), static_cast<Real>(0.45));
  m.PairCoefficient[0].reset();
  EXPECT_FALSE(FringeCoefficient(m));
}

// Zeeman's table as Cabrera gives it, read whole with its sources; and the
// program's water (Daimon and Masumura's n) gives his Fresnel's and
// Lorentz's coefficients within 0.002 at each of his wavelengths.
TEST(Zeeman, CoefficientsReadWholeAndAgreeWithTheProgramsWater) {
  const std::vector<TZeemanMeasurement>& rows = ZeemanMeasurements();
  const std::string_view csv = ZeemanCoefficientsCsv();
  ASSERT_EQ(rows.size() + 1, static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')));
  ASSERT_EQ(rows.size(), 4u);
  const double expected[][4] = {
      {4500, 0.443, 0.464, 0.465}, {4580, 0.442, 0.463, 0.463}, {5461, 0.439, 0.454, 0.451}, {6870, 0.435, 0.447, 0.445}};
  for (size_t i = 0; i < rows.size(); ++i) {
    const TZeemanMeasurement& z = rows[i];
    SCOPED_TRACE(z.WavelengthAngstrom);
    EXPECT_EQ(z.WavelengthAngstrom, expected[i][0]);
    EXPECT_EQ(z.Fresnel, expected[i][1]);
    EXPECT_EQ(z.Lorentz, expected[i][2]);
    EXPECT_EQ(z.Observed, expected[i][3]);
    EXPECT_NEAR(static_cast<double>(WaterDragCoefficient(TFringePrediction::Fresnel, z.WavelengthNm())), z.Fresnel,
                0.002);
    EXPECT_NEAR(static_cast<double>(WaterDragCoefficient(TFringePrediction::Lorentz, z.WavelengthNm())), z.Lorentz,
                0.002);
    EXPECT_NE(Citation(z).find("17, 445 (1914) (first part) and 18, 398 (1915) (second part)"), std::string::npos);
    EXPECT_NE(z.TabulatedIn.find("Cabrera"), std::string::npos);
    EXPECT_FALSE(z.Url.empty() || z.Note.empty());
  }
}
