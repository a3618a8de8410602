#include "measure/drag_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "measure/historical.h"
#include "sim/photon_tracks.h"

namespace {

// Every text of the plot: its key's English words with its values filled in.
std::vector<const TPlotText*> TextsOf(const TDragPlot& plot) {
  std::vector<const TPlotText*> texts{&plot.Title, &plot.Subtitle, &plot.X.Title, &plot.Y.Title};
  for (const TPlotLegendEntry& entry : plot.Legend) {
    texts.push_back(&entry.Text);
  }
  if (!plot.Note.Key.empty()) {
    texts.push_back(&plot.Note);
  }
  return texts;
}

void ExpectTextsFilledFromTheirKeys(const TDragPlot& plot) {
  for (const TPlotText* text : TextsOf(plot)) {
    EXPECT_FALSE(PlotTemplate(text->Key).empty()) << text->Key;
    EXPECT_EQ(text->Text, FillTemplate(PlotTemplate(text->Key), text->Values)) << text->Key;
    EXPECT_EQ(text->Text.find('{'), std::string::npos) << text->Key << ": " << text->Text;
  }
}

// Real water at rest: the measured points, the three predictions' curves for
// light with and against the water, Michelson and Morley's band, a legend in
// the order the eye meets the plot, and a scale that holds the points and
// Fresnel's curves on round ticks.
TEST(DragPlot, RealWaterAtRestHasCurvesBandAndLegend) {
  const TMeasureSettings settings{12, 0, {0, 50, 99}, 3, {RealWaterThousandths, TMoleculeKind::Galilean}};
  std::vector<TWaterSpeedMeasurement> results;
  for (const int32_t water : settings.WaterSpeeds) {
    results.push_back(MeasureWaterSpeed(settings, water));
  }
  const TDragPlot plot = ComposeDragPlot(settings, results);
  ExpectTextsFilledFromTheirKeys(plot);
  EXPECT_EQ(plot.Title.Text, "Fresnel drag in the model: N = 12 molecules, frame speed F = 0 %");
  EXPECT_EQ(plot.X.Title.Key, "plot.waterAxis");

  size_t measured = 0;
  for (const TWaterSpeedMeasurement& result : results) {
    for (const TTrackMeasurement& track : result.Tracks) {
      measured += track.Ambiguous() ? 0 : 1;
    }
  }
  ASSERT_EQ(plot.Points.size(), measured);
  const Real c = results.front().LightSpeed;
  const Real n = results.front().RefractiveIndex;
  for (const TPlotPoint& point : plot.Points) {
    const TTrackMeasurement& track = results[point.At.X == 0 ? 0 : point.At.X == 50 ? 1 : 2].Tracks[point.Track - 1];
    EXPECT_EQ(point.At.Y, static_cast<double>(track.Direction * track.Measured / c));
    EXPECT_EQ(point.Skipped, track.Skips != 0);
  }

  // Fresnel's, the relativistic and full drag, each with (+1) and against (-1) the water.
  ASSERT_EQ(plot.Curves.size(), 6u);
  const TPrediction predictions[] = {TPrediction::Fresnel, TPrediction::Relativistic, TPrediction::FullDrag};
  for (size_t i = 0; i < plot.Curves.size(); ++i) {
    const TPlotCurve& curve = plot.Curves[i];
    EXPECT_EQ(curve.Prediction, predictions[i / 2]);
    EXPECT_EQ(curve.Sense, i % 2 == 0 ? 1 : -1);
    ASSERT_EQ(curve.Points.size(), 397u);
    EXPECT_EQ(curve.Points.front().X, 0);
    EXPECT_EQ(curve.Points.back().X, 99);
    const Real w = curve.Sense * Real(curve.Points[200].X) / 100 * c;
    EXPECT_EQ(curve.Points[200].Y, static_cast<double>(PredictedVelocity(curve.Prediction, c, n, 1, w) / c));
  }

  // Michelson and Morley's k = 0.434 +- 0.02, for light with and against the water.
  ASSERT_EQ(plot.Bands.size(), 2u);
  for (const TPlotBand& band : plot.Bands) {
    ASSERT_EQ(band.Outline.size(), 4u);
    const double inWater = static_cast<double>(1 / n);
    EXPECT_NEAR(band.Outline[0].Y, inWater, 1e-15); // at still water every k gives c/n
    EXPECT_NEAR(band.Outline[3].Y, inWater, 1e-15);
    const double k = (band.Outline[1].Y - inWater) / (band.Sense * 0.99);
    EXPECT_NEAR(k, 0.414, 1e-12);
    EXPECT_NEAR((band.Outline[2].Y - inWater) / (band.Sense * 0.99), 0.454, 1e-12);
  }

  // The legend: the tracks with the water above those against it, the
  // cross of the skips where a point has them, the curves, the band.
  bool skipped = false;
  for (const TPlotPoint& point : plot.Points) {
    skipped = skipped || point.Skipped;
  }
  const size_t curves = skipped ? 5 : 4;
  ASSERT_EQ(plot.Legend.size(), curves + 4);
  const int32_t order[] = {3, 2, 1, 4};
  for (int i = 0; i < 4; ++i) {
    const TPlotLegendEntry& entry = plot.Legend[static_cast<size_t>(i)];
    const TPhotonTrack& track = PhotonTracks[order[i] - 1];
    EXPECT_EQ(entry.Symbol, TPlotSymbol::Mark);
    EXPECT_EQ(entry.Mark.Color, TrackMark(order[i]).Color);
    EXPECT_EQ(entry.Group, 0);
    EXPECT_EQ(entry.Text.Key, track.WithWater() ? "plot.trackWith" : "plot.trackAgainst");
  }
  EXPECT_EQ(plot.Legend[0].Text.Text, "track 3: light +x, with the water");
  EXPECT_EQ(plot.Legend[3].Text.Text, "track 4: light \u2212x, against the water");
  if (skipped) {
    EXPECT_EQ(plot.Legend[4].Symbol, TPlotSymbol::Cross);
    EXPECT_EQ(plot.Legend[4].Group, 0);
  }
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(plot.Legend[curves + i].Symbol, TPlotSymbol::Line);
    EXPECT_EQ(plot.Legend[curves + i].Group, 1);
    EXPECT_EQ(plot.Legend[curves + i].Line.Color, plot.Curves[2 * i].Line.Color);
  }
  EXPECT_EQ(plot.Legend[curves + 3].Symbol, TPlotSymbol::Band);
  EXPECT_EQ(plot.Legend[curves + 3].Text.Text, "Michelson and Morley 1886, water:\nk = 0.434 \u00b1 0.02");
  EXPECT_EQ(plot.Note.Text, "upper branch: light with the water\nlower branch: against it\nn = 1.333");

