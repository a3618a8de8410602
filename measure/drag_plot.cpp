#include "drag_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "historical.h"
#include "measure_report.h"
#include "sim/inputs.h"
#include "sim/photon_tracks.h"

namespace {

// The plot's words in English, by the page's keys.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> Templates{{
    {"plot.title", "Fresnel drag in the model: N = {molecules} molecules, frame speed F = {frame} %"},
    {"plot.titleOneMolecule", "Fresnel drag in the model: N = {molecules} molecule, frame speed F = {frame} %"},
    {"plot.titleRelativistic",
     "Fresnel drag in the model: N = {molecules} molecules, frame speed F = {frame} %, relativistic molecules"},
    {"plot.titleOneMoleculeRelativistic",
     "Fresnel drag in the model: N = {molecules} molecule, frame speed F = {frame} %, relativistic molecules"},
    {"plot.titleSkipFree", "Fresnel drag in the model: N = {molecules} molecules, frame speed F = {frame} %, skip-free"},
    {"plot.titleOneMoleculeSkipFree",
     "Fresnel drag in the model: N = {molecules} molecule, frame speed F = {frame} %, skip-free"},
    {"plot.titleRelativisticSkipFree", "Fresnel drag in the model: N = {molecules} molecules, frame speed F = {frame} "
                                       "%, relativistic molecules, skip-free"},
    {"plot.titleOneMoleculeRelativisticSkipFree", "Fresnel drag in the model: N = {molecules} molecule, frame speed "
                                                  "F = {frame} %, relativistic molecules, skip-free"},
    {"plot.subtitle", "photon speeds measured over whole cycles, at least {cycles} of each track, within {tolerance} c "
                      "of the model's mean"},
    {"plot.subtitleAmbiguousOne", "photon speeds measured over whole cycles, at least {cycles} of each track, within "
                                  "{tolerance} c of the model's mean; 1 ambiguous value left out"},
    {"plot.subtitleAmbiguous", "photon speeds measured over whole cycles, at least {cycles} of each track, within "
                               "{tolerance} c of the model's mean; {ambiguous} ambiguous values left out"},
    {"plot.waterAxis", "water speed w, % of c"},
    {"plot.waterAxisMoving", "water speed w, % of c \u2212 v (v the frame speed)"},
    {"plot.speedAxis", "photon speed along its direction, u / c"},
    {"plot.trackWith", "track {track}: light {light}, with the water"},
    {"plot.trackAgainst", "track {track}: light {light}, against the water"},
    {"plot.skips", "includes skips: the model put the\nphoton on the next molecule"},
    {"plot.fresnel", "Fresnel: c/n \u00b1 w (1 \u2212 1/n\u00b2)"},
    {"plot.relativistic", "relativistic: (c/n \u00b1 w) / (1 \u00b1 w/(n c))"},
    {"plot.fullDrag", "full drag: c/n \u00b1 w"},
    {"plot.historical", "{experiment} {year}, {medium}:\nk = {k} \u00b1 {error}"},
    {"plot.note", "upper branch: light with the water\nlower branch: against it\nn = {n}"},
}};

TPlotText Text(std::string_view key, std::vector<TTextValue> values = {}) {
  TPlotText text;
  text.Key = std::string(key);
  text.Text = FillTemplate(PlotTemplate(key), values);
  text.Values = std::move(values);
  return text;
}

// A number as the plot writes it: six significant digits at most, no
// trailing zeros ("0.434", "10", "-0.25").
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A round step of about span / ticks: 1, 2, 2.5 or 5 times a power of ten.
double TickStep(double span, int ticks) {
  const double raw = span / ticks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
    if (mantissa * magnitude >= raw) {
      return mantissa * magnitude;
    }
  }
  return 10 * magnitude;
}

// The predictions' curves, in the order they are drawn and named.
struct TReference {
  TPrediction Prediction;
  std::string_view Key;
  TPlotLine Line;
};
constexpr TReference References[] = {
    {TPrediction::Fresnel, "plot.fresnel", {{0, 140, 60, 255}, 2.2, TPlotDash::Solid}},
    {TPrediction::Relativistic, "plot.relativistic", {{230, 130, 0, 255}, 2.2, TPlotDash::Dashed}},
    {TPrediction::FullDrag, "plot.fullDrag", {{150, 150, 150, 255}, 1.6, TPlotDash::Dotted}},
};

