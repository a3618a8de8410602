// Fresnel drag measured from the model: the average velocity of each track's
// photon relative to the apparatus, beside the model's own prediction and,
// with the apparatus at rest in the model (frame speed 0, or relativistic
// molecules), full drag, Fresnel's first-order drag and relativistic velocity
// addition, and the drag coefficients they come to.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "sim/inputs.h"
#include "sim/simulation_state.h"

// The fewest whole cycles of each track a measurement runs unless told otherwise.
inline constexpr int64_t DefaultMeasureCycles = 10;

// The largest error of a measured speed that the frames' discreteness may
// leave, in units of c, unless told otherwise: each track runs whole cycles
// until its ErrorBound is at most this (and it has its cycles).
inline const Real DefaultMeasureTolerance = Real(1) / Real(100000);

// The water speeds measured unless told otherwise: 0, 5, ..., 95, 99 percent.
std::vector<int32_t> DefaultWaterSpeeds();

struct TMeasureSettings {
  TMeasureSettings() = default;
  TMeasureSettings(int32_t molecules, int32_t frameSpeed, std::vector<int32_t> waterSpeeds,
                   int64_t cycles = DefaultMeasureCycles, TModelOptions options = {})
      : Molecules(molecules), FrameSpeed(frameSpeed), WaterSpeeds(std::move(waterSpeeds)), Cycles(cycles),
        Options(options) {}

  int32_t Molecules = MoleculesInput.Default;   // 1..99
  int32_t FrameSpeed = FrameSpeedInput.Default; // percent, 0..99
  std::vector<int32_t> WaterSpeeds;             // percent, each 0..99
  int64_t Cycles = DefaultMeasureCycles;        // the fewest whole cycles of each track, >= 1
  TModelOptions Options;                        // n, the molecules' kind, the step
  Real Tolerance = DefaultMeasureTolerance;     // units of c: the largest ErrorBound a track stops at, > 0
};

// The predictions a measured speed is set beside.
enum class TPrediction {
  FullDrag,     // light at c/n takes all of the water's velocity: s c/n + m
  Fresnel,      // Fresnel's first-order drag: s c/n + m (1 - 1/n^2)
  Relativistic, // the relativistic sum: (s c/n + m) / (1 + s m / (n c))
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
  // Pixels per time unit: how far Measured may lie from the model's own mean
  // speed over the cycles measured, through the frames' discreteness alone
  // (MeasureErrorBound); skips come on top of it.
  Real ErrorBound = 0;
  // The predictions, with the apparatus at rest only (pixels per time unit):
  std::optional<Real> FullDrag;     // s c/n + m
  std::optional<Real> Fresnel;      // s c/n + m (1 - 1/n^2)
  std::optional<Real> Relativistic; // (s c/n' + m) / (1 + s m / (n' c)), n' the track's own n
  std::optional<Real> Lorentz;      // with a wavelength: s c/n + m k_L, k_L Lorentz's coefficient
  // n of the wavelength this track's molecules see: the water's n, except
  // with dispersive molecules (SeenWavelength).
  Real RefractiveIndex = 0;
  // Drag coefficients, with the apparatus at rest and the water moving only
  // (m the molecules' signed velocity, s the light's direction):
  std::optional<Real> DragCoefficient;     // measured: (Measured - s c/n) / m; none when ambiguous
  std::optional<Real> EinsteinCoefficient; // of the relativistic sum: (Relativistic - s c/n) / m

  // The measured value stands only when no move was ambiguous.
  bool Ambiguous() const { return AmbiguousFrames > 0; }
};

// The views by their tracks: the upper view holds tracks 1 and 2, the lower 3 and 4.
inline constexpr int ViewCount = 2;

