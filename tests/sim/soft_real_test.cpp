// The software extended real against the x87 unit, bit for bit: every
// operation the model uses, on random operands drawn where the model's values
// lie and where rounding is hard (exponent gaps of 60-70, halfway and
// near-halfway results by construction, results near powers of two,
// near-integers, signed zeros, the edges of the model's range and of the
// format's: subnormal results and overflow). Built only where Real is the
// software type and long double is the x87 type.
//
// The pairs per operation come from FIZEAU_SOFT_REAL_PAIRS (default 200000;
// the text, being slower, gets a hundredth of it per precision). The long run:
//   FIZEAU_SOFT_REAL_PAIRS=100000000 build-soft/tests/sim/soft_real_test
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "sim/real.h"
#include "sim/simulation_state.h"

static_assert(RealIsSoft, "the differential test needs the software Real");
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "the differential test needs the x87 long double");

// Defined in sim/real.cpp in builds with the software type: "%.<digits>Lg"
// from Boost's digits, the path of platforms whose long double is narrower.
std::string FormatRealWithBoost(Real x, int digits);
// Likewise: PrintReal's exact path for a format with one Lf or Lg conversion.
std::string PrintRealWithBoost(const char* format, Real x);

namespace {

// The pairs per operation for this run.
uint64_t PairCount() {
  const char* text = std::getenv("FIZEAU_SOFT_REAL_PAIRS");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 200000;
}

// splitmix64: fast, fixed seed, the same operands on every run.
class TRandom {
public:
  explicit TRandom(uint64_t seed) : State(seed) {}
  uint64_t Next() {
    uint64_t z = (State += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi].
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Coin() { return (Next() & 1) != 0; }

private:
  uint64_t State;
};

// The x87 memory format of a long double.
TRealBits HardBits(long double x) {
  TRealBits bits{};
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  std::memcpy(&bits.Significand, bytes, 8);
  bits.SignExponent = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  return bits;
}

// The long double with the given bits.
long double HardFromBits(TRealBits bits) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &bits.Significand, 8);
  bytes[8] = static_cast<unsigned char>(bits.SignExponent & 0xff);
  bytes[9] = static_cast<unsigned char>(bits.SignExponent >> 8);
  long double x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

// The same value as the software type, through the bits (no rounding).
Real Soft(long double x) { return RealFromBits(HardBits(x)); }

// The bits as text, for failure messages.
std::string Hex(TRealBits bits) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", bits.SignExponent, static_cast<unsigned long long>(bits.Significand));
  return text;
}
std::string Hex(long double x) { return Hex(HardBits(x)); }

// sign x significand x 2^(exponent - 63): the leading bit of the significand
// is set, so the value lies in [2^exponent, 2^(exponent+1)).
long double Compose(bool negative, uint64_t significand, int exponent) {
  return HardFromBits(TRealBits{static_cast<uint16_t>((negative ? 0x8000 : 0) | (exponent + 16383)), significand});
}

// A significand that makes rounding hard about half the time: a power of two,
// all ones, one past a power of two, a few leading bits only (so products and
// quotients land on or near halfway), or random bits.
uint64_t Significand(TRandom& r) {
  constexpr uint64_t Top = uint64_t{1} << 63;
  switch (r.Range(0, 9)) {
  case 0: return Top;
  case 1: return ~uint64_t{0};
  case 2: return Top | 1;
  case 3: return Top | (~uint64_t{0} << r.Range(1, 63));                      // ones, then zeros
  case 4: return Top | ((r.Next() >> r.Range(1, 63)) << r.Range(0, 62));     // a short run of bits
  case 5: {
    const int kept = r.Range(1, 40); // few significant bits: exact products, halfway quotients
    return (r.Next() | Top) & (~uint64_t{0} << (64 - kept));
  }
  default: return r.Next() | Top;
  }
}

// A value the model meets: lengths and times from 1e-20 up to 1e7, positions
// on the ring, speeds, multiples of the time step.
long double ModelValue(TRandom& r) {
  const bool negative = r.Range(0, 3) == 0;
  long double x = 0;
  switch (r.Range(0, 5)) {
  case 0: x = Compose(false, r.Next() | (uint64_t{1} << 63), r.Range(-67, 23)); break; // 1e-20 .. 1e7
  case 1: x = static_cast<long double>(r.Range(0, 918)); break;                       // positions
  case 2: x = static_cast<long double>(r.Next() % 1831) + Compose(false, r.Next() | (uint64_t{1} << 63), -1); break; // speeds
  case 3: x = static_cast<long double>(r.Next() % 3400000000u) * HardFromBits(RealBits(TimeStep)); break; // times to 1e6
  case 4: x = Compose(false, Significand(r), r.Range(-67, 23)); break;
  default: x = static_cast<long double>(r.Range(0, 99)) / 100 * static_cast<long double>(r.Range(1, 918)); break;
  }
  return negative ? -x : x;
}

