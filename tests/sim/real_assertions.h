// Assertions on extended reals that print both sides with 21 significant
// digits, enough to tell any two 80-bit values apart.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

inline std::string RealText(long double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
  return buffer;
}

inline testing::AssertionResult RealsEqual(const char* actualExpr, const char* expectedExpr, long double actual,
                                           long double expected) {
  if (actual == expected && std::signbit(actual) == std::signbit(expected)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << actualExpr << " is " << RealText(actual) << ", expected " << expectedExpr
                                     << " = " << RealText(expected);
}

inline testing::AssertionResult RealsNear(const char* actualExpr, const char* expectedExpr, const char*,
                                          long double actual, long double expected, long double tolerance) {
  if (std::fabs(actual - expected) <= tolerance) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << actualExpr << " is " << RealText(actual) << ", expected " << expectedExpr
                                     << " = " << RealText(expected) << " within " << RealText(tolerance);
}

// Bit-exact (a negative zero differs from a positive one).
#define EXPECT_REAL_EQ(actual, expected) EXPECT_PRED_FORMAT2(RealsEqual, actual, expected)
// Within a stated tolerance: half a unit in the last digit a worked value shows.
#define EXPECT_REAL_NEAR(actual, expected, tolerance) \
  EXPECT_PRED_FORMAT3(RealsNear, actual, expected, tolerance)
