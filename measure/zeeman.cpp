#include "zeeman.h"

#include <cstdlib>

#include "historical.h"

namespace {

constexpr size_t ZeemanFields = 12;

// A number of the data file (every field of a number holds one).
double Number(const std::string& text) { return CsvNumber(text).value_or(0); }

std::vector<TZeemanMeasurement> Read() {
  std::vector<TZeemanMeasurement> rows;
  for (const std::vector<std::string>& f : CsvRows(ZeemanCoefficientsCsv(), ZeemanFields)) {
    rows.push_back({Number(f[0]), Number(f[1]), Number(f[2]), Number(f[3]), f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                    f[11]});
  }
  return rows;
}

} // namespace

const std::vector<TZeemanMeasurement>& ZeemanMeasurements() {
  static const std::vector<TZeemanMeasurement> rows = Read();
  return rows;
}

std::string Citation(const TZeemanMeasurement& m) {
  return m.Authors + ", " + m.Title + ", " + m.Journal + " " + m.FirstPart + " (first part) and " + m.SecondPart +
         " (second part)";
}
