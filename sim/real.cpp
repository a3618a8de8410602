#include "real.h"

#include <algorithm>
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

namespace {

using TValue = TSoftExtended::TValue;
using TBackend = TValue::backend_type;

// The precision of a "%...<digits>Lg" format, or -1 for any other format.
int GeneralDigits(const char* format) {
  const char* point = std::strchr(format, '.');
  if (point == nullptr || std::strstr(format, "Lg") == nullptr) {
    return -1;
  }
  return std::atoi(point + 1);
}

// The 64 significand bits, leading one included, in one or two limbs.
uint64_t SignificandOf(const TBackend& b) {
  const auto* limbs = b.bits().limbs();
  if constexpr (sizeof(*limbs) >= sizeof(uint64_t)) {
    return static_cast<uint64_t>(limbs[0]);
  } else {
    return static_cast<uint64_t>(limbs[0]) | (static_cast<uint64_t>(limbs[1]) << 32);
  }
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

} // namespace

TRealBits RealBits(Real x) {
  const TBackend& b = x.Number().backend();
  const uint16_t sign = b.sign() ? 0x8000 : 0;
  if (b.exponent() == TBackend::exponent_zero) {
    return TRealBits{sign, 0};
  }
  return TRealBits{static_cast<uint16_t>(sign | (b.exponent() + ExponentBias)), SignificandOf(b)};
}

int PrintReal(char* buffer, size_t size, const char* format, Real x) {
  const int digits = GeneralDigits(format);
  if (!LongDoubleHoldsExtended && digits > 0 && std::strcmp(format, GeneralFormat(digits).c_str()) == 0) {
    const std::string text = FormatWithBoost(x.Number(), digits);
    return std::snprintf(buffer, size, "%s", text.c_str());
  }
  // Exact where long double holds every 80-bit value (x87, or a 128-bit
  // quad); elsewhere the nearest long double.
  const TRealBits bits = RealBits(x);
  long double magnitude = 0;
  if (bits.Significand != 0) {
    magnitude = std::ldexp(static_cast<long double>(bits.Significand), (bits.SignExponent & 0x7fff) - ExponentBias - 63);
  }
  return std::snprintf(buffer, size, format, (bits.SignExponent & 0x8000) != 0 ? -magnitude : magnitude);
}

std::ostream& operator<<(std::ostream& out, const TSoftExtended& x) { return out << FormatReal(x); }

// Exposed for the check of the text against printf on a machine that has both.
std::string FormatRealWithBoost(Real x, int digits) { return FormatWithBoost(x.Number(), digits); }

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
  return MakeReal(negative, bits.Significand, (bits.SignExponent & 0x7fff) - ExponentBias - 63);
}
