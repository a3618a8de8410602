// The 80-bit extended real in software, for machines whose long double is
// another type: the x87 format itself (sign, 15-bit exponent, 64-bit
// significand with its leading one explicit) held in plain integers, each
// operation computed exactly in 128 bits and rounded to nearest, ties to
// even, from a guard and a sticky bit, so that every operation gives the bits
// an x87 unit gives. Subnormal results are rounded to the subnormal grid as
// on the x87, overflow gives infinity, an invalid operation a NaN. The hot
// operations are inline here. Include sim/real.h, not this file.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <type_traits>

namespace NSoftExtended {

// An unsigned 128-bit integer as two halves (portable: no compiler's
// 128-bit type needed, and the compiler keeps both halves in registers).
struct TU128 {
  uint64_t Hi;
  uint64_t Lo;
};

inline TU128 Add(TU128 a, TU128 b) {
  const uint64_t lo = a.Lo + b.Lo;
  return {a.Hi + b.Hi + (lo < a.Lo ? 1u : 0u), lo};
}
inline TU128 Sub(TU128 a, TU128 b) {
  return {a.Hi - b.Hi - (a.Lo < b.Lo ? 1u : 0u), a.Lo - b.Lo};
}
inline bool Less(TU128 a, TU128 b) { return a.Hi < b.Hi || (a.Hi == b.Hi && a.Lo < b.Lo); }
inline bool IsZero(TU128 a) { return (a.Hi | a.Lo) == 0; }
// Whether the top bit is set (negative as a two's complement number).
inline bool TopBit(TU128 a) { return (a.Hi >> 63) != 0; }

// Leading zero bits of a nonzero 64-bit integer.
inline int LeadingZeros(uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_clzll(x);
#else
  int n = 0;
  for (uint64_t bit = uint64_t{1} << 63; (x & bit) == 0; bit >>= 1) {
    ++n;
  }
  return n;
#endif
}

// a shifted left by 0 <= n < 128.
inline TU128 ShiftLeft(TU128 a, int n) {
  if (n == 0) {
    return a;
  }
  if (n < 64) {
    return {(a.Hi << n) | (a.Lo >> (64 - n)), a.Lo << n};
  }
  return {a.Lo << (n - 64), 0};
}

// a shifted right by n >= 0, any bit shifted out ORed into the lowest bit
// (the sticky bit: the rounding decisions stay those of the exact value).
inline TU128 ShiftRightSticky(TU128 a, uint32_t n) {
  if (n == 0) {
    return a;
  }
  if (n < 64) {
    const uint64_t lost = a.Lo << (64 - n);
    return {a.Hi >> n, (a.Lo >> n) | (a.Hi << (64 - n)) | (lost != 0 ? 1u : 0u)};
  }
  if (n < 128) {
    const uint64_t lost = a.Lo | (n > 64 ? a.Hi << (128 - n) : 0);
    return {0, (n > 64 ? a.Hi >> (n - 64) : a.Hi) | (lost != 0 ? 1u : 0u)};
  }
  return {0, IsZero(a) ? 0u : 1u};
}

// The exact product of two 64-bit integers from four 32-bit partial products.
inline TU128 MultiplyHalves(uint64_t a, uint64_t b) {
  const uint64_t aLo = a & 0xffffffffu, aHi = a >> 32, bLo = b & 0xffffffffu, bHi = b >> 32;
  const uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
  const uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xffffffffu)};
}

// The exact product of two 64-bit integers: through the compiler's 128-bit
// type on 64-bit processors (one instruction on x86-64 and ARM64); elsewhere,
// and on WebAssembly (where that type's product is a call to a general
// 128-bit multiply, which measures slower), from 32-bit partial products.
inline TU128 Multiply(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__) && UINTPTR_MAX > 0xffffffffu && !defined(__wasm__)
  __extension__ typedef unsigned __int128 TWide;
  const TWide p = static_cast<TWide>(a) * b;
  return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
  return MultiplyHalves(a, b);
#endif
}

// The nearest double of an unsigned 128-bit integer below 2^127 read as a
// signed one (only an estimate: the callers correct it exactly).
inline double SignedEstimate(TU128 a) {
  return static_cast<double>(static_cast<int64_t>(a.Hi)) * 0x1p64 + static_cast<double>(a.Lo);
}

