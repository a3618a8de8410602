#include <gtest/gtest.h>

#include <cstring>

#include "fake_controls.h"
#include "real_assertions.h"
#include "sim/simulation_state.h"

namespace {

class Settings : public testing::Test {
protected:
  void SetUp() override { SimulationState = TSimulationState{}; }
  TFakeWindow Window;
};

TEST_F(Settings, WindowDefaults) {
  Window.Apply();
  const TSimulationState& s = SimulationState;
  EXPECT_EQ(s.MoleculeCount, 4);
  EXPECT_EQ(s.FrameSpeedPercent, 0);
  EXPECT_EQ(s.FrameVelocity, 0);
  EXPECT_EQ(s.LorentzFactor, 1);
  EXPECT_EQ(s.RingLength, 918);
  EXPECT_EQ(s.LightSpeed, 918);
  EXPECT_EQ(s.ForwardLightSpeed, 918);
  EXPECT_EQ(s.BackwardLightSpeed, 918);
  EXPECT_REAL_NEAR(s.WaterVelocity, 367.2L, 1e-13L);
  EXPECT_EQ(s.FrameCounter, 0);
  EXPECT_TRUE(s.RecalcPending);
  EXPECT_EQ(Window.Image1.Width, 918);
  EXPECT_EQ(Window.Image2.Width, 918);
  EXPECT_EQ(Window.Image1.Left, 0);
  EXPECT_EQ(Window.Image2.Left, 0);
  EXPECT_EQ(Window.Runs, 1);
}

TEST_F(Settings, RestartsPhotonsPhasesAndCounter) {
  for (int i = 0; i < TrackCount; ++i) {
    SimulationState.PhotonPos[i] = 12.5L;
    SimulationState.CyclePhase[i] = 0.01L;
  }
  SimulationState.FrameCounter = 77;
  Window.Apply();
  for (int i = 0; i < TrackCount; ++i) {
    EXPECT_EQ(SimulationState.PhotonPos[i], 0);
    EXPECT_EQ(SimulationState.CyclePhase[i], 0);
  }
  EXPECT_EQ(SimulationState.FrameCounter, 0);
}

// Frame speed f: LorentzFactor, RingLength, view width, forward and backward
// light speed, to the digits the model's table shows.
struct TFrameSpeedRow {
  int FrameSpeed;
  long double Lorentz;
  long double Ring;
  int32_t Width;
  long double Forward;
  long double Backward;
};

class FrameSpeedTable : public Settings, public testing::WithParamInterface<TFrameSpeedRow> {};

TEST_P(FrameSpeedTable, DerivedQuantities) {
  const TFrameSpeedRow& row = GetParam();
  Window.SpinEdit3.Text = std::to_string(row.FrameSpeed);
  Window.Apply();
  const TSimulationState& s = SimulationState;
  EXPECT_REAL_NEAR(s.LorentzFactor, row.Lorentz, 5e-8L);
  EXPECT_REAL_NEAR(s.RingLength, row.Ring, 5e-6L);
  EXPECT_EQ(Window.Image1.Width, row.Width);
  EXPECT_EQ(Window.Image2.Width, row.Width);
  EXPECT_REAL_NEAR(s.ForwardLightSpeed, row.Forward, 1e-12L);
  EXPECT_REAL_NEAR(s.BackwardLightSpeed, row.Backward, 1e-12L);
  EXPECT_REAL_NEAR(s.FrameVelocity, 9.18L * row.FrameSpeed, 1e-12L);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FrameSpeedTable,
    testing::Values(TFrameSpeedRow{0, 1, 918, 918, 918, 918},
                    TFrameSpeedRow{10, 1.0050378L, 913.39847L, 913, 826.2L, 1009.8L},
                    TFrameSpeedRow{20, 1.0206207L, 899.45263L, 899, 734.4L, 1101.6L},
                    TFrameSpeedRow{30, 1.0482848L, 875.71619L, 875, 642.6L, 1193.4L},
                    TFrameSpeedRow{40, 1.0910895L, 841.36090L, 841, 550.8L, 1285.2L},
                    TFrameSpeedRow{50, 1.1547005L, 795.01132L, 795, 459, 1377},
                    TFrameSpeedRow{60, 1.25L, 734.4L, 734, 367.2L, 1468.8L},
                    TFrameSpeedRow{70, 1.4002801L, 655.58313L, 655, 275.4L, 1560.6L},
                    TFrameSpeedRow{80, 1.6666667L, 550.8L, 550, 183.6L, 1652.4L},
                    TFrameSpeedRow{90, 2.2941573L, 400.14692L, 400, 91.8L, 1744.2L},
                    TFrameSpeedRow{99, 7.0888121L, 129.49984L, 129, 9.18L, 1826.82L}),
    [](const testing::TestParamInfo<TFrameSpeedRow>& row) { return "FrameSpeed" + std::to_string(row.param.FrameSpeed); });

TEST_F(Settings, ViewWidthIsTheWholePartOfTheContractedRingForEveryFrameSpeed) {
  for (int f = 0; f <= 99; ++f) {
    Window.SpinEdit3.Text = std::to_string(f);
    Window.Apply();
    const double exact = 918.0 * std::sqrt(1.0 - (f / 100.0) * (f / 100.0));
    EXPECT_EQ(Window.Image1.Width, static_cast<int32_t>(exact)) << "frame speed " << f;
  }
}

TEST_F(Settings, WaterVelocityIsAPercentOfTheForwardLightSpeed) {
  Window.SpinEdit3.Text = "60";
  Window.Apply();
  EXPECT_REAL_NEAR(SimulationState.WaterVelocity, 146.88L, 1e-12L);
  EXPECT_REAL_NEAR(SimulationState.FrameVelocity, 550.8L, 1e-12L);

  Window.SpinEdit2.Text = "99";
  Window.SpinEdit3.Text = "99";
  Window.Apply();
  EXPECT_REAL_NEAR(SimulationState.ForwardLightSpeed, 9.18L, 1e-13L);
  EXPECT_REAL_NEAR(SimulationState.WaterVelocity, 9.0882L, 1e-13L);
  EXPECT_EQ(Window.Image1.Width, 129);
}

// A clamp that rewrites a control runs ApplySettings nested; the outer run
// then ends in the state of a single run on the corrected values.
struct TClampCase {
  const char* Name;
  TFakeSpinEdit TFakeWindow::*Control;
  const char* Typed;
  const char* Shown;  // the text after ApplySettings
  int Runs;           // outer plus nested runs
  int32_t Read;       // the control's value afterwards
};

class Clamps : public Settings, public testing::WithParamInterface<TClampCase> {};

TEST_P(Clamps, RewriteOutOfRangeTextAndEndLikeASingleRun) {
  const TClampCase& c = GetParam();
  TFakeSpinEdit& control = Window.*c.Control;
  control.Text = c.Typed;
  Window.Apply();
  EXPECT_EQ(control.Text, c.Shown);
  EXPECT_EQ(Window.Runs, c.Runs);
  EXPECT_EQ(control.Value(), c.Read);
  const TSimulationState afterNested = SimulationState;

  SimulationState = TSimulationState{};
  TFakeWindow single;
  single.*c.Control = control;
  single.Apply();
  EXPECT_EQ(single.Runs, 1);
  EXPECT_EQ(std::memcmp(&afterNested, &SimulationState, sizeof afterNested), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clamps,
    testing::Values(TClampCase{"WaterSpeed150", &TFakeWindow::SpinEdit2, "150", "99", 2, 99},
                    TClampCase{"WaterSpeedMinus5", &TFakeWindow::SpinEdit2, "-5", "0", 2, 0},
                    TClampCase{"FrameSpeed100", &TFakeWindow::SpinEdit3, "100", "99", 2, 99},
                    TClampCase{"MoleculesMinus3", &TFakeWindow::SpinEdit1, "-3", "2", 2, 2},
                    TClampCase{"Molecules0Passes", &TFakeWindow::SpinEdit1, "0", "0", 1, 0},
                    TClampCase{"Molecules1Passes", &TFakeWindow::SpinEdit1, "1", "1", 1, 1},
                    TClampCase{"NoIntegerStays", &TFakeWindow::SpinEdit1, "abc", "abc", 1, 2},
                    TClampCase{"EmptyStays", &TFakeWindow::SpinEdit2, "", "", 1, 0},
                    TClampCase{"TooLargeForIntStays", &TFakeWindow::SpinEdit2, "99999999999", "99999999999",
                               1, 0}),
    [](const testing::TestParamInfo<TClampCase>& row) { return std::string(row.param.Name); });

// The one clamp that ApplySettings and the frame loop share: below 0 is set
// to 0 (the control raises it to its minimum), 100 or more to 99, and the
// second test reads what the first set's change event left in the control.
TEST(ClampSpinEdit, SetsOnlyOutOfRangeValuesAndReadsAfreshAfterEachSet) {
  const struct {
    const char* Typed;
    const char* Shown;
    int Changes;
  } cases[] = {{"-3", "2", 1}, {"150", "99", 1}, {"99", "99", 0}, {"0", "0", 0},
               {"1", "1", 0},  {"abc", "abc", 0}, {"", "", 0}};
  for (const auto& c : cases) {
    TFakeSpinEdit edit(2, 99, 4);
    edit.Text = c.Typed;
    ClampSpinEdit(edit);
    EXPECT_EQ(edit.Text, c.Shown) << "typed '" << c.Typed << "'";
    EXPECT_EQ(edit.Changes, c.Changes) << "typed '" << c.Typed << "'";
  }
  TFakeSpinEdit edit(2, 99, 4);
  edit.Text = "-3";
  edit.OnChange = [&edit] { // the first change's handler leaves another text behind
    if (edit.Changes == 1) {
      edit.Text = "500";
    }
  };
  ClampSpinEdit(edit);
  EXPECT_EQ(edit.Text, "99");
  EXPECT_EQ(edit.Changes, 2);
}

TEST_F(Settings, ClampedValuesReachTheModel) {
  Window.SpinEdit2.Text = "150";
  Window.SpinEdit3.Text = "100";
  Window.SpinEdit1.Text = "-3";
  Window.Apply();
  EXPECT_EQ(SimulationState.MoleculeCount, 2);
  EXPECT_EQ(Window.Image1.Width, 129);
  EXPECT_REAL_NEAR(SimulationState.WaterVelocity, 9.0882L, 1e-13L);
  EXPECT_EQ(Window.Runs, 4);
}

TEST_F(Settings, MoleculeCountZeroOrOneReachesTheModelUnchanged) {
  Window.SpinEdit1.Text = "1";
  Window.Apply();
  EXPECT_EQ(SimulationState.MoleculeCount, 1);
  Window.SpinEdit1.Text = "0";
  Window.Apply();
  EXPECT_EQ(SimulationState.MoleculeCount, 0);
  EXPECT_EQ(Window.SpinEdit1.Changes, 0);
}

} // namespace
