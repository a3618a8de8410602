#include "measure.h"

#include <cmath>
#include <limits>

#include "sim/photon_tracks.h"
#include "sim/scenario.h"

namespace {

// How often a run tells its progress, in frames (a power of two: a mask test).
constexpr int64_t ProgressInterval = int64_t{1} << 16;

struct TTrackRun {
  Real PreviousPos = 0;
  Real PreviousPhase = 0;
  int64_t Turns = 0;     // whole rings added by the unwrapping so far
  int64_t Ambiguous = 0; // ambiguous frames so far
  bool Started = false;  // the first measured cycle has begun
  int64_t Cycles = 0;    // whole cycles since then
  // At the start of the first measured cycle and of the last one begun.
  int64_t StartFrame = 0, EndFrame = 0;
  Real StartPos = 0, EndPos = 0;
  int64_t StartTurns = 0, EndTurns = 0;
  int64_t StartAmbiguous = 0, EndAmbiguous = 0;
  int64_t Skips = 0; // spacings beyond one per cycle, in the light's direction
};

} // namespace

std::vector<int32_t> DefaultWaterSpeeds() {
  std::vector<int32_t> speeds;
  for (int32_t speed = WaterSpeedInput.MinValue; speed < WaterSpeedInput.MaxValue; speed += 5) {
    speeds.push_back(speed);
  }
  speeds.push_back(WaterSpeedInput.MaxValue);
  return speeds;
}

Real FresnelCoefficient(Real n) { return 1 - 1 / (n * n); }

Real LorentzCoefficient(Real n, Real lambda, Real slope) { return FresnelCoefficient(n) - lambda / n * slope; }

Real WaterLorentzCoefficient(Real lambda) {
  return LorentzCoefficient(WaterRefractiveIndex(lambda), lambda, WaterIndexSlope(lambda));
}

Real SeenRefractiveIndex(TMoleculeKind kind, int32_t nanometres, Real c, Real s, Real m) {
  return WaterRefractiveIndex(
      SeenWavelength(WavelengthMicrometres(nanometres), m / c, s, kind == TMoleculeKind::Relativistic));
}

TDragShares DragShares(Real n) { return {(n - 1) / n, (n - 1) / (n * n)}; }

Real ModelVelocity(TMoleculeKind kind, Real c, Real n, Real s, Real m) {
  const Real beta = m / c;
  const Real stretch = kind == TMoleculeKind::Relativistic ? 1 / (1 - beta * beta) : Real(1);
  return s * c / (1 / (1 - s * beta) + (n - 1) * stretch) + m;
}

Real DraggedVelocity(Real c, Real n, Real s, Real m, Real k) { return s * c / n + m * k; }

Real SingleTrackDeparture(TMoleculeKind kind, Real n) {
  const Real cube = n * n * n;
  return kind == TMoleculeKind::Relativistic ? (n * n - 1) / cube : (n - 1) / cube;
}

Real GalileanLeaveTolerance() { return Real(2) / 100; }

namespace {

// Whether, at the water speed `beta` (a fraction of c), the Galilean model's
// light with or against the water lies at least `tolerance` c from both
// Fresnel's drag and the relativistic sum.
bool GalileanApart(Real n, Real beta, Real tolerance) {
  // Light toward +x, the water with it (+beta) or against it (-beta).
  for (const Real m : {beta, -beta}) {
    const Real model = ModelVelocity(TMoleculeKind::Galilean, 1, n, 1, m);
    if (Abs(model - PredictedVelocity(TPrediction::Fresnel, 1, n, 1, m)) >= tolerance &&
        Abs(model - PredictedVelocity(TPrediction::Relativistic, 1, n, 1, m)) >= tolerance) {
      return true;
    }
  }
  return false;
}

} // namespace

std::optional<Real> GalileanDepartureSpeed(Real n, Real tolerance) {
  constexpr int Steps = 990; // 0.001 c apart, up to 0.99 c
  for (int step = 1; step <= Steps; ++step) {
    Real high = Real(step) / 1000;
    if (!GalileanApart(n, high, tolerance)) {
      continue;
    }
    Real low = Real(step - 1) / 1000;
    for (int halving = 0; halving < 40; ++halving) {
      const Real middle = (low + high) / 2;
      (GalileanApart(n, middle, tolerance) ? high : low) = middle;
    }
    return high;
  }
  return std::nullopt;
}

