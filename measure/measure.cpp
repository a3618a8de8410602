#include "measure.h"

#include <cmath>

#include "sim/photon_tracks.h"
#include "sim/propagation.h"
#include "sim/scenario.h"

namespace {

// How often a run tells its progress, in frames (a power of two: a mask test).
constexpr int64_t ProgressInterval = int64_t{1} << 16;

// What every track's run reads, from the model as its first step left it.
struct TRunConstants {
  Real RingLength = 0;
  Real HalfRing = 0;
  // The most one frame moves a photon unless a snap sends it to another
  // molecule: a stage's first frame moves it by up to two frames' worth, and
  // the snap on arrival takes back less than one frame of flight.
  Real Slack = 0;
  // A snap sends a photon at most two spacings away (to the lattice point
  // one and a half or more spacings below it, in the upper view).
  Real Reach = 0;
  Real Spacing = 0;
  Real Tolerance = 0; // pixels per time unit: the largest error bound a track stops at
  int64_t Cycles = 0;
  Real MoleculeVelocity[TrackCount] = {};

  TRunConstants(const TSimulationState& s, const TMeasureSettings& settings) {
    RingLength = s.RingLength;
    HalfRing = RingLength / 2;
    Slack = 4 * TimeStep * (s.BackwardLightSpeed + Abs(s.WaterVelocity));
    Reach = 2 * s.MoleculeSpacing + Slack;
    Spacing = s.MoleculeSpacing;
    Tolerance = settings.Tolerance * s.LightSpeed;
    Cycles = settings.Cycles;
    for (int i = 0; i < TrackCount; ++i) {
      MoleculeVelocity[i] = PhotonTracks[i].WaterDirection * Abs(s.WaterVelocity);
    }
  }
};

// One track's measurement as its frames come.
struct TTrackRun {
  int Index = 0; // track - 1
  Real PreviousPos = 0;
  Real PreviousPhase = 0;
  int64_t Turns = 0;     // whole rings added by the unwrapping so far
  int64_t Ambiguous = 0; // ambiguous frames so far
  bool Started = false;  // the first measured cycle has begun
  bool Done = false;     // the last measured cycle has begun: the track needs no more frames
  int64_t Cycles = 0;    // whole cycles since then
  // At the start of the first measured cycle and of the last one begun.
  int64_t StartFrame = 0, EndFrame = 0;
  Real StartPos = 0, EndPos = 0;
  int64_t StartTurns = 0, EndTurns = 0;
  int64_t StartAmbiguous = 0, EndAmbiguous = 0;
  int64_t Skips = 0; // spacings beyond one per cycle, in the light's direction

  // A frame's move to `pos`: the turns it adds and whether it is ambiguous.
  void Move(const TRunConstants& k, Real pos) {
    const Real move = pos - PreviousPos;
    Turns += RingTurns(PreviousPos, pos, k.HalfRing);
    // The move as unwrapped is |move| or ringLength - |move|; when the other
    // way round is also within a snap's reach, the direction is unknown.
    const Real size = Abs(move) > k.HalfRing ? k.RingLength - Abs(move) : Abs(move);
    if (size > k.Slack && k.RingLength - size <= k.Reach) {
      Ambiguous += 1;
    }
    PreviousPos = pos;
  }

