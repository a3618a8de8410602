/*
 * Turns finished speed measurements into text, either a table for reading, with a legend and
 * coefficient lines, or comma-separated rows. In both forms a value that does not exist travels as
 * a null pointer or an empty optional until Cell puts a placeholder in its place, and an ambiguous
 * track has its measured speed and difference withheld that way. The table is built in one pass
 * from legend, heading, rows and totals, and takes c and n from the first result. The
 * comma-separated rows use each result's own c and can be made one water speed at a time, so a
 * caller can write the header first and add rows as results come.
 */
#include "measure_report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

// Thirty names, in the order of the thirty fields that MeasureCsvRows prints; a column added,
// removed or moved here must change there too. The text ends without a line break, so whoever
// writes it adds one.
const char MeasureCsvHeader[] =
    "molecules,frame_speed,water_speed,track,light_direction,water,cycles,frames,skips,measured,measured_over_c,"
    "predicted,"
    "predicted_over_c,difference,difference_percent,fresnel,fresnel_over_c,relativistic,relativistic_over_c,"
    "ambiguous_frames,refractive_index,molecule_kind,drag_coefficient,fresnel_coefficient,einstein_coefficient,"
    "pair_coefficient,wavelength_nm,lorentz_coefficient,model,error_bound_over_c";

namespace {

// Appends printf-style text to `out`.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void Append(std::string& out, const char* format, ...) {
  // The text is formatted twice, first into nothing to learn its length, then into the string
  // itself, so no length limit applies.
  va_list args;
  va_start(args, format);
  // Formatting uses up an argument list, so the counting pass works on a copy and leaves args
  // fresh for the writing pass.
  va_list count;
  va_copy(count, args);
  const int length = std::vsnprintf(nullptr, 0, format, count);
  va_end(count);
  // A negative length means the format failed and zero means no text; either way out stays as it
  // was.
  if (length > 0) {
    const size_t start = out.size();
    // One extra character makes room for the terminating zero that vsnprintf writes, and the last
    // resize cuts it off again. With "ab" in out and "xyz" to add, the string grows to 6, is
    // written from index 2, and ends at 5.
    out.resize(start + static_cast<size_t>(length) + 1);
    std::vsnprintf(out.data() + start, static_cast<size_t>(length) + 1, format, args);
    out.resize(start + static_cast<size_t>(length));
  }
  va_end(args);
}

// Every Real is turned into text here first and reaches Append through %s, so Append's own formats
// hold no conversion for Real.
std::string Format(const char* format, Real value) { return PrintReal(format, value); }

// A value divided by `divisor` in `format`, or `absent` when there is none.
std::string Cell(const char* format, const Real* value, Real divisor, const char* absent) {
  // The divisor selects the unit: 1 leaves pixels per time unit, c gives the fraction u/c. It is
  // not used when the value is absent, and the placeholder is returned as it is, without the
  // format.
  return value != nullptr ? Format(format, *value / divisor) : absent;
}

// The pointer leads into the optional passed in, so it must not be kept beyond that optional's
// life.
const Real* ValueOf(const std::optional<Real>& value) { return value ? &*value : nullptr; }

const char* LightDirectionText(const TTrackMeasurement& track) { return track.Direction > 0 ? "+x" : "-x"; }
const char* WaterText(const TTrackMeasurement& track) { return track.WithWater ? "with" : "against"; }
// The step the model ran with: the window's, or skip-free.
const char* ModelText(const TWaterSpeedMeasurement& result) { return result.SkipFree ? "skip-free" : "window"; }

// The difference in percent of the prediction's size; none where the
// prediction is 0 (light that stands still against the apparatus), which no
// percentage measures.
std::optional<Real> DifferencePercent(const TTrackMeasurement& track) {
  // This guards the division below, and only an exact zero counts: a tiny prediction still gives a
  // percentage, possibly a huge one.
  if (track.Predicted == 0) {
    return std::nullopt;
  }
  // Dividing by the size keeps the sign of measured - predicted for light running either way.
  // Predicted -50 and measured -49 give +2 percent: the sign tells a shift toward larger x, not a
  // faster photon.
  return (track.Measured - track.Predicted) / Abs(track.Predicted) * 100;
}

