#include "real.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

namespace {

constexpr int ExponentBias = 16383;

// Whether long double holds every 80-bit value exactly (x87, or a 128-bit quad).
constexpr bool LongDoubleHoldsExtended = LDBL_MANT_DIG >= 64 && LDBL_MAX_EXP >= 16384;

// The "%.<digits>Lg" format.
std::string GeneralFormat(int digits) { return "%." + std::to_string(digits) + "Lg"; }

} // namespace

#if FIZEAU_REAL_IS_SOFT

#include <limits>
#include <optional>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>

namespace {

// Boost's binary float with the x87 significand and exponent range: the
// exact decimal digits of the text.
using TValue = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void, std::int16_t, -16445, 16383>,
    boost::multiprecision::et_off>;

// The same value as a Boost number, exactly (zero, normal or subnormal).
TValue BoostValue(Real x) {
  if (x.Significand() == 0) {
    return x.Negative() ? TValue(-TValue(0)) : TValue(0);
  }
  const TValue magnitude = ldexp(TValue(x.Significand()), x.Exponent() - 63);
  return x.Negative() ? TValue(-magnitude) : magnitude;
}

// "%.<digits>Lg" from Boost's correctly rounded scientific digits, for
// platforms whose long double cannot hold the value.
std::string FormatWithBoost(const TValue& x, int digits) {
  if (x.is_zero()) {
    return x.backend().sign() ? "-0" : "0";
  }
  // In scientific notation Boost's precision counts the digits after the
  // point, as printf's %e does: one fewer than %g's significant digits. Its
  // precision 0 means "every digit", so one digit comes from its general
  // notation instead ("9e+01", "0.0001", "3"), read the same way.
  const std::string digitsText =
      digits > 1 ? x.str(digits - 1, std::ios_base::scientific) : x.str(1, std::ios_base::fmtflags{});
  const size_t e = std::min(digitsText.find('e'), digitsText.size());
  const bool negative = digitsText[0] == '-';
  std::string mantissa;       // the significant digits, leading zeros dropped
  int pointAfter = -1;        // how many digits (leading zeros included) precede the point
  int leadingZeros = 0;
  int seen = 0;
  for (size_t i = negative ? 1 : 0; i < e; ++i) {
    if (digitsText[i] == '.') {
      pointAfter = seen;
      continue;
    }
    ++seen;
    if (mantissa.empty() && digitsText[i] == '0') {
      ++leadingZeros;
    } else {
      mantissa += digitsText[i];
    }
  }
  if (pointAfter < 0) {
    pointAfter = seen;
  }
  mantissa.resize(static_cast<size_t>(digits), '0');
  const int exponent = pointAfter - leadingZeros - 1 + (e < digitsText.size() ? std::stoi(digitsText.substr(e + 1)) : 0);
  std::string text;
  if (exponent >= -4 && exponent < digits) {
    if (exponent >= 0) {
      text = mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." + mantissa.substr(static_cast<size_t>(exponent) + 1);
    } else {
      text = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
  } else {
    text = mantissa.substr(0, 1) + "." + mantissa.substr(1);
  }
  // No '#' flag: trailing zeros go, and the point with them.
  while (!text.empty() && text.back() == '0') {
    text.pop_back();
  }
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
  }
  if (exponent < -4 || exponent >= digits) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    text += suffix;
  }
  return negative ? "-" + text : text;
}

// The one long double conversion of a printf format,
// "%[-+ 0][width][.precision]L(f|g)", and the text around it.
struct TRealConversion {
  std::string Before;  // the text before it, "%%" read as '%'
  std::string After;   // the text after it, likewise
  bool Left = false;   // '-': padded on the right
  bool Plus = false;   // '+': a plus sign before a positive value
  bool Space = false;  // ' ': a space there instead
  bool Zeros = false;  // '0': padded with zeros after the sign
  int Width = 0;       // the least number of characters
  int Precision = 6;   // digits after the point (f) or significant digits (g)
  bool General = false; // 'g', else 'f'
};

// The text of a format outside its conversion: "%%" as '%'. False for any other '%'.
bool AppendLiteral(std::string& out, const char*& p, const char* end) {
  while (p < end) {
    if (*p == '%') {
      if (p + 1 >= end || p[1] != '%') {
        return false;
      }
      ++p;
    }
    out += *p++;
  }
  return true;
}