// Any value, exponent in [lo, hi], with a hard significand now and then.
long double AnyValue(TRandom& r, int lo, int hi) { return Compose(r.Coin(), Significand(r), r.Range(lo, hi)); }

// Exponent of a nonzero long double (x in [2^e, 2^(e+1))).
int ExponentOf(long double x) { return (HardBits(x).SignExponent & 0x7fff) - 16383; }

// A pair of operands for a binary operation, from one of several families.
struct TPair {
  long double A;
  long double B;
};
TPair OperandPair(TRandom& r) {
  switch (r.Range(0, 11)) {
  case 0:
  case 1: return {ModelValue(r), ModelValue(r)};
  case 2: { // exponent gap 60..70, either way round
    const long double a = AnyValue(r, -60, 60);
    const long double b = Compose(r.Coin(), Significand(r), ExponentOf(a) - r.Range(60, 70));
    return r.Coin() ? TPair{a, b} : TPair{b, a};
  }
  case 3: { // b near half a unit in the last place of a (64 bits below the leading one)
    const long double a = Compose(r.Coin(), Significand(r), r.Range(-60, 60));
    const int e = ExponentOf(a) - 64 + r.Range(-1, 1);
    const long double b = Compose(r.Coin(), r.Range(0, 2) == 0 ? Significand(r) : uint64_t{1} << 63, e);
    return r.Coin() ? TPair{a, b} : TPair{b, a};
  }
  case 4: { // a at or next to a power of two, b anywhere from a's size down 70 octaves
    const uint64_t s = r.Coin() ? uint64_t{1} << 63 : (r.Coin() ? ~uint64_t{0} : (uint64_t{1} << 63) | 1);
    const long double a = Compose(r.Coin(), s, r.Range(-60, 60));
    const long double b = Compose(r.Coin(), Significand(r), ExponentOf(a) - r.Range(0, 70));
    return {a, b};
  }
  case 5: { // zeros, x and -x, equal operands
    const long double a = r.Range(0, 2) == 0 ? (r.Coin() ? -0.0L : 0.0L) : ModelValue(r);
    switch (r.Range(0, 3)) {
    case 0: return {a, a};
    case 1: return {a, -a};
    case 2: return {a, r.Coin() ? -0.0L : 0.0L};
    default: return {r.Coin() ? -0.0L : 0.0L, a};
    }
  }
  case 6: { // close exponents (cancellation)
    const long double a = AnyValue(r, -40, 40);
    return {a, Compose(r.Coin(), Significand(r), ExponentOf(a) + r.Range(-2, 2))};
  }
  case 7: { // products exactly halfway (two odd 33-bit significands: 65 bits, the last one set) or next to it
    const uint64_t a = ((r.Next() >> 31) | 1 | (uint64_t{1} << 32)) << 31;
    const uint64_t b = ((r.Next() >> 31) | 1 | (uint64_t{1} << 32)) << 31;
    return {Compose(r.Coin(), a, r.Range(-40, 40)), Compose(r.Coin(), b + static_cast<uint64_t>(r.Range(0, 2)) - 1, r.Range(-40, 40))};
  }
  case 8: { // quotients next to halfway: a = b x q rounded, q with 65 bits, the last one set
    const uint64_t b = Significand(r);
    __extension__ typedef unsigned __int128 TWide;
    const TWide q = (static_cast<TWide>(1) << 64) | (r.Next() | 1);
    const TWide high = static_cast<TWide>(b >> 32) * q;  // b x q = high x 2^32 + low
    const TWide low = static_cast<TWide>(b & 0xffffffffu) * q;
    const TWide product = high + (low >> 32);            // b x q / 2^32, 97 bits or more
    const int width = 128 - (static_cast<uint64_t>(product >> 64) != 0 ? __builtin_clzll(static_cast<uint64_t>(product >> 64)) : 64 + __builtin_clzll(static_cast<uint64_t>(product)));
    const uint64_t a = static_cast<uint64_t>(product >> (width - 64)) + static_cast<uint64_t>(r.Range(0, 2)) - 1;
    return {Compose(r.Coin(), a | (uint64_t{1} << 63), r.Range(-40, 40)), Compose(r.Coin(), b, r.Range(-40, 40))};
  }
  case 9: { // the edges of the model's range: 2^-67 and 2^23, and what they make together
    const auto edge = [&r] { return Compose(r.Coin(), Significand(r), r.Coin() ? r.Range(-67, -60) : r.Range(16, 23)); };
    return {edge(), edge()};
  }
  case 10: { // the edges of the format: results that overflow, or fall to subnormal numbers or to zero
    const int e = r.Range(0, 2) == 0 ? r.Range(16300, 16383) : r.Range(-16382, -16300);
    const long double a = Compose(r.Coin(), Significand(r), e);
    const int f = e > 0 ? r.Range(-90, 2) : r.Range(-70, 70);
    long double b = Compose(r.Coin(), Significand(r), f);
    if (r.Range(0, 3) == 0) { // a subnormal operand
      TRealBits bits = HardBits(a);
      bits.SignExponent &= 0x8000;
      bits.Significand >>= r.Range(1, 63);
      b = HardFromBits(bits);
    }
    return r.Coin() ? TPair{a, b} : TPair{b, a};
  }
  default: return {AnyValue(r, -80, 80), AnyValue(r, -80, 80)};
  }
}