// The columns both tables share: water %, track, light, water, cycles, skips.
constexpr char Lead[] = "%5s %5s %-5s %-7s %8s %5s  ";
// Then, narrow: measured, predicted, difference %, Fresnel, relativistic (all u/c), the row's mark.
constexpr char NarrowTail[] = "%9s %9s  %10s  %9s %12s%s\n";
// Wide: the same five as pairs of px/t and u/c (the difference as px/t and %).
constexpr char WideTail[] = "%10s %9s  %10s %9s  %11s %10s  %10s %9s  %10s %9s%s\n";
// Each name spans a pair of WideTail columns: 10 + 1 + 9 = 20 characters, and 11 + 1 + 10 = 22 for
// the difference. A width changed in one must change in the other.
constexpr char WideHeading[] = "%-20s  %-20s  %-22s  %-20s  %s\n";

// ", 589 nm, dispersive molecules" where a wavelength is set, else nothing.
std::string WavelengthText(const TModelOptions& options) {
  // Without a wavelength the text stays empty even if the dispersive option is set.
  if (options.WavelengthNm == 0) {
    return "";
  }
  return ", " + std::to_string(options.WavelengthNm) + " nm" + (options.Dispersive ? ", dispersive molecules" : "");
}

// The legend before the table: what each column and mark means. Every line
// fits in 100 columns.
void AppendLegend(std::string& out, const TMeasureSettings& settings, Real c, Real n, bool wide) {
  // The arguments follow the order of the conversions in the text, and a literal percent sign is
  // doubled. The water speed is described as a percentage of c when the frame speed is 0 or the
  // molecules are relativistic, otherwise of c - v.
  Append(out,
             "Fresnel drag measured from the model: %s, frame speed %d %%%s%s%s\n"
             "Photon speeds relative to the apparatus, as fractions u/c of the speed of light c = %s px/t\n"
             "(%spixels per time unit); n = %s. Water speed in %% of %s.\n"
             "  measured      the photon's way round the ring over whole cycles of its track, divided by\n"
             "                their time: at least %lld cycles, and enough that the frames' steps leave it\n"
             "                within %s c of the model's own mean over them (error bound: MoleculeSpacing /\n"
             "                CyclePeriod, over the frames measured)\n"
             "  predicted     the model's own speed: s * MoleculeSpacing / CyclePeriod + m (s the light's\n"
             "                direction, m the water's velocity)\n"
             "  difference    measured - predicted, in %% of predicted\n"
             "  Fresnel       first-order drag, s c/n + m (1 - 1/n^2); relativistic: the relativistic sum,\n"
             "                (s c/n + m) / (1 + s m / (n c)); both with the apparatus at rest only\n"
             "                (frame speed 0, or relativistic molecules)\n"
             "  k             the drag coefficient, the share of the water's velocity the light gains:\n"
             "                (measured - s c/n) / m for each track; the pair estimate of each view,\n"
             "                (u with - u against) / (2 w), both speeds along their light; and\n"
             "                Fresnel's 1 - 1/n^2 (with relativistic molecules also the same quotient\n"
             "                of the relativistic sum for each track)\n"
             "  skips         molecules the photon passed over, net: the window's step snaps a held photon\n"
             "                onto a molecule in every frame, and a skip is a snap that put it on another\n"
             "                one than it reached. It is part of that model, not a measurement error; the\n"
             "                prediction leaves it out. The skip-free step puts the photon on the molecule\n"
             "                it reached: no skips.\n"
             "  *             a row with skips: its measured speed includes them\n"
             "  ?             ambiguous: a snap moved the photon about as far one way round the ring as\n"
             "                the other (possible with 2 to 4 molecules), so its speed is unknown\n\n",
             MoleculesText(settings.Molecules).c_str(), settings.FrameSpeed,
             settings.Options.Molecules == TMoleculeKind::Relativistic ? ", relativistic molecules" : "",
             WavelengthText(settings.Options).c_str(), settings.Options.SkipFree ? ", skip-free step" : "",
             Format("%.6Lg", c).c_str(),
             wide ? "px/t: " : "", Format("%.6Lg", n).c_str(),
             settings.FrameSpeed == 0 || settings.Options.Molecules == TMoleculeKind::Relativistic
                 ? "c"
                 : "c - v, v the frame speed",
             static_cast<long long>(settings.Cycles), Format("%.3Lg", settings.Tolerance).c_str());
}