// A quotient of significands and its remainder.
struct TQuotient {
  uint64_t Quotient;
  uint64_t Remainder;
};

// floor(x * 2^64 / d) and its remainder, for d >= 2^63 and x < d. The
// quotient is estimated in double precision from the top 53 bits of each
// operand (signed conversions, one instruction each on every processor),
// within 2^15; the remainder of that estimate, a signed number below 2^79,
// gives a correction in double precision to within one; the remainder then
// decides exactly.
inline TQuotient DivideByEstimate(uint64_t x, uint64_t d) {
  const double scale = 0x1p62 / static_cast<double>(static_cast<int64_t>(d >> 11)); // 2^73 / d
  // A quarter of the quotient, at most 2^62 (1 + 2^-50): a signed
  // conversion; held below 2^62 so that the quotient fits.
  const uint64_t quarter = static_cast<uint64_t>(static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(x >> 11)) * scale));
  uint64_t q = (quarter < (uint64_t{1} << 62) ? quarter : (uint64_t{1} << 62) - 1) << 2;
  // r = x * 2^64 - q * d, signed, |r| < 2^79.
  TU128 r = Sub(TU128{x, 0}, Multiply(q, d));
  const int64_t rScaled = static_cast<int64_t>((r.Hi << 44) | (r.Lo >> 20)); // r / 2^20, rounded down
  // floor(r / d) or next to it: |r / d| < 2^15, so that adding 2^16 makes the
  // truncation a floor.
  const double step = static_cast<double>(rScaled) * scale * 0x1p-53;
  const int64_t whole = static_cast<int64_t>(step + 0x1p16) - 65536;
  q += static_cast<uint64_t>(whole);
  TU128 product = Multiply(static_cast<uint64_t>(whole), d); // whole * d + (whole < 0 ? 2^64 d : 0)
  product.Hi -= d & static_cast<uint64_t>(whole >> 63);
  r = Sub(r, product);
  while (TopBit(r)) {
    --q;
    r = Add(r, TU128{0, d});
  }
  while (r.Hi != 0 || r.Lo >= d) {
    ++q;
    r = Sub(r, TU128{0, d});
  }
  return {q, r.Lo};
}

// The same by long division in two 32-bit digits (Knuth's algorithm D),
// each digit estimated by one 64-bit hardware division by the divisor's
// upper half (a 32-bit number) and corrected against its lower half: the
// estimate is at most two too large, and the digit's remainder settles it
// exactly.
inline TQuotient DivideByDigits(uint64_t x, uint64_t d) {
  constexpr uint64_t Digit = uint64_t{1} << 32;
  const uint64_t dHi = d >> 32;
  const uint64_t dLo = d & (Digit - 1);
  // The upper digit of x * 2^32 / d (x * 2^32 < d * 2^32, so it is below 2^32
  // once corrected); its estimate from x / dHi is at most 2^32 + 2.
  uint64_t upper = x / dHi;
  uint64_t rest = x - upper * dHi;
  while (upper >= Digit || upper * dLo > (rest << 32)) {
    --upper;
    rest += dHi;
    if (rest >= Digit) {
      break;
    }
  }
  const uint64_t middle = (x << 32) - upper * d; // x * 2^32 - upper * d < d, exactly
  uint64_t lower = middle / dHi;
  rest = middle - lower * dHi;
  while (lower >= Digit || lower * dLo > (rest << 32)) {
    --lower;
    rest += dHi;
    if (rest >= Digit) {
      break;
    }
  }
  return {(upper << 32) | lower, (middle << 32) - lower * d};
}

// floor(x * 2^64 / d) and its remainder, for d >= 2^63 and x < d, by the
// way that measures faster: on WebAssembly by digits (twice as fast there:
// its 64-bit products are four partial products, its conversions checked),
// elsewhere by the estimate (a tenth faster on x86-64 than the digits).
inline TQuotient Divide(uint64_t x, uint64_t d) {
#if defined(__wasm__)
  return DivideByDigits(x, d);
#else
  return DivideByEstimate(x, d);
#endif
}

