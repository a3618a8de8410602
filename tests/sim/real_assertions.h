// Extended reals in tests: exact values from decimal text, assertions that
// print both sides with 21 significant digits (enough to tell any two 80-bit
// values apart), and bit-for-bit comparison of whole states. Every value here
// means the same bits on every platform: no long double literal, whose
// rounding depends on the platform's long double.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/simulation_state.h"

// The real nearest to a decimal number of at most 19 significant digits
// ("-0.0001", "5e-6", "1e9"), rounded once: an integer over (or times) a power
// of ten, each exact, so the one rounding of the division gives the nearest.
inline Real Dec(const char* text) {
  const char* p = text;
  const bool negative = *p == '-';
  p += negative || *p == '+' ? 1 : 0;
  uint64_t digits = 0;
  int scale = 0; // value = digits / 10^scale
  int count = 0;
  bool point = false;
  for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (digits != 0 || *p != '0') {
      ++count;
    }
    digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    scale += point ? 1 : 0;
  }
  if (*p == 'e' || *p == 'E') {
    scale -= std::atoi(p + 1);
  }
  if (count > 19) {
    ADD_FAILURE() << "Dec takes at most 19 significant digits, not " << text;
  }
  const int power = scale < 0 ? -scale : scale;
  uint64_t five = 1;
  for (int i = 0; i < power; ++i) {
    five *= 5;
  }
  const Real tens = MakeReal(false, five, power); // 10^power = 5^power * 2^power, exact up to 10^27
  const Real magnitude = scale < 0 ? Real(digits) * tens : Real(digits) / tens;
  return negative ? -magnitude : magnitude;
}

// The next real after a positive `x` toward zero (down) or away from it (up).
inline Real NextReal(Real x, bool up) {
  TRealBits bits = RealBits(x);
  if (up) {
    if (++bits.Significand == 0) { // carried out of the top: the next binade
      bits.Significand = uint64_t{1} << 63;
      ++bits.SignExponent;
    }
  } else if (bits.Significand-- == uint64_t{1} << 63) { // below a power of two
    bits.Significand = ~uint64_t{0};
    --bits.SignExponent;
  }
  return RealFromBits(bits);
}

inline std::string RealText(Real value) { return FormatReal(value); }

inline testing::AssertionResult RealsEqual(const char* actualExpr, const char* expectedExpr, Real actual,
                                           Real expected) {
  if (RealBits(actual) == RealBits(expected)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << actualExpr << " is " << RealText(actual) << ", expected " << expectedExpr
                                     << " = " << RealText(expected);
}

inline testing::AssertionResult RealHasText(const char* actualExpr, const char*, Real actual, const char* expected) {
  if (RealText(actual) == expected) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << actualExpr << " is " << RealText(actual) << ", expected " << expected;
}

inline testing::AssertionResult RealsNear(const char* actualExpr, const char* expectedExpr, const char*, Real actual,
                                          Real expected, Real tolerance) {
  if (Abs(actual - expected) <= tolerance) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << actualExpr << " is " << RealText(actual) << ", expected " << expectedExpr
                                     << " = " << RealText(expected) << " within " << RealText(tolerance);
}

// Every field of two states, reals by their bits (a negative zero differs
// from a positive one); the name of the first field that differs.
inline testing::AssertionResult StatesIdentical(const char*, const char*, const TSimulationState& a,
                                                const TSimulationState& b) {
  std::string differs;
  const auto real = [&](const char* name, const Real& x, const Real& y) {
    if (differs.empty() && !(RealBits(x) == RealBits(y))) {
      differs = std::string(name) + ": " + RealText(x) + " and " + RealText(y);
    }
  };
#define FIZEAU_COMPARE_REAL(field) real(#field, a.field, b.field)
#define FIZEAU_COMPARE_TRACKS(field)                                                                                   \
  for (int i = 0; i < TrackCount; ++i) {                                                                               \
    real(#field, a.field[i], b.field[i]);                                                                              \
  }
  FIZEAU_COMPARE_REAL(SimTime);
  FIZEAU_COMPARE_REAL(MoleculeSpacing);
  FIZEAU_COMPARE_TRACKS(PhotonPos);
  FIZEAU_COMPARE_REAL(LightSpeed);
  FIZEAU_COMPARE_REAL(ForwardLightSpeed);
  FIZEAU_COMPARE_REAL(BackwardLightSpeed);
  FIZEAU_COMPARE_REAL(LightSpeedInWater);
  FIZEAU_COMPARE_REAL(RefractiveIndex);
  FIZEAU_COMPARE_REAL(FrameVelocity);
  FIZEAU_COMPARE_REAL(WaterShift);
  FIZEAU_COMPARE_TRACKS(CyclePeriod);
  FIZEAU_COMPARE_TRACKS(CyclePhase);
  FIZEAU_COMPARE_REAL(WaterVelocity);
  FIZEAU_COMPARE_REAL(AbsorptionDelay);
  FIZEAU_COMPARE_TRACKS(ReferencePos);
  FIZEAU_COMPARE_TRACKS(OppositePos);
  FIZEAU_COMPARE_REAL(LorentzFactor);
  FIZEAU_COMPARE_REAL(FrameSpeedPercent);
  FIZEAU_COMPARE_REAL(RingLength);
#undef FIZEAU_COMPARE_REAL
#undef FIZEAU_COMPARE_TRACKS
  if (differs.empty() && (a.MoleculeCount != b.MoleculeCount || a.FrameCounter != b.FrameCounter ||
                          a.CloseRequested != b.CloseRequested || a.RecalcPending != b.RecalcPending)) {
    differs = "MoleculeCount, FrameCounter or a flag";
  }
  if (differs.empty()) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "the states differ in " << differs;
}

// Bit-exact (a negative zero differs from a positive one).
#define EXPECT_REAL_EQ(actual, expected) EXPECT_PRED_FORMAT2(RealsEqual, actual, expected)
// Bit-exact against the 21-digit text of a value (what %.21Lg prints).
#define EXPECT_REAL_TEXT(actual, text) EXPECT_PRED_FORMAT2(RealHasText, actual, text)
// Within a stated tolerance: half a unit in the last digit a worked value shows.
#define EXPECT_REAL_NEAR(actual, expected, tolerance) EXPECT_PRED_FORMAT3(RealsNear, actual, expected, tolerance)
// Every field bit for bit.
#define EXPECT_STATES_IDENTICAL(a, b) EXPECT_PRED_FORMAT2(StatesIdentical, a, b)
