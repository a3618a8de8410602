#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/captured_output.h"
#include "tools/trace/trace.h"

namespace {

std::vector<std::string> RunToLines(const TTraceOptions& options) {
  const std::string text =
      CaptureOutput([&](std::FILE* out) { EXPECT_EQ(RunTrace(TScenarioSettings{}, options, out), TTraceStatus::Done); });
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) {
    fields.push_back(field);
  }
  return fields;
}

TEST(Trace, DefaultsPrintTheFirstStepExactly) {
  const auto lines = RunToLines({});
  ASSERT_EQ(lines.size(), 3335u);
  EXPECT_EQ(lines[0], TraceHeader);
  const auto first = Fields(lines[1]);
  ASSERT_EQ(first.size(), 15u);
  EXPECT_EQ(first[0], "0");
  EXPECT_EQ(first[7], "917.779679999999999984"); // PhotonPos1
  EXPECT_EQ(first[9], "0");                      // PhotonPos3
  EXPECT_EQ(first[13], "459");                   // OppositePos3
  EXPECT_EQ(Fields(lines.back())[0], "3333");
}

TEST(Trace, RowsReadBackToTheSameExtendedValues) {
  TTraceOptions options;
  options.Frames = 500;
  options.Every = 97;
  for (const std::string& line : RunToLines(options)) {
    if (line == TraceHeader) {
      continue;
    }
    for (const std::string& field : Fields(line)) {
      const long double value = std::strtold(field.c_str(), nullptr);
      char again[64];
      std::snprintf(again, sizeof again, "%.21Lg", value);
      EXPECT_EQ(field, again);
    }
  }
}

TEST(Trace, EveryCountsFromTheFirstFrame) {
  TTraceOptions options;
  options.FirstFrame = 1;
  options.Frames = 10;
  options.Every = 4;
  const auto lines = RunToLines(options);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Fields(lines[1])[0], "1");
  EXPECT_EQ(Fields(lines[2])[0], "5");
  EXPECT_EQ(Fields(lines[3])[0], "9");
}

} // namespace