  // Round ticks from the lowest to the highest, every point and Fresnel's curves between.
  const TPlotAxis& y = plot.Y;
  ASSERT_GE(y.Ticks.size(), 3u);
  EXPECT_EQ(y.Ticks.front().Value, y.Min);
  EXPECT_NEAR(y.Ticks.back().Value, y.Max, 1e-12);
  const double step = y.Ticks[1].Value - y.Ticks[0].Value;
  for (const TPlotTick& tick : y.Ticks) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", tick.Value);
    EXPECT_EQ(tick.Text, text);
    EXPECT_NEAR(std::remainder(tick.Value, step), 0, 1e-9);
  }
  for (const TPlotPoint& point : plot.Points) {
    EXPECT_TRUE(point.At.Y > y.Min && point.At.Y < y.Max) << point.At.Y;
  }
  for (size_t i = 0; i < 2; ++i) {
    for (const TPlotPointXY& p : plot.Curves[i].Points) {
      EXPECT_TRUE(p.Y > y.Min && p.Y < y.Max) << p.Y;
    }
  }
  ASSERT_EQ(plot.X.Ticks.size(), 11u);
  EXPECT_EQ(plot.X.Ticks[3].Text, "30");
}

// With the apparatus moving the predictions do not stand: no curves, no
// bands, no note; the water's speed is of c - v.
TEST(DragPlot, MovingApparatusHasPointsOnly) {
  const TMeasureSettings settings{5, 30, {20}, 2, {RealWaterThousandths, TMoleculeKind::Galilean}};
  const TDragPlot plot = ComposeDragPlot(settings, {MeasureWaterSpeed(settings, 20)});
  ExpectTextsFilledFromTheirKeys(plot);
  EXPECT_TRUE(plot.Curves.empty());
  EXPECT_TRUE(plot.Bands.empty());
  EXPECT_TRUE(plot.Note.Key.empty());
  EXPECT_EQ(plot.X.Title.Key, "plot.waterAxisMoving");
  for (const TPlotLegendEntry& entry : plot.Legend) {
    EXPECT_EQ(entry.Group, 0);
  }
}

// The title and the subtitle follow the scene: one molecule, relativistic
// molecules, the skip-free step, ambiguous values left out (one, or more).
TEST(DragPlot, TitleAndSubtitleFollowTheScene) {
  struct TCase {
    int32_t Molecules;
    TMoleculeKind Kind;
    bool SkipFree;
    int Ambiguous;
    std::string Title;
    std::string Subtitle;
  };
  const std::string measured =
      "photon speeds measured over whole cycles, at least 7 of each track, within 1e-05 c of the model's mean";
  const TCase cases[] = {
      {1, TMoleculeKind::Galilean, false, 0, "Fresnel drag in the model: N = 1 molecule, frame speed F = 40 %",
       measured},
      {3, TMoleculeKind::Relativistic, false, 1,
       "Fresnel drag in the model: N = 3 molecules, frame speed F = 40 %, relativistic molecules",
       measured + "; 1 ambiguous value left out"},
      {1, TMoleculeKind::Relativistic, false, 5,
       "Fresnel drag in the model: N = 1 molecule, frame speed F = 40 %, relativistic molecules",
       measured + "; 5 ambiguous values left out"},
      {4, TMoleculeKind::Galilean, true, 0, "Fresnel drag in the model: N = 4 molecules, frame speed F = 40 %, skip-free",
       measured},
      {1, TMoleculeKind::Relativistic, true, 0,
       "Fresnel drag in the model: N = 1 molecule, frame speed F = 40 %, relativistic molecules, skip-free", measured},
  };
  for (const TCase& c : cases) {
    const TMeasureSettings settings{
        c.Molecules, 40, {10, 20}, 7, {.RefractiveIndexThousandths = 1500, .Molecules = c.Kind, .SkipFree = c.SkipFree}};
    // Made-up results: only their ambiguous rows count here.
    std::vector<TWaterSpeedMeasurement> results(2);
    for (TWaterSpeedMeasurement& result : results) {
      result.LightSpeed = LightSpeedValue;
      result.RefractiveIndex = RefractiveIndexOf(settings.Options);
    }
    for (int i = 0; i < c.Ambiguous; ++i) {
      results[static_cast<size_t>(i / TrackCount)].Tracks[i % TrackCount].AmbiguousFrames = 1;
    }
    const TDragPlot plot = ComposeDragPlot(settings, results);
    ExpectTextsFilledFromTheirKeys(plot);
    EXPECT_EQ(plot.Title.Text, c.Title);
    EXPECT_EQ(plot.Subtitle.Text, c.Subtitle);
  }
}

} // namespace
