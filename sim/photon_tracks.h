// The four photon tracks' constant parameters, one table for the step, the
// renderer, the measurement, the label strip and the page: each track's
// view, its row of dashes, and which way its light and its water run. Plain
// integers, so that the page's module can hand the table on as it stands.
#pragma once

#include <cstdint>

#include "simulation_state.h"

// The views, numbered as in the track table: the upper view (the window's
// Image1) and the lower one (Image2).
inline constexpr int32_t UpperView = 0;
inline constexpr int32_t LowerView = 1;

// The upper of the two pixel rows of a track's dashes in its view: the row
// above the molecules (rows 38 and 39) and the row below them (47 and 48).
inline constexpr int32_t RowAboveMolecules = 38;
inline constexpr int32_t RowBelowMolecules = 47;

struct TPhotonTrack {
  int32_t Number;         // 1..4: element Number - 1 of the state's track arrays
  int32_t View;           // UpperView or LowerView
  int32_t Row;            // RowAboveMolecules or RowBelowMolecules
  int32_t LightDirection; // +1: light runs toward larger x (right), -1 toward smaller x
  int32_t WaterDirection; // +1: the water flows toward larger x, -1 toward smaller x

  // Light and water run the same way (tracks 2 and 3).
  constexpr bool WithWater() const { return LightDirection == WaterDirection; }
};

// Tracks 1 to 4. In the upper view the water flows toward smaller x, in the
// lower toward larger x; in each, the row above the molecules carries light
// toward larger x and the row below toward smaller x.
inline constexpr TPhotonTrack PhotonTracks[TrackCount] = {
    {1, UpperView, RowAboveMolecules, +1, -1},
    {2, UpperView, RowBelowMolecules, -1, -1},
    {3, LowerView, RowAboveMolecules, +1, +1},
    {4, LowerView, RowBelowMolecules, -1, +1},
};

// The track of number 1..4; none for another number.
constexpr const TPhotonTrack* PhotonTrack(int number) {
  return number >= 1 && number <= TrackCount ? &PhotonTracks[number - 1] : nullptr;
}
