// The 80-bit extended real in software, for machines whose long double is
// another type: Boost.Multiprecision's binary float with a 64-bit
// significand and a 15-bit exponent range, wrapped so that every operation
// the model uses gives the bits an x87 unit gives (round to nearest, ties to
// even, signed zero). Include sim/real.h, not this file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/version.hpp>

class TSoftExtended {
public:
  // 64 significand bits with the leading one explicit, exponents of normal
  // x87 numbers, no expression templates (every operation rounds at once).
  using TValue = boost::multiprecision::number<
      boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void, std::int16_t, -16382, 16383>,
      boost::multiprecision::et_off>;

  // +0.
  TSoftExtended() = default;
  // The exact value of an integer or a float/double (every one fits). A long
  // double is left out on purpose: where it is wider or narrower than 80 bits,
  // its literals are rounded differently; build such constants with MakeReal.
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, long double> && !std::is_same_v<T, bool>)
  TSoftExtended(T value) : Value(value) {}
  explicit TSoftExtended(const TValue& value) : Value(value) {}

  // The Boost number, for conversions and formatting.
  const TValue& Number() const { return Value; }

  // The nearest float or double.
  template <class T>
    requires std::is_floating_point_v<T>
  explicit operator T() const {
    return Value.convert_to<T>();
  }

  // Truncation toward zero, as static_cast of an x87 real.
  template <class T>
    requires std::is_integral_v<T>
  explicit operator T() const {
    return static_cast<T>(Truncate(*this));
  }

  friend TSoftExtended operator+(const TSoftExtended& x) { return x; }
  friend TSoftExtended operator-(const TSoftExtended& x) { return TSoftExtended(-x.Value); }
  friend TSoftExtended operator+(const TSoftExtended& a, const TSoftExtended& b) { return Sum(a, b, false); }
  friend TSoftExtended operator-(const TSoftExtended& a, const TSoftExtended& b) { return Sum(a, b, true); }
  friend TSoftExtended operator*(const TSoftExtended& a, const TSoftExtended& b) {
    return TSoftExtended(a.Value * b.Value);
  }
  friend TSoftExtended operator/(const TSoftExtended& a, const TSoftExtended& b) {
    return TSoftExtended(a.Value / b.Value);
  }
  TSoftExtended& operator+=(const TSoftExtended& b) { return *this = *this + b; }
  TSoftExtended& operator-=(const TSoftExtended& b) { return *this = *this - b; }
  TSoftExtended& operator*=(const TSoftExtended& b) { return *this = *this * b; }
  TSoftExtended& operator/=(const TSoftExtended& b) { return *this = *this / b; }

  // Comparisons as on x87: -0 equals +0.
  friend bool operator==(const TSoftExtended& a, const TSoftExtended& b) { return a.Value == b.Value; }
  friend bool operator!=(const TSoftExtended& a, const TSoftExtended& b) { return a.Value != b.Value; }
  friend bool operator<(const TSoftExtended& a, const TSoftExtended& b) { return a.Value < b.Value; }
  friend bool operator>(const TSoftExtended& a, const TSoftExtended& b) { return a.Value > b.Value; }
  friend bool operator<=(const TSoftExtended& a, const TSoftExtended& b) { return a.Value <= b.Value; }
  friend bool operator>=(const TSoftExtended& a, const TSoftExtended& b) { return a.Value >= b.Value; }

  // Truncation toward zero to a 64-bit integer; out of range (|x| >= 2^63,
  // but for -2^63 itself) gives INT64_MIN, the x87's integer indefinite.
  static int64_t Truncate(const TSoftExtended& x);

private:
  using TBackend = TValue::backend_type;

  // a + b, or a - b when `subtract`.
  static TSoftExtended Sum(const TSoftExtended& a, const TSoftExtended& b, bool subtract);

  TValue Value;
};

// Boost before 1.75 rounds a difference wrongly when the two exponents differ
// by exactly one more than the significand's width (65 here); Sum handles that
// case itself there.
inline constexpr bool SoftExtendedFixesWideGap = BOOST_VERSION < 107500;

