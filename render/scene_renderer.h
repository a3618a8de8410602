// Drawing one frame of the animation into the two image views: white
// backgrounds, a row of blue molecule squares in each view, and two rows of
// photon dashes per view, black or red.
#pragma once

#include <cstdint>

#include "sim/simulation_state.h"
#include "toolkit/image_view.h"

// The two views the scene is drawn into; set once by the window (or the tool).
// Which tracks each shows, and on which rows, is the track table's
// (sim/photon_tracks.h).
struct TSceneViews {
  TImageView* Image1; // upper view: water flows toward smaller x; tracks 1 and 2
  TImageView* Image2; // lower view: water flows toward larger x; tracks 3 and 4
};

// Clears both views, draws MoleculeCount + 1 passes of molecules and photon
// copies from `state`, then repaints each view and makes it visible. Reads
// the state, never writes it. A count of 0 or below draws no pass (the
// columns divide by the count), so both views show white, as the step does
// nothing then.
void DrawScene(const TSimulationState& state, const TSceneViews& views);

// The column of molecule k in the upper view, counted back from the view's
// right edge: width - Trunc(k * ringLength / moleculeCount + waterShift).
int32_t UpperMoleculeColumn(int32_t viewWidth, int32_t k, Real ringLength, int32_t moleculeCount, Real waterShift);

// The column of molecule k in the lower view: Trunc(k * moleculeSpacing + waterShift).
int32_t LowerMoleculeColumn(int32_t k, Real moleculeSpacing, Real waterShift);

// The row of the molecules in a view of the given height: Trunc(height / 2).
int32_t MoleculeRow(int32_t viewHeight);

// FloatMod(x, ringLength) for 0 <= x, bit for bit, without its division where
// the rounded quotient x / ringLength plainly lies in [0, 1) or [1, 2): there
// the remainder is x - 0 or x - ringLength. Elsewhere (near a whole number of
// rings, or beyond two) it is FloatMod itself. The bounds depend on the ring
// only, so a frame forms them once.
class TRingRemainder {
public:
  explicit TRingRemainder(Real ringLength);
  Real operator()(Real x) const;

private:
  Real Ring;
  Real BelowOne;  // x below this: the quotient rounds below 1
  Real AboveOne;  // x from this ...
  Real BelowTwo;  // ... to below this: the quotient rounds into [1, 2)
};

// The column of copy k of a photon at photonPos, as DrawScene draws it:
// Trunc(FloatMod(k * moleculeSpacing + photonPos, RingLength)), the remainder
// taken by `ringRemainder` (photonPos is never negative, so no wrap follows).
int32_t PhotonCopyColumn(const TRingRemainder& ringRemainder, int32_t k, Real moleculeSpacing, Real photonPos);

// Whether `position` lies strictly within half a spacing of the column:
// column - halfSpacing < position < column + halfSpacing, halfSpacing being
// MoleculeSpacing / 2 (a copy drawn there is red).
bool IsNearColumn(Real position, int32_t column, Real halfSpacing);
