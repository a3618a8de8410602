#include "propagation.h"

namespace {

// Signed velocities of the four tracks as (molecule, light), given w = |WaterVelocity|.
// Tracks 1 and 2 see water flowing toward smaller x, tracks 3 and 4 toward larger x;
// tracks 1 and 3 carry light toward larger x, tracks 2 and 4 toward smaller x.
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
    // The molecules of tracks 1 and 2 move toward smaller x, those of 3 and
    // 4 toward larger x; the light of tracks 1 and 3 runs toward larger x.
    const Real moleculeBeta = i < 2 ? -beta : beta;
    const Real direction = i % 2 == 0 ? One : -One;
    const Real n = WaterRefractiveIndex(
        SeenWavelength(lambda, moleculeBeta, direction, s.Options.Molecules == TMoleculeKind::Relativistic));
    s.TrackRefractiveIndex[i] = n;
    s.TrackDelay[i] = HoldTime(s, n, s.LightSpeed / n, beta);
  }
  s.CyclePeriod[0] = s.MoleculeSpacing / (w + s.ForwardLightSpeed) + s.TrackDelay[0];
  s.CyclePeriod[1] = s.MoleculeSpacing / (s.BackwardLightSpeed - w) + s.TrackDelay[1];
  s.CyclePeriod[2] = s.MoleculeSpacing / (s.ForwardLightSpeed - w) + s.TrackDelay[2];
  s.CyclePeriod[3] = s.MoleculeSpacing / (w + s.BackwardLightSpeed) + s.TrackDelay[3];
}

} // namespace

void AdvanceSimulation(TSimulationState& s) {
  if (s.MoleculeCount < 1) {
    return;
  }
  const Real w = Abs(s.WaterVelocity);
  if (s.RecalcPending) {
    Recompute(s, w);
  }

  s.SimTime = static_cast<Real>(s.FrameCounter) * TimeStep;
  for (int i = 0; i < TrackCount; ++i) {
    s.CyclePhase[i] = FloatMod(s.SimTime, s.CyclePeriod[i]);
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
  if (s.AbsorptionDelay == 0) {
    // n = 1: no molecule holds light, so nothing has it to put onto the
    // lattice either; the light flies on at its own velocity, a whole step
    // every frame.
    for (int i = 0; i < TrackCount; ++i) {
      s.PhotonPos[i] = RingWrap(AdvanceBy(s.PhotonPos[i], TimeStep, velocity[i].Light), s.RingLength);
    }
  } else {
    for (int i = 0; i < TrackCount; ++i) {
      s.PhotonPos[i] = PhotonNextPosition(s, s.PhotonPos[i], s.CyclePhase[i], s.TrackDelay[i],
                                          velocity[i].Molecule, velocity[i].Light);
    }
  }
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