inline TSoftExtended TSoftExtended::Sum(const TSoftExtended& a, const TSoftExtended& b, bool subtract) {
  if constexpr (SoftExtendedFixesWideGap) {
    const TBackend& x = a.Value.backend();
    const TBackend& y = b.Value.backend();
    const bool differenceOfMagnitudes = (x.sign() != y.sign()) != subtract;
    if (differenceOfMagnitudes && x.exponent() <= TBackend::max_exponent && y.exponent() <= TBackend::max_exponent) {
      const int gap = int{x.exponent()} - int{y.exponent()};
      if (gap == 65 || gap == -65) {
        // The smaller operand lies below half a unit in the last place of the
        // larger one, so the difference rounds back to the larger one, except
        // when that is a power of two: then the units below it are half as
        // large, and a smaller operand above 2^-65 of it (not a power of two
        // itself) moves the result one unit down.
        const bool xLarger = gap > 0;
        const TBackend& large = xLarger ? x : y;
        const TBackend& small = xLarger ? y : x;
        const bool resultNegative = xLarger ? x.sign() : (y.sign() != subtract);
        using boost::multiprecision::backends::eval_lsb;
        constexpr unsigned TopBit = TBackend::bit_count - 1;
        TValue magnitude = abs(xLarger ? a.Value : b.Value);
        if (eval_lsb(large.bits()) == TopBit && eval_lsb(small.bits()) != TopBit) {
          magnitude = ldexp(TValue(std::numeric_limits<uint64_t>::max()), large.exponent() - 64);
        }
        return TSoftExtended(resultNegative ? TValue(-magnitude) : magnitude);
      }
    }
  }
  return TSoftExtended(subtract ? a.Value - b.Value : a.Value + b.Value);
}

inline int64_t TSoftExtended::Truncate(const TSoftExtended& x) {
  const TBackend& b = x.Value.backend();
  if (b.exponent() == TBackend::exponent_zero) {
    return 0;
  }
  if (b.exponent() >= 63 && b.exponent() <= TBackend::max_exponent) {
    return std::numeric_limits<int64_t>::min(); // -2^63 itself, or out of range
  }
  if (b.exponent() > TBackend::max_exponent) {
    return std::numeric_limits<int64_t>::min(); // infinity or NaN
  }
  return x.Value.convert_to<int64_t>();
}

// Writes the value as FormatReal does (21 significant digits).
std::ostream& operator<<(std::ostream& out, const TSoftExtended& x);

// Truncation toward zero to a 64-bit integer (the operand must fit).
inline int64_t Trunc(const TSoftExtended& x) { return TSoftExtended::Truncate(x); }
// The square root, correctly rounded.
inline TSoftExtended Sqrt(const TSoftExtended& x) { return TSoftExtended(sqrt(x.Number())); }
// The magnitude (the sign bit cleared).
inline TSoftExtended Abs(const TSoftExtended& x) { return TSoftExtended(abs(x.Number())); }
// Whether the sign bit is set (true for -0).
inline bool SignBit(const TSoftExtended& x) { return x.Number().backend().sign(); }
// The nearest integer, halves away from zero (the operand must fit).
inline int64_t RoundToInteger(const TSoftExtended& x) {
  // Boost's round adds a half first, which rounds the largest real below 1/2
  // up to 1; the fraction below is exact instead.
  const int64_t whole = Trunc(x);
  const TSoftExtended fraction = Abs(x - TSoftExtended(whole));
  if (fraction >= TSoftExtended(0.5)) {
    return SignBit(x) ? whole - 1 : whole + 1;
  }
  return whole;
}
// sign x significand x 2^exponent, exactly (significand < 2^64, the result
// within the normal range).
inline TSoftExtended MakeReal(bool negative, uint64_t significand, int exponent) {
  TSoftExtended::TValue magnitude = ldexp(TSoftExtended::TValue(significand), exponent);
  return TSoftExtended(negative ? TSoftExtended::TValue(-magnitude) : magnitude);
}
