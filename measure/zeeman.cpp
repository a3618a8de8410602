#include "zeeman.h"

#include <cstdlib>

#include "historical.h"

namespace {

constexpr size_t ZeemanFields = 12;

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::vector<TZeemanMeasurement> Read() {
  std::vector<TZeemanMeasurement> rows;
  const std::string_view text = ZeemanCoefficientsCsv();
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
    if (f.size() != ZeemanFields) {
      continue; // the data file's test holds every row to its fields
    }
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