// Counts mismatches and reports the first few.
class TTally {
public:
  explicit TTally(const char* name) : Name(name) {}
  ~TTally() {
    EXPECT_EQ(Mismatches, 0u) << Name << ": " << Mismatches << " of " << Count << " differ";
    std::printf("[ figures  ] %s: %llu checked, %llu differ\n", Name, static_cast<unsigned long long>(Count),
                static_cast<unsigned long long>(Mismatches));
  }
  // Whether soft and hard agree; reports the first five disagreements.
  template <class T>
  void Check(bool same, const std::string& operands, const T& soft, const T& hard) {
    ++Count;
    if (!same && ++Mismatches <= 5) {
      ADD_FAILURE() << Name << " of " << operands << ": soft " << soft << ", x87 " << hard;
    }
  }
  void CheckBits(Real soft, long double hard, const std::string& operands) {
    const TRealBits s = RealBits(soft);
    const TRealBits h = HardBits(hard);
    Check(s == h, operands, Hex(s), Hex(h));
  }

private:
  const char* Name;
  uint64_t Count = 0;
  uint64_t Mismatches = 0;
};

TEST(SoftReal, ArithmeticMatchesX87) {
  const uint64_t n = PairCount();
  TRandom r(1);
  TTally add("a + b"), sub("a - b"), mul("a * b"), div("a / b");
  for (uint64_t i = 0; i < n; ++i) {
    const TPair p = OperandPair(r);
    const Real a = Soft(p.A), b = Soft(p.B);
    const std::string operands = Hex(p.A) + ", " + Hex(p.B);
    add.CheckBits(a + b, p.A + p.B, operands);
    sub.CheckBits(a - b, p.A - p.B, operands);
    mul.CheckBits(a * b, p.A * p.B, operands);
    if (p.B != 0) {
      div.CheckBits(a / b, p.A / p.B, operands);
    } else {
      const long double d = p.A != 0 ? p.A : -3.0L; // 0 / x, x of either sign
      div.CheckBits(b / Soft(d), p.B / d, operands);
    }
  }
}

TEST(SoftReal, CompoundAssignmentMatchesX87) {
  const uint64_t n = PairCount() / 10;
  TRandom r(2);
  TTally tally("compound assignment");
  for (uint64_t i = 0; i < n; ++i) {
    const TPair p = OperandPair(r);
    Real a = Soft(p.A);
    long double h = p.A;
    const Real b = Soft(p.B);
    a += b, h += p.B;
    a -= b, h -= p.B;
    a *= b, h *= p.B;
    if (p.B != 0) {
      a /= b, h /= p.B;
    }
    tally.CheckBits(a, h, Hex(p.A) + ", " + Hex(p.B));
  }
}

