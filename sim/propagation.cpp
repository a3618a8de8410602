#include "propagation.h"

namespace {

// Signed velocities of the four tracks as (molecule, light), given w = |WaterVelocity|.
// Tracks 1 and 2 see water flowing toward smaller x, tracks 3 and 4 toward larger x;
// tracks 1 and 3 carry light toward larger x, tracks 2 and 4 toward smaller x.
struct TTrackVelocity {
  Real Molecule;
  Real Light;
};

void Recompute(TSimulationState& s, Real w) {
  s.RecalcPending = false;
  s.RefractiveIndex = RefractiveIndexOf(s.Options);
  s.LightSpeedInWater = s.LightSpeed / s.RefractiveIndex;
  s.MoleculeSpacing = s.RingLength / s.MoleculeCount;
  const Real a = (s.RingLength / s.LightSpeedInWater) * s.LorentzFactor;
  const Real b = One - (One / s.RefractiveIndex);
  s.AbsorptionDelay = (a * b) / s.MoleculeCount;
  if (s.Options.Molecules == TMoleculeKind::Relativistic) {
    // A relativistic molecule holds light for its own delay, which the
    // apparatus sees stretched by the water's time dilation gamma; and the
    // molecules, at the ring's spacing here, stand gamma times farther apart
    // in the water's own frame, which lengthens that delay by gamma again.
    const Real beta = w / s.LightSpeed;
    s.AbsorptionDelay = s.AbsorptionDelay / (One - beta * beta);
  }
  s.CyclePeriod[0] = s.MoleculeSpacing / (w + s.ForwardLightSpeed) + s.AbsorptionDelay;
  s.CyclePeriod[1] = s.MoleculeSpacing / (s.BackwardLightSpeed - w) + s.AbsorptionDelay;
  s.CyclePeriod[2] = s.MoleculeSpacing / (s.ForwardLightSpeed - w) + s.AbsorptionDelay;
  s.CyclePeriod[3] = s.MoleculeSpacing / (w + s.BackwardLightSpeed) + s.AbsorptionDelay;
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

  // At water speed 0 the upper view's molecule velocity is -0, which like +0
  // is not above 0 in SnapToMolecule.
  const TTrackVelocity velocity[TrackCount] = {
      {-w, s.ForwardLightSpeed},
      {-w, -s.BackwardLightSpeed},
      {+w, s.ForwardLightSpeed},
      {+w, -s.BackwardLightSpeed},
  };
  for (int i = 0; i < TrackCount; ++i) {
    if (!tracks[i]) {
      continue;
    }
    if (s.AbsorptionDelay == 0) {
      // n = 1: no molecule holds light, so nothing has it to put onto the
      // lattice either; the light flies on at its own velocity, a whole step
      // every frame.
      s.PhotonPos[i] = RingWrap(AdvanceBy(s.PhotonPos[i], TimeStep, velocity[i].Light), s.RingLength);
    } else if (s.Options.SkipFree) {
      s.PhotonPos[i] = PhotonNextPositionSkipFree(s, s.PhotonPos[i], s.CyclePhase[i], s.AbsorptionDelay,
                                                  velocity[i].Molecule, velocity[i].Light);
    } else {
      s.PhotonPos[i] = PhotonNextPosition(s, s.PhotonPos[i], s.CyclePhase[i], s.AbsorptionDelay,
                                          velocity[i].Molecule, velocity[i].Light);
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
