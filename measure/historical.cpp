/*
 * Parses CSV text into rows of strings and builds the table of historical measurements from them,
 * once, on first use. CsvRows cuts the text at line ends before CsvFields looks at quotes, so a
 * quoted field cannot span lines.
 */
#include "historical.h"

#include <cstdlib>

std::vector<std::string> CsvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    // Tested before the single quote, which would otherwise toggle twice and lose the character:
    // "a ""b"", c",d gives the fields a "b", c and d.
    if (quoted && c == '"' && at + 1 < line.size() && line[at + 1] == '"') {
      fields.back() += '"';
      ++at;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::vector<std::string>> CsvRows(std::string_view text, size_t fields) {
  std::vector<std::vector<std::string>> rows;
  bool header = true;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end;
    const std::string_view line = text.substr(start, end - start);
    // For a last line without a newline this passes the text's size, which ends the loop.
    start = end + 1;
    if (header || line.empty()) {
      header = false;
      continue;
    }
    std::vector<std::string> f = CsvFields(line);
    if (f.size() == fields) {
      rows.push_back(std::move(f));
    }
  }
  return rows;
}

std::optional<double> CsvNumber(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  // Text that does not start with a number gives 0, not an empty result.
  return std::strtod(text.c_str(), nullptr);
}

namespace {

std::vector<THistoricalMeasurement> Read() {
  std::vector<THistoricalMeasurement> rows;
  for (const std::vector<std::string>& f : CsvRows(HistoricalMeasurementsCsv(), 15)) {
    // The values fill the struct by position, so columns and members must keep the same order; an
    // empty Value becomes 0, while the three optional numbers stay empty.
    rows.push_back({f[0], std::atoi(f[1].c_str()), f[2], f[3], CsvNumber(f[4]).value_or(0), CsvNumber(f[5]),
                    CsvNumber(f[6]), CsvNumber(f[7]), f[8], f[9], f[10], f[11], f[12], f[13], f[14]});
  }
  return rows;
}

} // namespace

const std::vector<THistoricalMeasurement>& HistoricalMeasurements() {
  static const std::vector<THistoricalMeasurement> rows = Read();
  return rows;
}

std::string Citation(const THistoricalMeasurement& m) {
  std::string text = m.Authors + " (" + std::to_string(m.Year) + "), " + m.Title + ", " + m.Journal;
  if (!m.Volume.empty()) {
    text += " " + m.Volume;
  }
  if (!m.Pages.empty()) {
    text += ", " + m.Pages;
  }
  return text;
}
