#include "option_refusals.h"

#include "tests/case_name.h"

std::string RefusalName(const testing::TestParamInfo<TRefusal>& row) {
  std::string args;
  for (const char* arg : row.param.Args) {
    args += arg;
    args += ' ';
  }
  return CaseName(row.index, args);
}

TEST_P(OptionsRefuse, WithOneLineNamingTheOption) {
  std::string error;
  EXPECT_FALSE(Parse(GetParam().Args, error));
  EXPECT_EQ(error, GetParam().Message);
}
