#include <gtest/gtest.h>

#include "app/error_box.h"

namespace {

TEST(ErrorBox, TitleComesFromTheExecutableName) {
  const struct {
    const char* Path;
    const char* Title;
  } rows[] = {{"/usr/local/bin/fizeau", "Fizeau"},
              {"build/app/FIZEAU", "Fizeau"},
              {"/opt/Fizeau.Trace.exe", "Fizeau"},
              {"fizeau-Window", "Fizeau-window"},
              {".hidden", ""}};
  for (const auto& row : rows) {
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(row.Path)), QString::fromUtf8(row.Title)) << row.Path;
  }
}

TEST(ErrorBox, FullStopWhenTheLastCharacterSortsAfterIt) {
  const struct {
    const char* Message;
    const char* Shown;
  } rows[] = {{"Division by zero", "Division by zero."},
              {"Overflow 7", "Overflow 7."},
              {"Done.", "Done."},
              {"Stop!", "Stop!"},
              {"a-", "a-"},
              {"a/", "a/."},
              {"", ""}};
  for (const auto& row : rows) {
    EXPECT_EQ(MessageWithFullStop(QString::fromUtf8(row.Message)), QString::fromUtf8(row.Shown)) << row.Message;
  }
}

} // namespace