// floor(sqrt(n)) and n minus its square, for 2^126 <= n < 2^128: a root
// estimated in double precision, corrected once by Newton's step in double
// precision, then exactly.
struct TRoot {
  uint64_t Root;
  TU128 Remainder; // 0 .. 2 * Root
};
inline TRoot SquareRoot(TU128 n) {
  const double estimate = std::sqrt(static_cast<double>(n.Hi) * 0x1p64);
  uint64_t s = estimate < 0x1p64 ? static_cast<uint64_t>(estimate) : ~uint64_t{0};
  const TU128 square = Multiply(s, s);
  TU128 r = Sub(n, square); // signed, far below 2^127 in size
  const int64_t step = static_cast<int64_t>(SignedEstimate(r) / (2.0 * static_cast<double>(s)));
  if (step != 0) {
    const uint64_t next = s + static_cast<uint64_t>(step);
    s = step > 0 && next < s ? ~uint64_t{0} : next;
    r = Sub(n, Multiply(s, s));
  }
  while (TopBit(r)) { // s too large: (s - 1)^2 = s^2 - 2s + 1
    --s;
    r = Add(r, Add(TU128{0, s}, TU128{0, s + 1}));
  }
  // s too small while r > 2s: (s + 1)^2 = s^2 + 2s + 1
  while (Less(Add(TU128{0, s}, TU128{0, s}), r)) {
    r = Sub(r, Add(TU128{0, s}, TU128{0, s + 1}));
    ++s;
  }
  return {s, r};
}

} // namespace NSoftExtended

class TSoftExtended {
public:
  // The exponent of the smallest and the largest normal number.
  static constexpr int32_t MinExponent = -16382;
  static constexpr int32_t MaxExponent = 16383;
  // The exponent that marks infinity and NaN.
  static constexpr int32_t SpecialExponent = 16384;
  // The exponent of zero: so far below every other that aligning a zero
  // operand shifts it out entirely.
  static constexpr int32_t ZeroExponent = -(1 << 20);

