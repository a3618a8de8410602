// The measurement's side of the WebAssembly module: the page's worker runs
// its own copy of the module (its own SimulationState, so the animation's is
// never touched) and measures one water speed per call, with the measurement
// layer that fizeau-trace --measure uses. Texts come back as bytes in one
// buffer: the CSV rows exactly as fizeau-trace --measure --csv prints them,
// and the rows of the page's table formatted as the command line's report
// formats its columns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "measure/historical.h"
#include "measure/measure.h"
#include "measure/measure_report.h"
#include "sim/inputs.h"
#include "sim/real.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define FIZEAU_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
// Tells the worker's script how far the run has got (0..1).
EM_JS(void, FizeauMeasureProgressToScript, (double fraction), {
  if (typeof Module["onMeasureProgress"] === "function") {
    Module["onMeasureProgress"](fraction);
  }
});
#else
#define FIZEAU_EXPORT extern "C"
void FizeauMeasureProgressToScript(double) {}
#endif

namespace {

TMeasureSettings Settings;
TWaterSpeedMeasurement Result;
std::string Text;

std::string Fixed6(Real value) { return PrintReal("%.6Lf", value); }

// A value divided by `divisor` for the table ("%.6Lf", as the report's
// columns), and the same as a double for the pictures: a speed along x as
// u/c (divided by c), a drag coefficient as it is (by 1).
void AppendValue(std::string& out, const Real* value, Real divisor, const char* absent) {
  if (value == nullptr) {
    out += absent;
    out += "\t-";
    return;
  }
  out += Fixed6(*value / divisor);
  out += '\t';
  out += PrintReal("%.17Lg", *value / divisor);
}

const Real* ValueOf(const std::optional<Real>& value) { return value ? &*value : nullptr; }

// The historical measurements, one line each, tab-separated: experiment,
// year, medium, quantity, value, possible error, what full drag and what
// Fresnel's drag give for the quantity, and the source in one line
// (Citation), then the address where its text was read. The value, error,
// full drag and Fresnel's as the data file writes them ("" where it gives
// none); a drag coefficient's full drag is 1, and its Fresnel's 1 - 1/n^2
// at real water's n, three decimals, where the file gives none.
std::string HistoricalRows() {
  const auto number = [](const std::optional<double>& value) {
    return value ? PrintReal("%.12Lg", static_cast<Real>(*value)) : std::string();
  };
  std::string out;
  for (const THistoricalMeasurement& m : HistoricalMeasurements()) {
    const bool coefficient = m.Quantity == "drag_coefficient";
    const std::string full = m.FullDrag ? number(m.FullDrag) : coefficient ? "1" : "";
    const std::string fresnel =
        m.Fresnel ? number(m.Fresnel)
        : coefficient
            ? PrintReal("%.3Lf", FresnelCoefficient(RefractiveIndexOf({RealWaterThousandths, TMoleculeKind::Galilean})))
            : "";
    out += m.Experiment + '\t' + std::to_string(m.Year) + '\t' + m.Medium + '\t' + m.Quantity + '\t' +
           number(m.Value) + '\t' + number(m.Uncertainty) + '\t' + full + '\t' + fresnel + '\t' + Citation(m) + '\t' +
           m.Url + '\n';
  }
  return out;
}

} // namespace

