// The model's real number: an 80-bit extended real (64-bit significand,
// 15-bit exponent), each operation rounded to nearest, ties to even.
//
// Where long double is that type (x86 with g++ or clang) it is used as it is.
// Everywhere else (ARM64, WebAssembly, MSVC), and on x86 when the build asks
// for FIZEAU_SOFT_EXTENDED, `Real` is TSoftExtended: the same format and the
// same rounding in software, giving the same bits. This is the only place
// that chooses; the model's code reads the same with either.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#if defined(FIZEAU_SOFT_EXTENDED) || LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#include "soft_extended.h"
#define FIZEAU_REAL_IS_SOFT 1
using Real = TSoftExtended;
#else
#define FIZEAU_REAL_IS_SOFT 0
using Real = long double;

// Truncation toward zero without switching the x87's rounding mode: the
// conversion in the current mode, to nearest, then one step back toward zero
// where that went past x (the nearest integer is within 1/2 of x). Out of
// range, the integer indefinite INT64_MIN, as the plain conversion gives;
// the one value that rounds out of range but truncates into it is 2^63 - 1/2.
inline int64_t TruncThroughNearest(Real x) {
  int64_t nearest;
  __asm__("fistpll %0" : "=m"(nearest) : "t"(x) : "st");
  const Real back = static_cast<Real>(nearest);
  if (x >= 0) {
    if (nearest == INT64_MIN) {
      return x < 0x1p63L ? INT64_MAX : INT64_MIN;
    }
    return back > x ? nearest - 1 : nearest;
  }
  return back < x ? nearest + 1 : nearest;
}
// Truncation toward zero to a 64-bit integer (the operand must fit). With
// SSE3 a plain conversion is one fisttp; without it the compiler switches
// the rounding mode to truncation and back, two slow control-word loads,
// which TruncThroughNearest avoids.
inline int64_t Trunc(Real x) {
#ifdef __SSE3__
  return static_cast<int64_t>(x);
#else
  return TruncThroughNearest(x);
#endif
}
// The square root, correctly rounded.
inline Real Sqrt(Real x) { return std::sqrt(x); }
// The magnitude (the sign bit cleared).
inline Real Abs(Real x) { return std::fabs(x); }
// Whether the sign bit is set (true for -0).
inline bool SignBit(Real x) { return std::signbit(x); }
// The nearest integer, halves away from zero (the operand must fit).
inline int64_t RoundToInteger(Real x) { return std::llround(x); }
// sign x significand x 2^exponent, exactly (significand < 2^64, the result
// within the normal range).
inline Real MakeReal(bool negative, uint64_t significand, int exponent) {
  const Real magnitude = std::ldexp(static_cast<Real>(significand), exponent);
  return negative ? -magnitude : magnitude;
}
#endif

// Whether Real is the software type.
inline constexpr bool RealIsSoft = FIZEAU_REAL_IS_SOFT != 0;

// The x87 memory format of a real: sign and biased exponent in 16 bits, then
// the 64-bit significand with its explicit leading bit. The same bits for the
// same value on every platform.
struct TRealBits {
  uint16_t SignExponent;
  uint64_t Significand;
  friend bool operator==(const TRealBits&, const TRealBits&) = default;
};

// The bits of a real (zero, normal or subnormal; the model has no other).
TRealBits RealBits(Real x);
// The real with the given bits (zero, normal or subnormal).
Real RealFromBits(TRealBits bits);

// printf's "%.<digits>Lg" of the exact value, correctly rounded: the same text
// on every platform. 21 digits tell any two 80-bit values apart and read back
// exactly.
std::string FormatReal(Real x, int digits = 21);

// snprintf of one real with a format that has exactly one long double
// conversion, "%[-+ 0][width][.precision]Lf" or "...Lg" ("%.21Lg",
// "%+.6Lf%%"), of the exact value, so that the text does not depend on the
// platform. Returns what snprintf returns.
int PrintReal(char* buffer, size_t size, const char* format, Real x);
// The same as a string.
std::string PrintReal(const char* format, Real x);