  // +0.
  TSoftExtended() = default;
  // The exact value of an integer or a float/double (every one fits). A long
  // double is left out on purpose: where it is wider or narrower than 80 bits,
  // its literals are rounded differently; build such constants with MakeReal.
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, long double> && !std::is_same_v<T, bool>)
  TSoftExtended(T value) {
    if constexpr (std::is_floating_point_v<T>) {
      *this = FromBinary(static_cast<double>(value)); // a float widens to double exactly
    } else if constexpr (std::is_signed_v<T>) {
      const int64_t v = value;
      *this = FromInteger(v < 0, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
    } else {
      *this = FromInteger(false, static_cast<uint64_t>(value));
    }
  }

  // sign x significand x 2^exponent, exactly; the result rounds only when it
  // falls outside the range (significand 0 gives a zero of that sign).
  static TSoftExtended Make(bool negative, uint64_t significand, int32_t exponent) {
    if (significand == 0) {
      return Zero(negative);
    }
    const int shift = NSoftExtended::LeadingZeros(significand);
    return Round(negative, exponent + 63 - shift, NSoftExtended::TU128{significand << shift, 0});
  }

  // sign, exponent and significand: the value is significand x 2^(exponent -
  // 63), the significand's top bit set, for every finite nonzero number (a
  // subnormal one too); zero has significand 0, infinity and NaN the exponent
  // SpecialExponent (infinity with significand 2^63).
  bool Negative() const { return Sign != 0; }
  int32_t Exponent() const { return Exp; }
  uint64_t Significand() const { return Sig; }

  // The nearest float or double (ties to even, subnormal and overflowing
  // results as the x87 unit stores them).
  template <class T>
    requires std::is_floating_point_v<T>
  explicit operator T() const {
    if constexpr (std::is_same_v<T, float>) {
      return ToBinary<float, uint32_t, 24, 8>();
    } else {
      static_assert(std::is_same_v<T, double>, "convert to float or double");
      return ToBinary<double, uint64_t, 53, 11>();
    }
  }

  // Truncation toward zero, as static_cast of an x87 real (the operand must
  // fit the type).
  template <class T>
    requires std::is_integral_v<T>
  explicit operator T() const {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(uint64_t)) {
      if (!Sign && Exp == 63) {
        return static_cast<T>(Sig); // 2^63 .. 2^64, beyond int64_t
      }
    }
    return static_cast<T>(Truncate(*this));
  }

  // Operands by value: 16 bytes, two registers.
  friend TSoftExtended operator+(TSoftExtended x) { return x; }
  friend TSoftExtended operator-(TSoftExtended x) {
    x.Sign ^= 1;
    return x;
  }
  friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b) { return Sum(a, b, b.Sign != 0); }
  friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b) { return Sum(a, b, b.Sign == 0); }
  friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b);
  friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b);
  TSoftExtended& operator+=(TSoftExtended b) { return *this = *this + b; }
  TSoftExtended& operator-=(TSoftExtended b) { return *this = *this - b; }
  TSoftExtended& operator*=(TSoftExtended b) { return *this = *this * b; }
  TSoftExtended& operator/=(TSoftExtended b) { return *this = *this / b; }

  // Comparisons as on x87: -0 equals +0, a NaN is unordered (only != holds).
  friend bool operator==(TSoftExtended a, TSoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) {
      return false;
    }
    return (a.Sig == b.Sig && a.Exp == b.Exp && a.Sign == b.Sign) || (a.Sig == 0 && b.Sig == 0);
  }
  friend bool operator!=(TSoftExtended a, TSoftExtended b) { return !(a == b); }
  friend bool operator<(TSoftExtended a, TSoftExtended b) { return Below(a, b); }
  friend bool operator>(TSoftExtended a, TSoftExtended b) { return Below(b, a); }
  friend bool operator<=(TSoftExtended a, TSoftExtended b) { return Below(a, b) || a == b; }
  friend bool operator>=(TSoftExtended a, TSoftExtended b) { return Below(b, a) || a == b; }

  // Truncation toward zero to a 64-bit integer; out of range (|x| >= 2^63,
  // but for -2^63 itself), infinity and NaN give INT64_MIN, the x87's integer
  // indefinite.
  static int64_t Truncate(TSoftExtended x) {
    if (x.Exp < 0) {
      return 0; // zeros and |x| < 1
    }
    if (x.Exp >= 63) {
      return INT64_MIN; // -2^63 itself, or out of range
    }
    const uint64_t whole = x.Sig >> (63 - x.Exp);
    return x.Sign ? static_cast<int64_t>(0 - whole) : static_cast<int64_t>(whole);
  }

  // The nearest integer, halves away from zero; out of range (|x| >= 2^63
  // after rounding), infinity and NaN give INT64_MIN.
  static int64_t RoundHalfAway(TSoftExtended x) {
    if (x.Exp < -1) {
      return 0; // zeros and |x| < 1/2
    }
    if (x.Exp >= 63) {
      return INT64_MIN;
    }
    // The whole part, plus one when the first bit below it (worth 1/2) is set.
    const uint64_t whole = x.Exp < 0 ? 0 : x.Sig >> (63 - x.Exp);
    const uint64_t half = (x.Sig >> (62 - x.Exp)) & 1;
    const uint64_t rounded = whole + half;
    if (rounded >> 63 != 0) {
      return INT64_MIN;
    }
    return x.Sign ? static_cast<int64_t>(0 - rounded) : static_cast<int64_t>(rounded);
  }

  // The square root, correctly rounded (sqrt(-0) = -0; negative: NaN).
  static TSoftExtended SquareRoot(const TSoftExtended& x);

