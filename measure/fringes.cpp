/*
 * Predicts the fringe shift for moving water and brings published and simulated results into forms
 * to set beside it. WaterReversalFringeShift looks up the index and drag coefficient at one
 * wavelength, then ReversalFringeShift doubles FringeShift's result. The apparatus table is parsed
 * on first use and kept. Wavelengths arrive in nanometres and become metres for the fringes,
 * micrometres for the water's optical functions.
 */
#include "fringes.h"

#include <cstdlib>

#include "historical.h"
#include "measure.h"
#include "sim/dispersion.h"

Real FringeShift(Real tubeLength, Real waterSpeed, Real wavelengthNm, Real n, Real k) {
  const Real wavelength = wavelengthNm / 1000000000;
  // With L = 1.5 m, v = 7 m/s, 526 nm, n = 1.333 and k = 0.4372 this is 32.63 / 157.7, about 0.207
  // fringes.
  return 4 * tubeLength * (n * n) * k * waterSpeed / (wavelength * static_cast<Real>(SpeedOfLightMetresPerSecond));
}

Real ReversalFringeShift(Real tubeLength, Real waterSpeed, Real wavelengthNm, Real n, Real k) {
  return 2 * FringeShift(tubeLength, waterSpeed, wavelengthNm, n, k);
}

Real WaterDragCoefficient(TFringePrediction prediction, Real wavelengthNm) {
  const Real lambda = wavelengthNm / 1000;
  switch (prediction) {
  case TFringePrediction::FullDrag:
    return 1;
  case TFringePrediction::Fresnel:
    return FresnelCoefficient(WaterRefractiveIndex(lambda));
  case TFringePrediction::Lorentz:
    return WaterLorentzCoefficient(lambda);
  }
  return 0;
}

Real WaterReversalFringeShift(TFringePrediction prediction, Real tubeLength, Real waterSpeed, Real wavelengthNm) {
  const Real n = WaterRefractiveIndex(wavelengthNm / 1000);
  return ReversalFringeShift(tubeLength, waterSpeed, wavelengthNm, n, WaterDragCoefficient(prediction, wavelengthNm));
}

namespace {

constexpr size_t ApparatusFields = 18;

std::vector<THistoricalApparatus> Read() {
  std::vector<THistoricalApparatus> rows;
  // CsvRows drops rows of any other length, so f[0] to f[17] exist; the indices are the file's
  // column order.
  for (const std::vector<std::string>& f : CsvRows(HistoricalApparatusCsv(), ApparatusFields)) {
    THistoricalApparatus a;
    a.Experiment = f[0];
    a.Year = std::atoi(f[1].c_str());
    a.Series = f[2];
    a.Length = CsvNumber(f[3]).value_or(0);
    a.LengthIsPath = f[4] == "path";
    a.WaterSpeed = CsvNumber(f[5]).value_or(0);
    // These stay empty where the cell is empty, so a missing value is not taken for a shift of 0.
    a.WavelengthNm = CsvNumber(f[6]);
    a.ObservedShift = CsvNumber(f[7]);
    a.FresnelShift = CsvNumber(f[8]);
    a.FullDragShift = CsvNumber(f[9]);
    a.ReducedShift = CsvNumber(f[10]);
    a.Authors = f[11];
    a.Title = f[12];
    a.Journal = f[13];
    a.Volume = f[14];
    a.Pages = f[15];
    a.Url = f[16];
    a.Note = f[17];
    rows.push_back(std::move(a));
  }
  return rows;
}

} // namespace

const std::vector<THistoricalApparatus>& HistoricalApparatus() {
  static const std::vector<THistoricalApparatus> rows = Read();
  return rows;
}

std::optional<Real> ObservedReversalShift(const THistoricalApparatus& a) {
  if (a.ObservedShift) {
    return static_cast<Real>(*a.ObservedShift);
  }
  if (!a.ReducedShift) {
    return std::nullopt;
  }
  const Real path = a.LengthIsPath ? static_cast<Real>(a.Length) : 2 * static_cast<Real>(a.Length);
  // The reduced shift is per 10 m of path and 1 m/s, and scales with both: 0.2 for two 3 m tubes
  // at 2 m/s gives 0.2 * 0.6 * 2 = 0.24.
  return static_cast<Real>(*a.ReducedShift) * (path / 10) * static_cast<Real>(a.WaterSpeed);
}

std::optional<Real> FringeCoefficient(const TWaterSpeedMeasurement& measurement) {
  Real sum = 0;
  int views = 0;
  for (int view = 0; view < ViewCount; ++view) {
    const TTrackMeasurement& first = measurement.Tracks[2 * view];
    const TTrackMeasurement& second = measurement.Tracks[2 * view + 1];
    // Skips add whole spacings to a track's way and so alter its speed; one in either track leaves
    // out the view's pair.
    if (measurement.PairCoefficient[view] && first.Skips == 0 && second.Skips == 0) {
      sum += *measurement.PairCoefficient[view];
      ++views;
    }
  }
  if (views == 0) {
    return std::nullopt;
  }
  return sum / views;
}

std::string Citation(const THistoricalApparatus& a) {
  std::string text = a.Authors + " (" + std::to_string(a.Year) + "), " + a.Title + ", " + a.Journal;
  if (!a.Volume.empty()) {
    text += " " + a.Volume;
  }
  if (!a.Pages.empty()) {
    text += ", " + a.Pages;
  }
  return text;
}