  // A cycle begins at `frame`, where this frame's snap has put the photon on
  // the molecule it reached, at `pos` (Turns and Ambiguous as they stand).
  void CycleBegins(const TRunConstants& k, const TSimulationState& s, int64_t frame, Real pos) {
    if (!Started) {
      Started = true;
      StartFrame = frame;
      StartPos = pos;
      StartTurns = Turns;
      StartAmbiguous = Ambiguous;
    } else {
      Cycles += 1;
      // In one cycle the photon passes one spacing in its direction, plus the
      // way its molecule went with the water; anything more is whole spacings.
      const Real way = (pos - EndPos) + static_cast<Real>(Turns - EndTurns) * k.RingLength;
      const Real water = k.MoleculeVelocity[Index] * static_cast<Real>(frame - EndFrame) * TimeStep;
      const Real extra = way - PhotonTracks[Index].LightDirection * k.Spacing - water;
      Skips += PhotonTracks[Index].LightDirection * RoundToInteger(extra / k.Spacing);
      Done = Cycles >= k.Cycles && MeasureErrorBound(s, Index + 1, frame - StartFrame) <= k.Tolerance;
    }
    EndFrame = frame;
    EndPos = pos;
    EndTurns = Turns;
    EndAmbiguous = Ambiguous;
  }
};

// The frame at which the run should end, roughly, for the progress.
Real ExpectedFrames(const TSimulationState& s, const TRunConstants& k) {
  Real last = 1;
  for (int i = 0; i < TrackCount; ++i) {
    const Real cycle = s.CyclePeriod[i] / TimeStep;
    const Real bound = MeasureErrorBound(s, i + 1, 1) / k.Tolerance;
    const Real cycles = static_cast<Real>(k.Cycles) * cycle;
    const Real frames = 2 * cycle + (bound > cycles ? bound : cycles);
    last = frames > last ? frames : last;
  }
  return last;
}

// Which cycle frame `frame` lies in for a track of period `period`: the whole
// quotient that FloatMod takes when the step forms the phase.
int64_t CycleOf(int64_t frame, Real period) { return Trunc((static_cast<Real>(frame) * TimeStep) / period); }

// The first frame of cycle `cycle` (>= 1) of a period longer than a frame.
int64_t FirstFrameOf(int64_t cycle, Real period) {
  int64_t frame = Trunc((static_cast<Real>(cycle) * period) / TimeStep);
  while (CycleOf(frame - 1, period) >= cycle) {
    --frame;
  }
  while (CycleOf(frame, period) < cycle) {
    ++frame;
  }
  return frame;
}

// The measurement as the runs left it.
TWaterSpeedMeasurement Result(const TSimulationState& s, int32_t waterSpeed, const TTrackRun (&runs)[TrackCount],
                              const TRunConstants& k, int64_t framesRun, int64_t places) {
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
  result.SkipFree = s.Options.SkipFree;
  result.WaterVelocity = s.WaterVelocity;
  result.MoleculeSpacing = s.MoleculeSpacing;
  result.AtRest = ApparatusAtRest(s);
  result.FramesRun = framesRun;
  result.PlacesComputed = places;
  for (int i = 0; i < TrackCount; ++i) {
    const TTrackRun& run = runs[i];
    TTrackMeasurement& track = result.Tracks[i];
    track.Track = i + 1;
    track.Direction = PhotonTracks[i].LightDirection;
    track.WithWater = PhotonTracks[i].WithWater();
    track.Cycles = run.Cycles;
    track.Frames = run.EndFrame - run.StartFrame;
    track.Displacement =
        (run.EndPos - run.StartPos) + static_cast<Real>(run.EndTurns - run.StartTurns) * k.RingLength;
    track.Measured = track.Displacement / (static_cast<Real>(track.Frames) * TimeStep);
    track.ErrorBound = MeasureErrorBound(s, i + 1, track.Frames);
    track.AmbiguousFrames = run.EndAmbiguous - run.StartAmbiguous;
    track.Skips = run.Skips;
    PredictTrack(s, track);
  }
  MeasureCoefficients(result);
  return result;
}

// Every frame of every track stepped until its measurement ends, from the
// model after its first step.
TWaterSpeedMeasurement MeasureByStepping(TSimulationState& s, const TMeasureSettings& settings, int32_t waterSpeed,
                                         const TMeasureProgress& progress) {
  bool stepped[TrackCount] = {true, true, true, true};
  const TRunConstants constants(s, settings);
  TTrackRun runs[TrackCount];
  for (int i = 0; i < TrackCount; ++i) {
    runs[i].Index = i;
    runs[i].PreviousPos = s.PhotonPos[i];
    runs[i].PreviousPhase = s.CyclePhase[i];
  }
  const Real expectedFrames = ExpectedFrames(s, constants);
  int64_t framesRun = 1;
  int64_t places = TrackCount;
  for (int left = TrackCount; left > 0;) {
    s.FrameCounter += 1;
    AdvanceTracks(s, stepped);
    ++framesRun;
    places += left;
    for (int i = 0; i < TrackCount; ++i) {
      if (!stepped[i]) {
        continue;
      }
      TTrackRun& run = runs[i];
      run.Move(constants, s.PhotonPos[i]);
      if (s.CyclePhase[i] < run.PreviousPhase) {
        run.CycleBegins(constants, s, s.FrameCounter, s.PhotonPos[i]);
      }
      run.PreviousPhase = s.CyclePhase[i];
      if (run.Done) {
        stepped[i] = false;
        --left;
      }
    }
    if (progress && (framesRun & (ProgressInterval - 1)) == 0) {
      progress(std::fmin(1.0, static_cast<double>(static_cast<Real>(framesRun) / expectedFrames)));
    }
  }
  return Result(s, waterSpeed, runs, constants, framesRun, places);
}

// The skip-free step with a hold, one cycle at a time: in the frame in which
// cycle j begins the photon stands where ArrivalPosition puts it, on the j-th
// molecule in its light's direction from the one it started on (molecule 0
// at frame 0), whose lattice index there follows from the whole spacings
// the water has moved. Between two such frames it moves less than half the
// ring each frame, so the rings it went round are those of its way, which
// is a spacing plus the water's way to within a frame's flight. The numbers
// are MeasureByStepping's: the same functions on the same reals.
TWaterSpeedMeasurement MeasureByCycles(const TSimulationState& s, const TMeasureSettings& settings,
                                       int32_t waterSpeed) {
  const TRunConstants constants(s, settings);
  const Real w = Abs(s.WaterVelocity);
  TSimulationState first = s; // the model as the step leaves it at a cycle's first frame
  TTrackRun runs[TrackCount];
  int64_t lastFrame = 0;
  int64_t places = TrackCount;
  for (int i = 0; i < TrackCount; ++i) {
    TTrackRun& run = runs[i];
    run.Index = i;
    const Real m = constants.MoleculeVelocity[i];
    const Real light = PhotonTracks[i].LightDirection > 0 ? s.ForwardLightSpeed : -s.BackwardLightSpeed;
    Real previous = s.PhotonPos[i];
    int64_t previousFrame = 0;
    for (int64_t cycle = 1; !run.Done; ++cycle) {
      const int64_t f = FirstFrameOf(cycle, s.CyclePeriod[i]);
      first.FrameCounter = f;
      first.SimTime = static_cast<Real>(f) * TimeStep;
      const Real phase = FloatMod(first.SimTime, s.CyclePeriod[i]);
      first.WaterShift = FloatMod(w * first.SimTime, s.MoleculeSpacing);
      // The whole spacings the lattice has moved: the quotient of WaterShift's remainder.
      const int64_t passed = Trunc((w * first.SimTime) / s.MoleculeSpacing);
      int64_t k = (PhotonTracks[i].LightDirection * cycle + PhotonTracks[i].WaterDirection * passed) % s.MoleculeCount;
      k = k < 0 ? k + s.MoleculeCount : k;
      const Real pos = ArrivalPosition(first, k, phase, s.TrackDelay[i], m, light);
      // The way from the last cycle's first frame is a spacing and the
      // water's way, to within a step of flight after a short hold: near
      // enough to tell the whole rings.
      const Real way = PhotonTracks[i].LightDirection * s.MoleculeSpacing + m * static_cast<Real>(f - previousFrame) * TimeStep;
      run.Turns += RoundToInteger((way - (pos - previous)) / constants.RingLength);
      run.PreviousPos = pos;
      run.CycleBegins(constants, s, f, pos);
      previous = pos;
      previousFrame = f;
      ++places;
    }
    lastFrame = run.EndFrame > lastFrame ? run.EndFrame : lastFrame;
  }
  return Result(s, waterSpeed, runs, constants, lastFrame + 1, places);
}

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

Real MeasureErrorBound(const TSimulationState& s, int track, int64_t frames) {
  const int i = track - 1;
  const Real relative = s.TrackDelay[i] >= TimeStep ? s.MoleculeSpacing / s.CyclePeriod[i]
                                                    : s.MoleculeSpacing / (s.CyclePeriod[i] - s.TrackDelay[i]);
  return relative / static_cast<Real>(frames);
}

namespace {

// The model for one water speed after its first step, which computes the
// cycle periods and puts every photon in place.
struct TFirstStep {
  TFirstStep(const TMeasureSettings& settings, int32_t waterSpeed)
      : Model({settings.Molecules, settings.FrameSpeed, waterSpeed, settings.Options}) {
    Model.Start(0);
    static constexpr bool AllTracks[TrackCount] = {true, true, true, true};
    AdvanceTracks(Model.State, AllTracks);
  }
  THeadlessModel Model;
};

} // namespace

TWaterSpeedMeasurement MeasureWaterSpeed(const TMeasureSettings& settings, int32_t waterSpeed,
                                         const TMeasureProgress& progress) {
  TFirstStep first(settings, waterSpeed);
  const TSimulationState& s = first.Model.State;
  if (s.Options.SkipFree && s.AbsorptionDelay != 0) {
    TWaterSpeedMeasurement result = MeasureByCycles(s, settings, waterSpeed);
    if (progress) {
      progress(1.0);
    }
    return result;
  }
  return MeasureByStepping(first.Model.State, settings, waterSpeed, progress);
}

TWaterSpeedMeasurement MeasureWaterSpeedStepped(const TMeasureSettings& settings, int32_t waterSpeed,
                                                const TMeasureProgress& progress) {
  TFirstStep first(settings, waterSpeed);
  return MeasureByStepping(first.Model.State, settings, waterSpeed, progress);
}