struct TWaterSpeedMeasurement {
  int32_t WaterSpeed = 0;   // percent
  Real LightSpeed = 0;      // pixels per time unit: c
  Real RefractiveIndex = 0; // n
  TMoleculeKind Molecules = TMoleculeKind::Galilean;
  int32_t WavelengthNm = 0;  // the light's wavelength, 0 for none (n then is not water's)
  bool Dispersive = false;   // dispersive molecules
  // Lorentz's coefficient 1 - 1/n^2 - (lambda/n) dn/dlambda of water at the
  // wavelength, where one is set.
  std::optional<Real> LorentzCoefficient;
  bool SkipFree = false;    // measured with the skip-free step (TModelOptions::SkipFree)
  Real WaterVelocity = 0;   // pixels per time unit
  Real MoleculeSpacing = 0; // pixels
  bool AtRest = false;      // the apparatus is at rest in the model: the predictions stand
  int64_t FramesRun = 0;    // frames of the model run for this water speed
  // The photon places the measurement computed: one per track and frame
  // stepped, one per cycle where the skip-free measurement goes from cycle to
  // cycle (its work, which FramesRun does not tell).
  int64_t PlacesComputed = 0;
  TTrackMeasurement Tracks[TrackCount];
  // The pair estimate of each view (0 upper, 1 lower) from its two tracks,
  // each speed taken along its own light: (u with the water - u against it)
  // / (2 |WaterVelocity|). None unless the apparatus is at rest, the water
  // moves and neither track is ambiguous.
  std::optional<Real> PairCoefficient[ViewCount];
};

// Told now and then during a run: the fraction (0..1) of the current water
// speed's run done so far.
using TMeasureProgress = std::function<void(double fraction)>;

// Starts the model as after start-up for one water speed and measures each
// track over whole cycles: from the start of its second cycle (the first
// after start-up, so the start-up step does not count) to the start of the
// first later cycle at which it has settings.Cycles cycles and its
// ErrorBound is at most settings.Tolerance * c. At those frames the photon
// sits on the molecule it reached. Each track is stepped only until its
// measurement ends (AdvanceTracks), and the run ends with the last one.
// Each frame's move is unwrapped to the representative of new - old modulo
// RingLength nearest to zero. A cycle that ends more or less than one spacing
// (plus the water's way) from where it began counts the difference as skips:
// the snap on arrival sent the photon to another molecule than the one it reached.
// With the skip-free step (and a hold) the frames at which the cycles begin
// are found from the phases and the photon's places there from the
// molecules it reaches, one per cycle, without stepping the frames between:
// the numbers are those of MeasureWaterSpeedStepped, bit for bit.
TWaterSpeedMeasurement MeasureWaterSpeed(const TMeasureSettings& settings, int32_t waterSpeed,
                                         const TMeasureProgress& progress = {});

// The same measurement by stepping every frame of every track until it ends,
// whatever the step: the long way, which the quick one is held to.
TWaterSpeedMeasurement MeasureWaterSpeedStepped(const TMeasureSettings& settings, int32_t waterSpeed,
                                                const TMeasureProgress& progress = {});

// The bound on the error of track `track`'s (1..4) measured speed that the
// frames' discreteness leaves over `frames` frames of whole cycles, in pixels
// per time unit, from the model's quantities in `state`. A cycle starts
// within the frame before its first frame, up to TimeStep early, and the
// photon is held then (a hold of TimeStep or more): over F frames of N whole
// cycles the photon passes N spacings relative to the molecules in N
// CyclePeriods, measured as F TimeSteps, which differ by at most one
// TimeStep; so the measured speed lies within (MoleculeSpacing /
// CyclePeriod) / F of the model's mean (up to the reals' rounding). A hold
// shorter than a frame can let the photon fly in that frame as well: then
// the closing speed over F.
Real MeasureErrorBound(const TSimulationState& state, int track, int64_t frames);

// The whole rings a photon's move from `previous` to `position` adds to its
// way round a ring of length 2 * halfRing: the move is taken as the
// representative of position - previous nearest zero, so -1, 0 or +1.
template <class TNumber>
int RingTurns(TNumber previous, TNumber position, TNumber halfRing) {
  const TNumber move = position - previous;
  return move > halfRing ? -1 : move < -halfRing ? 1 : 0;
}

// The velocity along x that a prediction gives light running in direction s
// (+1 or -1) through water of refractive index n moving at m along x; c is
// the speed of light. Every prediction of the program (the report, the plot,
// the page's table and curves) comes from here.
Real PredictedVelocity(TPrediction prediction, Real c, Real n, Real s, Real m);

