// Fresnel drag measured from the model: the average velocity of each track's
// photon relative to the apparatus, beside the model's own prediction and, at
// frame speed 0, Fresnel's first-order drag and relativistic velocity addition.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sim/simulation_state.h"

struct TMeasureSettings {
  int32_t Molecules = 4;            // 1..99
  int32_t FrameSpeed = 0;           // percent, 0..99
  std::vector<int32_t> WaterSpeeds; // percent, each 0..99
  int64_t Cycles = 200;             // whole cycles of the slowest track, >= 1
};

struct TTrackMeasurement {
  int Track = 0;               // 1..4
  int Direction = 0;           // +1: light toward larger x (tracks 1, 3); -1: toward smaller x (2, 4)
  bool WithWater = false;      // light and water run the same way (tracks 2, 3)
  int64_t Cycles = 0;          // whole cycles measured
  int64_t Frames = 0;          // frames from the first to the last cycle start measured
  Real Displacement = 0;       // pixels: the photon's unwrapped way over those frames
  Real Measured = 0;           // pixels per time unit: Displacement / (Frames * TimeStep)
  int64_t AmbiguousFrames = 0; // frames whose move could have gone either way round the ring
  int64_t Skips = 0;           // molecules passed over by snaps, net, counted in the light's direction
  Real Predicted = 0;          // pixels per time unit: Direction * MoleculeSpacing / CyclePeriod + molecule velocity
  std::optional<Real> Fresnel; // pixels per time unit, frame speed 0 only: s c/n + m (1 - 1/n^2)
  std::optional<Real> Relativistic; // pixels per time unit, frame speed 0 only: (s c/n + m) / (1 + s m / (n c))

  // The measured value stands only when no move was ambiguous.
  bool Ambiguous() const { return AmbiguousFrames > 0; }
};

struct TWaterSpeedMeasurement {
  int32_t WaterSpeed = 0;   // percent
  Real LightSpeed = 0;      // pixels per time unit: c
  Real RefractiveIndex = 0; // n
  Real WaterVelocity = 0;   // pixels per time unit
  int64_t FramesRun = 0;    // frames of the model run for this water speed
  TTrackMeasurement Tracks[TrackCount];
};

// Told now and then during a run: the fraction (0..1) of the current water
// speed's run done so far.
using TMeasureProgress = std::function<void(double fraction)>;

// Starts the model as after start-up for one water speed and runs it until
// every track has completed settings.Cycles whole cycles after its first one.
// Each track is measured from the start of its second cycle (the first after
// start-up, so the start-up step does not count) to the start of its last
// completed cycle, at which frames the photon sits on the molecule it reached.
// Each frame's move is unwrapped to the representative of new - old modulo
// RingLength nearest to zero. A cycle that ends more or less than one spacing
// (plus the water's way) from where it began counts the difference as skips:
// the snap on arrival sent the photon to another molecule than the one it reached.
TWaterSpeedMeasurement MeasureWaterSpeed(const TMeasureSettings& settings, int32_t waterSpeed,
                                         const TMeasureProgress& progress = {});

// Fresnel's first-order velocity of light in moving water: s c/n + m (1 - 1/n^2),
// for light in direction s (+1 or -1) and water velocity m, both along x.
Real FresnelVelocity(Real c, Real n, Real s, Real m);

// Relativistic addition of the water velocity m to light at c/n in direction s:
// (s c/n + m) / (1 + s m / (n c)).
Real RelativisticVelocity(Real c, Real n, Real s, Real m);

// The prediction, Fresnel's value and the relativistic value for one track,
// from the model's quantities as the run left them in SimulationState.
void PredictTrack(const TSimulationState& state, TTrackMeasurement& track);
