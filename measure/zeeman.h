// Zeeman's measurements of the drag coefficient of moving water for light of
// several colours (1914-15), beside Fresnel's and Lorentz's coefficients as
// he calculated them, as the data file zeeman_coefficients.csv holds them
// (built into the program) with their sources.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/real.h"

struct TZeemanMeasurement {
  double WavelengthAngstrom = 0; // in vacuum
  double Fresnel = 0;            // 1 - 1/n^2, as he calculated it
  double Lorentz = 0;            // with Lorentz's dispersion term, as he calculated it
  double Observed = 0;           // the coefficient measured
  std::string Authors;
  std::string Title;
  std::string Journal;
  std::string FirstPart;  // volume, page (year) of the paper's first part
  std::string SecondPart; // and of its second part
  std::string TabulatedIn; // the text the numbers were read in
  std::string Url;         // where that text was read
  std::string Note;

  // The wavelength in nanometres.
  Real WavelengthNm() const { return static_cast<Real>(WavelengthAngstrom) / 10; }
};

// The data file's text, as it stands in the source tree.
std::string_view ZeemanCoefficientsCsv();

// Its rows, read once, in the file's order (shortest wavelength first).
const std::vector<TZeemanMeasurement>& ZeemanMeasurements();

// Zeeman's papers in one line: "P. Zeeman, Fresnel's coefficient for light
// of different colours, Proceedings ... 17, 445 (1914) (first part) and
// 18, 398 (1915) (second part)".
std::string Citation(const TZeemanMeasurement& measurement);
