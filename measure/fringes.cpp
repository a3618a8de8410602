#include "fringes.h"

#include <cstdlib>

#include "historical.h"
#include "measure.h"
#include "sim/dispersion.h"

Real FringeShift(Real tubeLength, Real waterSpeed, Real wavelengthNm, Real n, Real k) {
  const Real wavelength = wavelengthNm / 1000000000;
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

constexpr size_t ApparatusFields = 17;

std::optional<double> Number(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  return std::strtod(text.c_str(), nullptr);
}

std::vector<THistoricalApparatus> Read() {
  std::vector<THistoricalApparatus> rows;
  const std::string_view text = HistoricalApparatusCsv();
  bool header = true;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end;
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (header || line.empty()) {
      header = false;
      continue;
    }
    const std::vector<std::string> f = CsvFields(line);
    if (f.size() != ApparatusFields) {
      continue; // the data file's test holds every row to its fields
    }
    THistoricalApparatus a;
    a.Experiment = f[0];
    a.Year = std::atoi(f[1].c_str());
    a.Series = f[2];
    a.Length = Number(f[3]).value_or(0);
    a.LengthIsPath = f[4] == "path";
    a.WaterSpeed = Number(f[5]).value_or(0);
    a.WavelengthNm = Number(f[6]);
    a.ObservedShift = Number(f[7]);
    a.FresnelShift = Number(f[8]);
    a.FullDragShift = Number(f[9]);
    a.Authors = f[10];
    a.Title = f[11];
    a.Journal = f[12];
    a.Volume = f[13];
    a.Pages = f[14];
    a.Url = f[15];
    a.Note = f[16];
    rows.push_back(std::move(a));
  }
  return rows;
}

} // namespace

const std::vector<THistoricalApparatus>& HistoricalApparatus() {
  static const std::vector<THistoricalApparatus> rows = Read();
  return rows;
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