// The drag coefficients of one water speed, under its rows: each track's
// (or "-" where none), the views' pair estimates and Fresnel's; with
// relativistic molecules also each track's of the relativistic sum.
void AppendCoefficients(std::string& out, const TWaterSpeedMeasurement& result) {
  // A drag coefficient is a share of the water's velocity, so still water has none, and the
  // quotients are defined only with the apparatus at rest.
  if (!result.AtRest || result.WaterVelocity == 0) {
    return;
  }
  // Builds one cell per track from whichever coefficient the passed function picks. The parameter
  // is auto because each lambda passed in has a type of its own.
  const auto cells = [&](auto coefficient) {
    std::string text;
    for (const TTrackMeasurement& track : result.Tracks) {
      // The picker returns a temporary optional. ValueOf points into it, which holds because the
      // temporary lives until this whole statement ends.
      Append(text, " %9s", Cell("%.6Lf", ValueOf(coefficient(track)), 1, "-").c_str());
    }
    return text;
  };
  Append(out, "  k of the tracks  %s\n",
         cells([](const TTrackMeasurement& track) { return track.DragCoefficient; }).c_str());
  // Fresnel's value here comes from the result's n, not from the n each track's molecules see,
  // which can differ with dispersive molecules.
  Append(out, "  k of the pairs    upper view %s, lower view %s; 1 - 1/n^2 = %s\n",
         Cell("%.6Lf", ValueOf(result.PairCoefficient[0]), 1, "-").c_str(),
         Cell("%.6Lf", ValueOf(result.PairCoefficient[1]), 1, "-").c_str(),
         Format("%.6Lf", FresnelCoefficient(result.RefractiveIndex)).c_str());
  if (result.LorentzCoefficient) {
    Append(out, "  Lorentz's k       1 - 1/n^2 - (lambda/n) dn/dlambda = %s (water at %d nm)\n",
           Format("%.6Lf", *result.LorentzCoefficient).c_str(), result.WavelengthNm);
  }
  if (result.Molecules == TMoleculeKind::Relativistic) {
    // The label is padded to the width of the one for the tracks, so the sum's coefficients stand
    // under the measured ones.
    Append(out, "  k of the sum     %s\n",
           cells([](const TTrackMeasurement& track) { return track.EinsteinCoefficient; }).c_str());
  }
}

void AppendHeading(std::string& out, bool wide) {
  // Lead has no line break and the tail formats end with one, so a Lead followed by a tail makes
  // one line. The headings use the same formats as the rows, which keeps the columns aligned.
  Append(out, Lead, "water", "track", "light", "water", "cycles", "skips");
  if (wide) {
    Append(out, WideHeading, "measured", "predicted", "measured - predicted", "Fresnel", "relativistic");
    // The second heading line holds the units, with a percent sign under the water speed.
    Append(out, Lead, "%", "", "", "", "", "");
    Append(out, WideTail, "px/t", "u/c", "px/t", "u/c", "px/t", "%", "px/t", "u/c", "px/t", "u/c", "");
    return;
  }
  Append(out, NarrowTail, "measured", "predicted", "difference", "Fresnel", "relativistic", "");
  Append(out, Lead, "%", "", "", "", "", "");
  Append(out, NarrowTail, "u/c", "u/c", "%", "u/c", "u/c", "");
}

