#include "render/scene_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "expected_picture.h"
#include "../sim/real_assertions.h"
#include "render/headless_scene.h"
#include "render/view_layout.h"
#include "sim/photon_tracks.h"
#include "sim/propagation.h"
#include "sim/scenario.h"

namespace {

constexpr int32_t Forward = RowAboveMolecules;  // rows 38-39: tracks 1 and 3
constexpr int32_t Backward = RowBelowMolecules; // rows 47-48: tracks 2 and 4

// Both views as the window makes them, and a model state that each test fills in.
class DrawSceneTest : public testing::Test {
protected:
  // The frame worked through by hand: 4 molecules on the ring, no water
  // shift, every photon and its reference at 0, the opposite two spacings
  // ahead (459 on the ring at rest).
  void SetFourMoleculeFrame(Real ringLength) {
    TSimulationState& s = State;
    s.MoleculeCount = 4;
    s.RingLength = ringLength;
    s.MoleculeSpacing = ringLength / 4;
    s.WaterShift = 0;
    for (int i = 0; i < TrackCount; ++i) {
      s.PhotonPos[i] = 0;
      s.ReferencePos[i] = 0;
      s.OppositePos[i] = 2 * s.MoleculeSpacing;
    }
  }

  // A state in which every track has its photon at `photonPos` and its
  // reference and opposite positions far from every copy.
  void SetTracks(Real photonPos) {
    for (int i = 0; i < TrackCount; ++i) {
      State.PhotonPos[i] = photonPos;
      State.ReferencePos[i] = 5000;
      State.OppositePos[i] = 5000;
    }
  }

  void Draw() { DrawScene(State, TSceneViews{&Image1, &Image2}); }

