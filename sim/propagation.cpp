#include "propagation.h"

#include <utility>

#include "photon_tracks.h"

namespace {

// Signed velocities of a track as (molecule, light), given w = |WaterVelocity|.
struct TTrackVelocity {
  Real Molecule;
  Real Light;
};

// The hold of a molecule of water of index n, light running at
// `lightSpeedInWater` through it: (n - 1) spacings' flight at c (the ring's
// rest length over c, times 1 - 1/n, over the count), stretched by
// 1 / (1 - beta^2) for relativistic molecules: their own delay, which the
// apparatus sees stretched by the water's time dilation gamma, at the
// ring's spacing here, gamma times farther apart in the water's own frame.
Real HoldTime(const TSimulationState& s, Real n, Real lightSpeedInWater, Real beta) {
  const Real a = (s.RingLength / lightSpeedInWater) * s.LorentzFactor;
  const Real b = One - (One / n);
  const Real hold = (a * b) / s.MoleculeCount;
  if (s.Options.Molecules == TMoleculeKind::Relativistic) {
    return hold / (One - beta * beta);
  }
  return hold;
}

// The speed of the track's light relative to the moving frame, without its sign.
inline Real LightSpeedOf(const TSimulationState& s, const TPhotonTrack& track) {
  return track.LightDirection > 0 ? s.ForwardLightSpeed : s.BackwardLightSpeed;
}

// The speed at which the track's light gains on a molecule that runs its
// way at w (a sum is the same in either order: the bits of w + c).
inline Real ClosingSpeed(const TSimulationState& s, const TPhotonTrack& track, Real w) {
  const Real light = LightSpeedOf(s, track);
  return track.WithWater() ? light - w : light + w;
}

// The molecule's velocity carries the water's direction, the light's its
// own: w or `upstream` (-w), ForwardLightSpeed or `backward`
// (-BackwardLightSpeed), each negation formed once per step.
inline TTrackVelocity VelocityOf(const TSimulationState& s, const TPhotonTrack& track, Real w, Real upstream,
                                 Real backward) {
  return {track.WaterDirection > 0 ? w : upstream, track.LightDirection > 0 ? s.ForwardLightSpeed : backward};
}

void Recompute(TSimulationState& s, Real w) {
  s.RecalcPending = false;
  s.RefractiveIndex = RefractiveIndexOf(s.Options);
  s.LightSpeedInWater = s.LightSpeed / s.RefractiveIndex;
  s.MoleculeSpacing = s.RingLength / s.MoleculeCount;
  const Real beta = w / s.LightSpeed;
  s.AbsorptionDelay = HoldTime(s, s.RefractiveIndex, s.LightSpeedInWater, beta);
  const bool dispersive = s.Options.Dispersive && s.Options.WavelengthNm != 0;
  const Real lambda = WavelengthMicrometres(s.Options.WavelengthNm);
  for (int i = 0; i < TrackCount; ++i) {
    if (!dispersive) {
      s.TrackRefractiveIndex[i] = s.RefractiveIndex;
      s.TrackDelay[i] = s.AbsorptionDelay;
      continue;
    }
    const Real moleculeBeta = PhotonTracks[i].WaterDirection > 0 ? beta : -beta;
    const Real direction = PhotonTracks[i].LightDirection > 0 ? One : -One;
    const Real n = WaterRefractiveIndex(
        SeenWavelength(lambda, moleculeBeta, direction, s.Options.Molecules == TMoleculeKind::Relativistic));
    s.TrackRefractiveIndex[i] = n;
    s.TrackDelay[i] = HoldTime(s, n, s.LightSpeed / n, beta);
  }
  // Track by track at compile time, as if written out.
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((s.CyclePeriod[I] = s.MoleculeSpacing / ClosingSpeed(s, PhotonTracks[I], w) + s.TrackDelay[I]), ...);
  }(std::make_index_sequence<TrackCount>{});
}

} // namespace

void AdvanceTracks(TSimulationState& s, const bool (&tracks)[TrackCount]) {
  if (s.MoleculeCount < 1) {
    return;
  }
  const Real w = Abs(s.WaterVelocity);
  if (s.RecalcPending) {
    Recompute(s, w);
  }

  s.SimTime = static_cast<Real>(s.FrameCounter) * TimeStep;
  for (int i = 0; i < TrackCount; ++i) {
    if (tracks[i]) {
      s.CyclePhase[i] = FloatMod(s.SimTime, s.CyclePeriod[i]);
    }
  }
  s.WaterShift = FloatMod(w * s.SimTime, s.MoleculeSpacing);

  // Each track's velocities from the table, track by track at compile time,
  // as if written out. At water speed 0 the upper view's molecule velocity
  // is -0, which like +0 is not above 0 in SnapToMolecule.
  const Real upstream = -w;
  const Real backward = -s.BackwardLightSpeed;
  const TTrackVelocity velocity[TrackCount] = {
      VelocityOf(s, PhotonTracks[0], w, upstream, backward), VelocityOf(s, PhotonTracks[1], w, upstream, backward),
      VelocityOf(s, PhotonTracks[2], w, upstream, backward), VelocityOf(s, PhotonTracks[3], w, upstream, backward)};
  if (s.AbsorptionDelay == 0) {
    // n = 1: no molecule holds light, so nothing has it to put onto the
    // lattice either; the light flies on at its own velocity, a whole step
    // every frame.
    for (int i = 0; i < TrackCount; ++i) {
      if (tracks[i]) {
        s.PhotonPos[i] = RingWrap(AdvanceBy(s.PhotonPos[i], TimeStep, velocity[i].Light), s.RingLength);
      }
    }
  } else if (s.Options.SkipFree) {
    for (int i = 0; i < TrackCount; ++i) {
      if (tracks[i]) {
        s.PhotonPos[i] = PhotonNextPositionSkipFree(s, s.PhotonPos[i], s.CyclePhase[i], s.TrackDelay[i],
                                                    velocity[i].Molecule, velocity[i].Light);
      }
    }
  } else {
    for (int i = 0; i < TrackCount; ++i) {
      if (tracks[i]) {
        s.PhotonPos[i] = PhotonNextPosition(s, s.PhotonPos[i], s.CyclePhase[i], s.TrackDelay[i],
                                            velocity[i].Molecule, velocity[i].Light);
      }
    }
  }
}

