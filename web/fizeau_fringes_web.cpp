// Fizeau's fringes and the dispersion of water for the page, in the
// module's embind interface (module_arguments.h checks each argument): the
// historical apparatus with their sources, the fringes' shift that each drag
// coefficient gives, real water at a wavelength (n, Fresnel's and Lorentz's
// coefficients), the coefficients' curves against the wavelength, and
// Zeeman's measurements. Every number comes from the measurement layer
// (measure/fringes.h, measure/zeeman.h); the page only formats and draws.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "measure/fringes.h"
#include "measure/measure.h"
#include "measure/zeeman.h"
#include "module_arguments.h"
#include "sim/dispersion.h"
#include "sim/inputs.h"
#include "sim/real.h"

using emscripten::val;
using namespace ModuleArguments;

namespace {

// The longest tube and the fastest water the fringes' calculator takes.
constexpr double LongestTube = 100;  // metres
constexpr double FastestWater = 100; // m/s

// A value as the page shows it, `format` its text ("%.3Lf").
val Value(const char* format, Real value) { return Shown(PrintReal(format, value), static_cast<double>(value)); }

// A number of a data file as it writes it ("%.12Lg") and as a number, or null.
val FileNumber(const std::optional<double>& value) {
  return value ? Shown(PrintReal("%.12Lg", static_cast<Real>(*value)), *value) : val::null();
}

// A wavelength in whole nanometres within the wavelength's range.
Real Wavelength(const char* call, double nanometres) {
  return static_cast<Real>(
      Whole(call, "wavelength", nanometres, WavelengthInput.MinValue, WavelengthInput.MaxValue));
}

// The historical apparatus in the data file's order: [{ experiment, year,
// series ("" for one), tubeLength (L of the fringes' formula, m), length (as
// published, m), lengthIsPath (the published length is the water each beam
// crosses, 2 L), waterSpeed (m/s), wavelength (nm, null where the
// publication gives none), observed (the shift on reversing the current:
// ObservedReversalShift, as published or "%.3Lf", or null), observedOneWay
// (half of it, for one direction of the current, "%.3Lf"), observedPublished (whether the
// publication gives it so; else it comes from reduced), reduced (as the file
// writes it), fresnel and fullDrag (the shifts the publication calculated,
// to two decimals as published; null where none), citation, url, note }].
val Apparatus() {
  val out = val::array();
  for (const THistoricalApparatus& a : HistoricalApparatus()) {
    val item = val::object();
    item.set("experiment", a.Experiment);
    item.set("year", a.Year);
    item.set("series", a.Series);
    item.set("tubeLength", a.TubeLength());
    item.set("length", a.Length);
    item.set("lengthIsPath", a.LengthIsPath);
    item.set("waterSpeed", a.WaterSpeed);
    item.set("wavelength", a.WavelengthNm ? val(*a.WavelengthNm) : val::null());
    // As published, or taken back from the reduced shift to three decimals.
    const std::optional<Real> observed = ObservedReversalShift(a);
    item.set("observed", a.ObservedShift ? FileNumber(a.ObservedShift)
                         : observed      ? Value("%.3Lf", *observed)
                                         : val::null());
    // Half of it: the shift for one direction of the current.
    item.set("observedOneWay", observed ? Value("%.3Lf", *observed / 2) : val::null());
    item.set("observedPublished", a.ObservedShift.has_value());
    item.set("reduced", FileNumber(a.ReducedShift));
    // Calculated to two decimals, as published ("0.40").
    item.set("fresnel", a.FresnelShift ? Value("%.2Lf", static_cast<Real>(*a.FresnelShift)) : val::null());
    item.set("fullDrag", a.FullDragShift ? Value("%.2Lf", static_cast<Real>(*a.FullDragShift)) : val::null());
    item.set("citation", Citation(a));
    item.set("url", a.Url);
    item.set("note", a.Note);
    out.call<void>("push", item);
  }
  return out;
}

// One prediction of the fringes: { k ("%.4Lf"), shift (one direction of the
// current) and reversal (the current reversed), both "%.3Lf" }.
val Shift(Real tube, Real speed, Real wavelength, Real n, Real k) {
  val out = val::object();
  out.set("k", Value("%.4Lf", k));
  out.set("shift", Value("%.3Lf", FringeShift(tube, speed, wavelength, n, k)));
  out.set("reversal", Value("%.3Lf", ReversalFringeShift(tube, speed, wavelength, n, k)));
  return out;
}

// The fringes of two tubes of `tubeLength` metres each (0 < L <= 100) with
// water at `waterSpeed` m/s (0 to 100) and light of `wavelength` nm in real
// water: { n (water's, "%.4Lf"), fullDrag, fresnel, lorentz (Fresnel's with
// Lorentz's term), model (with `modelK`, a measured drag coefficient, or
// null when `modelK` is null) }, each as Shift gives it.
val FringeShifts(double tubeLength, double waterSpeed, double wavelength, const val& modelK) {
  const char* call = "fringeShifts";
  Finite(call, "tubeLength", tubeLength);
  if (!(tubeLength > 0 && tubeLength <= LongestTube)) {
    Refuse("RangeError", "%s: tubeLength must lie above 0 and at most %g m, not %.17g", call, LongestTube, tubeLength);
  }
  Finite(call, "waterSpeed", waterSpeed);
  if (!(waterSpeed >= 0 && waterSpeed <= FastestWater)) {
    Refuse("RangeError", "%s: waterSpeed must lie from 0 to %g m/s, not %.17g", call, FastestWater, waterSpeed);
  }
  const Real lambda = Wavelength(call, wavelength);
  if (!modelK.isNull() && !modelK.isNumber()) {
    Refuse("TypeError", "%s: modelK must be a number or null", call);
  }
  const Real k = modelK.isNull() ? 0 : static_cast<Real>(Finite(call, "modelK", modelK.as<double>()));
  const Real tube = static_cast<Real>(tubeLength);
  const Real speed = static_cast<Real>(waterSpeed);
  const Real n = WaterRefractiveIndex(lambda / 1000);
  val out = val::object();
  out.set("n", Value("%.4Lf", n));
  out.set("fullDrag", Shift(tube, speed, lambda, n, WaterDragCoefficient(TFringePrediction::FullDrag, lambda)));
  out.set("fresnel", Shift(tube, speed, lambda, n, WaterDragCoefficient(TFringePrediction::Fresnel, lambda)));
  out.set("lorentz", Shift(tube, speed, lambda, n, WaterDragCoefficient(TFringePrediction::Lorentz, lambda)));
  out.set("model", modelK.isNull() ? val::null() : Shift(tube, speed, lambda, n, k));
  return out;
}

// Real water (WaterRefractiveIndex) at `wavelength` nm: { n ("%.4Lf", as the
// labelled picture writes it), fresnel (1 - 1/n^2) and lorentz (with
// Lorentz's term), both "%.4Lf" }.
val Water(double wavelength) {
  const Real lambda = Wavelength("water", wavelength);
  val out = val::object();
  out.set("n", Value("%.4Lf", WaterRefractiveIndex(lambda / 1000)));
  out.set("fresnel", Value("%.4Lf", WaterDragCoefficient(TFringePrediction::Fresnel, lambda)));
  out.set("lorentz", Value("%.4Lf", WaterDragCoefficient(TFringePrediction::Lorentz, lambda)));
  return out;
}

// A drag coefficient of real water ("fresnel" or "lorentz") at `steps` + 1
// wavelengths from the wavelength range's shortest to its longest, the q-th
// at shortest + (longest - shortest) q / steps nanometres; a Float64Array of its own.
val CoefficientCurve(const std::string& prediction, double steps) {
  const char* call = "coefficientCurve";
  if (prediction != "fresnel" && prediction != "lorentz") {
    Refuse("RangeError", "%s: prediction must be \"fresnel\" or \"lorentz\", not \"%s\"", call, prediction.c_str());
  }
  const TFringePrediction which = prediction == "fresnel" ? TFringePrediction::Fresnel : TFringePrediction::Lorentz;
  const int64_t count = Whole(call, "steps", steps, 1, 10000);
  const Real shortest = WavelengthInput.MinValue;
  const Real span = WavelengthInput.MaxValue - WavelengthInput.MinValue;
  std::vector<double> values(static_cast<size_t>(count) + 1);
  for (int64_t q = 0; q <= count; ++q) {
    const Real lambda = shortest + span * static_cast<Real>(q) / static_cast<Real>(count);
    values[static_cast<size_t>(q)] = static_cast<double>(WaterDragCoefficient(which, lambda));
  }
  return val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice");
}

// Zeeman's measurements in the data file's order: [{ wavelength (nm),
// angstrom, fresnel, lorentz (as he calculated them), observed, each as the
// file writes it (FileNumber), water (this program's real water there:
// { fresnel, lorentz }, "%.3Lf"), citation (his papers), tabulatedIn (the
// text the numbers were read in), url, note }].
val Zeeman() {
  val out = val::array();
  for (const TZeemanMeasurement& z : ZeemanMeasurements()) {
    val item = val::object();
    item.set("wavelength", static_cast<double>(z.WavelengthNm()));
    item.set("angstrom", z.WavelengthAngstrom);
    item.set("fresnel", FileNumber(z.Fresnel));
    item.set("lorentz", FileNumber(z.Lorentz));
    item.set("observed", FileNumber(z.Observed));
    val water = val::object();
    water.set("fresnel", Value("%.3Lf", WaterDragCoefficient(TFringePrediction::Fresnel, z.WavelengthNm())));
    water.set("lorentz", Value("%.3Lf", WaterDragCoefficient(TFringePrediction::Lorentz, z.WavelengthNm())));
    item.set("water", water);
    item.set("citation", Citation(z));
    item.set("tabulatedIn", z.TabulatedIn);
    item.set("url", z.Url);
    item.set("note", z.Note);
    out.call<void>("push", item);
  }
  return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(fizeau_fringes) {
  using emscripten::function;
  function("apparatus", &Apparatus);
  function("fringeShifts", &FringeShifts);
  function("water", &Water);
  function("coefficientCurve", &CoefficientCurve);
  function("zeeman", &Zeeman);
  // The sources of water's n at a wavelength and of Lorentz's term, each in one line.
  function("waterIndexSource", +[] { return std::string(WaterIndexSource); });
  function("lorentzTermSource", +[] { return std::string(LorentzTermSource); });
  // The speed of light in m/s that the fringes are reckoned with (exact).
  function("speedOfLight", +[] { return static_cast<double>(SpeedOfLightMetresPerSecond); });
}