private:
  using TU128 = NSoftExtended::TU128;

  TSoftExtended(uint64_t significand, int32_t exponent, bool negative)
      : Sig(significand), Exp(exponent), Sign(negative ? 1u : 0u) {}

  static TSoftExtended Zero(bool negative) { return {0, ZeroExponent, negative}; }
  static TSoftExtended Infinity(bool negative) { return {uint64_t{1} << 63, SpecialExponent, negative}; }
  // The x87's default NaN (the "real indefinite").
  static TSoftExtended NaN() { return {uint64_t{3} << 62, SpecialExponent, true}; }
  bool IsSpecial() const { return Exp == SpecialExponent; }
  bool IsNaN() const { return Exp == SpecialExponent && Sig != uint64_t{1} << 63; }

  // An exact integer, normalised.
  static TSoftExtended FromInteger(bool negative, uint64_t magnitude) {
    if (magnitude == 0) {
      return Zero(negative);
    }
    const int shift = NSoftExtended::LeadingZeros(magnitude);
    return {magnitude << shift, 63 - shift, negative};
  }

  // The exact value of a double.
  static TSoftExtended FromBinary(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int32_t biased = static_cast<int32_t>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) {
      return fraction == 0 ? Infinity(negative) : TSoftExtended{(uint64_t{3} << 62) | (fraction << 11), SpecialExponent, negative};
    }
    if (biased == 0) { // zero or subnormal: fraction x 2^-1074
      if (fraction == 0) {
        return Zero(negative);
      }
      const int shift = NSoftExtended::LeadingZeros(fraction);
      return {fraction << shift, -1074 + 63 - shift, negative};
    }
    return {(uint64_t{1} << 63) | (fraction << 11), biased - 1023, negative};
  }

  // The nearest binary float with `Precision` significand bits and
  // `ExponentBits` exponent bits (ties to even).
  template <class TFloat, class TBits, int Precision, int ExponentBits>
  TFloat ToBinary() const {
    constexpr int Bias = (1 << (ExponentBits - 1)) - 1;
    constexpr int MinNormal = 1 - Bias;
    constexpr TBits SignBit = TBits{1} << (sizeof(TBits) * 8 - 1);
    const TBits sign = Sign ? SignBit : 0;
    TBits bits = sign | (TBits{(1u << ExponentBits) - 1} << (Precision - 1)); // infinity
    if (IsNaN()) {
      bits |= TBits{1} << (Precision - 2) | static_cast<TBits>((Sig << 1) >> (64 - Precision + 1)); // quiet, payload kept
    } else if (Sig == 0) {
      bits = sign;
    } else if (!IsSpecial() && Exp <= Bias) {
      // Keep the bits above position `drop` of the significand, rounded.
      const int32_t drop = 64 - Precision + (Exp < MinNormal ? MinNormal - Exp : 0);
      uint64_t kept = 0;
      bool up = false;
      if (drop < 64) {
        kept = Sig >> drop;
        const uint64_t rest = Sig << (64 - drop);
        up = rest > (uint64_t{1} << 63) || (rest == (uint64_t{1} << 63) && (kept & 1) != 0);
      } else if (drop == 64) {
        up = Sig > (uint64_t{1} << 63); // a tie rounds to the even 0
      }
      kept += up ? 1 : 0;
      // kept x 2^(Exp - 63 + drop): a normal result carries its leading one
      // into the exponent field by addition, a subnormal one (or one that
      // rounded up to the smallest normal) has the field's value already.
      const int32_t field = Exp < MinNormal ? 0 : Exp + Bias - 1;
      bits = sign | ((static_cast<TBits>(field) << (Precision - 1)) + static_cast<TBits>(kept));
    }
    TFloat result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
  }

  // The rounded value of sign x m x 2^(exponent - 127), m's top bit set;
  // rounds at bit 64 of m from its lower half (guard and sticky bits).
  static TSoftExtended Round(bool negative, int32_t exponent, TU128 m) {
    if (static_cast<uint32_t>(exponent - MinExponent) > static_cast<uint32_t>(MaxExponent - MinExponent)) {
      return RoundOutOfRange(negative, exponent, m);
    }
    constexpr uint64_t Half = uint64_t{1} << 63;
    // Up when the lower half exceeds a half, or equals it and m.Hi is odd.
    const uint64_t sig = m.Hi + (m.Lo > Half - (m.Hi & 1) ? 1u : 0u);
    if (sig == 0) { // 2^64: the next power of two
      return exponent == MaxExponent ? Infinity(negative) : TSoftExtended{Half, exponent + 1, negative};
    }
    return {sig, exponent, negative};
  }

  // Round for results below the normal range (rounded to the subnormal
  // grid) or above it (infinity).
  static TSoftExtended RoundOutOfRange(bool negative, int32_t exponent, TU128 m);

  // a + (b with sign bSign).
  static TSoftExtended Sum(TSoftExtended a, TSoftExtended b, bool bSign) {
    // x the larger in magnitude; an infinity or a NaN is larger than any
    // finite number, so that x is special when either is.
    const bool aLarger = a.Exp > b.Exp || (a.Exp == b.Exp && a.Sig >= b.Sig);
    const int32_t xExp = aLarger ? a.Exp : b.Exp;
    if (xExp == SpecialExponent) {
      return SpecialSum(a, b, bSign);
    }
    const uint64_t xSig = aLarger ? a.Sig : b.Sig;
    const uint64_t ySig = aLarger ? b.Sig : a.Sig;
    const int32_t yExp = aLarger ? b.Exp : a.Exp;
    const bool xSign = aLarger ? a.Sign != 0 : bSign;
    const bool ySign = aLarger ? bSign : a.Sign != 0;
    if (ySig == 0) { // x + 0 = x; -0 + -0 = -0; +0 - +0 = +0
      return xSig != 0 || xSign == ySign ? TSoftExtended{xSig, xExp, xSign} : Zero(false);
    }
    // x at {xSig, 0}, y below it shifted right by the exponent gap: exactly
    // for a gap under 64; beyond that with its lost bits ORed into the lowest
    // (a gap of 127 or more leaves only that sticky bit, which rounds as y
    // itself does).
    const uint32_t gap = static_cast<uint32_t>(xExp - yExp) < 127u ? static_cast<uint32_t>(xExp - yExp) : 127u;
    uint64_t hi = 0;
    uint64_t lo;
    if (gap < 64) {
      hi = ySig >> gap;
      lo = (ySig << 1) << (63 - gap);
    } else {
      const uint64_t lost = (ySig << 1) << (127 - gap);
      lo = (ySig >> (gap - 64)) | (lost != 0 ? 1u : 0u);
    }
    constexpr uint64_t Half = uint64_t{1} << 63;
    if (xSign == ySign) {
      const uint64_t sum = xSig + hi;
      if (sum < hi) { // carried into 2^64: one bit down, the bit shifted out sticky
        return Round(xSign, xExp + 1, TU128{Half | (sum >> 1), (sum << 63) | (lo >> 1) | (lo & 1)});
      }
      return Round(xSign, xExp, TU128{sum, lo});
    }
    const TU128 d = NSoftExtended::Sub(TU128{xSig, 0}, TU128{hi, lo});
    if (d.Hi != 0) {
      const int shift = NSoftExtended::LeadingZeros(d.Hi);
      return Round(xSign, xExp - shift, TU128{(d.Hi << shift) | ((d.Lo >> 1) >> (63 - shift)), d.Lo << shift});
    }
    if (d.Lo != 0) {
      const int shift = NSoftExtended::LeadingZeros(d.Lo);
      return Round(xSign, xExp - 64 - shift, TU128{d.Lo << shift, 0});
    }
    return Zero(false); // an exact zero difference is +0
  }

  // Sums with an infinity or a NaN (out of line, so that the common path
  // keeps its registers).
  static TSoftExtended SpecialSum(TSoftExtended a, TSoftExtended b, bool bSign);
  // Products with an infinity or a NaN.
  static TSoftExtended SpecialProduct(TSoftExtended a, TSoftExtended b);
  // Quotients with an infinity, a NaN or a zero divisor.
  static TSoftExtended SpecialQuotient(TSoftExtended a, TSoftExtended b);
  // The special value double arithmetic gives for these operands' classes.
  static TSoftExtended SpecialResult(double result, const TSoftExtended& a, const TSoftExtended& b);

  // Whether a < b (false when either is a NaN).
  static bool Below(TSoftExtended a, TSoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) {
      return false;
    }
    if (a.Sig == 0 && b.Sig == 0) {
      return false;
    }
    if (a.Sign != b.Sign) {
      return a.Sign;
    }
    const bool magnitudeBelow = a.Exp < b.Exp || (a.Exp == b.Exp && a.Sig < b.Sig);
    const bool magnitudeAbove = a.Exp > b.Exp || (a.Exp == b.Exp && a.Sig > b.Sig);
    return a.Sign ? magnitudeAbove : magnitudeBelow;
  }

  // The class of a value as a double: its special value, or a signed zero, or
  // a signed one for any other finite number.
  double Class() const;

  uint64_t Sig = 0;
  int32_t Exp = ZeroExponent;
  uint32_t Sign = 0; // 1 for negative (a whole word: the value fills two registers without padding)
};