// The vertical scale follows the measured points and Fresnel's curves; the
// other curves leave the picture where they run far from both.
TPlotAxis SpeedAxis(const TDragPlot& plot) {
  double low = 0;
  double high = 0;
  bool first = true;
  const auto include = [&](double y) {
    low = first ? y : std::min(low, y);
    high = first ? y : std::max(high, y);
    first = false;
  };
  for (const TPlotPoint& point : plot.Points) {
    include(point.At.Y);
  }
  for (const TPlotCurve& curve : plot.Curves) {
    if (curve.Prediction == TPrediction::Fresnel) {
      for (const TPlotPointXY& p : curve.Points) {
        include(p.Y);
      }
    }
  }
  if (first) {
    low = 0;
    high = 1;
  }
  if (high - low < 0.02) {
    low -= 0.05;
    high += 0.05;
  }
  TPlotAxis axis;
  const double step = TickStep(high - low, 10);
  axis.Min = std::floor(low / step - 0.25) * step;
  axis.Max = std::ceil(high / step + 0.25) * step;
  const long ticks = std::lround((axis.Max - axis.Min) / step);
  for (long tick = 0; tick <= ticks; ++tick) {
    const double y = axis.Min + static_cast<double>(tick) * step;
    axis.Ticks.push_back({y, Number(y)});
  }
  axis.Title = Text("plot.speedAxis");
  return axis;
}

TPlotAxis WaterAxis(const TMeasureSettings& settings) {
  TPlotAxis axis;
  axis.Min = 0;
  axis.Max = 100;
  for (int tick = 0; tick <= 10; ++tick) {
    const double x = axis.Min + tick * (axis.Max - axis.Min) / 10;
    axis.Ticks.push_back({x, Number(x)});
  }
  axis.Title = Text(settings.FrameSpeed == 0 ? "plot.waterAxis" : "plot.waterAxisMoving");
  return axis;
}

TPlotText Title(const TMeasureSettings& settings) {
  const bool one = settings.Molecules == 1;
  const bool relativistic = settings.Options.Molecules == TMoleculeKind::Relativistic;
  const std::string key = std::string("plot.title") + (one ? "OneMolecule" : "") +
                          (relativistic ? "Relativistic" : "") + (settings.Options.SkipFree ? "SkipFree" : "");
  return Text(key, {{"molecules", std::to_string(settings.Molecules)}, {"frame", std::to_string(settings.FrameSpeed)}});
}

TPlotText Subtitle(const TMeasureSettings& settings, int ambiguous) {
  const std::string_view key = ambiguous == 0   ? "plot.subtitle"
                               : ambiguous == 1 ? "plot.subtitleAmbiguousOne"
                                                : "plot.subtitleAmbiguous";
  std::vector<TTextValue> values{{"cycles", std::to_string(settings.Cycles)},
                                  {"tolerance", PrintReal("%.3Lg", settings.Tolerance)}};
  if (ambiguous > 1) {
    values.push_back({"ambiguous", std::to_string(ambiguous)});
  }
  return Text(key, std::move(values));
}

// Water speeds in percent at which the curves are drawn: 0 to 99 in quarters.
std::vector<double> CurvePercents() {
  std::vector<double> percents;
  for (int quarter = 0; quarter <= 99 * 4; ++quarter) {
    percents.push_back(quarter / 4.0);
  }
  return percents;
}

} // namespace

std::string_view PlotTemplate(std::string_view key) {
  for (const auto& [name, text] : Templates) {
    if (name == key) {
      return text;
    }
  }
  return {};
}

TPlotMark TrackMark(int32_t track) {
  switch (track) {
  case 1:
    return {TPlotShape::Square, false, {200, 30, 30, 255}};
  case 2:
    return {TPlotShape::Round, true, {20, 110, 220, 255}};
  case 3:
    return {TPlotShape::Round, false, {20, 60, 160, 255}};
  default:
    return {TPlotShape::Square, true, {240, 120, 100, 255}};
  }
}