TEST(SoftReal, SqrtAbsNegationMatchX87) {
  const uint64_t n = PairCount();
  TRandom r(3);
  TTally root("Sqrt"), abs("Abs"), minus("unary minus");
  for (uint64_t i = 0; i < n; ++i) {
    long double x = 0;
    switch (r.Range(0, 4)) {
    case 0: x = ModelValue(r); break;
    case 1: { // squares of short significands and their neighbours: roots on or near halfway
      const long double root32 = Compose(false, (r.Next() | (uint64_t{1} << 63)) & (~uint64_t{0} << r.Range(30, 34)), r.Range(-40, 40));
      TRealBits bits = HardBits(root32 * root32);
      bits.Significand += static_cast<uint64_t>(r.Range(-1, 1));
      bits.Significand |= uint64_t{1} << 63;
      x = HardFromBits(bits);
      break;
    }
    case 2: x = r.Coin() ? 0.0L : -0.0L; break;
    case 3: { // subnormal
      TRealBits bits{0, Significand(r) >> r.Range(1, 63)};
      x = HardFromBits(bits);
      break;
    }
    default: x = AnyValue(r, -200, 200); break;
    }
    const std::string operand = Hex(x);
    if (x >= 0) { // -0 included: its root is -0
      root.CheckBits(Sqrt(Soft(x)), std::sqrt(x), operand);
    } else {
      root.CheckBits(Sqrt(Soft(-x)), std::sqrt(-x), operand);
    }
    abs.CheckBits(Abs(Soft(x)), std::fabs(x), operand);
    minus.CheckBits(-Soft(x), -x, operand);
  }
}

TEST(SoftReal, ConversionsMatchX87) {
  const uint64_t n = PairCount();
  TRandom r(4);
  TTally fromInt("from int"), fromInt64("from int64_t"), fromFloat("from float"), fromDouble("from double");
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t bits = r.Next();
    const int shift = r.Range(0, 63);
    const int i32 = static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(bits >> (shift % 32))));
    const int special32[] = {0, 1, -1, INT_MIN, INT_MAX, 918, -918};
    const int a = r.Range(0, 9) == 0 ? special32[r.Range(0, 6)] : i32;
    fromInt.CheckBits(Real(a), static_cast<long double>(a), std::to_string(a));

    const int64_t special64[] = {0, 1, -1, INT64_MIN, INT64_MAX, INT64_MIN + 1, INT64_MAX - 1};
    const int64_t b = r.Range(0, 9) == 0 ? special64[r.Range(0, 6)] : static_cast<int64_t>(bits) >> shift;
    fromInt64.CheckBits(Real(b), static_cast<long double>(b), std::to_string(b));

    float f;
    const uint32_t fbits = static_cast<uint32_t>(r.Next());
    std::memcpy(&f, &fbits, sizeof f);
    if (std::isfinite(f)) { // subnormal floats included: they are normal extended reals
      fromFloat.CheckBits(Real(f), static_cast<long double>(f), std::to_string(fbits));
    }
    double d;
    const uint64_t dbits = r.Next();
    std::memcpy(&d, &dbits, sizeof d);
    if (std::isfinite(d)) {
      fromDouble.CheckBits(Real(d), static_cast<long double>(d), std::to_string(dbits));
    }
  }
}

long double NearInteger(TRandom& r, int maxBits);

// A value whose conversion to a binary float with `precision` significand
// bits is hard: the bits below them a tie, next to one, or all but zero; at
// the top of the format's range; in its subnormal range; or one the model
// meets.
long double NarrowingOperand(TRandom& r, int precision, int maxExponent) {
  const int below = 64 - precision;
  uint64_t s = Significand(r);
  switch (r.Range(0, 5)) {
  case 0: s = (s & (~uint64_t{0} << below)) | (uint64_t{1} << (below - 1)); break; // a tie
  case 1: s = ((s & (~uint64_t{0} << below)) | (uint64_t{1} << (below - 1))) + static_cast<uint64_t>(r.Range(-1, 1)); break;
  case 2: s |= (uint64_t{1} << below) - 1; break;
  default: break;
  }
  int e = 0;
  switch (r.Range(0, 4)) {
  case 0: e = r.Range(maxExponent - 2, maxExponent + 1); break;               // the largest finite, and overflow
  case 1: e = r.Range(-maxExponent - precision - 2, -maxExponent + 1); break; // subnormal, and below them
  case 2: return ModelValue(r);
  default: e = r.Range(-maxExponent, maxExponent); break;
  }
  return Compose(r.Coin(), s, e);
}

