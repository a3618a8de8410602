#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/real.h"
#include "sim/simulation_state.h"
#include "tests/captured_output.h"
#include "tools/trace/trace.h"

namespace {

// The trace of the defaults as lines; afterStep (when given) sees the model after each step.
std::vector<std::string> RunToLines(const TTraceOptions& options,
                                    const std::function<bool(const TSimulationState&)>& afterStep = {}) {
  THeadlessModel model;
  std::function<bool()> after;
  if (afterStep) {
    after = [&] { return afterStep(model.State); };
  }
  const std::string text = CaptureOutput(
      [&](std::FILE* out) { EXPECT_EQ(RunTrace(model.State, model.Controls, options, out, after), TTraceStatus::Done); });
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

// A trace of another model than the window's names its options in columns
// of their own; the window's model has none of them.
TEST(Trace, NamesTheOptionsOfAnotherModelOnly) {
  TTraceOptions options;
  options.Frames = 1;
  const auto header = [&](const TModelOptions& model) {
    const std::string text = CaptureOutput([&](std::FILE* out) {
      EXPECT_EQ(RunTrace(TScenarioSettings{4, 0, 40, model}, options, out), TTraceStatus::Done);
    });
    const size_t end = text.find('\n');
    return std::make_pair(text.substr(0, end), Fields(text.substr(end + 1, text.find('\n', end + 1) - end - 1)));
  };
  EXPECT_EQ(header({}).first, TraceHeader);
  EXPECT_EQ(header({}).second.size(), 15u);
  const auto relativistic = header({1333, TMoleculeKind::Relativistic});
  EXPECT_EQ(relativistic.first, std::string(TraceHeader) + ",RefractiveIndex,Relativistic");
  ASSERT_EQ(relativistic.second.size(), 17u);
  EXPECT_EQ(relativistic.second[16], "1");
  const auto skipFree = header({.SkipFree = true});
  EXPECT_EQ(skipFree.first, std::string(TraceHeader) + ",RefractiveIndex,Relativistic,SkipFree");
  ASSERT_EQ(skipFree.second.size(), 18u);
  EXPECT_EQ(skipFree.second[15], "1.5");
  EXPECT_EQ(skipFree.second[16], "0");
  EXPECT_EQ(skipFree.second[17], "1");
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

// The x87 memory format of a long double read from text.
TRealBits LongDoubleBits(long double x) {
  unsigned char bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof x);
  TRealBits bits{};
  std::memcpy(&bits.Significand, bytes, 8);
  bits.SignExponent = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  return bits;
}

// Each real of a row, read back by strtold, has the very bits of the state
// it was printed from (taken after the same step, as the row is).
TEST(Trace, RowsReadBackToTheStatesBits) {
  TTraceOptions options;
  options.FirstFrame = 1;
  options.Frames = 500;
  options.Every = 97;
  std::map<int64_t, std::vector<TRealBits>> states;
  const auto lines = RunToLines(options, [&](const TSimulationState& s) {
    std::vector<TRealBits>& bits = states[s.FrameCounter];
    bits.push_back(RealBits(s.SimTime));
    bits.push_back(RealBits(s.WaterShift));
    for (const auto* track : {&s.CyclePhase, &s.PhotonPos, &s.OppositePos}) {
      for (const Real& value : *track) {
        bits.push_back(RealBits(value));
      }
    }
    return true;
  });
  ASSERT_EQ(lines.size(), 1u + 6u); // frames 1, 98, ..., 486
  for (size_t row = 1; row < lines.size(); ++row) {
    const auto fields = Fields(lines[row]);
    ASSERT_EQ(fields.size(), 15u);
    const std::vector<TRealBits>& state = states.at(std::stoll(fields[0]));
    for (size_t column = 1; column < fields.size(); ++column) {
      char* end = nullptr;
      const long double value = std::strtold(fields[column].c_str(), &end);
      EXPECT_EQ(*end, '\0') << fields[column];
      const TRealBits read = LongDoubleBits(value);
      EXPECT_EQ(read, state[column - 1]) << "row " << row << " column " << column << ": " << fields[column];
    }
  }
}

#else

TEST(Trace, RowsReadBackToTheStatesBits) {
  GTEST_SKIP() << "strtold reads the x87 format only where long double is that format; "
                  "elsewhere the exactness check compares the text with an x87 build's";
}

#endif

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
