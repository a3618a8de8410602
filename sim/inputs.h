// The three inputs of the program, one table for every front end: the window's
// spin edits, the web page's fields, the command line's defaults and the
// headless controls all take their range and initial value from here.
#pragma once

#include <cstdint>

// An input's range (inclusive) and the value it starts with.
struct TInputRange {
  int32_t MinValue;
  int32_t MaxValue;
  int32_t Default;
};

// Number of water molecules on the ring.
inline constexpr TInputRange MoleculesInput{2, 99, 4};
// Speed of the frame (the lab) in percent of the speed of light.
inline constexpr TInputRange FrameSpeedInput{0, 99, 0};
// Speed of the water in percent of the speed of light.
inline constexpr TInputRange WaterSpeedInput{0, 99, 40};
