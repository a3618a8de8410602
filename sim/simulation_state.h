// The one process-wide record of the model: settings, derived quantities,
// the four photon tracks, the frame counter and the two flags that link the
// frame loop, the settings and the propagation step.
#pragma once

#include <cfloat>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64,
              "the model needs long double to be the x87 80-bit extended type (64-bit mantissa)");

// Every real of the model: an 80-bit extended real, each operation rounded to nearest.
using Real = long double;

// Photon tracks are numbered 1 to 4; element [i - 1] of a track array belongs to track i.
inline constexpr int TrackCount = 4;

struct TSimulationState {
  int32_t MoleculeCount;         // molecules in the ring (the molecule-count control's value)
  int64_t FrameCounter;          // frames since the last restart (64-bit: never overflows in practice)
  Real SimTime;                  // time units: FrameCounter * TimeStep
  Real MoleculeSpacing;          // pixels: RingLength / MoleculeCount
  Real PhotonPos[TrackCount];    // pixels along the ring, ring-wrapped after every step
  Real LightSpeed;               // pixels per time unit: the speed of light, 918
  Real ForwardLightSpeed;        // pixels per time unit: light toward larger x in the moving frame
  Real BackwardLightSpeed;       // pixels per time unit: light toward smaller x in the moving frame
  Real LightSpeedInWater;        // pixels per time unit: LightSpeed / RefractiveIndex
  Real RefractiveIndex;          // dimensionless: 1.5
  Real FrameVelocity;            // pixels per time unit: the apparatus moving toward larger x
  Real WaterShift;               // pixels: lattice displacement, reduced below one MoleculeSpacing
  Real CyclePeriod[TrackCount];  // time units: one flight over a spacing plus one AbsorptionDelay
  Real CyclePhase[TrackCount];   // time units: time elapsed in the track's current cycle
  Real WaterVelocity;            // pixels per time unit: water speed, never negative
  Real AbsorptionDelay;          // time units: how long a molecule holds a photon in each cycle
  Real ReferencePos[TrackCount]; // pixels: copy of PhotonPos taken at the end of the step
  Real OppositePos[TrackCount];  // pixels: Trunc(MoleculeCount / 2) spacings ahead of ReferencePos
  Real LorentzFactor;            // dimensionless: 1 / sqrt(1 - (FrameSpeedPercent / 100)^2)
  Real FrameSpeedPercent;        // percent: the frame-speed control's value, 0 to 99
  Real RingLength;               // pixels: RestRingLength / LorentzFactor
  bool CloseRequested;           // the window is closing; the frame loop ends after this frame
  bool RecalcPending;            // the molecule-count quantities must be recomputed at the next step
};

// Zero-filled at start-up, never freed; read and written on the window's thread only.
extern TSimulationState SimulationState;

// Constants that feed the record, each at the precision the model uses.
inline constexpr float RestRingLength = 918.0f;        // pixels: the ring at rest
inline constexpr Real LightSpeedValue = 918.0L;        // pixels per time unit
inline constexpr Real WaterRefractiveIndex = 1.5L;     // dimensionless
inline constexpr Real TimeStep = 0.0003L;              // time units per frame: the extended value nearest 0.0003
inline constexpr float PercentDivisor = 100.0f;        // percent to fraction
inline constexpr float One = 1.0f;
inline constexpr float Two = 2.0f;
