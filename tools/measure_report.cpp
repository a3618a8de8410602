#include "measure_report.h"

#include <cmath>
#include <string>

const char MeasureCsvHeader[] =
    "molecules,frame_speed,water_speed,track,light_direction,water,cycles,frames,skips,measured,measured_over_c,"
    "predicted,"
    "predicted_over_c,difference,difference_percent,fresnel,fresnel_over_c,relativistic,relativistic_over_c,"
    "ambiguous_frames";

namespace {

std::string Format(const char* format, Real value) { return PrintReal(format, value); }

// A value divided by `divisor` in `format`, or `absent` when there is none.
std::string Cell(const char* format, const Real* value, Real divisor, const char* absent) {
  return value != nullptr ? Format(format, *value / divisor) : absent;
}

const Real* ValueOf(const std::optional<Real>& value) { return value ? &*value : nullptr; }

const char* LightDirectionText(const TTrackMeasurement& track) { return track.Direction > 0 ? "+x" : "-x"; }
const char* WaterText(const TTrackMeasurement& track) { return track.WithWater ? "with" : "against"; }

Real DifferencePercent(const TTrackMeasurement& track) {
  return (track.Measured - track.Predicted) / Abs(track.Predicted) * 100;
}

// Table columns: water %, track, light, water, cycles, skips, then five pairs.
constexpr char TableRow[] = "%5s %5s %-5s %-7s %8s %5s  %10s %9s  %10s %9s  %11s %10s  %10s %9s  %10s %9s\n";
constexpr char TableHeading[] = "%5s %5s %-5s %-7s %8s %5s  %-20s  %-20s  %-22s  %-20s  %s\n";

} // namespace

bool WriteMeasureTable(std::FILE* out, const TMeasureSettings& settings,
                       const std::vector<TWaterSpeedMeasurement>& results) {
  if (results.empty()) {
    return true;
  }
  const Real c = results.front().LightSpeed;
  const Real n = results.front().RefractiveIndex;
  bool ok = std::fprintf(out,
                         "Fresnel drag measured from the model: %d molecules, frame speed %d %%\n"
                         "Speeds of the photons relative to the apparatus, in pixels per time unit (px/t) and as\n"
                         "fractions of c = %s px/t; n = %s. Measured: the photon's way round the ring over whole\n"
                         "cycles (at least %lld of the slowest track) divided by their time. Predicted by the model:\n"
                         "s * MoleculeSpacing / CyclePeriod + m (s the light's direction, m the water's velocity).\n"
                         "Water speed in %% of %s.\n\n",
                         settings.Molecules, settings.FrameSpeed, Format("%.6Lg", c).c_str(),
                         Format("%.6Lg", n).c_str(), static_cast<long long>(settings.Cycles),
                         settings.FrameSpeed == 0 ? "c" : "c - v, v the frame speed") >= 0;
  ok = ok && std::fprintf(out, TableHeading, "water", "track", "light", "water", "cycles", "skips", "measured",
                          "predicted", "measured - predicted", "Fresnel", "relativistic") >= 0;
  ok = ok && std::fprintf(out, TableRow, "%", "", "", "", "", "", "px/t", "u/c", "px/t", "u/c", "px/t", "%", "px/t",
                          "u/c", "px/t", "u/c") >= 0;
  int64_t ambiguousValues = 0;
  int64_t skippedValues = 0;
  int64_t frames = 0;
  for (const TWaterSpeedMeasurement& result : results) {
    frames += result.FramesRun;
    ok = ok && std::fputc('\n', out) != EOF;
    for (const TTrackMeasurement& track : result.Tracks) {
      const bool ambiguous = track.Ambiguous();
      ambiguousValues += ambiguous ? 1 : 0;
      skippedValues += !ambiguous && track.Skips != 0 ? 1 : 0;
      const Real difference = track.Measured - track.Predicted;
      const Real percent = DifferencePercent(track);
      const Real* measured = ambiguous ? nullptr : &track.Measured;
      ok = ok &&
           std::fprintf(out, TableRow, std::to_string(result.WaterSpeed).c_str(), std::to_string(track.Track).c_str(),
                        LightDirectionText(track), WaterText(track), std::to_string(track.Cycles).c_str(),
                        ambiguous ? "-" : std::to_string(track.Skips).c_str(),
                        Cell("%.4Lf", measured, 1, "ambiguous").c_str(), Cell("%.6Lf", measured, c, "-").c_str(),
                        Cell("%.4Lf", &track.Predicted, 1, "").c_str(), Cell("%.6Lf", &track.Predicted, c, "").c_str(),
                        Cell("%+.6Lf", ambiguous ? nullptr : &difference, 1, "-").c_str(),
                        Cell("%+.5Lf%%", ambiguous ? nullptr : &percent, 1, "-").c_str(),
                        Cell("%.4Lf", ValueOf(track.Fresnel), 1, "n/a").c_str(),
                        Cell("%.6Lf", ValueOf(track.Fresnel), c, "n/a").c_str(),
                        Cell("%.4Lf", ValueOf(track.Relativistic), 1, "n/a").c_str(),
                        Cell("%.6Lf", ValueOf(track.Relativistic), c, "n/a").c_str()) >= 0;
    }
  }
  ok = ok && std::fprintf(out, "\nThe model ran %lld frames.\n", static_cast<long long>(frames)) >= 0;
  if (settings.FrameSpeed != 0) {
    ok = ok && std::fputs("Fresnel's and the relativistic values are given for frame speed 0 only.\n", out) >= 0;
  }
  if (skippedValues > 0) {
    ok = ok && std::fputs("\nskips: molecules the photon passed over, net, in its direction: the snap on arrival sent\n"
                          "it on to another molecule than the one it reached. Each adds one MoleculeSpacing to its\n"
                          "way, which the prediction (one spacing per cycle) leaves out.\n",
                          out) >= 0;
  }
  if (ambiguousValues > 0) {
    ok = ok &&
         std::fprintf(out,
                      "\nambiguous: a snap moved the photon to a molecule about as far one way round the ring as\n"
                      "the other (possible with 2 to 4 molecules), so which way it went, and its speed, are unknown\n"
                      "(%lld of the values above).\n",
                      static_cast<long long>(ambiguousValues)) >= 0;
  }
  return ok;
}