TEST(SoftReal, ConversionsOutMatchX87) {
  const uint64_t n = PairCount();
  TRandom r(9);
  TTally toDouble("to double"), toFloat("to float"), toInt32("to int32_t"), toInt16("to int16_t"),
      toUint32("to uint32_t"), toUint64("to uint64_t");
  const auto same = [](auto x, auto y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  for (uint64_t i = 0; i < n; ++i) {
    const long double d = NarrowingOperand(r, 53, 1023);
    volatile long double hd = d; // the conversion on the x87 unit, not folded
    const double softDouble = static_cast<double>(Soft(d)), hardDouble = static_cast<double>(hd);
    toDouble.Check(same(softDouble, hardDouble), Hex(d), softDouble, hardDouble);
    const long double f = NarrowingOperand(r, 24, 127);
    volatile long double hf = f;
    const float softFloat = static_cast<float>(Soft(f)), hardFloat = static_cast<float>(hf);
    toFloat.Check(same(softFloat, hardFloat), Hex(f), softFloat, hardFloat);

    // Integers narrower than int64_t, truncated, for values that fit.
    const long double x = r.Coin() ? ModelValue(r) : NearInteger(r, 31);
    if (std::fabs(x) < 0x1p31L) {
      volatile long double hx = x;
      toInt32.Check(static_cast<int32_t>(Soft(x)) == static_cast<int32_t>(hx), Hex(x), static_cast<int32_t>(Soft(x)),
                    static_cast<int32_t>(hx));
    }
    if (std::fabs(x) < 0x1p15L) {
      volatile long double hx = x;
      toInt16.Check(static_cast<int16_t>(Soft(x)) == static_cast<int16_t>(hx), Hex(x), static_cast<int16_t>(Soft(x)),
                    static_cast<int16_t>(hx));
    }
    const long double u = std::fabs(r.Coin() ? x : NearInteger(r, 64));
    if (u < 0x1p32L) {
      volatile long double hu = u;
      toUint32.Check(static_cast<uint32_t>(Soft(u)) == static_cast<uint32_t>(hu), Hex(u), static_cast<uint32_t>(Soft(u)),
                     static_cast<uint32_t>(hu));
    }
    if (u < 0x1p64L) {
      volatile long double hu = u;
      toUint64.Check(static_cast<uint64_t>(Soft(u)) == static_cast<uint64_t>(hu), Hex(u), static_cast<uint64_t>(Soft(u)),
                     static_cast<uint64_t>(hu));
    }
  }
}

// Near an integer k of any size up to 2^66: k itself, k +- half, k +- a unit
// in the last place, k +- a tiny fraction, and the edges at +-2^63.
long double NearInteger(TRandom& r, int maxBits) {
  const int bitsUsed = r.Range(0, maxBits);
  long double k = bitsUsed == 0 ? 0.0L : Compose(false, r.Next() | (uint64_t{1} << 63), bitsUsed - 1);
  k = std::trunc(k);
  long double x = k;
  switch (r.Range(0, 6)) {
  case 0: break;
  case 1: x = k + 0.5L; break;
  case 2: x = k - 0.5L; break;
  case 3: x = std::nextafter(k + 0.5L, r.Coin() ? 0.0L : 1e30L); break;
  case 4: x = k != 0 ? std::nextafter(k, r.Coin() ? 0.0L : 1e30L) : k; break; // no subnormals: the model has none
  case 5: x = k + Compose(r.Coin(), Significand(r), r.Range(-70, -1)); break;
  default: {
    const long double edges[] = {0x1p63L, std::nextafter(0x1p63L, 0.0L), std::nextafter(0x1p63L, 1e30L), 0x1p64L, 0x1p62L};
    x = edges[r.Range(0, 4)];
    break;
  }
  }
  return r.Coin() ? -x : x;
}

TEST(SoftReal, TruncationMatchesX87) {
  const uint64_t n = PairCount();
  TRandom r(5);
  TTally trunc("Trunc"), cast("static_cast<int64_t>");
  for (uint64_t i = 0; i < n; ++i) {
    const long double x = r.Range(0, 4) == 0 ? ModelValue(r) : NearInteger(r, 68);
    const long double xs[] = {x, r.Range(0, 99) == 0 ? AnyValue(r, 60, 120) : x}; // beyond the range now and then
    for (const long double y : xs) {
      volatile long double hy = y;
      const int64_t hard = static_cast<int64_t>(hy); // the x87 store: INT64_MIN when out of range
      trunc.Check(Trunc(Soft(y)) == hard, Hex(y), Trunc(Soft(y)), hard);
      cast.Check(static_cast<int64_t>(Soft(y)) == hard, Hex(y), static_cast<int64_t>(Soft(y)), hard);
    }
  }
}

TEST(SoftReal, RoundToIntegerMatchesLlround) {
  const uint64_t n = PairCount();
  TRandom r(6);
  TTally tally("RoundToInteger");
  for (uint64_t i = 0; i < n; ++i) {
    long double x = r.Range(0, 4) == 0 ? ModelValue(r) : NearInteger(r, 62);
    if (std::fabs(x) >= 0x1p62L) {
      x = std::ldexp(x, -2);
    }
    const int64_t hard = std::llround(x);
    tally.Check(RoundToInteger(Soft(x)) == hard, Hex(x), RoundToInteger(Soft(x)), hard);
  }
}

TEST(SoftReal, ComparisonsMatchX87) {
  const uint64_t n = PairCount();
  TRandom r(7);
  TTally tally("comparisons");
  for (uint64_t i = 0; i < n; ++i) {
    TPair p = OperandPair(r);
    if (p.A != 0 && r.Range(0, 3) == 0) { // neighbours
      p.B = std::nextafter(p.A, r.Coin() ? -1e30L : 1e30L);
    }
    const Real a = Soft(p.A), b = Soft(p.B);
    const int soft = (a == b) | (a != b) << 1 | (a < b) << 2 | (a > b) << 3 | (a <= b) << 4 | (a >= b) << 5;
    const int hard = (p.A == p.B) | (p.A != p.B) << 1 | (p.A < p.B) << 2 | (p.A > p.B) << 3 | (p.A <= p.B) << 4 |
                     (p.A >= p.B) << 5;
    tally.Check(soft == hard, Hex(p.A) + ", " + Hex(p.B), soft, hard);
  }
}

// Every pair of significands next to the ends of [2^63, 2^64), where the
// quotient of the significands lies next to 1/2, 1 or 2 (the division's
// estimates at their limits), with exponent gaps where the sum's alignment
// changes its way (63 to 65 bits, and 126 to 128, past which only a sticky
// bit is left).
TEST(SoftReal, SignificandsAtTheEndsMatchX87) {
  constexpr uint64_t Top = uint64_t{1} << 63;
  // With the halves of the long division's digits at their ends too: a lower
  // half of zero or all ones under an upper half of 2^31 or 2^32 - 1, where
  // a digit's first estimate is furthest off.
  const uint64_t significands[] = {Top, Top + 1, Top + 2, Top + 3, ~uint64_t{0}, ~uint64_t{0} - 1, ~uint64_t{0} - 2,
                                   Top | (Top >> 1), (Top | (Top >> 1)) + 1, Top | 0xffffffffu, Top + (uint64_t{1} << 32),
                                   (Top + (uint64_t{1} << 32)) | 0xffffffffu, ~uint64_t{0} << 32, (~uint64_t{0} << 32) + 1};
  TTally sums("sums at the alignment edges"), quotients("quotients next to 1/2, 1 and 2");
  for (const uint64_t a : significands) {
    for (const uint64_t b : significands) {
      for (const bool negative : {false, true}) {
        const long double x = Compose(false, a, 0), y = Compose(negative, b, 0);
        const std::string operands = Hex(x) + ", " + Hex(y);
        quotients.CheckBits(Soft(x) / Soft(y), x / y, operands);
        for (const int gap : {0, 1, 2, 63, 64, 65, 66, 126, 127, 128, 129}) {
          const long double z = Compose(negative, b, -gap);
          const std::string pair = Hex(x) + ", " + Hex(z);
          sums.CheckBits(Soft(x) + Soft(z), x + z, pair);
          sums.CheckBits(Soft(x) - Soft(z), x - z, pair);
          sums.CheckBits(Soft(z) - Soft(x), z - x, pair);
        }
      }
    }
  }
}

// The product from 32-bit partial products (WebAssembly's path) against the
// compiler's 128-bit type, on random operands and the halves' ends.
TEST(SoftReal, ProductFromHalvesMatchesWideProduct) {
  __extension__ typedef unsigned __int128 TWide;
  const uint64_t ends[] = {0, 1, 0xffffffffu, uint64_t{1} << 32, (uint64_t{1} << 32) + 1, uint64_t{1} << 63,
                           ~uint64_t{0} << 32, ~uint64_t{0} - 1, ~uint64_t{0}};
  TRandom r(9);
  uint64_t differ = 0;
  const uint64_t n = PairCount();
  for (uint64_t i = 0; i < n + std::size(ends) * std::size(ends); ++i) {
    const uint64_t a = i < n ? r.Next() : ends[(i - n) / std::size(ends)];
    const uint64_t b = i < n ? r.Next() >> r.Range(0, 63) : ends[(i - n) % std::size(ends)];
    const NSoftExtended::TU128 p = NSoftExtended::MultiplyHalves(a, b);
    const TWide wide = static_cast<TWide>(a) * b;
    if (p.Hi != static_cast<uint64_t>(wide >> 64) || p.Lo != static_cast<uint64_t>(wide)) {
      ADD_FAILURE_AT(__FILE__, __LINE__) << std::hex << a << " * " << b;
      if (++differ == 10) {
        break;
      }
    }
  }
}

// The quotient of significands by 32-bit digits (WebAssembly's path) against
// the estimate's (this build's, held to the x87 unit above), on random
// operands and at the digits' ends: divisors whose halves are 2^31, 2^32 - 1
// or 0 and dividends next to the divisor or to zero.
TEST(SoftReal, QuotientByDigitsMatchesQuotientByEstimate) {
  constexpr uint64_t Top = uint64_t{1} << 63;
  const uint64_t halves[] = {0, 1, 2, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu};
  TRandom r(10);
  uint64_t differ = 0;
  const uint64_t n = PairCount();
  for (uint64_t i = 0; i < n + std::size(halves) * std::size(halves) * 8; ++i) {
    uint64_t d, x;
    if (i < n) {
      d = Top | r.Next();
      x = r.Coin() ? r.Next() % d : d - 1 - (r.Next() >> r.Range(1, 63));
    } else {
      const uint64_t k = i - n;
      d = Top | (halves[k / 8 % std::size(halves)] << 32) | halves[k / 8 / std::size(halves)];
      const uint64_t near[] = {0, 1, d >> 1, d - 2, d - 1, d - (d >> 32), (d >> 1) + 1, d - 3};
      x = near[k % 8];
    }
    const NSoftExtended::TQuotient digits = NSoftExtended::DivideByDigits(x, d);
    const NSoftExtended::TQuotient estimate = NSoftExtended::DivideByEstimate(x, d);
    if (digits.Quotient != estimate.Quotient || digits.Remainder != estimate.Remainder) {
      ADD_FAILURE_AT(__FILE__, __LINE__) << std::hex << x << " * 2^64 / " << d;
      if (++differ == 10) {
        break;
      }
    }
  }
}

// The sign of zero, case by case, as the model meets it.
TEST(SoftReal, SignOfZeroMatchesX87) {
  const long double p = 0.0L, m = -0.0L, three = 3.0L, x = HardFromBits(RealBits(TimeStep));
  const struct {
    const char* Name;
    Real Soft;
    long double Hard;
  } rows[] = {
      {"x - x", Soft(x) - Soft(x), x - x},
      {"-x + x", -Soft(x) + Soft(x), -x + x},
      {"-0 + -0", Soft(m) + Soft(m), m + m},
      {"-0 + +0", Soft(m) + Soft(p), m + p},
      {"+0 - +0", Soft(p) - Soft(p), p - p},
      {"-0 - +0", Soft(m) - Soft(p), m - p},
      {"-0 - -0", Soft(m) - Soft(m), m - m},
      {"-0 * 3", Soft(m) * Soft(three), m * three},
      {"+0 * -3", Soft(p) * -Soft(three), p * -three},
      {"-0 * -0", Soft(m) * Soft(m), m * m},
      {"+0 / -3", Soft(p) / -Soft(three), p / -three},
      {"-0 / -3", Soft(m) / -Soft(three), m / -three},
      {"Sqrt(-0)", Sqrt(Soft(m)), std::sqrt(m)},
      {"Abs(-0)", Abs(Soft(m)), std::fabs(m)},
      {"-(+0)", -Soft(p), -p},
      {"Real(0) negated", -Real(0), -static_cast<long double>(0)},
      {"float -0", Real(-0.0f), static_cast<long double>(-0.0f)},
      {"double -0", Real(-0.0), static_cast<long double>(-0.0)},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Hex(RealBits(row.Soft)), Hex(row.Hard)) << row.Name;
    EXPECT_EQ(SignBit(row.Soft), std::signbit(row.Hard)) << row.Name;
  }
}