  TSimulationState State{};
  TImageView Image1{0, 35, 918, ViewHeight};
  TImageView Image2{0, 139, 918, ViewHeight};
};

// The upper view of the hand-worked frame, pixel for pixel.
TExpectedPicture FourMoleculeUpperView() {
  TExpectedPicture view(918, ViewHeight);
  for (const auto& [first, last] : {std::pair{916, 917}, {687, 691}, {457, 461}, {228, 232}, {0, 2}}) {
    view.Paint(41, 45, first, last, ColorBlue);
  }
  return view;
}

TExpectedPicture FourMoleculeLowerView() {
  TExpectedPicture view(918, ViewHeight);
  for (const auto& [first, last] : {std::pair{0, 2}, {227, 231}, {457, 461}, {686, 690}, {916, 917}}) {
    view.Paint(41, 45, first, last, ColorBlue);
  }
  return view;
}

// Copies 0 and 4 at column 0 and copy 2 at 459 are red; copies 1 and 3 black.
void PaintFourMoleculeDashes(TExpectedPicture& view) {
  for (const int32_t row : {Forward, Backward}) {
    view.Paint(row, row + 1, 0, 1, ColorRed)
        .Paint(row, row + 1, 227, 230, ColorBlack)
        .Paint(row, row + 1, 457, 460, ColorRed)
        .Paint(row, row + 1, 686, 689, ColorBlack);
  }
}

TEST_F(DrawSceneTest, FourMoleculesOnTheRingAtRest) {
  SetFourMoleculeFrame(918);
  Draw();

  TExpectedPicture upper = FourMoleculeUpperView();
  TExpectedPicture lower = FourMoleculeLowerView();
  PaintFourMoleculeDashes(upper);
  PaintFourMoleculeDashes(lower);
  EXPECT_TRUE(PictureIs(Image1.Canvas(), upper));
  EXPECT_TRUE(PictureIs(Image2.Canvas(), lower));
}

// The window's defaults through the shared start-up path. The first step
// leaves the lattice and the lower view's photons at 0, as in the hand-worked
// frame, but moves the upper view's photons with the water to 917.77968.
TEST_F(DrawSceneTest, DefaultsAtStartUpDrawTheHandWorkedFrame) {
  THeadlessScene scene; // the views where the window puts them, 2 pixels from the left
  scene.Start(0);
  RunFrames(scene.State(), 1, [&] {
    scene.Draw();
    return true;
  });

  EXPECT_EQ(scene.Upper().Left(), 0);
  EXPECT_EQ(scene.Lower().Width(), 918);
  TExpectedPicture upper = FourMoleculeUpperView();
  TExpectedPicture lower = FourMoleculeLowerView();
  for (const int32_t row : {Forward, Backward}) {
    // Copies at 917.78, 229.28, 458.78, 688.28, 917.78; the opposite position is 458.78.
    upper.Dash(917, row, ColorRed).Dash(229, row, ColorBlack).Dash(458, row, ColorRed).Dash(688, row, ColorBlack);
  }
  PaintFourMoleculeDashes(lower);
  EXPECT_TRUE(PictureIs(scene.Upper().Canvas(), upper));
  EXPECT_TRUE(PictureIs(scene.Lower().Canvas(), lower));
}

// At frame speed 50 % the views narrow to 795 columns; the pictures keep the
// 918 columns made at the first frame. Only columns 0..794 are cleared; the
// molecules at column 795 reach into the unshown part.
TEST_F(DrawSceneTest, NarrowedViewsClearAndShowOnlyTheirWidth) {
  SetFourMoleculeFrame(918);
  Draw();
  Image1.SetWidth(795);
  Image2.SetWidth(795);
  SetFourMoleculeFrame(Dec("795.0113"));
  Draw();

  TExpectedPicture upper = FourMoleculeUpperView();
  TExpectedPicture lower = FourMoleculeLowerView();
  PaintFourMoleculeDashes(upper);
  PaintFourMoleculeDashes(lower);
  for (TExpectedPicture* view : {&upper, &lower}) {
    view->Paint(0, ViewHeight - 1, 0, 794, ColorWhite);
    for (const int32_t row : {Forward, Backward}) {
      view->Dash(0, row, ColorRed).Dash(198, row, ColorBlack).Dash(397, row, ColorRed).Dash(596, row, ColorBlack);
    }
  }
  for (const int32_t x : {795, 597, 398, 199, 0}) {
    upper.Molecule(x, 43);
  }
  for (const int32_t x : {0, 198, 397, 596, 795}) {
    lower.Molecule(x, 43);
  }
  EXPECT_TRUE(PictureIs(Image1.Canvas(), upper));
  EXPECT_TRUE(PictureIs(Image2.Canvas(), lower));
}

// Each frame clears only the rows earlier frames painted on; what a view
// shows must still be exactly the frame drawn on a fresh picture.
TEST_F(DrawSceneTest, FramesDrawnInTurnMatchEachFrameDrawnAfresh) {
  for (const TScenarioSettings settings : {TScenarioSettings{4, 0, 40}, TScenarioSettings{37, 50, 90}}) {
    THeadlessScene scene(settings);
    scene.Start(1);
    RunFrames(scene.State(), 600, [&] {
      scene.Draw();
      if (scene.State().FrameCounter % 97 == 1) {
        TImageView fresh1{0, 35, scene.Upper().Width(), ViewHeight};
        TImageView fresh2{0, 139, scene.Lower().Width(), ViewHeight};
        DrawScene(scene.State(), TSceneViews{&fresh1, &fresh2});
        for (const auto& [drawn, fresh] :
             {std::pair{&scene.Upper(), &fresh1}, std::pair{&scene.Lower(), &fresh2}}) {
          for (int32_t y = 0; y < ViewHeight; ++y) {
            for (int32_t x = 0; x < drawn->Width(); ++x) {
              if (drawn->Picture()->Pixel(x, y) != fresh->Picture()->Pixel(x, y)) {
                ADD_FAILURE() << "frame " << scene.State().FrameCounter << " differs at (" << x << ", " << y << ")";
                return false;
              }
            }
          }
        }
      }
      return true;
    });
  }
}

struct TThresholdCase {
  const char* Name;
  bool Opposite; // the position tested is OppositePos (else ReferencePos)
  Real Position;
  TColor Expected;
};

void PrintTo(const TThresholdCase& row, std::ostream* out) { *out << row.Name; }

class DrawSceneThreshold : public DrawSceneTest, public testing::WithParamInterface<TThresholdCase> {};

// One molecule on a ring of 229.5: both copies of every track at column 115,
// red only strictly within 114.75 of the tested position.
TEST_P(DrawSceneThreshold, RedOnlyStrictlyWithinHalfASpacing) {
  const TThresholdCase& row = GetParam();
  State.MoleculeCount = 1;
  State.RingLength = Dec("229.5");
  State.MoleculeSpacing = Dec("229.5");
  SetTracks(Dec("115.3"));
  for (int i = 0; i < TrackCount; ++i) {
    (row.Opposite ? State.OppositePos : State.ReferencePos)[i] = row.Position;
  }
  Draw();

  TExpectedPicture upper(918, ViewHeight);
  TExpectedPicture lower(918, ViewHeight);
  upper.Molecule(918, 43).Molecule(918 - 229, 43);
  lower.Molecule(0, 43).Molecule(229, 43);
  for (TExpectedPicture* view : {&upper, &lower}) {
    view->Dash(115, Forward, row.Expected).Dash(115, Backward, row.Expected);
  }
  EXPECT_TRUE(PictureIs(Image1.Canvas(), upper));
  EXPECT_TRUE(PictureIs(Image2.Canvas(), lower));
  EXPECT_EQ(IsNearColumn(row.Position, 115, Dec("229.5") / 2), row.Expected == ColorRed);
}

INSTANTIATE_TEST_SUITE_P(
    Column115, DrawSceneThreshold,
    testing::Values(TThresholdCase{"ReferenceJustInsideLow", false, Dec("0.26"), ColorRed},
                    TThresholdCase{"ReferenceOnLowBound", false, Dec("0.25"), ColorBlack},
                    TThresholdCase{"ReferenceJustInsideHigh", false, Dec("229.74"), ColorRed},
                    TThresholdCase{"ReferenceOnHighBound", false, Dec("229.75"), ColorBlack},
                    TThresholdCase{"OppositeJustInsideLow", true, Dec("0.26"), ColorRed},
                    TThresholdCase{"OppositeOnLowBound", true, Dec("0.25"), ColorBlack},
                    TThresholdCase{"OppositeJustInsideHigh", true, Dec("229.74"), ColorRed},
                    TThresholdCase{"OppositeOnHighBound", true, Dec("229.75"), ColorBlack}),
    [](const testing::TestParamInfo<TThresholdCase>& row) { return std::string(row.param.Name); });

// With a spacing of 1.5 the copy at 10.8 lands on column 10, and 10.8 is not
// below 10 + 0.75: the photon's own copy stays black.
TEST_F(DrawSceneTest, TruncatedColumnCanLeaveItsOwnPhotonBlack) {
  State.MoleculeCount = 1;
  State.RingLength = 918;
  State.MoleculeSpacing = Dec("1.5");
  SetTracks(Dec("10.8"));
  for (int i = 0; i < TrackCount; ++i) {
    State.ReferencePos[i] = Dec("10.8");
  }
  Draw();

  TExpectedPicture upper(918, ViewHeight);
  TExpectedPicture lower(918, ViewHeight);
  upper.Molecule(918, 43).Molecule(0, 43);
  lower.Molecule(0, 43).Molecule(1, 43);
  for (TExpectedPicture* view : {&upper, &lower}) {
    // Copy 0 at column 10 (columns 8-11), then copy 1 at 12.3 -> column 12 (10-13), both black.
    view->Paint(Forward, Forward + 1, 8, 13, ColorBlack).Paint(Backward, Backward + 1, 8, 13, ColorBlack);
  }
  EXPECT_TRUE(PictureIs(Image1.Canvas(), upper));
  EXPECT_TRUE(PictureIs(Image2.Canvas(), lower));
}

// Dashes and molecules at the picture's edges lose what lies outside it.
TEST_F(DrawSceneTest, FiguresAreCutAtBothEdges) {
  State.MoleculeCount = 1;
  State.RingLength = 918;
  State.MoleculeSpacing = 918;
  SetTracks(Dec("917.5"));
  State.PhotonPos[1] = 0; // track 2
  State.PhotonPos[3] = 0; // track 4
  Draw();

  TExpectedPicture upper(918, ViewHeight);
  TExpectedPicture lower(918, ViewHeight);
  upper.Paint(41, 45, 916, 917, ColorBlue).Paint(41, 45, 0, 2, ColorBlue);
  lower.Paint(41, 45, 0, 2, ColorBlue).Paint(41, 45, 916, 917, ColorBlue);
  for (TExpectedPicture* view : {&upper, &lower}) {
    view->Paint(Forward, Forward + 1, 915, 917, ColorBlack).Paint(Backward, Backward + 1, 0, 1, ColorBlack);
  }
  EXPECT_TRUE(PictureIs(Image1.Canvas(), upper));
  EXPECT_TRUE(PictureIs(Image2.Canvas(), lower));
}

class TOrderPresenter final : public TImagePresenter {
public:
  TOrderPresenter(const char* name, std::vector<std::string>& log) : Name(name), Log(log) {}
  void PresentPicture() override { Log.push_back(std::string(Name) + " repaint"); }
  void PlacementChanged() override { Log.push_back(std::string(Name) + " visible"); }
  const char* Name;
  std::vector<std::string>& Log;
};

// A negative count draws no pass, yet both views are cleared, repainted and
// made visible, the upper one first.
TEST_F(DrawSceneTest, NegativeCountLeavesBothViewsWhiteAndStillShowsThem) {
  SetFourMoleculeFrame(918);
  Draw();
  State.MoleculeCount = -1;
  std::vector<std::string> log;
  TOrderPresenter presenter1("Image1", log);
  TOrderPresenter presenter2("Image2", log);
  Image1.SetVisible(false);
  Image2.SetVisible(false);
  Image1.SetPresenter(&presenter1);
  Image2.SetPresenter(&presenter2);
  Draw();

  EXPECT_TRUE(PictureIs(Image1.Canvas(), TExpectedPicture(918, ViewHeight)));
  EXPECT_TRUE(PictureIs(Image2.Canvas(), TExpectedPicture(918, ViewHeight)));
  EXPECT_EQ(log, (std::vector<std::string>{"Image1 repaint", "Image1 visible", "Image2 repaint", "Image2 visible"}));
  EXPECT_TRUE(Image1.Visible());
  EXPECT_TRUE(Image2.Visible());
}

// A count of 0 can stand in the window's control while the user types; the
// renderer places nothing then (its columns would divide by the count), yet
// clears and shows both views as for any frame.
TEST_F(DrawSceneTest, CountZeroDrawsNoPassAndLeavesBothViewsWhite) {
  SetFourMoleculeFrame(918);
  Draw();
  State.MoleculeCount = 0;
  Image1.SetVisible(false);
  Image2.SetVisible(false);
  Draw();

  EXPECT_TRUE(PictureIs(Image1.Canvas(), TExpectedPicture(918, ViewHeight)));
  EXPECT_TRUE(PictureIs(Image2.Canvas(), TExpectedPicture(918, ViewHeight)));
  EXPECT_TRUE(Image1.Visible());
  EXPECT_TRUE(Image2.Visible());
}

// The position-to-column rules on their own, at the values where truncation
// and mirroring disagree.
TEST(SceneColumns, MoleculeAndPhotonColumnsTruncateTowardZero) {
  EXPECT_EQ(UpperMoleculeColumn(918, 1, 918, 4, 0), 689);          // 918 - Trunc(229.5), not Trunc(688.5)
  EXPECT_EQ(UpperMoleculeColumn(918, 3, 918, 4, Dec("0.6")), 918 - 689); // 688.5 + 0.6 = 689.1
  EXPECT_EQ(UpperMoleculeColumn(795, 3, Dec("795.0113"), 4, 0), 199);
  EXPECT_EQ(LowerMoleculeColumn(1, Dec("229.5"), 0), 229);
  EXPECT_EQ(LowerMoleculeColumn(3, Dec("229.5"), Dec("0.6")), 689);
  EXPECT_EQ(LowerMoleculeColumn(2, Dec("198.752825"), 0), 397);
  EXPECT_EQ(MoleculeRow(86), 43);
  EXPECT_EQ(MoleculeRow(85), 42);
  const TRingRemainder ring(918);
  EXPECT_EQ(PhotonCopyColumn(ring, 4, Dec("229.5"), 0), 0);      // a whole turn lands back on 0
  EXPECT_EQ(PhotonCopyColumn(ring, 3, Dec("229.5"), 300), 70);   // 688.5 + 300 = 988.5, less one turn: 70.5
  EXPECT_EQ(PhotonCopyColumn(ring, 0, Dec("229.5"), Dec("917.999")), 917);
}

} // namespace