// The format's conversion, or nothing when it has another form ('#', '*', a
// conversion other than Lf and Lg, or not exactly one).
std::optional<TRealConversion> ParseRealConversion(const char* format) {
  TRealConversion conversion;
  const char* p = format;
  const char* end = format + std::strlen(format);
  const char* percent = p;
  while (percent < end && !(percent[0] == '%' && (percent + 1 >= end || percent[1] != '%'))) {
    percent += percent[0] == '%' ? 2 : 1;
  }
  if (percent >= end || !AppendLiteral(conversion.Before, p, percent)) {
    return std::nullopt;
  }
  p = percent + 1;
  for (;; ++p) {
    if (*p == '-') {
      conversion.Left = true;
    } else if (*p == '+') {
      conversion.Plus = true;
    } else if (*p == ' ') {
      conversion.Space = true;
    } else if (*p == '0') {
      conversion.Zeros = true;
    } else {
      break;
    }
  }
  const auto number = [&p] {
    int value = 0;
    while (*p >= '0' && *p <= '9' && value < 10000) {
      value = value * 10 + (*p++ - '0');
    }
    return value;
  };
  conversion.Width = number();
  if (*p == '.') {
    ++p;
    conversion.Precision = number();
  }
  if (p[0] != 'L' || (p[1] != 'f' && p[1] != 'g')) {
    return std::nullopt;
  }
  conversion.General = p[1] == 'g';
  p += 2;
  if (!AppendLiteral(conversion.After, p, end)) {
    return std::nullopt;
  }
  return conversion;
}

// "%.<precision>Lf" of the magnitude of x, exactly: its significand times a
// power of two scaled by 10^precision in whole numbers, rounded to nearest,
// ties to even, as printf rounds.
std::string FixedDigits(const TSoftExtended& x, int precision) {
  using boost::multiprecision::cpp_int;
  cpp_int scaled = cpp_int(x.Significand()) * boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(precision));
  const int shift = x.Exponent() - 63;
  if (x.Significand() == 0) {
    scaled = 0;
  } else if (shift >= 0) {
    scaled <<= shift;
  } else {
    const auto down = static_cast<unsigned>(-shift);
    cpp_int quotient = scaled >> down;
    const cpp_int remainder = scaled - (quotient << down);
    const cpp_int half = cpp_int(1) << (down - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0)) {
      ++quotient;
    }
    scaled = quotient;
  }
  std::string digits = scaled.str();
  const auto fraction = static_cast<size_t>(precision);
  if (digits.size() <= fraction) {
    digits.insert(0, fraction + 1 - digits.size(), '0');
  }
  if (fraction > 0) {
    digits.insert(digits.size() - fraction, 1, '.');
  }
  return digits;
}

// The format applied to x from exact digits (Boost's), or nothing for a
// format it does not handle and for infinities and NaNs.
std::optional<std::string> PrintExactly(const char* format, const TSoftExtended& x) {
  const std::optional<TRealConversion> conversion = ParseRealConversion(format);
  if (!conversion || (RealBits(x).SignExponent & 0x7fff) == 0x7fff) {
    return std::nullopt;
  }
  std::string digits;
  if (conversion->General) {
    digits = FormatWithBoost(BoostValue(x), std::max(conversion->Precision, 1));
    if (!digits.empty() && digits[0] == '-') {
      digits.erase(0, 1);
    }
  } else {
    digits = FixedDigits(x, conversion->Precision);
  }
  const std::string sign = x.Negative() ? "-" : conversion->Plus ? "+" : conversion->Space ? " " : "";
  const size_t length = sign.size() + digits.size();
  const size_t width = static_cast<size_t>(conversion->Width);
  std::string field;
  if (length >= width) {
    field = sign + digits;
  } else if (conversion->Left) {
    field = sign + digits + std::string(width - length, ' ');
  } else if (conversion->Zeros) {
    field = sign + std::string(width - length, '0') + digits;
  } else {
    field = std::string(width - length, ' ') + sign + digits;
  }
  return conversion->Before + field + conversion->After;
}

} // namespace

TRealBits RealBits(Real x) {
  const uint16_t sign = x.Negative() ? 0x8000 : 0;
  if (x.Significand() == 0) {
    return TRealBits{sign, 0};
  }
  if (x.Exponent() < TSoftExtended::MinExponent) { // subnormal: exponent field 0, no leading one
    return TRealBits{sign, x.Significand() >> (TSoftExtended::MinExponent - x.Exponent())};
  }
  if (x.Exponent() > TSoftExtended::MaxExponent) { // infinity or NaN
    return TRealBits{static_cast<uint16_t>(sign | 0x7fff), x.Significand()};
  }
  return TRealBits{static_cast<uint16_t>(sign | (x.Exponent() + ExponentBias)), x.Significand()};
}

