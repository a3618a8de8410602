// The historical measurements of light in moving water, each with its
// source, as the data file historical_measurements.csv holds them (built
// into the program, so that every front end shows the same).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct THistoricalMeasurement {
  std::string Experiment; // who measured: "Michelson and Morley"
  int Year = 0;
  std::string Medium;   // "water"
  std::string Quantity; // "drag_coefficient", or "double_fringe_shift" (band widths)
  double Value = 0;
  std::optional<double> Uncertainty; // the possible error the publication gives
  std::optional<double> FullDrag;    // what the publication calculates for full drag, where it does
  std::optional<double> Fresnel;     // what it calculates by Fresnel's hypothesis, where it does
  std::string Authors;
  std::string Title;
  std::string Journal;
  std::string Volume;
  std::string Pages;
  std::string Url; // where the text was read
  std::string Note;
};

// The refractive index of real water (for visible light) at which the
// historical measurements are set beside the model, in thousandths.
inline constexpr int32_t RealWaterThousandths = 1333;

// One line of CSV into its fields: commas separate, a field in double quotes
// may hold commas, and "" stands for a quote in it.
std::vector<std::string> CsvFields(std::string_view line);

// The rows of a data file's CSV text after its header line, each as its
// fields (CsvFields); empty lines and rows of another count than `fields`
// are left out (each data file's test holds every row to its fields).
std::vector<std::vector<std::string>> CsvRows(std::string_view text, size_t fields);

// A number of a data file's field, or none where the field is empty.
std::optional<double> CsvNumber(const std::string& text);

// The data file's text, as it stands in the source tree.
std::string_view HistoricalMeasurementsCsv();

// Its rows, read once.
const std::vector<THistoricalMeasurement>& HistoricalMeasurements();

// The source of a measurement in one line: "A. A. Michelson and E. W. Morley
// (1886), Influence of Motion of the Medium on the Velocity of Light, American
// Journal of Science, 3rd series 31, 377-386".
std::string Citation(const THistoricalMeasurement& measurement);