namespace {

// The renderer's remainder must give FloatMod's bits for every x it meets:
// from 0 to beyond two rings, on both sides of one and two rings.
TEST(RingRemainder, SameBitsAsFloatMod) {
  for (const Real& ring : {Real(918), Dec("795.011322297342422"), Dec("129.499838214951436"), Dec("734.4")}) {
    const TRingRemainder remainder(ring);
    std::vector<Real> xs{Real(0), ring, 2 * ring, 3 * ring};
    for (const Real& edge : {ring, 2 * ring}) {
      Real below = edge;
      Real above = edge;
      for (int step = 0; step < 70; ++step) { // walk a few ulps, then ever further, away from the edge
        below = NextReal(below, false) - (step > 8 ? edge * MakeReal(false, 1, step - 80) : 0);
        above = NextReal(above, true) + (step > 8 ? edge * MakeReal(false, 1, step - 80) : 0);
        xs.push_back(below);
        xs.push_back(above);
      }
    }
    uint64_t seed = 12345;
    for (int n = 0; n < 20000; ++n) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      xs.push_back(static_cast<Real>(seed >> 11) / 0x1p53f * Dec("2.5") * ring);
    }
    for (const Real& x : xs) {
      const Real expected = FloatMod(x, ring);
      const Real got = remainder(x);
      ASSERT_TRUE(RealBits(got) == RealBits(expected))
          << "ring " << static_cast<double>(ring) << ", x " << static_cast<double>(x);
    }
  }
}

} // namespace