Real PredictedVelocity(TPrediction prediction, Real c, Real n, Real s, Real m) {
  switch (prediction) {
  case TPrediction::FullDrag:
    return s * c / n + m;
  case TPrediction::Fresnel:
    return DraggedVelocity(c, n, s, m, FresnelCoefficient(n));
  case TPrediction::Relativistic:
    return (s * c / n + m) / (1 + s * m / (n * c));
  }
  return 0;
}


bool ApparatusAtRest(const TSimulationState& state) { return state.FrameVelocity == 0; }

void PredictTrack(const TSimulationState& state, TTrackMeasurement& track) {
  const int i = track.Track - 1;
  const Real s = PhotonTracks[i].LightDirection;
  const Real m = PhotonTracks[i].WaterDirection * Abs(state.WaterVelocity);
  // In one cycle the photon passes from its molecule to the next one ahead,
  // which has moved m * CyclePeriod meanwhile.
  track.Predicted = s * state.MoleculeSpacing / state.CyclePeriod[i] + m;
  track.RefractiveIndex = state.TrackRefractiveIndex[i];
  track.FullDrag.reset();
  track.Fresnel.reset();
  track.Relativistic.reset();
  track.Lorentz.reset();
  if (ApparatusAtRest(state)) {
    const Real c = state.LightSpeed;
    const Real n = state.RefractiveIndex;
    track.FullDrag = PredictedVelocity(TPrediction::FullDrag, c, n, s, m);
    track.Fresnel = PredictedVelocity(TPrediction::Fresnel, c, n, s, m);
    // Einstein's sum with the n of the wavelength this track's molecules
    // see: the water's n but for dispersive molecules.
    track.Relativistic = PredictedVelocity(TPrediction::Relativistic, c, track.RefractiveIndex, s, m);
    if (state.Options.WavelengthNm != 0) {
      const Real lambda = WavelengthMicrometres(state.Options.WavelengthNm);
      track.Lorentz = DraggedVelocity(c, n, s, m, LorentzCoefficient(n, lambda, WaterIndexSlope(lambda)));
    }
  }
}

void MeasureCoefficients(TWaterSpeedMeasurement& result) {
  const Real w = Abs(result.WaterVelocity);
  const bool dragged = result.AtRest && w != 0;
  const Real lightInWater = result.LightSpeed / result.RefractiveIndex;
  for (TTrackMeasurement& track : result.Tracks) {
    track.DragCoefficient.reset();
    track.EinsteinCoefficient.reset();
    if (!dragged) {
      continue;
    }
    const Real s = track.Direction;
    const Real m = PhotonTracks[track.Track - 1].WaterDirection * w;
    if (!track.Ambiguous()) {
      track.DragCoefficient = (track.Measured - s * lightInWater) / m;
    }
    if (track.Relativistic) {
      track.EinsteinCoefficient = (*track.Relativistic - s * lightInWater) / m;
    }
  }
  for (int view = 0; view < ViewCount; ++view) {
    result.PairCoefficient[view].reset();
    const TTrackMeasurement& a = result.Tracks[2 * view];
    const TTrackMeasurement& b = result.Tracks[2 * view + 1];
    if (!dragged || a.Ambiguous() || b.Ambiguous()) {
      continue;
    }
    const TTrackMeasurement& with = a.WithWater ? a : b;
    const TTrackMeasurement& against = a.WithWater ? b : a;
    result.PairCoefficient[view] = (with.Direction * with.Measured - against.Direction * against.Measured) / (2 * w);
  }
}

