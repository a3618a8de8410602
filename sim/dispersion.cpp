#include "dispersion.h"

namespace {

// A decimal coefficient as digits / 10^places: one correctly rounded
// division of two exact integers, the same bits on every build.
struct TDecimal {
  int64_t Digits;
  int Places;
};

Real ValueOf(TDecimal decimal) {
  int64_t scale = 1;
  for (int i = 0; i < decimal.Places; ++i) {
    scale *= 10;
  }
  return static_cast<Real>(decimal.Digits) / static_cast<Real>(scale);
}

// M. Daimon and A. Masumura, Measurement of the refractive index of distilled
// water from the near-infrared region to the ultraviolet region, Appl. Opt.
// 46, 3811-3820 (2007): the four-term Sellmeier fit for water at 20.0
// degrees C, B_i and C_i (um^2) as published to ten digits.
struct TSellmeierTerm {
  TDecimal B;
  TDecimal C;
};
constexpr TSellmeierTerm WaterTerms[] = {
    {{5684027565, 10}, {5101829712, 12}}, // 5.684027565e-1, 5.101829712e-3
    {{1726177391, 10}, {1821153936, 11}}, // 1.726177391e-1, 1.821153936e-2
    {{2086189578, 11}, {2620722293, 11}}, // 2.086189578e-2, 2.620722293e-2
    {{1130748688, 10}, {1069792721, 8}},  // 1.130748688e-1, 1.069792721e1
};

// Bounds of the range of wavelengths of the fit, in nanometres.
constexpr int32_t ShortestFittedNm = 182;
constexpr int32_t LongestFittedNm = 1129;

// Halvings of the bracket in SeenWavelength: the fitted range, about
// 0.95 um, comes down to below the last bit of its shortest wavelength.
constexpr int SeenWavelengthHalvings = 72;

} // namespace

Real WavelengthMicrometres(int32_t nanometres) { return static_cast<Real>(nanometres) / static_cast<Real>(1000); }

Real ShortestFittedWavelength() { return WavelengthMicrometres(ShortestFittedNm); }
Real LongestFittedWavelength() { return WavelengthMicrometres(LongestFittedNm); }

Real WaterIndexSquared(Real lambda) {
  const Real lambda2 = lambda * lambda;
  Real sum = 1;
  for (const TSellmeierTerm& term : WaterTerms) {
    sum = sum + (ValueOf(term.B) * lambda2) / (lambda2 - ValueOf(term.C));
  }
  return sum;
}

Real WaterRefractiveIndex(Real lambda) { return Sqrt(WaterIndexSquared(lambda)); }

Real WaterIndexSlope(Real lambda) {
  const Real lambda2 = lambda * lambda;
  Real sum = 0;
  for (const TSellmeierTerm& term : WaterTerms) {
    const Real b = ValueOf(term.B);
    const Real c = ValueOf(term.C);
    const Real gap = lambda2 - c;
    sum = sum - ((2 * b) * c * lambda) / (gap * gap);
  }
  return sum / (2 * WaterRefractiveIndex(lambda));
}

Real SeenWavelength(Real lambda, Real beta, Real s, bool relativistic) {
  if (beta == 0) {
    return lambda;
  }
  const Real one = 1;
  const Real gamma = relativistic ? one / Sqrt(one - beta * beta) : one;
  const Real shortest = ShortestFittedWavelength();
  const Real longest = LongestFittedWavelength();
  // The wavelength that light whose molecules see `x` has in their frame,
  // kept inside the fitted range; the one seen is where the two agree.
  const auto seenOf = [&](Real x) {
    const Real seen = Abs((gamma * lambda) * (one + (s * beta) * WaterRefractiveIndex(x)));
    return seen < shortest ? shortest : seen > longest ? longest : seen;
  };
  // x - seenOf(x) is continuous, not above 0 at the shortest wavelength and
  // not below 0 at the longest: halve the bracket around a zero of it.
  Real low = shortest;
  Real high = longest;
  for (int step = 0; step < SeenWavelengthHalvings; ++step) {
    const Real middle = (low + high) / 2;
    if (middle - seenOf(middle) < 0) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return high;
}