bool WriteMeasureCsv(std::FILE* out, const TMeasureSettings& settings,
                     const std::vector<TWaterSpeedMeasurement>& results) {
  bool ok = std::fprintf(out, "%s\n", MeasureCsvHeader) >= 0;
  for (const TWaterSpeedMeasurement& result : results) {
    const Real c = result.LightSpeed;
    for (const TTrackMeasurement& track : result.Tracks) {
      const bool ambiguous = track.Ambiguous();
      const Real difference = track.Measured - track.Predicted;
      const Real percent = DifferencePercent(track);
      const Real* measured = ambiguous ? nullptr : &track.Measured;
      constexpr char Number[] = "%.12Lg";
      ok = ok &&
           std::fprintf(out, "%d,%d,%d,%d,%s,%s,%lld,%lld,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%lld\n", settings.Molecules,
                        settings.FrameSpeed, result.WaterSpeed, track.Track, LightDirectionText(track),
                        WaterText(track), static_cast<long long>(track.Cycles), static_cast<long long>(track.Frames),
                        ambiguous ? "n/a" : std::to_string(track.Skips).c_str(),
                        Cell(Number, measured, 1, "n/a").c_str(), Cell(Number, measured, c, "n/a").c_str(),
                        Cell(Number, &track.Predicted, 1, "").c_str(), Cell(Number, &track.Predicted, c, "").c_str(),
                        Cell(Number, ambiguous ? nullptr : &difference, 1, "n/a").c_str(),
                        Cell(Number, ambiguous ? nullptr : &percent, 1, "n/a").c_str(),
                        Cell(Number, ValueOf(track.Fresnel), 1, "n/a").c_str(),
                        Cell(Number, ValueOf(track.Fresnel), c, "n/a").c_str(),
                        Cell(Number, ValueOf(track.Relativistic), 1, "n/a").c_str(),
                        Cell(Number, ValueOf(track.Relativistic), c, "n/a").c_str(),
                        static_cast<long long>(track.AmbiguousFrames)) >= 0;
    }
  }
  return ok;
}
