// Fizeau's fringes: the shift of the interference fringes that moving water
// makes, for given tubes, water speed, wavelength and drag coefficient, and
// the historical apparatus in numbers with their sources, as the data file
// historical_apparatus.csv holds them (built into the program).
//
// In Fizeau's arrangement each of the two beams crosses both tubes (length L
// each), one beam always with the current and the other against it. Light
// in water moving at v runs at c/n +- k v, so the beams' times differ by
// 2L / (c/n - k v) - 2L / (c/n + k v) = 4 L n^2 k v / c^2 to first order in
// v, and the fringes move by that time over the light's period, lambda / c:
// N = 4 L n^2 k v / (lambda c) for one direction of the current, twice that
// when the current is reversed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/real.h"

// The speed of light in metres per second (exact by the metre's definition).
inline constexpr int64_t SpeedOfLightMetresPerSecond = 299792458;

// The fringes' shift for one direction of the current: 4 L n^2 k v / (lambda c),
// L the tube's length in metres (each beam crossing two such tubes), v the
// water's speed in m/s, lambda the wavelength in vacuum in nanometres, n the
// water's refractive index, k the drag coefficient.
Real FringeShift(Real tubeLength, Real waterSpeed, Real wavelengthNm, Real n, Real k);

// The shift on reversing the current: twice FringeShift.
Real ReversalFringeShift(Real tubeLength, Real waterSpeed, Real wavelengthNm, Real n, Real k);

// The drag coefficients the fringes are predicted with.
enum class TFringePrediction {
  FullDrag, // k = 1: light takes all of the water's velocity
  Fresnel,  // k = 1 - 1/n^2
  Lorentz,  // Fresnel's with Lorentz's dispersion term, 1 - 1/n^2 - (lambda/n) dn/dlambda
};

// The coefficient of a prediction for real water (WaterRefractiveIndex) at
// `wavelengthNm` nanometres.
Real WaterDragCoefficient(TFringePrediction prediction, Real wavelengthNm);

// The shift on reversing the current that a prediction gives in real water
// at `wavelengthNm`: ReversalFringeShift with water's n and the prediction's k.
Real WaterReversalFringeShift(TFringePrediction prediction, Real tubeLength, Real waterSpeed, Real wavelengthNm);

// An apparatus of the history of light in moving water, with its source.
struct THistoricalApparatus {
  std::string Experiment; // "Fizeau"
  int Year = 0;
  std::string Series;     // the publication's series ("1", "2"), empty for one
  double Length = 0;      // metres, as published: see LengthIsPath
  // True: Length is the length of moving water each beam crosses (Michelson
  // and Morley's l), twice a tube's length in FringeShift's terms; false:
  // the length of each of the two tubes.
  bool LengthIsPath = false;
  double WaterSpeed = 0;                 // m/s
  std::optional<double> WavelengthNm;    // where the program takes one
  std::optional<double> ObservedShift;   // on reversing the current, in fringes, as published
  std::optional<double> FresnelShift;    // as the publication calculates it
  std::optional<double> FullDragShift;   // likewise
  std::string Authors;
  std::string Title;
  std::string Journal;
  std::string Volume;
  std::string Pages;
  std::string Url; // where the text was read
  std::string Note;

  // The tube's length L of FringeShift, in metres.
  double TubeLength() const { return LengthIsPath ? Length / 2 : Length; }
};

// The data file's text, as it stands in the source tree.
std::string_view HistoricalApparatusCsv();

// Its rows, read once.
const std::vector<THistoricalApparatus>& HistoricalApparatus();

// The source in one line, as Citation gives a measurement's.
std::string Citation(const THistoricalApparatus& apparatus);