TEST(SoftReal, TextMatchesPrintf) {
  const uint64_t n = PairCount() / 100;
  TRandom r(8);
  TTally boost("FormatRealWithBoost"), viaLongDouble("FormatReal");
  const int precisions[] = {21, 20, 18, 17, 10, 6, 3, 1};
  for (uint64_t i = 0; i < n; ++i) {
    long double x = 0;
    switch (r.Range(0, 4)) {
    case 0:
    case 1: x = ModelValue(r); break;
    case 2: x = NearInteger(r, 30); break;
    case 3: { // just below a power of ten: the digits round up into the next decade
      const long double ten = std::pow(10.0L, static_cast<long double>(r.Range(-20, 12)));
      x = std::nextafter(ten, r.Coin() ? 0.0L : 1e30L);
      x = r.Coin() ? x : ten * (1 - std::ldexp(1.0L, -r.Range(1, 70)));
      break;
    }
    default: x = AnyValue(r, -300, 300); break;
    }
    for (const int digits : precisions) {
      char hard[128];
      std::snprintf(hard, sizeof hard, "%.*Lg", digits, x);
      const std::string operand = Hex(x) + " at " + std::to_string(digits) + " digits";
      const std::string soft = FormatRealWithBoost(Soft(x), digits);
      boost.Check(soft == hard, operand, soft, std::string(hard));
      const std::string formatted = FormatReal(Soft(x), digits);
      viaLongDouble.Check(formatted == hard, operand, formatted, std::string(hard));
    }
  }
}