inline TSoftExtended operator*(TSoftExtended a, TSoftExtended b) {
  const bool negative = a.Sign != b.Sign;
  if (a.IsSpecial() || b.IsSpecial()) {
    return TSoftExtended::SpecialProduct(a, b);
  }
  if (a.Sig == 0 || b.Sig == 0) {
    return TSoftExtended::Zero(negative);
  }
  const NSoftExtended::TU128 p = NSoftExtended::Multiply(a.Sig, b.Sig); // 2^126 <= p < 2^128
  if (NSoftExtended::TopBit(p)) {
    return TSoftExtended::Round(negative, a.Exp + b.Exp + 1, p);
  }
  return TSoftExtended::Round(negative, a.Exp + b.Exp, NSoftExtended::ShiftLeft(p, 1));
}

inline TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
  const bool negative = a.Sign != b.Sign;
  if (a.IsSpecial() || b.IsSpecial() || b.Sig == 0) {
    return TSoftExtended::SpecialQuotient(a, b);
  }
  if (a.Sig == 0) {
    return TSoftExtended::Zero(negative);
  }
  constexpr uint64_t Half = uint64_t{1} << 63;
  if (b.Sig == Half) { // a power of two: exact but for the range
    return TSoftExtended::Round(negative, a.Exp - b.Exp, {a.Sig, 0});
  }
  // A = a or 2a, whichever lies in [b, 2b): floor(A * 2^64 / b) = 2^64 + q
  // holds the 64 bits of the significand and the guard bit; the remainder
  // is sticky.
  const bool below = a.Sig < b.Sig;
  const uint64_t excess = below ? (a.Sig << 1) - b.Sig : a.Sig - b.Sig; // A - b, exact
  const NSoftExtended::TQuotient q = NSoftExtended::Divide(excess, b.Sig);
  const int32_t exponent = a.Exp - b.Exp - (below ? 1 : 0);
  const uint64_t sig = Half | (q.Quotient >> 1);
  if (static_cast<uint32_t>(exponent - TSoftExtended::MinExponent) <=
      static_cast<uint32_t>(TSoftExtended::MaxExponent - TSoftExtended::MinExponent)) {
    // Up when the guard bit is set and the rest is not exactly zero or the
    // significand is odd. q <= 2^64 - 2 (A < 2b), so that rounding up never
    // carries out of the significand.
    const uint64_t up = (q.Quotient & 1) & ((q.Remainder != 0 ? 1u : 0u) | sig);
    return {sig + up, exponent, negative};
  }
  return TSoftExtended::Round(negative, exponent, {sig, (q.Quotient << 63) | (q.Remainder != 0 ? 1u : 0u)});
}

