// The command lines fizeau-trace refuses, with the one line it says: one
// table fixture for the trace's, the snapshots' and the measurement's options.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"

// Parses a command line (without the program name).
inline std::optional<TCommandLine> Parse(std::vector<const char*> args, std::string& error) {
  return ParseCommandLine(args, error);
}

struct TRefusal {
  std::vector<const char*> Args; // the command line
  const char* Message;           // the error line
};

// Each row is refused with exactly its message; name the rows with RefusalName.
class OptionsRefuse : public testing::TestWithParam<TRefusal> {};

// A row's name: its index and its arguments.
std::string RefusalName(const testing::TestParamInfo<TRefusal>& row);