TWaterSpeedMeasurement MeasureWaterSpeed(const TMeasureSettings& settings, int32_t waterSpeed,
                                         const TMeasureProgress& progress) {
  THeadlessModel model({settings.Molecules, settings.FrameSpeed, waterSpeed, settings.Options});
  model.Start(0);
  const TSimulationState& s = model.State;

  TTrackRun runs[TrackCount];
  Real ringLength = 0;
  Real halfRing = 0;
  Real slack = 0;
  Real reach = 0;
  Real spacing = 0;
  Real moleculeVelocity[TrackCount] = {};
  Real expectedFrames = 1;
  int64_t framesRun = 0;
  model.Run(std::numeric_limits<int64_t>::max(), [&] {
    ++framesRun;
    if (framesRun == 1) {
      // The first step has computed the cycle periods and put every photon in place.
      ringLength = s.RingLength;
      halfRing = ringLength / 2;
      // The most one frame moves a photon unless a snap sends it to another
      // molecule: a stage's first frame moves it by up to two frames' worth, and
      // the snap on arrival takes back less than one frame of flight.
      slack = 4 * TimeStep * (s.BackwardLightSpeed + Abs(s.WaterVelocity));
      // A snap sends a photon at most two spacings away (to the lattice point
      // one and a half or more spacings below it, in the upper view).
      reach = 2 * s.MoleculeSpacing + slack;
      spacing = s.MoleculeSpacing;
      Real slowest = 0;
      for (int i = 0; i < TrackCount; ++i) {
        moleculeVelocity[i] = PhotonTracks[i].WaterDirection * Abs(s.WaterVelocity);
        runs[i].PreviousPos = s.PhotonPos[i];
        runs[i].PreviousPhase = s.CyclePhase[i];
        slowest = s.CyclePeriod[i] > slowest ? s.CyclePeriod[i] : slowest;
      }
      expectedFrames = (static_cast<Real>(settings.Cycles) + 2) * slowest / TimeStep;
      return true;
    }
    bool done = true;
    for (int i = 0; i < TrackCount; ++i) {
      TTrackRun& run = runs[i];
      const Real pos = s.PhotonPos[i];
      const Real move = pos - run.PreviousPos;
      run.Turns += RingTurns(run.PreviousPos, pos, halfRing);
      // The move as unwrapped is |move| or ringLength - |move|; when the other
      // way round is also within a snap's reach, the direction is unknown.
      const Real size = Abs(move) > halfRing ? ringLength - Abs(move) : Abs(move);
      if (size > slack && ringLength - size <= reach) {
        run.Ambiguous += 1;
      }
      if (s.CyclePhase[i] < run.PreviousPhase) {
        // A cycle begins: this frame's snap has put the photon on the molecule it reached.
        if (!run.Started) {
          run.Started = true;
          run.StartFrame = s.FrameCounter;
          run.StartPos = pos;
          run.StartTurns = run.Turns;
          run.StartAmbiguous = run.Ambiguous;
        } else {
          run.Cycles += 1;
          // In one cycle the photon passes one spacing in its direction, plus the
          // way its molecule went with the water; anything more is whole spacings.
          const Real way = (pos - run.EndPos) + static_cast<Real>(run.Turns - run.EndTurns) * ringLength;
          const Real water = moleculeVelocity[i] * static_cast<Real>(s.FrameCounter - run.EndFrame) * TimeStep;
          const Real extra = way - PhotonTracks[i].LightDirection * spacing - water;
          run.Skips += PhotonTracks[i].LightDirection * RoundToInteger(extra / spacing);
        }
        run.EndFrame = s.FrameCounter;
        run.EndPos = pos;
        run.EndTurns = run.Turns;
        run.EndAmbiguous = run.Ambiguous;
      }
      run.PreviousPos = pos;
      run.PreviousPhase = s.CyclePhase[i];
      done = done && run.Cycles >= settings.Cycles;
    }
    if (progress && (framesRun & (ProgressInterval - 1)) == 0) {
      progress(std::fmin(1.0, static_cast<double>(static_cast<Real>(framesRun) / expectedFrames)));
    }
    return !done;
  });

  TWaterSpeedMeasurement result;
  result.WaterSpeed = waterSpeed;
  result.LightSpeed = s.LightSpeed;
  result.RefractiveIndex = s.RefractiveIndex;
  result.Molecules = s.Options.Molecules;
  result.WavelengthNm = s.Options.WavelengthNm;
  result.Dispersive = s.Options.WavelengthNm != 0 && s.Options.Dispersive;
  if (result.WavelengthNm != 0) {
    result.LorentzCoefficient = WaterLorentzCoefficient(WavelengthMicrometres(result.WavelengthNm));
  }
  result.WaterVelocity = s.WaterVelocity;
  result.MoleculeSpacing = s.MoleculeSpacing;
  result.AtRest = ApparatusAtRest(s);
  result.FramesRun = framesRun;
  for (int i = 0; i < TrackCount; ++i) {
    const TTrackRun& run = runs[i];
    TTrackMeasurement& track = result.Tracks[i];
    track.Track = i + 1;
    track.Direction = PhotonTracks[i].LightDirection;
    track.WithWater = PhotonTracks[i].WithWater();
    track.Cycles = run.Cycles;
    track.Frames = run.EndFrame - run.StartFrame;
    track.Displacement = (run.EndPos - run.StartPos) + static_cast<Real>(run.EndTurns - run.StartTurns) * ringLength;
    track.Measured = track.Displacement / (static_cast<Real>(track.Frames) * TimeStep);
    track.AmbiguousFrames = run.EndAmbiguous - run.StartAmbiguous;
    track.Skips = run.Skips;
    PredictTrack(s, track);
  }
  MeasureCoefficients(result);
  return result;
}