// One row of the table for one track.
void AppendRow(std::string& out, const TWaterSpeedMeasurement& result, const TTrackMeasurement& track, Real c,
               bool wide) {
  const bool ambiguous = track.Ambiguous();
  const Real difference = track.Measured - track.Predicted;
  const std::optional<Real> percent = DifferencePercent(track);
  // A null pointer here makes Cell print the placeholder in each measured column, while the
  // prediction is still shown.
  const Real* measured = ambiguous ? nullptr : &track.Measured;
  // Ambiguity outranks skips, since the skip count of such a track cannot be relied on either and
  // is printed as a dash.
  const char* mark = ambiguous ? " ?" : track.Skips != 0 ? " *" : "";
  // Tells apart two reasons for a missing percentage: a dash when the measured speed is unknown,
  // "n/a" when it is known but the prediction is 0.
  const char* noPercent = ambiguous ? "-" : "n/a";
  Append(out, Lead, std::to_string(result.WaterSpeed).c_str(), std::to_string(track.Track).c_str(),
         LightDirectionText(track), WaterText(track), std::to_string(track.Cycles).c_str(),
         ambiguous ? "-" : std::to_string(track.Skips).c_str());
  if (wide) {
    // Speeds appear twice, undivided and divided by c. Fresnel and relativistic read "n/a" where
    // the track carries no such prediction.
    Append(out, WideTail, Cell("%.4Lf", measured, 1, "ambiguous").c_str(),
                              Cell("%.6Lf", measured, c, "-").c_str(), Cell("%.4Lf", &track.Predicted, 1, "").c_str(),
                              Cell("%.6Lf", &track.Predicted, c, "").c_str(),
                              Cell("%+.6Lf", ambiguous ? nullptr : &difference, 1, "-").c_str(),
                              Cell("%+.5Lf%%", ambiguous ? nullptr : ValueOf(percent), 1, noPercent).c_str(),
                              Cell("%.4Lf", ValueOf(track.Fresnel), 1, "n/a").c_str(),
                              Cell("%.6Lf", ValueOf(track.Fresnel), c, "n/a").c_str(),
                              Cell("%.4Lf", ValueOf(track.Relativistic), 1, "n/a").c_str(),
                              Cell("%.6Lf", ValueOf(track.Relativistic), c, "n/a").c_str(), mark);
    return;
  }
  // Speeds appear only as fractions of c; the percentage is already a ratio, so its divisor is 1.
  Append(out, NarrowTail, Cell("%.6Lf", measured, c, "ambiguous").c_str(),
                            Cell("%.6Lf", &track.Predicted, c, "").c_str(),
                            Cell("%+.5Lf%%", ambiguous ? nullptr : ValueOf(percent), 1, noPercent).c_str(),
                            Cell("%.6Lf", ValueOf(track.Fresnel), c, "n/a").c_str(),
                            Cell("%.6Lf", ValueOf(track.Relativistic), c, "n/a").c_str(), mark);
}

} // namespace

// Only a count of exactly 1 takes the singular.
std::string MoleculesText(int32_t count) { return std::to_string(count) + (count == 1 ? " molecule" : " molecules"); }

std::string MeasureTableText(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results,
                             TTableForm form) {
  std::string out;
  // No results give an empty string without a legend; the front() calls below need at least one
  // element.
  if (results.empty()) {
    return out;
  }
  const bool wide = form == TTableForm::Wide;
  // These two values serve the legend and, for c, every row, so the results passed in must share
  // one speed of light and one refractive index.
  const Real c = results.front().LightSpeed;
  const Real n = results.front().RefractiveIndex;
  AppendLegend(out, settings, c, n, wide);
  AppendHeading(out, wide);
  int64_t ambiguousRows = 0;
  int64_t skipRows = 0;
  int64_t frames = 0;
  for (const TWaterSpeedMeasurement& result : results) {
    frames += result.FramesRun;
    out += '\n';
    for (const TTrackMeasurement& track : result.Tracks) {
      ambiguousRows += track.Ambiguous() ? 1 : 0;
      // An ambiguous row is not counted here even if it has skips, so the two totals never overlap
      // and agree with the marks AppendRow sets.
      skipRows += !track.Ambiguous() && track.Skips != 0 ? 1 : 0;
      AppendRow(out, result, track, c, wide);
    }
    AppendCoefficients(out, result);
  }
  Append(out, "\nThe model ran %lld frames.\n", static_cast<long long>(frames));
  if (skipRows > 0) {
    Append(out, "Rows with skips (*): %lld.\n", static_cast<long long>(skipRows));
  }
  if (ambiguousRows > 0) {
    Append(out, "Ambiguous rows (?): %lld.\n", static_cast<long long>(ambiguousRows));
  }
  return out;
}

