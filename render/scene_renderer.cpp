#include "scene_renderer.h"

#include "sim/photon_tracks.h"
#include "sim/propagation.h"

namespace {

// Trunc of the model: toward zero. Every coordinate the views take is 32-bit.
int32_t TruncToPixel(Real value) { return static_cast<int32_t>(Trunc(value)); }

// White over the view's current Width x Height (never beyond: a narrowed
// view leaves the rest of its picture as it was).
void ClearView(TImageView& view) {
  TCanvas& canvas = view.Canvas();
  const TRect area{0, 0, view.Width(), view.Height()};
  canvas.CopyMode = TCopyMode::Whiteness;
  canvas.CopyRect(area, canvas, area);
  canvas.CopyMode = TCopyMode::SrcCopy;
}

// The 5 x 5 square around (x, y), painted by the outline of the inner 3 x 3,
// its centre row, then the outline of the 5 x 5; each line leaves out its end.
void DrawMoleculeGlyph(TCanvas& canvas, int32_t x, int32_t y) {
  canvas.Pen.Color = ColorBlue;
  canvas.MoveTo(x - 1, y - 1);
  canvas.LineTo(x + 1, y - 1);
  canvas.LineTo(x + 1, y + 1);
  canvas.LineTo(x - 1, y + 1);
  canvas.LineTo(x - 1, y - 1);
  canvas.MoveTo(x - 1, y);
  canvas.LineTo(x + 1, y);
  canvas.MoveTo(x - 2, y - 2);
  canvas.LineTo(x + 2, y - 2);
  canvas.LineTo(x + 2, y + 2);
  canvas.LineTo(x - 2, y + 2);
  canvas.LineTo(x - 2, y - 2);
}

// Columns c - 2 to c + 1 on rows `row` and `row + 1`, in the pen's colour.
void DrawPhotonDash(TCanvas& canvas, int32_t column, int32_t row) {
  canvas.MoveTo(column - 2, row);
  canvas.LineTo(column + 2, row);
  canvas.MoveTo(column - 2, row + 1);
  canvas.LineTo(column + 2, row + 1);
}

// Copy k of `track` on its row pair. `halfSpacing` is MoleculeSpacing / 2,
// formed once per frame: the same value every time.
void DrawPhotonCopy(TCanvas& canvas, const TSimulationState& s, const TRingRemainder& ringRemainder,
                    Real halfSpacing, const TPhotonTrack& track, int32_t k) {
  const int i = track.Number - 1;
  const int32_t column = PhotonCopyColumn(ringRemainder, k, s.MoleculeSpacing, s.PhotonPos[i]);
  canvas.Pen.Color = ColorBlack;
  if (IsNearColumn(s.ReferencePos[i], column, halfSpacing)) {
    canvas.Pen.Color = ColorRed;
  }
  if (IsNearColumn(s.OppositePos[i], column, halfSpacing)) {
    canvas.Pen.Color = ColorRed;
  }
  DrawPhotonDash(canvas, column, track.Row);
}

void Present(TImageView& view) {
  view.Repaint();
  view.SetVisible(true);
}

} // namespace

TRingRemainder::TRingRemainder(Real ringLength)
    : Ring(ringLength),
      // 2^-40 of a ring keeps the rounded quotient (relative error 2^-64) clear of 1 and 2.
      BelowOne(ringLength - ringLength * 0x1p-40f),
      AboveOne(ringLength + ringLength * 0x1p-40f),
      BelowTwo(Two * ringLength - ringLength * 0x1p-39f) {}

Real TRingRemainder::operator()(Real x) const {
  if (x >= 0 && x < BelowOne) {
    return x - 0 * Ring; // the whole part of the quotient is 0
  }
  if (x >= AboveOne && x < BelowTwo) {
    return x - 1 * Ring; // the whole part of the quotient is 1
  }
  return FloatMod(x, Ring);
}

int32_t UpperMoleculeColumn(int32_t viewWidth, int32_t k, Real ringLength, int32_t moleculeCount, Real waterShift) {
  // Truncate the distance first, then mirror it on integers.
  const Real distance = static_cast<Real>(k) * ringLength / static_cast<Real>(moleculeCount) + waterShift;
  return viewWidth - TruncToPixel(distance);
}

int32_t LowerMoleculeColumn(int32_t k, Real moleculeSpacing, Real waterShift) {
  return TruncToPixel(static_cast<Real>(k) * moleculeSpacing + waterShift);
}

int32_t MoleculeRow(int32_t viewHeight) { return viewHeight / 2; } // integer division truncates toward zero

int32_t PhotonCopyColumn(const TRingRemainder& ringRemainder, int32_t k, Real moleculeSpacing, Real photonPos) {
  // The argument is never negative, so the remainder needs no wrap.
  return TruncToPixel(ringRemainder(static_cast<Real>(k) * moleculeSpacing + photonPos));
}

bool IsNearColumn(Real position, int32_t column, Real halfSpacing) {
  const Real c = static_cast<Real>(column);
  return position > c - halfSpacing && position < c + halfSpacing;
}

void DrawScene(const TSimulationState& s, const TSceneViews& views) {
  TImageView& image1 = *views.Image1;
  TImageView& image2 = *views.Image2;

  ClearView(image1);
  ClearView(image2);
  TCanvas& upper = image1.Canvas();
  TCanvas& lower = image2.Canvas();
  TCanvas* const viewCanvas[] = {&upper, &lower}; // by the track table's view
  const int32_t upperRow = MoleculeRow(image1.Height());
  const int32_t lowerRow = MoleculeRow(image2.Height());
  const Real halfSpacing = s.MoleculeSpacing / Two;
  const TRingRemainder ringRemainder(s.RingLength);

  // With no molecule there is nothing to place: the columns would divide by 0.
  const int32_t passes = s.MoleculeCount > 0 ? s.MoleculeCount + 1 : 0;
  for (int32_t k = 0; k < passes; ++k) {
    // Each view's molecule, then the tracks' copies (a view's dashes and
    // molecules never share a pixel; the two views share nothing).
    DrawMoleculeGlyph(upper, UpperMoleculeColumn(image1.Width(), k, s.RingLength, s.MoleculeCount, s.WaterShift),
                      upperRow);
    DrawMoleculeGlyph(lower, LowerMoleculeColumn(k, s.MoleculeSpacing, s.WaterShift), lowerRow);
    for (const TPhotonTrack& track : PhotonTracks) {
      DrawPhotonCopy(*viewCanvas[track.View], s, ringRemainder, halfSpacing, track, k);
    }
  }

  Present(image1);
  Present(image2);
}
