#include <gtest/gtest.h>

#include <cstdint>

#include "sim/simulation_state.h"

namespace {

// The model's real constants hold the same bits in the x87 memory format on
// every platform, whichever type Real is.
TEST(RealConstants, HoldTheirX87Bits) {
  const struct {
    const char* Name;
    Real Value;
    uint16_t SignExponent;
    uint64_t Significand;
  } rows[] = {
      {"TimeStep (nearest 0.0003)", TimeStep, 0x3ff3, 0x9d495182a9930be1u},
      {"LightSpeedValue", LightSpeedValue, 0x4008, 0xe580000000000000u},
      {"WaterRefractiveIndex", WaterRefractiveIndex, 0x3fff, 0xc000000000000000u},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    const TRealBits bits = RealBits(row.Value);
    EXPECT_EQ(bits.SignExponent, row.SignExponent);
    EXPECT_EQ(bits.Significand, row.Significand);
    EXPECT_EQ(RealBits(RealFromBits(bits)), bits);
  }
}

} // namespace