// Measures one water speed (percent) of the scene with `molecules` (1..99),
// `frameSpeed` (percent), the refractive index in `thousandths` (0: the
// window's 1.5), relativistic molecules when `relativistic` is 1 and the
// skip-free step when `skipFree` is 1 (left out by a caller: 0, the
// window's), as the command line measures by default. Returns 1, or 0 for
// settings outside those ranges.
FIZEAU_EXPORT int32_t FizeauMeasureWater(int32_t molecules, int32_t frameSpeed, int32_t waterSpeed,
                                         int32_t thousandths, int32_t relativistic, int32_t skipFree) {
  if (thousandths == 0) {
    thousandths = RefractiveIndexInput.Default;
  }
  if (!MoleculesInput.Admits(molecules) || !FrameSpeedInput.Admits(frameSpeed) || !WaterSpeedInput.Admits(waterSpeed) ||
      !RefractiveIndexInput.Admits(thousandths) || !RelativisticInput.Admits(relativistic) ||
      !SkipFreeInput.Admits(skipFree)) {
    return 0;
  }
  Settings = TMeasureSettings{};
  Settings.Molecules = molecules;
  Settings.FrameSpeed = frameSpeed;
  Settings.WaterSpeeds = {waterSpeed};
  Settings.Options = {thousandths, relativistic != 0 ? TMoleculeKind::Relativistic : TMoleculeKind::Galilean,
                      skipFree != 0};
  Result = MeasureWaterSpeed(Settings, waterSpeed, [](double fraction) { FizeauMeasureProgressToScript(fraction); });
  return 1;
}

// The texts of the last measurement, by number: 1 the CSV header line with
// its newline, 2 the CSV rows of the water speed, 3 the table's rows; and 4
// the data file of the historical measurements with their sources (CSV), 5
// the same for the page's table (HistoricalRows).
// Returns the length in bytes; FizeauMeasureTextBytes gives where they lie.
//
// Rows of text 3, one per track, tab-separated: track, light direction
// (+x/-x), with/against, cycles, skips, ambiguous frames, then measured,
// predicted, full drag, Fresnel and relativistic, each as the report's u/c
// text and as a double (the last three "n/a" and "-" unless the apparatus is
// at rest; measured "ambiguous" and "-" when ambiguous); then the drag
// coefficients as the report prints them under its rows, each as text and
// double, "-" and "-" where there is none: the track's measured one,
// Fresnel's 1 - 1/n^2, the relativistic sum's, and the pair estimate of the
// track's view (none unless the apparatus is at rest and the water moves;
// Fresnel's stands whenever the apparatus is at rest).
FIZEAU_EXPORT int32_t FizeauMeasureText(int32_t which) {
  Text.clear();
  if (which == 1) {
    Text = std::string(MeasureCsvHeader) + "\n";
  } else if (which == 2) {
    Text = MeasureCsvRows(Settings, Result);
  } else if (which == 4) {
    Text = HistoricalMeasurementsCsv();
  } else if (which == 5) {
    Text = HistoricalRows();
  } else if (which == 3) {
    const Real c = Result.LightSpeed;
    const Real fresnel = FresnelCoefficient(Result.RefractiveIndex);
    for (const TTrackMeasurement& track : Result.Tracks) {
      Text += std::to_string(track.Track) + '\t' + (track.Direction > 0 ? "+x" : "-x") + '\t' +
              (track.WithWater ? "with" : "against") + '\t' + std::to_string(track.Cycles) + '\t' +
              std::to_string(track.Skips) + '\t' + std::to_string(track.AmbiguousFrames) + '\t';
      AppendValue(Text, track.Ambiguous() ? nullptr : &track.Measured, c, "ambiguous");
      Text += '\t';
      AppendValue(Text, &track.Predicted, c, "n/a");
      Text += '\t';
      AppendValue(Text, ValueOf(track.FullDrag), c, "n/a");
      Text += '\t';
      AppendValue(Text, ValueOf(track.Fresnel), c, "n/a");
      Text += '\t';
      AppendValue(Text, ValueOf(track.Relativistic), c, "n/a");
      Text += '\t';
      AppendValue(Text, ValueOf(track.DragCoefficient), 1, "-");
      Text += '\t';
      AppendValue(Text, Result.AtRest ? &fresnel : nullptr, 1, "-");
      Text += '\t';
      AppendValue(Text, ValueOf(track.EinsteinCoefficient), 1, "-");
      Text += '\t';
      AppendValue(Text, ValueOf(Result.PairCoefficient[(track.Track - 1) / 2]), 1, "-");
      Text += '\n';
    }
  }
  return static_cast<int32_t>(Text.size());
}

FIZEAU_EXPORT const char* FizeauMeasureTextBytes() { return Text.data(); }

