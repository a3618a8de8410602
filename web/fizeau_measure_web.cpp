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

// A value along x as u/c for the table ("%.6Lf", as the report's columns),
// and the same as a double for the pictures.
void AppendSpeed(std::string& out, const Real* speed, Real c, const char* absent) {
  if (speed == nullptr) {
    out += absent;
    out += "\t-";
    return;
  }
  out += Fixed6(*speed / c);
  out += '\t';
  out += PrintReal("%.17Lg", *speed / c);
}

} // namespace

// Measures one water speed (percent) of the scene with `molecules` (1..99)
// and `frameSpeed` (percent), over the command line's default number of
// cycles. Returns 1, or 0 for settings outside those ranges.
FIZEAU_EXPORT int32_t FizeauMeasureWater(int32_t molecules, int32_t frameSpeed, int32_t waterSpeed) {
  // 1 molecule can stand in the field while typing; the rest is the inputs' table.
  if (molecules < 1 || molecules > MoleculesInput.MaxValue || frameSpeed < FrameSpeedInput.MinValue ||
      frameSpeed > FrameSpeedInput.MaxValue || waterSpeed < WaterSpeedInput.MinValue || waterSpeed > WaterSpeedInput.MaxValue) {
    return 0;
  }
  Settings = TMeasureSettings{};
  Settings.Molecules = molecules;
  Settings.FrameSpeed = frameSpeed;
  Settings.WaterSpeeds = {waterSpeed};
  Result = MeasureWaterSpeed(Settings, waterSpeed, [](double fraction) { FizeauMeasureProgressToScript(fraction); });
  return 1;
}

// The texts of the last measurement, by number: 1 the CSV header line with
// its newline, 2 the CSV rows of the water speed, 3 the table's rows. Returns
// the length in bytes; FizeauMeasureTextBytes gives where they lie.
//
// Rows of text 3, one per track, tab-separated: track, light direction
// (+x/-x), with/against, cycles, skips, ambiguous frames, then measured,
// predicted, full drag, Fresnel and relativistic, each as the report's u/c
// text and as a double (the last three "n/a" and "-" away from frame speed 0;
// measured "ambiguous" and "-" when ambiguous).
FIZEAU_EXPORT int32_t FizeauMeasureText(int32_t which) {
  Text.clear();
  if (which == 1) {
    Text = std::string(MeasureCsvHeader) + "\n";
  } else if (which == 2) {
    Text = MeasureCsvRows(Settings, Result);
  } else if (which == 3) {
    const Real c = Result.LightSpeed;
    const Real n = Result.RefractiveIndex;
    for (const TTrackMeasurement& track : Result.Tracks) {
      Text += std::to_string(track.Track) + '\t' + (track.Direction > 0 ? "+x" : "-x") + '\t' +
              (track.WithWater ? "with" : "against") + '\t' + std::to_string(track.Cycles) + '\t' +
              std::to_string(track.Skips) + '\t' + std::to_string(track.AmbiguousFrames) + '\t';
      AppendSpeed(Text, track.Ambiguous() ? nullptr : &track.Measured, c, "ambiguous");
      Text += '\t';
      AppendSpeed(Text, &track.Predicted, c, "n/a");
      Text += '\t';
      // Full drag: the light at c/n takes all of the water's velocity along x.
      std::optional<Real> full;
      if (track.Fresnel) {
        const Real water = static_cast<Real>(track.WithWater ? track.Direction : -track.Direction) * Abs(Result.WaterVelocity);
        full = static_cast<Real>(track.Direction) * c / n + water;
      }
      AppendSpeed(Text, full ? &*full : nullptr, c, "n/a");
      Text += '\t';
      AppendSpeed(Text, track.Fresnel ? &*track.Fresnel : nullptr, c, "n/a");
      Text += '\t';
      AppendSpeed(Text, track.Relativistic ? &*track.Relativistic : nullptr, c, "n/a");
      Text += '\n';
    }
  }
  return static_cast<int32_t>(Text.size());
}

FIZEAU_EXPORT const char* FizeauMeasureTextBytes() { return Text.data(); }
