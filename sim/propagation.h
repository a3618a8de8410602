// The per-frame advance of the molecule lattice and the four photon tracks.
// Every function works in extended precision, one rounding per operation,
// in exactly the order its body writes.
#pragma once

#include "simulation_state.h"

// Moves the model in `state` on by one frame. Recomputes the molecule-count
// quantities first when RecalcPending is set. With MoleculeCount below 1 it
// does nothing: the step would divide by the count.
void AdvanceSimulation(TSimulationState& state);

// The same step for the tracks marked in `tracks` only, for a measurement
// that follows some of them: the recompute when pending, SimTime, WaterShift,
// and the phase and position of each marked track, with the bits that
// AdvanceSimulation gives them; the other tracks, ReferencePos and
// OppositePos are left as they are. Nothing with MoleculeCount below 1.
void AdvanceTracks(TSimulationState& state, const bool (&tracks)[TrackCount]);

// Whether a photon whose cycle stands at `phase` is held by its molecule in
// this frame: while phase < delay, and in the frame in which its cycle begins
// (phase < TimeStep) however short the delay. (With no delay at all, n = 1,
// AdvanceSimulation holds no photon.)
inline bool HeldThisFrame(Real phase, Real delay) { return delay > phase || TimeStep > phase; }

// One photon, one frame: absorbed while phase < delay, and in the frame in
// which a cycle begins (phase < TimeStep) however short the delay (moves with
// its molecule and snaps onto the lattice), travelling otherwise; the result
// is ring-wrapped
// into [0, RingLength]. Reads the state's WaterShift, RingLength and MoleculeSpacing.
Real PhotonNextPosition(const TSimulationState& state, Real position, Real phase, Real delay, Real moleculeVelocity,
                        Real lightVelocity);

// The skip-free model's step for one photon (TModelOptions::SkipFree): each
// stage begins and ends at its time within the frame, so the photon is where
// the model's motion puts it at the frame's time, and arrives exactly on the
// molecule it flew to, which it is then put on (the molecule nearest to it):
//   - a cycle began `phase` ago (phase < TimeStep): it flew the rest of the
//     frame before, reached its molecule and has ridden it since
//     (ArrivalPosition: with a hold shorter than phase it has left again);
//   - held all frame (phase < delay): it rides its molecule;
//   - it left its molecule phase - delay ago, within this frame: that long
//     flying, the rest of the frame still held;
//   - flying all frame: one TimeStep at the light's velocity.
// The result is ring-wrapped. Reads WaterShift, RingLength, MoleculeSpacing
// and MoleculeCount.
Real PhotonNextPositionSkipFree(const TSimulationState& state, Real position, Real phase, Real delay,
                                Real moleculeVelocity, Real lightVelocity);

// The molecule of the view of `moleculeVelocity` (the upper view's for 0 and
// below) nearest to `position`, as its index 0..MoleculeCount - 1 on the
// lattice of this frame (molecule k at MoleculePosition k).
int64_t NearestMolecule(const TSimulationState& state, Real position, Real moleculeVelocity);

// Where molecule k (0..MoleculeCount - 1) of the view of `moleculeVelocity`
// stands in this frame: k * MoleculeSpacing - WaterShift in the upper view,
// + WaterShift in the lower, not ring-wrapped.
Real MoleculePosition(const TSimulationState& state, int64_t k, Real moleculeVelocity);

// The skip-free place of a photon in the frame in which its cycle began
// `phase` ago on molecule k: on that molecule, or, when the hold is shorter
// than phase, phase - delay into its next flight; ring-wrapped.
Real ArrivalPosition(const TSimulationState& state, int64_t k, Real phase, Real delay, Real moleculeVelocity,
                     Real lightVelocity);

// Puts a position onto the molecule lattice of its view (not ring-wrapped).
// Reads the state's MoleculeSpacing and RingLength.
Real SnapToMolecule(const TSimulationState& state, Real position, Real shift, Real velocity);

// The move of one frame in a stage that began `elapsed` time units ago.
Real AdvanceBy(Real position, Real elapsed, Real velocity);

// x - Trunc(x / m) * m with a rounded quotient truncated to a 64-bit integer.
// Has the sign of x, except for a tiny result of the other sign when x / m
// rounds up to a whole number.
Real FloatMod(Real x, Real m);

// FloatMod(x, ringLength), moved up by ringLength when below 0: a position in
// [0, ringLength], exactly ringLength only for a remainder a hair below 0.
Real RingWrap(Real x, Real ringLength);