void AdvanceSimulation(TSimulationState& s) {
  if (s.MoleculeCount < 1) {
    return;
  }
  static constexpr bool AllTracks[TrackCount] = {true, true, true, true};
  AdvanceTracks(s, AllTracks);
  for (int i = 0; i < TrackCount; ++i) {
    s.ReferencePos[i] = s.PhotonPos[i];
  }
  for (int i = 0; i < TrackCount; ++i) {
    const int64_t h = Trunc(static_cast<Real>(s.MoleculeCount) / Two); // halved, truncated toward zero
    const Real o = static_cast<Real>(h) * s.MoleculeSpacing + s.ReferencePos[i];
    s.OppositePos[i] = RingWrap(o, s.RingLength);
  }
}

Real PhotonNextPosition(const TSimulationState& s, Real position, Real phase, Real delay, Real moleculeVelocity,
                        Real lightVelocity) {
  // The frame in which a cycle begins holds the photon even when the hold
  // is shorter than a frame (n close to 1): so every cycle puts it onto the
  // molecule it reached, as a longer hold does.
  if (HeldThisFrame(phase, delay)) {
    position = AdvanceBy(position, phase, moleculeVelocity);
    position = SnapToMolecule(s, position, s.WaterShift, moleculeVelocity);
  } else {
    position = AdvanceBy(position, phase - delay, lightVelocity);
  }
  return RingWrap(position, s.RingLength);
}

Real PhotonNextPositionSkipFree(const TSimulationState& s, Real position, Real phase, Real delay,
                                Real moleculeVelocity, Real lightVelocity) {
  if (TimeStep > phase) {
    // The cycle began `phase` ago (a phase a hair below 0 is a cycle that
    // begins just now): the photon flew until then and has moved with the
    // molecule it reached since. Flights and holds both start and end on the
    // model's times, so the photon meets that molecule to the last bits and
    // the nearest molecule is the one it reached.
    const Real reached = ((TimeStep - phase) * lightVelocity + position) + phase * moleculeVelocity;
    return ArrivalPosition(s, NearestMolecule(s, reached, moleculeVelocity), phase, delay, moleculeVelocity,
                           lightVelocity);
  }
  if (delay > phase) {
    // Held all frame: it rides its molecule, which has moved one step.
    const Real carried = moleculeVelocity * TimeStep + position;
    return RingWrap(MoleculePosition(s, NearestMolecule(s, carried, moleculeVelocity), moleculeVelocity),
                    s.RingLength);
  }
  const Real flown = phase - delay;
  if (TimeStep > flown) {
    // It left its molecule `flown` ago: held for the rest of the frame before.
    return RingWrap(((TimeStep - flown) * moleculeVelocity + position) + flown * lightVelocity, s.RingLength);
  }
  return RingWrap(lightVelocity * TimeStep + position, s.RingLength);
}

int64_t NearestMolecule(const TSimulationState& s, Real position, Real moleculeVelocity) {
  const Real shift = moleculeVelocity > 0 ? s.WaterShift : -s.WaterShift;
  const int64_t k = RoundToInteger((position - shift) / s.MoleculeSpacing) % s.MoleculeCount;
  // The position lies within about a spacing of the ring, so k is within one
  // ring of 0..MoleculeCount - 1.
  return k < 0 ? k + s.MoleculeCount : k;
}

Real MoleculePosition(const TSimulationState& s, int64_t k, Real moleculeVelocity) {
  const Real shift = moleculeVelocity > 0 ? s.WaterShift : -s.WaterShift;
  return static_cast<Real>(k) * s.MoleculeSpacing + shift;
}

Real ArrivalPosition(const TSimulationState& s, int64_t k, Real phase, Real delay, Real moleculeVelocity,
                     Real lightVelocity) {
  Real position = MoleculePosition(s, k, moleculeVelocity);
  if (phase > delay) {
    // A hold shorter than the part of the frame since the cycle began: it has
    // left the molecule again, phase - delay ago.
    position = (phase - delay) * (lightVelocity - moleculeVelocity) + position;
  }
  return RingWrap(position, s.RingLength);
}

Real SnapToMolecule(const TSimulationState& s, Real position, Real shift, Real velocity) {
  if (velocity > 0) {
    shift = s.RingLength - shift;
  }
  const Real r = FloatMod(Abs(position), s.MoleculeSpacing);
  const Real d = r - (s.MoleculeSpacing - shift);
  if (s.MoleculeSpacing / Two > Abs(d)) {
    return position - d;
  }
  return position - (r + shift);
}

Real AdvanceBy(Real position, Real elapsed, Real velocity) {
  if (TimeStep > elapsed) {
    return ((TimeStep + elapsed) * velocity) + position;
  }
  return (velocity * TimeStep) + position;
}

Real FloatMod(Real x, Real m) {
  const Real q = x / m;
  const int64_t t = Trunc(q);
  return x - (static_cast<Real>(t) * m);
}

Real RingWrap(Real x, Real ringLength) {
  Real wrapped = FloatMod(x, ringLength);
  if (wrapped < 0) {
    wrapped = wrapped + ringLength;
  }
  return wrapped;
}