// The water speeds "Measure all" runs (the command line's default list).
FIZEAU_EXPORT int32_t FizeauDefaultWaterSpeedCount() { return static_cast<int32_t>(DefaultWaterSpeeds().size()); }
FIZEAU_EXPORT int32_t FizeauDefaultWaterSpeed(int32_t index) {
  const std::vector<int32_t> speeds = DefaultWaterSpeeds();
  return index >= 0 && index < static_cast<int32_t>(speeds.size()) ? speeds[static_cast<size_t>(index)] : -1;
}

namespace {

// The refractive index of a measurement's settings, in thousandths (0: the window's).
Real IndexOf(int32_t thousandths) {
  return RefractiveIndexOf({thousandths != 0 ? thousandths : RefractiveIndexInput.Default, TMoleculeKind::Galilean});
}

} // namespace

// A prediction's speed of light along x in units of c, for light running in
// direction `sense` (+1 or -1) through water of refractive index
// `thousandths` / 1000 (0: the window's 1.5) moving at `water` (a signed
// fraction of c, positive toward larger x): `which` 0 full drag, 1 Fresnel's
// drag, 2 the relativistic sum (PredictedVelocity).
FIZEAU_EXPORT double FizeauCurveOverC(int32_t which, int32_t sense, double water, int32_t thousandths) {
  if (which < 0 || which > 2 || (sense != 1 && sense != -1)) {
    return 0;
  }
  return static_cast<double>(
      PredictedVelocity(static_cast<TPrediction>(which), 1, IndexOf(thousandths), sense, static_cast<Real>(water)));
}

// The speed along x in units of c of light running in direction `sense`
// through water moving at `water` (a signed fraction of c) that gains the
// share k of the water's velocity (DraggedVelocity): a historical drag
// coefficient's line.
FIZEAU_EXPORT double FizeauDraggedOverC(int32_t sense, double water, double k, int32_t thousandths) {
  return static_cast<double>(
      DraggedVelocity(1, IndexOf(thousandths), sense, static_cast<Real>(water), static_cast<Real>(k)));
}

// Fresnel's drag coefficient 1 - 1/n^2 for n = `thousandths` / 1000 (0: the window's).
FIZEAU_EXPORT double FizeauFresnelCoefficient(int32_t thousandths) {
  return static_cast<double>(FresnelCoefficient(IndexOf(thousandths)));
}

// What the explanation shows for n = `thousandths` / 1000 (0: the window's):
// the speed of light in still water in units of c (1/n), and the two shares
// of Fresnel's coefficient, holds (n - 1)/n and flights (n - 1)/n^2 (DragShares).
FIZEAU_EXPORT double FizeauStillWaterOverC(int32_t thousandths) {
  return static_cast<double>(PredictedVelocity(TPrediction::FullDrag, 1, IndexOf(thousandths), 1, 0));
}
FIZEAU_EXPORT double FizeauHoldsShare(int32_t thousandths) {
  return static_cast<double>(DragShares(IndexOf(thousandths)).Holds);
}
FIZEAU_EXPORT double FizeauFlightsShare(int32_t thousandths) {
  return static_cast<double>(DragShares(IndexOf(thousandths)).Flights);
}

// The model's own speed along x in units of c (ModelVelocity) of light
// running in direction `sense` through water moving at `water` (a signed
// fraction of c), n = `thousandths` / 1000 (0: the window's), with
// relativistic molecules when `relativistic` is 1.
FIZEAU_EXPORT double FizeauModelOverC(int32_t sense, double water, int32_t thousandths, int32_t relativistic) {
  if (sense != 1 && sense != -1) {
    return 0;
  }
  const TMoleculeKind kind = relativistic != 0 ? TMoleculeKind::Relativistic : TMoleculeKind::Galilean;
  return static_cast<double>(ModelVelocity(kind, 1, IndexOf(thousandths), sense, static_cast<Real>(water)));
}

// The refractive index of real water in thousandths, at which the page sets
// the historical measurements beside the model.
FIZEAU_EXPORT int32_t FizeauRealWaterThousandths() { return RealWaterThousandths; }