// The exact path of PrintReal for the measure report's fixed-point columns
// and any one Lf or Lg conversion with flags and width, against printf on
// the x87 type: ties at the last printed digit (odd multiples of half its
// unit, exact in binary) and their neighbours, huge and tiny magnitudes,
// subnormals, signed zeros, and '+', ' ', '-', '0' with widths.
TEST(SoftReal, FixedAndFlaggedTextMatchesPrintf) {
  TTally exact("PrintRealWithBoost");
  const auto check = [&](const char* format, long double x) {
    char hard[8192];
    std::snprintf(hard, sizeof hard, format, x);
    exact.Check(PrintRealWithBoost(format, Soft(x)) == hard, Hex(x) + " in " + format,
                PrintRealWithBoost(format, Soft(x)), std::string(hard));
  };
  const char* const formats[] = {"%.4Lf",  "%.6Lf",     "%+.6Lf",   "%+.5Lf%%", "%.0Lf",      "%.1Lf",
                                 "%.2Lf",  "%.9Lf",     "%.25Lf",   "%Lf",      "%12.4Lf",    "%-12.4Lf|",
                                 "%012.4Lf", "% .3Lf",  "%+012.3Lf", "x=%.6Lf, %%", "%.6Lg", "%+.12Lg",
                                 "%14.6Lg", "%-+14.6Lg|", "%014.6Lg", "%.0Lg", "%.21Lg"};
  const long double fixedCases[] = {0.0L, -0.0L, 0.5L, 1.5L, 2.5L, -2.5L, 0.125L, 0.375L, -0.625L, 0.03125L,
                                    0.09375L, 1e-30L, -1e-30L, 0.00005L, 0.99999995L, 9.5L, 1e30L, -1.5e300L,
                                    0x1p80L, 0x1p-16445L, -0x1p-16400L, 1234567.0078125L, 0x1.fffffffffffffffep63L};
  for (const char* format : formats) {
    for (const long double x : fixedCases) {
      check(format, x);
    }
  }
  // Ties at the last printed digit of "%.<p>Lf": odd multiples of 2^-(p+1)
  // end in a 5 in decimal place p + 1; then their neighbours either side.
  TRandom r(9);
  const char* const byPrecision[] = {"%.0Lf", "%.1Lf", "%.2Lf", "%.3Lf", "%.4Lf", "%.5Lf", "%.6Lf"};
  for (int i = 0; i < 3000; ++i) {
    const int precision = r.Range(0, 6);
    const uint64_t odd = (r.Next() >> r.Range(1, 62)) | 1;
    const long double tie = std::ldexp(static_cast<long double>(odd), -(precision + 1)) * (r.Coin() ? -1 : 1);
    for (const long double x : {tie, std::nextafter(tie, 0.0L), std::nextafter(tie, tie * 2)}) {
      check(byPrecision[precision], x);
    }
  }
  // The values the model and the report print, and any others.
  const char* const report[] = {"%.4Lf", "%.6Lf", "%+.6Lf", "%+.5Lf%%", "%.6Lg"};
  for (uint64_t i = 0; i < PairCount() / 100; ++i) {
    const long double x = r.Coin() ? ModelValue(r) : AnyValue(r, -70, 70);
    for (const char* format : report) {
      check(format, x);
    }
  }
}

} // namespace