inline TSoftExtended TSoftExtended::SquareRoot(const TSoftExtended& x) {
  if (x.Sig == 0) {
    return x; // sqrt(-0) = -0
  }
  if (x.IsSpecial() || x.Sign) {
    return x.IsNaN() || x.Sign ? (x.IsNaN() ? x : NaN()) : x;
  }
  // x = Sig x 2^(Exp - 63) = n x 2^(2 * (Exp >> 1) - 126): n holds Sig at bit
  // 63 or (for an odd exponent) 64, so that the root's exponent is whole.
  const bool odd = (x.Exp & 1) != 0;
  const TU128 n = odd ? TU128{x.Sig, 0} : TU128{x.Sig >> 1, x.Sig << 63};
  const NSoftExtended::TRoot root = NSoftExtended::SquareRoot(n);
  // sqrt(n) is never halfway between integers: above root + 1/2 exactly when
  // the remainder exceeds the root; any remainder is sticky.
  const bool guard = NSoftExtended::Less(TU128{0, root.Root}, root.Remainder);
  const uint64_t lower = guard ? (uint64_t{1} << 63) | 1 : (NSoftExtended::IsZero(root.Remainder) ? 0 : 1);
  return Round(false, x.Exp >> 1, {root.Root, lower});
}

// Writes the value as FormatReal does (21 significant digits).
std::ostream& operator<<(std::ostream& out, const TSoftExtended& x);

// Truncation toward zero to a 64-bit integer (the operand must fit).
inline int64_t Trunc(TSoftExtended x) { return TSoftExtended::Truncate(x); }
// The square root, correctly rounded.
inline TSoftExtended Sqrt(TSoftExtended x) { return TSoftExtended::SquareRoot(x); }
// The magnitude (the sign bit cleared).
inline TSoftExtended Abs(TSoftExtended x) { return x.Negative() ? -x : x; }
// Whether the sign bit is set (true for -0).
inline bool SignBit(TSoftExtended x) { return x.Negative(); }
// The nearest integer, halves away from zero (the operand must fit).
inline int64_t RoundToInteger(TSoftExtended x) { return TSoftExtended::RoundHalfAway(x); }
// sign x significand x 2^exponent, exactly (significand < 2^64, the result
// within the normal range).
inline TSoftExtended MakeReal(bool negative, uint64_t significand, int exponent) {
  return TSoftExtended::Make(negative, significand, exponent);
}