std::string MeasureCsvRows(const TMeasureSettings& settings, const TWaterSpeedMeasurement& result) {
  std::string out;
  const Real c = result.LightSpeed;
  for (const TTrackMeasurement& track : result.Tracks) {
    const bool ambiguous = track.Ambiguous();
    const Real difference = track.Measured - track.Predicted;
    const std::optional<Real> percent = DifferencePercent(track);
    const Real* measured = ambiguous ? nullptr : &track.Measured;
    // Twelve significant digits, against the table's fixed decimals, keep the rows useful for
    // further calculation.
    constexpr char Number[] = "%.12Lg";
    // Held in a variable because Cell takes an address.
    const Real fresnelCoefficient = FresnelCoefficient(result.RefractiveIndex);
    // Tracks 1 and 2 give index 0, tracks 3 and 4 index 1, so each view's estimate is repeated on
    // both of its rows. Track must lie in 1..4.
    const std::optional<Real>& pair = result.PairCoefficient[(track.Track - 1) / 2];
    // Values that cannot be given read "n/a", but a missing wavelength or Lorentz coefficient
    // leaves its field empty. Fresnel's coefficient needs only the apparatus at rest, so it is
    // present for still water too.
    Append(out, "%d,%d,%d,%d,%s,%s,%lld,%lld,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%lld,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n",
           settings.Molecules,
           settings.FrameSpeed, result.WaterSpeed, track.Track, LightDirectionText(track), WaterText(track),
           static_cast<long long>(track.Cycles), static_cast<long long>(track.Frames),
           ambiguous ? "n/a" : std::to_string(track.Skips).c_str(), Cell(Number, measured, 1, "n/a").c_str(),
           Cell(Number, measured, c, "n/a").c_str(), Cell(Number, &track.Predicted, 1, "").c_str(),
           Cell(Number, &track.Predicted, c, "").c_str(),
           Cell(Number, ambiguous ? nullptr : &difference, 1, "n/a").c_str(),
           Cell(Number, ambiguous ? nullptr : ValueOf(percent), 1, "n/a").c_str(),
           Cell(Number, ValueOf(track.Fresnel), 1, "n/a").c_str(),
           Cell(Number, ValueOf(track.Fresnel), c, "n/a").c_str(),
           Cell(Number, ValueOf(track.Relativistic), 1, "n/a").c_str(),
           Cell(Number, ValueOf(track.Relativistic), c, "n/a").c_str(), static_cast<long long>(track.AmbiguousFrames),
           Format(Number, result.RefractiveIndex).c_str(),
           result.Molecules == TMoleculeKind::Relativistic ? "relativistic" : "galilean",
           Cell(Number, ValueOf(track.DragCoefficient), 1, "n/a").c_str(),
           Cell(Number, result.AtRest ? &fresnelCoefficient : nullptr, 1, "n/a").c_str(),
           Cell(Number, ValueOf(track.EinsteinCoefficient), 1, "n/a").c_str(),
           Cell(Number, ValueOf(pair), 1, "n/a").c_str(),
           result.WavelengthNm != 0 ? std::to_string(result.WavelengthNm).c_str() : "",
           Cell(Number, ValueOf(result.LorentzCoefficient), 1, "").c_str(), ModelText(result),
           Cell("%.3Lg", &track.ErrorBound, c, "").c_str());
  }
  return out;
}

std::string MeasureCsvText(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results) {
  // With no results the text is the header line alone.
  std::string out = std::string(MeasureCsvHeader) + "\n";
  for (const TWaterSpeedMeasurement& result : results) {
    out += MeasureCsvRows(settings, result);
  }
  return out;
}
