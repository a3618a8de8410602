// The measurement's side of the WebAssembly module (embind, as
// fizeau_web.cpp): the page's worker runs its own copy of the module (its
// own SimulationState, so the animation's is never touched) and measures one
// water speed per call, with the measurement layer that fizeau-trace
// --measure uses; the page's own copy gives the predictions and the
// historical measurements its explanation and charts show. Results are plain
// objects; the CSV is text where a CSV file is what the page makes of it.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "measure/drag_plot.h"
#include "measure/fringes.h"
#include "measure/historical.h"
#include "measure/measure.h"
#include "measure/measure_report.h"
#include "module_arguments.h"
#include "sim/inputs.h"
#include "sim/real.h"

using emscripten::val;
using namespace ModuleArguments;

namespace {

// A speed or coefficient of a measurement, divided by `divisor` (c for a
// speed, 1 for a coefficient): { text as the report's columns print it
// ("%.6Lf"), value }, or null where there is none.
val Measured(const Real* value, Real divisor) {
  if (value == nullptr) {
    return val::null();
  }
  const Real shown = *value / divisor;
  return Shown(PrintReal("%.6Lf", shown), static_cast<double>(shown));
}

val Measured(const std::optional<Real>& value, Real divisor) { return Measured(value ? &*value : nullptr, divisor); }

// A setting of a measurement's settings object: a number the model takes from `input`.
int32_t Setting(const char* call, const val& settings, const char* name, const TInputRange& input) {
  const val value = settings[name];
  if (!value.isNumber()) {
    Refuse("TypeError", "%s: settings.%s must be a number", call, name);
  }
  return InputValue(call, input, value.as<double>());
}

// The model's options of a measurement's settings object: { thousandths
// (the refractive index), relativistic (0 or 1), wavelength (nm, 0: none, n
// as thousandths says), dispersive (0 or 1, 1 with a wavelength only),
// skipFree (1: the skip-free step, 0 the window's) }, each required.
TModelOptions OptionsOf(const char* call, const val& settings) {
  TModelOptions options;
  options.RefractiveIndexThousandths = Setting(call, settings, "thousandths", RefractiveIndexInput);
  options.Molecules = Setting(call, settings, "relativistic", RelativisticInput) != 0 ? TMoleculeKind::Relativistic
                                                                                        : TMoleculeKind::Galilean;
  const val wavelength = settings["wavelength"];
  if (!wavelength.isNumber()) {
    Refuse("TypeError", "%s: settings.wavelength must be a number (0 for none)", call);
  }
  const double nanometres = wavelength.as<double>();
  options.WavelengthNm = nanometres == 0 ? 0 : InputValue(call, WavelengthInput, nanometres);
  options.Dispersive = Setting(call, settings, "dispersive", DispersiveInput) != 0;
  if (options.Dispersive && options.WavelengthNm == 0) {
    Refuse("RangeError", "%s: dispersive molecules need a wavelength", call);
  }
  options.SkipFree = Setting(call, settings, "skipFree", SkipFreeInput) != 0;
  return options;
}

// A refractive index in thousandths, or real water's at `wavelength` nm
// where that is not 0 (WaterRefractiveIndex).
Real IndexAt(const char* call, double thousandths, double wavelength) {
  const Real n = RefractiveIndex(call, thousandths);
  if (Finite(call, "wavelength", wavelength) == 0) {
    return n;
  }
  TModelOptions options;
  options.RefractiveIndexThousandths = InputValue(call, RefractiveIndexInput, thousandths);
  options.WavelengthNm = InputValue(call, WavelengthInput, wavelength);
  return RefractiveIndexOf(options);
}

// A measurement as the module's own bytes, for another instance of the same
// module to read back (MeasurementOf): the page's instance composes the drag
// plot of the measurements its workers made. The script never reads them.
static_assert(std::is_trivially_copyable_v<TWaterSpeedMeasurement>, "a measurement is its bytes");
val Record(const TWaterSpeedMeasurement& result) {
  return val(emscripten::typed_memory_view(sizeof result, reinterpret_cast<const uint8_t*>(&result))).call<val>("slice");
}

// The measurement of a record that measureWater gave.
TWaterSpeedMeasurement MeasurementOf(const char* call, const val& record) {
  if (!record.instanceof(val::global("Uint8Array")) || record["length"].as<size_t>() != sizeof(TWaterSpeedMeasurement)) {
    Refuse("TypeError", "%s: a record must be the Uint8Array of %zu bytes that measureWater gives", call,
           sizeof(TWaterSpeedMeasurement));
  }
  TWaterSpeedMeasurement result;
  val(emscripten::typed_memory_view(sizeof result, reinterpret_cast<uint8_t*>(&result))).call<void>("set", record);
  return result;
}

// Measures one water speed of a scene, as the command line measures by
// default. `settings`: { molecules (1..99), frameSpeed, waterSpeed
// (percent), thousandths (the refractive index), relativistic (0 or 1),
// wavelength (nm, 0: none), dispersive (0 or 1), skipFree (1: the skip-free
// step, 0: the window's) }, each required (OptionsOf);
// `onProgress(fraction)` is told how far the run has got (0..1). Returns { waterSpeed, thousandths, kind ("galilean",
// "relativistic"), csv (the rows fizeau-trace --measure --csv prints for
// it), rows }: one row per track, { track, sense (+1 light toward larger x,
// -1 toward smaller), withWater, cycles, frames, skips, ambiguousFrames,
// ambiguous, then the speeds along x in units of c measured (null when
// ambiguous), predicted, fullDrag, fresnel, relativistic (the last three null
// unless the apparatus is at rest), and the drag coefficients dragCoefficient
// (the track's measured one), fresnelCoefficient (1 - 1/n^2, wherever the
// apparatus is at rest), einsteinCoefficient (the relativistic sum's) and
// pairCoefficient (the pair estimate of the track's view), each as Measured
// gives it }, fringeCoefficient (the drag coefficient the measurement gives
// Fizeau's fringes, FringeCoefficient, or null) and record (Record: for
// dragPlot).
val MeasureWater(const val& settings, const val& onProgress) {
  if (settings.typeOf().as<std::string>() != "object" || settings.isNull()) {
    Refuse("TypeError", "measureWater: settings must be an object");
  }
  if (onProgress.typeOf().as<std::string>() != "function") {
    Refuse("TypeError", "measureWater: onProgress must be a function");
  }
  TMeasureSettings run;
  run.Molecules = Setting("measureWater", settings, "molecules", MoleculesInput);
  run.FrameSpeed = Setting("measureWater", settings, "frameSpeed", FrameSpeedInput);
  const int32_t water = Setting("measureWater", settings, "waterSpeed", WaterSpeedInput);
  run.WaterSpeeds = {water};
  run.Options = OptionsOf("measureWater", settings);
  const TWaterSpeedMeasurement result =
      MeasureWaterSpeed(run, water, [&onProgress](double fraction) { onProgress(fraction); });

  const Real c = result.LightSpeed;
  const Real fresnel = FresnelCoefficient(result.RefractiveIndex);
  val rows = val::array();
  for (const TTrackMeasurement& track : result.Tracks) {
    val row = val::object();
    row.set("track", track.Track);
    row.set("sense", track.Direction);
    row.set("withWater", track.WithWater);
    row.set("cycles", static_cast<double>(track.Cycles));
    row.set("frames", static_cast<double>(track.Frames));
    row.set("skips", static_cast<double>(track.Skips));
    row.set("ambiguousFrames", static_cast<double>(track.AmbiguousFrames));
    row.set("ambiguous", track.Ambiguous());
    row.set("measured", Measured(track.Ambiguous() ? nullptr : &track.Measured, c));
    row.set("predicted", Measured(&track.Predicted, c));
    row.set("fullDrag", Measured(track.FullDrag, c));
    row.set("fresnel", Measured(track.Fresnel, c));
    row.set("relativistic", Measured(track.Relativistic, c));
    row.set("dragCoefficient", Measured(track.DragCoefficient, 1));
    row.set("fresnelCoefficient", Measured(result.AtRest ? &fresnel : nullptr, 1));
    row.set("einsteinCoefficient", Measured(track.EinsteinCoefficient, 1));
    row.set("pairCoefficient", Measured(result.PairCoefficient[(track.Track - 1) / 2], 1));
    rows.call<void>("push", row);
  }
  val out = val::object();
  out.set("waterSpeed", water);
  out.set("thousandths", run.Options.RefractiveIndexThousandths);
  out.set("kind", std::string(run.Options.Molecules == TMoleculeKind::Relativistic ? "relativistic" : "galilean"));
  out.set("csv", MeasureCsvRows(run, result));
  out.set("rows", rows);
  out.set("fringeCoefficient", Measured(FringeCoefficient(result), 1));
  out.set("record", Record(result));
  return out;
}

// The water speeds "Measure all" runs (the command line's default list).
val WaterSpeedList() {
  val out = val::array();
  for (const int32_t speed : DefaultWaterSpeeds()) {
    out.call<void>("push", speed);
  }
  return out;
}

// A number of the data file as it writes it ("%.12Lg") and as a number.
val FileNumber(const std::optional<double>& value) {
  return value ? Shown(PrintReal("%.12Lg", static_cast<Real>(*value)), *value) : val::null();
}

// The historical measurements with their sources, in the data file's order:
// [{ experiment, year, medium, quantity ("drag_coefficient",
// "double_fringe_shift"), value, uncertainty (the possible error), fullDrag
// and fresnel (what the publication calculates for the quantity), citation
// (the source in one line), url (where its text was read) }], the numbers as
// FileNumber gives them (null where the file gives none). A drag
// coefficient's full drag is 1, and its Fresnel's 1 - 1/n^2 at real water's
// n (three decimals), where the file gives none.
val Historical() {
  const Real realFresnel = FresnelCoefficient(RefractiveIndexOf({RealWaterThousandths, TMoleculeKind::Galilean}));
  val out = val::array();
  for (const THistoricalMeasurement& m : HistoricalMeasurements()) {
    const bool coefficient = m.Quantity == "drag_coefficient";
    val item = val::object();
    item.set("experiment", m.Experiment);
    item.set("year", m.Year);
    item.set("medium", m.Medium);
    item.set("quantity", m.Quantity);
    item.set("value", FileNumber(m.Value));
    item.set("uncertainty", FileNumber(m.Uncertainty));
    item.set("fullDrag", m.FullDrag ? FileNumber(m.FullDrag) : coefficient ? Shown("1", 1) : val::null());
    item.set("fresnel", m.Fresnel      ? FileNumber(m.Fresnel)
                        : coefficient ? Shown(PrintReal("%.3Lf", realFresnel), static_cast<double>(realFresnel))
                                      : val::null());
    item.set("citation", Citation(m));
    item.set("url", m.Url);
    out.call<void>("push", item);
  }
  return out;
}

// The prediction by its name, as the CSV's columns name it.
TPrediction Prediction(const char* call, const std::string& name) {
  if (name == "fullDrag") {
    return TPrediction::FullDrag;
  }
  if (name == "fresnel") {
    return TPrediction::Fresnel;
  }
  if (name == "relativistic") {
    return TPrediction::Relativistic;
  }
  Refuse("RangeError", "%s: prediction must be \"fullDrag\", \"fresnel\" or \"relativistic\", not \"%s\"", call,
         name.c_str());
}

// A prediction's speed of light along x in units of c (PredictedVelocity),
// for light running in direction `sense` (+1 or -1) through water of
// refractive index `thousandths` / 1000 moving at `water` (a signed fraction
// of c, positive toward larger x); real water's n at `wavelength` nm where
// that is not 0 (here and in the functions below).
double PredictedOverC(const std::string& prediction, double sense, double water, double thousandths,
                      double wavelength) {
  const char* call = "predictedOverC";
  const TPrediction which = Prediction(call, prediction);
  return static_cast<double>(PredictedVelocity(which, 1, IndexAt(call, thousandths, wavelength), Sense(call, sense),
                                               SpeedOverC(call, "water", water)));
}

// A prediction's curve: its speed along x in units of c (as PredictedOverC)
// at `steps` + 1 water speeds from 0 to `fastest` (a fraction of c), the
// q-th at fastest * q / steps, water flowing as `sense` says along the
// light's direction +x; a Float64Array of its own.
val PredictionCurve(const std::string& prediction, double sense, double thousandths, double wavelength, double fastest,
                    double steps) {
  const char* call = "predictionCurve";
  const TPrediction which = Prediction(call, prediction);
  const int32_t along = Sense(call, sense);
  const Real n = IndexAt(call, thousandths, wavelength);
  SpeedOverC(call, "fastest", fastest);
  const int64_t count = Whole(call, "steps", steps, 1, 100000);
  std::vector<double> values(static_cast<size_t>(count) + 1);
  for (int64_t q = 0; q <= count; ++q) {
    const double water = (fastest * static_cast<double>(q)) / static_cast<double>(count);
    values[static_cast<size_t>(q)] =
        static_cast<double>(PredictedVelocity(which, 1, n, 1, static_cast<Real>(along * water)));
  }
  return val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice");
}

// The speed along x in units of c of light running in direction `sense`
// through water moving at `water` that gains the share k of the water's
// velocity (DraggedVelocity): a historical drag coefficient's line.
double DraggedOverC(double sense, double water, double k, double thousandths, double wavelength) {
  const char* call = "draggedOverC";
  return static_cast<double>(DraggedVelocity(1, IndexAt(call, thousandths, wavelength), Sense(call, sense),
                                             SpeedOverC(call, "water", water),
                                             static_cast<Real>(Finite(call, "k", k))));
}

// The model's own speed along x in units of c (ModelVelocity) of light
// running in direction `sense` through water moving at `water`, with
// molecules of `kind` ("galilean", "relativistic").
double ModelOverC(const std::string& kind, double sense, double water, double thousandths, double wavelength) {
  const char* call = "modelOverC";
  const TMoleculeKind molecules = MoleculeKind(call, kind);
  return static_cast<double>(ModelVelocity(molecules, 1, IndexAt(call, thousandths, wavelength), Sense(call, sense),
                                           SpeedOverC(call, "water", water)));
}

// Fresnel's drag coefficient 1 - 1/n^2.
double Fresnel(double thousandths, double wavelength) {
  return static_cast<double>(FresnelCoefficient(IndexAt("fresnelCoefficient", thousandths, wavelength)));
}

// The speed of light in still water in units of c (1/n).
double StillWaterOverC(double thousandths, double wavelength) {
  return static_cast<double>(
      PredictedVelocity(TPrediction::FullDrag, 1, IndexAt("stillWaterOverC", thousandths, wavelength), 1, 0));
}

// The two shares of Fresnel's coefficient (DragShares): { holds (n - 1)/n,
// flights (n - 1)/n^2 }.
val Shares(double thousandths, double wavelength) {
  const TDragShares shares = DragShares(IndexAt("dragShares", thousandths, wavelength));
  val out = val::object();
  out.set("holds", static_cast<double>(shares.Holds));
  out.set("flights", static_cast<double>(shares.Flights));
  return out;
}

// The first-order slope of a single track's drag coefficient beyond
// Fresnel's (SingleTrackDeparture), with molecules of `kind` ("galilean",
// "relativistic"): a track's k departs by about this times the water's speed
// in units of c (n: IndexAt).
double Departure(const std::string& kind, double thousandths, double wavelength) {
  const char* call = "singleTrackDeparture";
  const TMoleculeKind molecules = MoleculeKind(call, kind);
  return static_cast<double>(SingleTrackDeparture(molecules, IndexAt(call, thousandths, wavelength)));
}

// The water speed (a fraction of c) from which the Galilean model leaves
// both Fresnel's line and the relativistic curve by GalileanLeaveTolerance
// (GalileanDepartureSpeed), or null where it stays closer up to 0.99 c.
val GalileanDeparture(double thousandths, double wavelength) {
  const std::optional<Real> speed =
      GalileanDepartureSpeed(IndexAt("galileanDeparture", thousandths, wavelength), GalileanLeaveTolerance());
  return speed.has_value() ? val(static_cast<double>(*speed)) : val::null();
}

// -- The drag plot as the page draws it ------------------------------------

val PlotText(const TPlotText& text) {
  val values = val::object();
  for (const TTextValue& value : text.Values) {
    values.set(value.Name, value.Text);
  }
  val out = val::object();
  out.set("key", text.Key);
  out.set("english", text.Text);
  out.set("values", values);
  return out;
}

val PlotColour(const TPlotColor& colour) {
  val out = val::object();
  out.set("red", colour.Red);
  out.set("green", colour.Green);
  out.set("blue", colour.Blue);
  out.set("alpha", colour.Alpha);
  return out;
}

val PlotLine(const TPlotLine& line) {
  val out = val::object();
  out.set("colour", PlotColour(line.Color));
  out.set("width", line.Width);
  out.set("dash", std::string(line.Dash == TPlotDash::Solid ? "solid" : line.Dash == TPlotDash::Dashed ? "dashed" : "dotted"));
  return out;
}

val PlotMark(const TPlotMark& mark) {
  val out = val::object();
  out.set("shape", std::string(mark.Shape == TPlotShape::Square ? "square" : "round"));
  out.set("hollow", mark.Hollow);
  out.set("colour", PlotColour(mark.Color));
  return out;
}

val PlotAxis(const TPlotAxis& axis) {
  val ticks = val::array();
  for (const TPlotTick& tick : axis.Ticks) {
    val item = val::object();
    item.set("value", tick.Value);
    item.set("text", tick.Text);
    ticks.call<void>("push", item);
  }
  val out = val::object();
  out.set("min", axis.Min);
  out.set("max", axis.Max);
  out.set("ticks", ticks);
  out.set("title", PlotText(axis.Title));
  return out;
}

// Points (x, y) one after the other, as a Float64Array of their own.
val PlotPoints(const std::vector<TPlotPointXY>& points) {
  static_assert(sizeof(TPlotPointXY) == 2 * sizeof(double), "pairs of doubles, one after the other");
  return val(emscripten::typed_memory_view(2 * points.size(), points.empty() ? nullptr : &points.front().X))
      .call<val>("slice");
}

std::string PredictionName(TPrediction prediction) {
  return prediction == TPrediction::FullDrag ? "fullDrag" : prediction == TPrediction::Fresnel ? "fresnel" : "relativistic";
}

// The drag plot of the water speeds measured (measure/drag_plot.h), as plain
// data in the plot's own units (x the water speed in percent, y u/c):
// `settings` { molecules, frameSpeed, thousandths, relativistic,
// wavelength, dispersive, skipFree } as
// measureWater takes them, `records` the records of its results in the
// list's order. Returns { title, subtitle, note (texts: { key, english,
// values: { name: text } }, english the key's English string filled in,
// "\n" parting lines), x, y (axes: { min, max, ticks: [{ value, text }],
// title }), bands: [{ sense, colour, outline }], curves: [{ prediction,
// sense, line, points }], points: [{ track, x, y, skipped, mark }], legend:
// [{ symbol ("mark", "cross", "line", "band"), mark, line, group, text }],
// skipColour, bandColour }: outlines and curves' points as Float64Arrays of
// (x, y) pairs, colours { red, green, blue, alpha } (0..255), lines {
// colour, width (pixels at 1280 x 720), dash ("solid", "dashed",
// "dotted") }, marks { shape ("square", "round"), hollow, colour }.
val DragPlot(const val& settings, const val& records) {
  const char* call = "dragPlot";
  if (settings.typeOf().as<std::string>() != "object" || settings.isNull()) {
    Refuse("TypeError", "dragPlot: settings must be an object");
  }
  if (!records.isArray()) {
    Refuse("TypeError", "dragPlot: records must be an array");
  }
  TMeasureSettings run;
  run.Molecules = Setting(call, settings, "molecules", MoleculesInput);
  run.FrameSpeed = Setting(call, settings, "frameSpeed", FrameSpeedInput);
  run.Options = OptionsOf(call, settings);
  std::vector<TWaterSpeedMeasurement> results;
  const size_t count = records["length"].as<size_t>();
  for (size_t i = 0; i < count; ++i) {
    results.push_back(MeasurementOf(call, records[i]));
    run.WaterSpeeds.push_back(results.back().WaterSpeed);
  }
  const TDragPlot plot = ComposeDragPlot(run, results);

  val out = val::object();
  out.set("title", PlotText(plot.Title));
  out.set("subtitle", PlotText(plot.Subtitle));
  out.set("note", PlotText(plot.Note));
  out.set("x", PlotAxis(plot.X));
  out.set("y", PlotAxis(plot.Y));
  val bands = val::array();
  for (const TPlotBand& band : plot.Bands) {
    val item = val::object();
    item.set("sense", band.Sense);
    item.set("colour", PlotColour(band.Color));
    item.set("outline", PlotPoints(band.Outline));
    bands.call<void>("push", item);
  }
  out.set("bands", bands);
  val curves = val::array();
  for (const TPlotCurve& curve : plot.Curves) {
    val item = val::object();
    item.set("prediction", PredictionName(curve.Prediction));
    item.set("sense", curve.Sense);
    item.set("line", PlotLine(curve.Line));
    item.set("points", PlotPoints(curve.Points));
    curves.call<void>("push", item);
  }
  out.set("curves", curves);
  val points = val::array();
  for (const TPlotPoint& point : plot.Points) {
    val item = val::object();
    item.set("track", point.Track);
    item.set("x", point.At.X);
    item.set("y", point.At.Y);
    item.set("skipped", point.Skipped);
    item.set("mark", PlotMark(TrackMark(point.Track)));
    points.call<void>("push", item);
  }
  out.set("points", points);
  val legend = val::array();
  for (const TPlotLegendEntry& entry : plot.Legend) {
    val item = val::object();
    item.set("symbol", std::string(entry.Symbol == TPlotSymbol::Mark    ? "mark"
                                   : entry.Symbol == TPlotSymbol::Cross ? "cross"
                                   : entry.Symbol == TPlotSymbol::Line  ? "line"
                                                                        : "band"));
    item.set("mark", PlotMark(entry.Mark));
    item.set("line", PlotLine(entry.Line));
    item.set("group", entry.Group);
    item.set("text", PlotText(entry.Text));
    legend.call<void>("push", item);
  }
  out.set("legend", legend);
  out.set("skipColour", PlotColour(SkipColor));
  out.set("bandColour", PlotColour(BandColor));
  return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(fizeau_measure) {
  using emscripten::function;
  function("measureWater", &MeasureWater);
  function("dragPlot", &DragPlot);
  // The CSV's header line with its newline, as fizeau-trace --measure --csv prints it.
  function("measureCsvHeader", +[] { return std::string(MeasureCsvHeader) + "\n"; });
  function("defaultWaterSpeeds", &WaterSpeedList);
  function("historical", &Historical);
  // The refractive index of real water in thousandths, at which the page
  // sets the historical measurements beside the model.
  function("realWaterThousandths", +[] { return RealWaterThousandths; });
  function("predictedOverC", &PredictedOverC);
  function("predictionCurve", &PredictionCurve);
  function("draggedOverC", &DraggedOverC);
  function("modelOverC", &ModelOverC);
  function("fresnelCoefficient", &Fresnel);
  function("stillWaterOverC", &StillWaterOverC);
  function("dragShares", &Shares);
  function("singleTrackDeparture", &Departure);
  function("galileanDeparture", &GalileanDeparture);
  // How far, in units of c, the Galilean model must lie from both lines
  // before the page says its points leave them (GalileanLeaveTolerance).
  function("galileanLeaveTolerance", +[] { return static_cast<double>(GalileanLeaveTolerance()); });
}