// Fresnel's drag coefficient: 1 - 1/n^2.
Real FresnelCoefficient(Real n);

// Lorentz's drag coefficient, Fresnel's with the dispersion term:
// 1 - 1/n^2 - (lambda / n) dn/dlambda (lambda and the slope in the same unit).
Real LorentzCoefficient(Real n, Real lambda, Real slope);

// Lorentz's coefficient of water (WaterRefractiveIndex) at the wavelength
// `lambda` in micrometres: about 0.451 at 0.589 against Fresnel's 0.4375.
Real WaterLorentzCoefficient(Real lambda);

// n of the wavelength that a molecule of water moving at m sees of light of
// wavelength `nanometres` running in direction s (+1 or -1), c the speed of
// light: what a dispersive molecule holds light by (SeenWavelength).
Real SeenRefractiveIndex(TMoleculeKind kind, int32_t nanometres, Real c, Real s, Real m);

// Fresnel's coefficient as the model comes to it, to first order in the
// water's speed: light is held the share (n - 1)/n of the time and moves with
// the water meanwhile; and its flights last longer chasing molecules that
// move away (shorter meeting them), which adds (n - 1)/n^2 of the water's
// velocity. The two add up to 1 - 1/n^2.
struct TDragShares {
  Real Holds;   // (n - 1)/n: the share of the time light is held, in still water
  Real Flights; // (n - 1)/n^2
};
TDragShares DragShares(Real n);

// The model's own velocity along x of light running in direction s (+1 or
// -1) through water of refractive index n moving at m, with the apparatus at
// rest: a flight over the spacing d at c relative to molecules moving at m,
// then the hold (n - 1) d / c (Galilean) or that stretched by 1 / (1 - (m/c)^2)
// (relativistic). Per cycle the light passes one spacing plus the water's way:
// s c / (1 / (1 - s m / c) + (n - 1) h) + m, h the hold's stretch. Galilean,
// this is Fresnel's drag to first order only; relativistic, Einstein's sum exactly.
Real ModelVelocity(TMoleculeKind kind, Real c, Real n, Real s, Real m);

// The first-order part of a single track's drag coefficient beyond
// Fresnel's, with the apparatus at rest: k = 1 - 1/n^2 - sigma (w/c) D +
// O((w/c)^2), sigma +1 for light with the water and -1 against it, where D is
// (n - 1)/n^3 with Galilean molecules and (n^2 - 1)/n^3 with relativistic
// ones. The pair estimate of a view cancels it and departs from Fresnel's
// only at order (w/c)^2 (docs/physics.md).
Real SingleTrackDeparture(TMoleculeKind kind, Real n);

// How far, in units of c, the Galilean model's speed must lie from Fresnel's
// drag and from the relativistic sum before the page says its measured
// points leave both lines: 0.02.
Real GalileanLeaveTolerance();

// The lowest water speed (a fraction of c, at most 0.99) at which, with the
// apparatus at rest, the Galilean model's speed of light with or against the
// water lies at least `tolerance` c from both Fresnel's drag and the
// relativistic sum; none when it stays closer up to 0.99 c (n at or near 1).
// Found by steps of 0.001 in the water's speed, then bisection.
std::optional<Real> GalileanDepartureSpeed(Real n, Real tolerance);

// The velocity along x of light running in direction s through water of
// refractive index n moving at m, when it gains the share k of the water's
// velocity (a drag coefficient): s c/n + m k.
Real DraggedVelocity(Real c, Real n, Real s, Real m, Real k);

// Whether the apparatus is at rest in the model of `state` (no frame
// velocity: frame speed 0, or relativistic molecules), where the predictions
// of light in moving water stand.
bool ApparatusAtRest(const TSimulationState& state);

// The prediction, full drag, Fresnel's value and the relativistic value for
// one track, from the model's quantities as a run left them in `state`.
void PredictTrack(const TSimulationState& state, TTrackMeasurement& track);

// The drag coefficients of a measured water speed: each track's and each
// view's pair estimate (see TTrackMeasurement and TWaterSpeedMeasurement).
void MeasureCoefficients(TWaterSpeedMeasurement& result);