TDragPlot ComposeDragPlot(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results) {
  TDragPlot plot;
  const Real c = results.empty() ? LightSpeedValue : results.front().LightSpeed;
  const Real n = results.empty() ? RefractiveIndexOf(settings.Options) : results.front().RefractiveIndex;
  int ambiguous = 0;
  bool anySkipped = false;
  for (const TWaterSpeedMeasurement& result : results) {
    for (const TTrackMeasurement& track : result.Tracks) {
      if (track.Ambiguous()) {
        ++ambiguous;
        continue;
      }
      plot.Points.push_back({track.Track,
                             {static_cast<double>(result.WaterSpeed),
                              static_cast<double>(track.Direction * track.Measured / c)},
                             track.Skips != 0});
      anySkipped = anySkipped || track.Skips != 0;
    }
  }
  plot.Title = Title(settings);
  plot.Subtitle = Subtitle(settings, ambiguous);
  plot.X = WaterAxis(settings);

  // The tracks as the eye meets them in the plot: with the water above, against it below.
  for (const int32_t number : {3, 2, 1, 4}) {
    const TPhotonTrack& track = PhotonTracks[number - 1];
    TPlotLegendEntry entry;
    entry.Symbol = TPlotSymbol::Mark;
    entry.Mark = TrackMark(number);
    entry.Text = Text(track.WithWater() ? "plot.trackWith" : "plot.trackAgainst",
                      {{"track", std::to_string(number)}, {"light", track.LightDirection > 0 ? "+x" : "\u2212x"}});
    plot.Legend.push_back(std::move(entry));
  }
  if (anySkipped) {
    TPlotLegendEntry entry;
    entry.Symbol = TPlotSymbol::Cross;
    entry.Text = Text("plot.skips");
    plot.Legend.push_back(std::move(entry));
  }

  const bool atRest = !results.empty() && results.front().AtRest;
  if (atRest) {
    for (const TReference& reference : References) {
      for (const int sense : {+1, -1}) {
        TPlotCurve curve;
        curve.Prediction = reference.Prediction;
        curve.Sense = sense;
        curve.Line = reference.Line;
        for (const double percent : CurvePercents()) {
          const Real w = sense * static_cast<Real>(percent) / 100 * c;
          curve.Points.push_back({percent, static_cast<double>(PredictedVelocity(reference.Prediction, c, n, 1, w) / c)});
        }
        plot.Curves.push_back(std::move(curve));
      }
      TPlotLegendEntry entry;
      entry.Symbol = TPlotSymbol::Line;
      entry.Line = reference.Line;
      entry.Group = 1;
      entry.Text = Text(reference.Key);
      plot.Legend.push_back(std::move(entry));
    }
    if (settings.Options.RefractiveIndexThousandths == RealWaterThousandths || settings.Options.WavelengthNm != 0) {
      for (const THistoricalMeasurement& measurement : HistoricalMeasurements()) {
        if (measurement.Quantity != "drag_coefficient" || measurement.Medium != "water") {
          continue;
        }
        const double error = measurement.Uncertainty.value_or(0);
        for (const int sense : {+1, -1}) {
          TPlotBand band;
          band.Sense = sense;
          band.Color = BandColor;
          // Along the edge of k - error, then back along that of k + error.
          for (const bool upper : {false, true}) {
            const Real k = measurement.Value + (upper ? error : -error);
            std::vector<TPlotPointXY> points;
            for (const double percent : {0.0, 99.0}) {
              const Real w = sense * static_cast<Real>(percent) / 100 * c;
              points.push_back({percent, static_cast<double>(DraggedVelocity(c, n, 1, w, k) / c)});
            }
            if (upper) {
              std::reverse(points.begin(), points.end());
            }
            band.Outline.insert(band.Outline.end(), points.begin(), points.end());
          }
          plot.Bands.push_back(std::move(band));
        }
        TPlotLegendEntry entry;
        entry.Symbol = TPlotSymbol::Band;
        entry.Group = 1;
        entry.Text = Text("plot.historical", {{"experiment", measurement.Experiment},
                                              {"year", std::to_string(measurement.Year)},
                                              {"medium", measurement.Medium},
                                              {"k", Number(measurement.Value)},
                                              {"error", Number(error)}});
        plot.Legend.push_back(std::move(entry));
      }
    }
    plot.Note = Text("plot.note", {{"n", ThousandthsText(settings.Options.RefractiveIndexThousandths)}});
  }
  plot.Y = SpeedAxis(plot);
  return plot;
}
