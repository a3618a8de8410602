// The record of the model: settings, derived quantities, the four photon
// tracks, the frame counter and the two flags that link the frame loop, the
// settings and the propagation step. The settings, the step, the renderer and
// the measurement take the record they work on; the window holds one, and a
// measurement, a test or a benchmark as many as it likes.
#pragma once

#include <cstdint>

#include "dispersion.h"
#include "real.h"

// Photon tracks are numbered 1 to 4; element [i - 1] of a track array belongs to track i.
inline constexpr int TrackCount = 4;

// How a molecule holds light.
enum class TMoleculeKind : uint8_t {
  // For its delay, moving with the water as in classical mechanics (the window's model).
  Galilean,
  // For its own delay, which the apparatus sees stretched by the water's time
  // dilation, while the molecules stand farther apart in the water's own frame
  // by the same factor; and the apparatus's own motion changes nothing inside it.
  Relativistic,
};

// The model's settings beside the window's three inputs, which the window
// leaves at these defaults.
struct TModelOptions {
  int32_t RefractiveIndexThousandths = 1500;        // n in thousandths, 1000..3000 (sim/inputs.h)
  TMoleculeKind Molecules = TMoleculeKind::Galilean; // how the molecules hold light
  // The light's wavelength in vacuum, in nanometres (380..760, sim/inputs.h),
  // or 0 for none. With one, n is real water's at that wavelength
  // (WaterRefractiveIndex) instead of RefractiveIndexThousandths.
  int32_t WavelengthNm = 0;
  // Dispersive molecules (with a wavelength only): each molecule holds light
  // for (n(lambda') - 1) d / c, lambda' the wavelength it sees
  // (SeenWavelength), so that the tracks with and against the water hold
  // for different times.
  bool Dispersive = false;
  // The skip-free step (sim/propagation.h, PhotonNextPositionSkipFree) instead
  // of the window's: stages begin and end at their times within a frame, and
  // a photon is put on the molecule it reached, never on another.
  bool SkipFree = false;
  friend bool operator==(const TModelOptions&, const TModelOptions&) = default;
};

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
  Real RefractiveIndex;          // dimensionless: n of the options (1.5 in the window)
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
  TModelOptions Options;         // n and the molecules' kind, as the settings last read them
  // Time units: the hold of each track's molecules, AbsorptionDelay unless
  // the molecules are dispersive.
  Real TrackDelay[TrackCount];
  // Dimensionless: n at the wavelength each track's molecules see,
  // RefractiveIndex unless the molecules are dispersive.
  Real TrackRefractiveIndex[TrackCount];
};

// Constants that feed the record, each at the precision the model uses.
inline constexpr float RestRingLength = 918.0f;        // pixels: the ring at rest
inline const Real LightSpeedValue = 918;              // pixels per time unit
// Time units per frame: the extended real nearest 0.0003, built from its
// exact bits (a decimal literal would round to another long double's format).
inline const Real TimeStep = MakeReal(false, 0x9d495182a9930be1u, -75);
inline constexpr float PercentDivisor = 100.0f;        // percent to fraction
inline constexpr float One = 1.0f;
inline constexpr float Two = 2.0f;
inline constexpr float Thousand = 1000.0f;             // thousandths to a whole

// The refractive index of the options: real water's at the wavelength where
// one is set; otherwise the real nearest to thousandths / 1000, one correctly
// rounded division (1.5 exactly for 1500).
inline Real RefractiveIndexOf(const TModelOptions& options) {
  if (options.WavelengthNm != 0) {
    return WaterRefractiveIndex(WavelengthMicrometres(options.WavelengthNm));
  }
  return static_cast<Real>(options.RefractiveIndexThousandths) / Thousand;
}