TSoftExtended TSoftExtended::RoundOutOfRange(bool negative, int32_t exponent, TU128 m) {
  if (exponent > MaxExponent) {
    return Infinity(negative);
  }
  // Below the normal range: the grid of subnormal numbers, whose unit is
  // 2^(MinExponent - 63), bit 64 of m once shifted.
  const TU128 shifted = NSoftExtended::ShiftRightSticky(m, static_cast<uint32_t>(MinExponent - exponent));
  constexpr uint64_t Half = uint64_t{1} << 63;
  uint64_t sig = shifted.Hi;
  if (shifted.Lo > Half || (shifted.Lo == Half && (sig & 1) != 0)) {
    ++sig; // at most 2^63: the smallest normal number
  }
  if (sig == 0) {
    return Zero(negative);
  }
  const int shift = NSoftExtended::LeadingZeros(sig);
  return {sig << shift, MinExponent - shift, negative};
}

double TSoftExtended::Class() const {
  const double sign = Sign ? -1.0 : 1.0;
  if (IsNaN()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (IsSpecial()) {
    return sign * std::numeric_limits<double>::infinity();
  }
  return Sig == 0 ? sign * 0.0 : sign;
}

TSoftExtended TSoftExtended::SpecialSum(TSoftExtended a, TSoftExtended b, bool bSign) {
  return SpecialResult(a.Class() + std::copysign(b.Class(), bSign ? -1.0 : 1.0), a, b);
}

TSoftExtended TSoftExtended::SpecialProduct(TSoftExtended a, TSoftExtended b) {
  return SpecialResult(a.Class() * b.Class(), a, b);
}

TSoftExtended TSoftExtended::SpecialQuotient(TSoftExtended a, TSoftExtended b) {
  return SpecialResult(a.Class() / b.Class(), a, b);
}

TSoftExtended TSoftExtended::SpecialResult(double result, const TSoftExtended& a, const TSoftExtended& b) {
  if (std::isnan(result)) {
    // A NaN operand comes through, made quiet; otherwise the default NaN.
    for (const TSoftExtended* x : {&a, &b}) {
      if (x->IsNaN()) {
        return {x->Sig | (uint64_t{1} << 62), SpecialExponent, x->Sign != 0};
      }
    }
    return NaN();
  }
  if (std::isinf(result)) {
    return Infinity(std::signbit(result));
  }
  return Zero(std::signbit(result)); // a finite operand over an infinite one
}

int PrintReal(char* buffer, size_t size, const char* format, Real x) {
  if (!LongDoubleHoldsExtended) {
    if (const std::optional<std::string> text = PrintExactly(format, x)) {
      return std::snprintf(buffer, size, "%s", text->c_str());
    }
  }
  // Exact where long double holds every 80-bit value (x87, or a 128-bit
  // quad); elsewhere, for a format the exact path does not read, the nearest
  // long double.
  const TRealBits bits = RealBits(x);
  long double magnitude = 0;
  if (bits.Significand != 0) {
    magnitude = std::ldexp(static_cast<long double>(bits.Significand), (bits.SignExponent & 0x7fff) - ExponentBias - 63);
  }
  return std::snprintf(buffer, size, format, (bits.SignExponent & 0x8000) != 0 ? -magnitude : magnitude);
}

std::ostream& operator<<(std::ostream& out, const TSoftExtended& x) { return out << FormatReal(x); }

// Exposed for the check of the text against printf on a machine that has both.
std::string FormatRealWithBoost(Real x, int digits) { return FormatWithBoost(BoostValue(x), digits); }
std::string PrintRealWithBoost(const char* format, Real x) { return PrintExactly(format, x).value_or("(no exact path)"); }

#else

TRealBits RealBits(Real x) {
  static_assert(sizeof(long double) >= 10);
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  TRealBits bits{};
  std::memcpy(&bits.Significand, bytes, 8);
  bits.SignExponent = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  return bits;
}

int PrintReal(char* buffer, size_t size, const char* format, Real x) { return std::snprintf(buffer, size, format, x); }

#endif

std::string PrintReal(const char* format, Real x) {
  char buffer[128];
  const int length = PrintReal(buffer, sizeof buffer, format, x);
  if (length < 0) {
    return std::string();
  }
  if (static_cast<size_t>(length) < sizeof buffer) {
    return std::string(buffer, static_cast<size_t>(length));
  }
  std::string text(static_cast<size_t>(length) + 1, '\0');
  PrintReal(text.data(), text.size(), format, x);
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string FormatReal(Real x, int digits) { return PrintReal(GeneralFormat(digits).c_str(), x); }

Real RealFromBits(TRealBits bits) {
  const bool negative = (bits.SignExponent & 0x8000) != 0;
  if (bits.Significand == 0) {
    return negative ? -Real(0) : Real(0);
  }
  // A subnormal's exponent field 0 stands for the smallest normal exponent.
  const int field = bits.SignExponent & 0x7fff;
  return MakeReal(negative, bits.Significand, (field == 0 ? 1 : field) - ExponentBias - 63);
}
