#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "real_assertions.h"
#include "sim/propagation.h"
#include "sim/scenario.h"

namespace {

// Runs the model from a start-up (firstFrame 0) or from a change made during
// a frame (firstFrame 1) and keeps the state after each frame of interest.
std::map<int64_t, TSimulationState> Trace(const TScenarioSettings& settings, int64_t firstFrame,
                                          std::initializer_list<int64_t> frames) {
  std::map<int64_t, TSimulationState> kept;
  for (int64_t f : frames) {
    kept[f] = {};
  }
  const int64_t last = kept.rbegin()->first;
  THeadlessModel model(settings);
  model.Start(firstFrame);
  model.Run(last - firstFrame + 1, [&] {
    auto it = kept.find(model.State.FrameCounter);
    if (it != kept.end()) {
      it->second = model.State;
    }
    return true;
  });
  return kept;
}

const Real Digits5 = Dec("5e-6"); // half a unit in the fifth decimal
constexpr TScenarioSettings Defaults{}; // the inputs' defaults (sim/inputs.h)

TEST(AdvanceSimulation, FirstStepAfterStartUp) {
  const TSimulationState s = Trace(Defaults, 0, {0}).at(0);
  EXPECT_FALSE(s.RecalcPending);
  EXPECT_REAL_EQ(s.RefractiveIndex, Dec("1.5"));
  EXPECT_REAL_EQ(s.LightSpeedInWater, Real(612));
  EXPECT_REAL_EQ(s.MoleculeSpacing, Dec("229.5"));
  EXPECT_REAL_EQ(s.AbsorptionDelay, NextReal(Dec("0.125"), false));
  EXPECT_REAL_NEAR(s.CyclePeriod[0], Dec("0.3035714286"), Dec("5e-11"));
  EXPECT_REAL_NEAR(s.CyclePeriod[1], Dec("0.5416666667"), Dec("5e-11"));
  EXPECT_REAL_EQ(s.CyclePeriod[3], s.CyclePeriod[0]); // equal closing speeds at frame speed 0
  EXPECT_REAL_EQ(s.CyclePeriod[2], s.CyclePeriod[1]);
  EXPECT_REAL_EQ(s.SimTime, Real(0));
  EXPECT_REAL_EQ(s.WaterShift, Real(0));
  EXPECT_REAL_TEXT(s.PhotonPos[0], "917.779679999999999984");
  EXPECT_REAL_TEXT(s.PhotonPos[1], "917.779679999999999984");
  EXPECT_REAL_EQ(s.PhotonPos[2], Real(0));
  EXPECT_REAL_EQ(s.PhotonPos[3], Real(0));
  for (int i = 0; i < TrackCount; ++i) {
    EXPECT_REAL_EQ(s.ReferencePos[i], s.PhotonPos[i]);
  }
  EXPECT_REAL_NEAR(s.OppositePos[0], Dec("458.77968"), Digits5);
  EXPECT_REAL_NEAR(s.OppositePos[1], Dec("458.77968"), Digits5);
  EXPECT_REAL_EQ(s.OppositePos[2], Real(459));
  EXPECT_REAL_EQ(s.OppositePos[3], Real(459));
}

TEST(AdvanceSimulation, SecondStepPutsTheUpperTracksOnTheirMolecule) {
  const TSimulationState s = Trace(Defaults, 0, {1}).at(1);
  EXPECT_REAL_EQ(s.SimTime, TimeStep);
  for (int i = 0; i < TrackCount; ++i) {
    EXPECT_REAL_EQ(s.CyclePhase[i], TimeStep);
  }
  EXPECT_REAL_NEAR(s.WaterShift, Dec("0.11016"), Digits5);
  EXPECT_REAL_EQ(s.PhotonPos[0], 918 - s.WaterShift);
  EXPECT_REAL_NEAR(s.PhotonPos[1], Dec("917.88984"), Digits5);
  EXPECT_REAL_NEAR(s.PhotonPos[2], s.WaterShift, Dec("1e-16"));
  EXPECT_REAL_NEAR(s.PhotonPos[3], s.WaterShift, Dec("1e-16"));
}

TEST(AdvanceSimulation, FirstStepAfterAChangeRunsWithFrameCounterOne) {
  const TSimulationState s = Trace(Defaults, 1, {1}).at(1);
  EXPECT_REAL_NEAR(s.PhotonPos[0], Dec("917.66952"), Digits5);
  EXPECT_REAL_NEAR(s.PhotonPos[1], Dec("917.66952"), Digits5);
  EXPECT_REAL_NEAR(s.PhotonPos[2], Dec("0.11016"), Digits5);
  EXPECT_REAL_NEAR(s.PhotonPos[3], Dec("0.11016"), Digits5);
  EXPECT_REAL_NEAR(s.OppositePos[0], Dec("458.66952"), Digits5);
  EXPECT_REAL_NEAR(s.OppositePos[2], Dec("459.11016"), Digits5);
}

TEST(AdvanceSimulation, OneCycleWithTheDefaults) {
  const auto s = Trace(Defaults, 0, {416, 417, 418, 1011, 1012, 1805, 1806});
  EXPECT_LT(s.at(416).CyclePhase[0], s.at(416).AbsorptionDelay); // last absorbed frame
  EXPECT_REAL_NEAR(s.at(416).PhotonPos[0], Dec("872.17344"), Digits5);
  EXPECT_REAL_NEAR(s.at(417).PhotonPos[0], Dec("872.54064"), Digits5); // (0.0001 + 0.0003) * 918 further
  EXPECT_REAL_NEAR(s.at(418).PhotonPos[0], Dec("872.81604"), Digits5);
  EXPECT_REAL_NEAR(s.at(1011).PhotonPos[0], Dec("118.12824"), Digits5);
  EXPECT_REAL_NEAR(s.at(1012).CyclePhase[0], Dec("0.0000286"), Dec("5e-8"));
  EXPECT_REAL_NEAR(s.at(1012).PhotonPos[0], Dec("118.01808"), Digits5);
  EXPECT_REAL_NEAR(s.at(1012).PhotonPos[3], Dec("799.98192"), Digits5);
  EXPECT_GE(s.at(1805).CyclePhase[1], s.at(1805).AbsorptionDelay); // still travelling
  EXPECT_REAL_NEAR(s.at(1806).PhotonPos[1], Dec("489.55104"), Digits5);
  EXPECT_REAL_NEAR(s.at(1806).PhotonPos[2], Dec("428.44896"), Digits5);
}

TEST(AdvanceSimulation, PhotonRidingItsMoleculeAcrossZero) {
  const auto s = Trace(Defaults, 0, {8333, 8334, 8335});
  EXPECT_REAL_NEAR(s.at(8333).PhotonPos[0], Dec("0.03672"), Digits5);
  EXPECT_REAL_NEAR(s.at(8333).WaterShift, Dec("229.46328"), Digits5);
  EXPECT_REAL_NEAR(s.at(8334).WaterShift, Dec("0.07344"), Digits5);
  EXPECT_REAL_NEAR(s.at(8334).PhotonPos[0], Dec("917.77968"), Digits5); // three times as far below 0
  EXPECT_REAL_NEAR(s.at(8335).PhotonPos[0], Dec("917.8164"), Digits5);  // back on its molecule
}

TEST(AdvanceSimulation, SnapCanMoveAnArrivingPhotonOffItsMolecule) {
  const TSimulationState twoMolecules = Trace({2, 99, 1}, 1, {952}).at(952);
  EXPECT_REAL_NEAR(twoMolecules.PhotonPos[3], Dec("0.026"), Dec("5e-4"));
  const TSimulationState fourMolecules = Trace({4, 99, 70}, 1, {16659}).at(16659);
  EXPECT_REAL_NEAR(fourMolecules.PhotonPos[1], Dec("65.010"), Dec("5e-4"));
}

TEST(AdvanceSimulation, PhaseJustBelowZeroCountsAsAbsorbed) {
  const TSimulationState s = Trace({10, 0, 0}, 0, {22500}).at(22500);
  EXPECT_REAL_EQ(s.SimTime, Dec("6.75"));
  for (int i = 0; i < TrackCount; ++i) {
    EXPECT_REAL_NEAR(s.CyclePeriod[i], Dec("0.15"), Dec("1e-20"));
    EXPECT_LT(s.CyclePhase[i], Real(0));
    EXPECT_REAL_NEAR(s.CyclePhase[i], -Dec("4.3e-19"), Dec("0.05e-19"));
  }
}

TEST(AdvanceSimulation, WaterAtRestKeepsTheLatticeStillAndPeriodsEqual) {
  const TSimulationState s = Trace({5, 0, 0}, 0, {700}).at(700);
  EXPECT_REAL_EQ(s.WaterShift, Real(0));
  EXPECT_REAL_NEAR(s.CyclePeriod[0], Dec("0.3"), Dec("1e-18"));
  for (int i = 1; i < TrackCount; ++i) {
    EXPECT_REAL_EQ(s.CyclePeriod[i], s.CyclePeriod[0]);
  }
}

TEST(AdvanceSimulation, OppositePosIsHalfTheCountAhead) {
  // h = Trunc(N / 2) spacings ahead: 0 for one molecule, 2 for five.
  const TSimulationState one = Trace({1, 0, 40}, 0, {30}).at(30);
  EXPECT_REAL_EQ(one.MoleculeSpacing, one.RingLength);
  EXPECT_REAL_NEAR(one.AbsorptionDelay, Dec("0.5"), Dec("1e-18"));
  for (int i = 0; i < TrackCount; ++i) {
    EXPECT_REAL_EQ(one.OppositePos[i], one.ReferencePos[i]);
  }
  const TSimulationState five = Trace({5, 0, 40}, 0, {30}).at(30);
  for (int i = 0; i < TrackCount; ++i) {
    EXPECT_REAL_EQ(five.OppositePos[i], RingWrap(2 * five.MoleculeSpacing + five.ReferencePos[i], 918));
  }
  // Two spacings of 183.6 ahead of 900 cross the ring's end: 1267.2 wraps to 349.2.
  const Real spacing = Dec("183.6");
  EXPECT_REAL_NEAR(RingWrap(2 * spacing + 900, 918), Dec("349.2"), Dec("1e-12"));
}

TEST(AdvanceSimulation, MoleculeCountBelowOneLeavesTheStateUntouched) {
  for (int32_t count : {0, -1}) {
    THeadlessModel model(Defaults);
    model.Start(0);
    model.State.MoleculeCount = count;
    const TSimulationState before = model.State;
    AdvanceSimulation(model.State);
    EXPECT_STATES_IDENTICAL(before, model.State) << "count " << count;
  }
}

TEST(AdvanceSimulation, StartingAgainGivesTheSameRun) {
  const TSimulationState first = Trace({7, 33, 61}, 0, {5000}).at(5000);
  const TSimulationState second = Trace({7, 33, 61}, 0, {5000}).at(5000);
  for (int i = 0; i < TrackCount; ++i) {
    EXPECT_REAL_EQ(second.PhotonPos[i], first.PhotonPos[i]);
  }
}

// Pins a long run by its final values: any change to the arithmetic or to
// the order of its operations shows here.
// Each model keeps its own state: two run frame by frame in turns end as each
// does alone.
TEST(AdvanceSimulation, ModelsSideBySideDoNotTouchEachOther) {
  THeadlessModel a({7, 33, 61});
  THeadlessModel b({2, 0, 99});
  a.Start(0);
  b.Start(1);
  for (int frame = 0; frame < 3000; ++frame) {
    if (frame > 0) {
      a.State.FrameCounter += 1;
      b.State.FrameCounter += 1;
    }
    AdvanceSimulation(a.State);
    AdvanceSimulation(b.State);
  }
  EXPECT_STATES_IDENTICAL(a.State, Trace({7, 33, 61}, 0, {2999}).at(2999));
  EXPECT_STATES_IDENTICAL(b.State, Trace({2, 0, 99}, 1, {3000}).at(3000));
}

// With n = 1 no molecule holds light: every photon flies on at its light
// velocity, a whole step a frame, from the first step on.
TEST(AdvanceSimulation, WithoutAHoldLightFliesOnAtItsOwnVelocity) {
  for (const TMoleculeKind kind : {TMoleculeKind::Galilean, TMoleculeKind::Relativistic}) {
    THeadlessModel model({4, 0, 90, {1000, kind}});
    model.Start(0);
    Real expected[TrackCount] = {};
    const Real light[TrackCount] = {918, -918, 918, -918};
    model.Run(5000, [&] {
      EXPECT_EQ(model.State.AbsorptionDelay, 0);
      for (int i = 0; i < TrackCount; ++i) {
        expected[i] = RingWrap(light[i] * TimeStep + expected[i], model.State.RingLength);
        EXPECT_REAL_EQ(model.State.PhotonPos[i], expected[i]);
      }
      return !HasFailure();
    });
  }
}

// A relativistic molecule's hold is the Galilean one stretched by
// 1 / (1 - (w/c)^2); the window's options leave every bit as it was.
TEST(AdvanceSimulation, RelativisticHoldIsStretchedByTheDilationSquared) {
  const TSimulationState galilean = Trace({4, 0, 90, {1333, TMoleculeKind::Galilean}}, 0, {0}).at(0);
  const TSimulationState relativistic = Trace({4, 0, 90, {1333, TMoleculeKind::Relativistic}}, 0, {0}).at(0);
  const Real beta = relativistic.WaterVelocity / relativistic.LightSpeed;
  EXPECT_REAL_EQ(relativistic.AbsorptionDelay, galilean.AbsorptionDelay / (1 - beta * beta));
  EXPECT_REAL_EQ(galilean.RefractiveIndex, Real(1333) / Real(1000));
  EXPECT_STATES_IDENTICAL(Trace({7, 33, 61, {1500, TMoleculeKind::Galilean}}, 1, {3000}).at(3000),
                          Trace({7, 33, 61}, 1, {3000}).at(3000));
}

// A hold shorter than a frame (n close to 1, many molecules) still puts the
// photon onto its molecule in the frame in which each cycle begins: without
// skips the light crosses the ring at the model's own speed, below c.
TEST(AdvanceSimulation, HoldShorterThanAFrameStillSnapsEveryCycle) {
  THeadlessModel model({99, 0, 0, {1010, TMoleculeKind::Galilean}});
  model.Start(0);
  int64_t cycles = 0;
  int64_t turns = 0; // whole rings track 1 went round
  Real previousPhase = 0;
  Real previousPos = 0;
  Real first = 0;
  Real last = 0;
  model.Run(40000, [&] {
    const TSimulationState& s = model.State;
    EXPECT_LT(s.AbsorptionDelay, TimeStep);
    turns += s.PhotonPos[0] - previousPos < -s.RingLength / 2 ? 1 : 0; // round the ring toward larger x
    previousPos = s.PhotonPos[0];
    if (s.CyclePhase[0] < previousPhase) { // a cycle began: the photon is on a molecule
      EXPECT_REAL_NEAR(SnapToMolecule(s, s.PhotonPos[0], s.WaterShift, 0), s.PhotonPos[0], Real(1e-12));
      last = s.PhotonPos[0] + static_cast<Real>(turns) * s.RingLength;
      first = ++cycles == 1 ? last : first;
    }
    previousPhase = s.CyclePhase[0];
    return true;
  });
  ASSERT_GT(cycles, 100);
  // Each cycle takes the photon exactly one spacing further: no skips, no more.
  EXPECT_REAL_NEAR((last - first) / model.State.MoleculeSpacing, static_cast<Real>(cycles - 1), Real(1e-9));
}

// Why the window's step skips molecules, at n = 1.333 with the default four
// molecules and the apparatus at rest (docs/design.md works them through).
// An arriving photon has flown up to a frame's flight past the molecule it
// reached; in the lower view the snap takes the molecule of the photon's own
// cell, one on when a cell's edge lies between them, and in the upper view it
// takes one a spacing and a half or more below, two on. A photon riding its
// molecule up to a cell's edge lags it by a rounding error and lands in the
// cell behind. The skip-free step puts each on the molecule it reached.
TEST(SkipFree, PutsThePhotonOnTheMoleculeTheWindowsSnapSkips) {
  struct {
    int32_t Water;
    int Track;
    int64_t Frame;
    const char* Reached;    // where the molecule the photon reached stands
    const char* WindowSnap; // where the window's snap puts the photon
  } const rows[] = {
      {50, 4, 1667, "688.5459", "459.0459"},  // arrived 0.18 past its molecule, across the edge at 688.5
      {25, 2, 16664, "688.6836", "229.6836"}, // arrived 0.24 past, across 688.5: two spacings on
      {40, 4, 43750, "688.5", "459"},         // held: the photon 5.6e-17 short of the edge its molecule reached
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "water " << row.Water << ", track " << row.Track << ", frame " << row.Frame);
    const int i = row.Track - 1;
    const TSimulationState window = Trace({4, 0, row.Water, {1333}}, 0, {row.Frame}).at(row.Frame);
    const TSimulationState skipFree =
        Trace({4, 0, row.Water, {.RefractiveIndexThousandths = 1333, .SkipFree = true}}, 0, {row.Frame}).at(row.Frame);
    EXPECT_LT(window.CyclePhase[i], window.AbsorptionDelay); // held
    EXPECT_REAL_NEAR(window.PhotonPos[i], Dec(row.WindowSnap), Dec("1e-9"));
    EXPECT_REAL_NEAR(skipFree.PhotonPos[i], Dec(row.Reached), Dec("1e-9"));
  }
  // The held photon of the last row, a hair short of its molecule.
  const TSimulationState before = Trace({4, 0, 40, {1333}}, 0, {43749}).at(43749);
  EXPECT_REAL_TEXT(Abs(before.WaterVelocity) * TimeStep + before.PhotonPos[3], "688.499999999999999944");
}

// Where the model's motion puts track i's photon in the frame of `s`: cycle j
// began on the j-th molecule in its light's direction from the one it
// started on, molecule K standing at K * MoleculeSpacing + m t at time t;
// the photon rides it for the hold, then flies at its light's velocity.
Real ModelPosition(const TSimulationState& s, int i) {
  const Real w = Abs(s.WaterVelocity);
  const Real m = i < 2 ? -w : w;
  const Real light = i % 2 == 0 ? s.ForwardLightSpeed : -s.BackwardLightSpeed;
  const int64_t cycle = Trunc(s.SimTime / s.CyclePeriod[i]);
  const Real phase = s.CyclePhase[i];
  const Real start = static_cast<Real>(i % 2 == 0 ? cycle : -cycle) * s.MoleculeSpacing + m * (s.SimTime - phase);
  const Real hold = s.TrackDelay[i];
  if (phase < hold) {
    return start + m * phase;
  }
  return start + m * hold + light * (phase - hold);
}

// The skip-free step follows the model's own motion in every frame, to
// rounding errors: flights and holds begin and end at their times within the
// frame, and no photon ever leaves the molecule it reached. Short holds (n
// close to 1), one and two molecules, the fastest apparatus, relativistic
// and dispersive molecules included.
TEST(SkipFree, FollowsTheModelsMotionInEveryFrame) {
  const TScenarioSettings scenes[] = {
      {4, 0, 40, {.RefractiveIndexThousandths = 1500, .SkipFree = true}},
      {4, 0, 99, {.RefractiveIndexThousandths = 1333, .SkipFree = true}},
      {1, 0, 40, {.RefractiveIndexThousandths = 1500, .SkipFree = true}},
      {2, 99, 1, {.RefractiveIndexThousandths = 1500, .SkipFree = true}},
      {99, 99, 99, {.RefractiveIndexThousandths = 1001, .SkipFree = true}},
      {10, 60, 40, {.RefractiveIndexThousandths = 2400, .Molecules = TMoleculeKind::Relativistic, .SkipFree = true}},
      {20, 0, 99, {.RefractiveIndexThousandths = 1333, .Molecules = TMoleculeKind::Relativistic, .SkipFree = true}},
      // Dispersive molecules: each track holds for its own time.
      {9, 0, 60, {.WavelengthNm = 450, .Dispersive = true, .SkipFree = true}},
      {5, 0, 90, {.Molecules = TMoleculeKind::Relativistic, .WavelengthNm = 700, .Dispersive = true, .SkipFree = true}},
  };
  for (const TScenarioSettings& scene : scenes) {
    SCOPED_TRACE(testing::Message() << scene.MoleculeCount << " molecules, frame speed " << scene.FrameSpeed
                                    << ", water speed " << scene.WaterSpeed << ", n "
                                    << scene.Options.RefractiveIndexThousandths);
    THeadlessModel model(scene);
    model.Start(0);
    model.Run(20000, [&] {
      const TSimulationState& s = model.State;
      for (int i = 0; i < TrackCount; ++i) {
        Real off = FloatMod(s.PhotonPos[i] - ModelPosition(s, i), s.RingLength);
        off = off > s.RingLength / 2 ? off - s.RingLength : off < -s.RingLength / 2 ? off + s.RingLength : off;
        EXPECT_LT(Abs(off), Dec("1e-9")) << "track " << i + 1 << ", frame " << s.FrameCounter;
      }
      return !HasFailure();
    });
  }
}

// A measurement steps some tracks only: they get AdvanceSimulation's bits,
// and the others stay as they were.
TEST(AdvanceTracks, StepsTheMarkedTracksAsTheWholeStepDoes) {
  for (const bool skipFree : {false, true}) {
    const TScenarioSettings scene{7, 33, 61, {.RefractiveIndexThousandths = 1333, .SkipFree = skipFree}};
    THeadlessModel some(scene);
    some.Start(0);
    const bool tracks[TrackCount] = {true, false, true, false};
    const Real untouched = some.State.PhotonPos[1];
    for (int64_t frame = 0; frame <= 3000; ++frame) {
      some.State.FrameCounter = frame;
      AdvanceTracks(some.State, tracks);
    }
    const TSimulationState all = Trace(scene, 0, {3000}).at(3000);
    for (const int i : {0, 2}) {
      EXPECT_REAL_EQ(some.State.PhotonPos[i], all.PhotonPos[i]) << "track " << i + 1;
      EXPECT_REAL_EQ(some.State.CyclePhase[i], all.CyclePhase[i]) << "track " << i + 1;
    }
    EXPECT_REAL_EQ(some.State.WaterShift, all.WaterShift);
    EXPECT_REAL_EQ(some.State.PhotonPos[1], untouched);
  }
}

TEST(AdvanceSimulation, LongRunIsPinnedToTheBit) {
  const TSimulationState s = Trace({7, 33, 61}, 1, {200000}).at(200000);
  EXPECT_REAL_TEXT(s.SimTime, "60");
  EXPECT_REAL_TEXT(s.WaterShift, "104.055471278230180943");
  EXPECT_REAL_TEXT(s.PhotonPos[0], "528.104201568445132231");
  EXPECT_REAL_EQ(s.PhotonPos[1], Dec("610.6314135233158642"));
  EXPECT_REAL_TEXT(s.PhotonPos[2], "475.96081093346917823");
  EXPECT_REAL_TEXT(s.PhotonPos[3], "419.213041819077756961");
  EXPECT_REAL_TEXT(s.OppositePos[0], "32.9187755193452467606");
  EXPECT_REAL_TEXT(s.OppositePos[3], "790.602111355902671064");
}

TEST(FloatMod, TakesTheMultipleThatTheRoundedQuotientNames) {
  struct {
    Real X, M, Expected;
  } const rows[] = {{7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {-7, -3, -1}, {-Dec("3.5"), 2, -Dec("1.5")}};
  for (const auto& row : rows) {
    EXPECT_REAL_EQ(FloatMod(row.X, row.M), row.Expected) << row.X << " mod " << row.M;
  }
}

TEST(AdvanceBy, FirstFrameOfAStageMovesByElapsedPlusOneStep) {
  struct {
    Real Elapsed, Expected;
  } const rows[] = {{Dec("0.0001"), Dec("100.4")}, {0, Dec("100.3")}, {TimeStep, Dec("100.3")}, {Dec("0.0005"), Dec("100.3")}, {-Dec("0.0001"), Dec("100.2")}};
  for (const auto& row : rows) {
    EXPECT_REAL_NEAR(AdvanceBy(100, row.Elapsed, 1000), row.Expected, Dec("1e-15")) << "elapsed " << row.Elapsed;
  }
  EXPECT_REAL_EQ(AdvanceBy(100, TimeStep, 1000), 1000 * TimeStep + 100); // second rule at exactly TimeStep
}

TEST(SnapToMolecule, Table) {
  TSimulationState state{};
  state.MoleculeSpacing = 100;
  state.RingLength = 400;
  struct {
    Real Position, Shift, Velocity, Expected, Wrapped;
  } const rows[] = {
      {250, 30, -1, 270, 270}, {230, 30, -1, 270, 270},  {220, 30, -1, 170, 170},  {210, 30, -1, 170, 170},
      {330, 70, -1, 330, 330}, {290, 70, -1, 130, 130},  {250, 0, -1, 200, 200},   {150, 0, 0, 100, 100},
      {151, 0, 0, 200, 200},   {250, 30, 1, -170, 230},  {290, 30, 1, -170, 230},  {-10, 5, -1, -25, 375},
  };
  for (const auto& row : rows) {
    const Real snapped = SnapToMolecule(state, row.Position, row.Shift, row.Velocity);
    EXPECT_REAL_EQ(snapped, row.Expected) << row.Position << " shift " << row.Shift << " v " << row.Velocity;
    EXPECT_REAL_EQ(RingWrap(snapped, 400), row.Wrapped);
  }
}

TEST(PhotonNextPosition, PhaseEqualToTheDelayTravels) {
  TSimulationState state{};
  state.RingLength = 918;
  state.MoleculeSpacing = Dec("229.5");
  state.WaterShift = 0;
  EXPECT_REAL_EQ(PhotonNextPosition(state, 100, Dec("0.1"), Dec("0.1"), -5, 918), (TimeStep + 0) * 918 + 100);
}

TEST(RingWrap, EdgesOfTheRing) {
  EXPECT_REAL_NEAR(RingWrap(-Dec("0.22032"), 918), Dec("917.77968"), Dec("1e-15"));
  EXPECT_REAL_EQ(RingWrap(-918, 918), Real(0));
  EXPECT_REAL_EQ(RingWrap(918, 918), Real(0));
  EXPECT_REAL_EQ(RingWrap(-Dec("1e-20"), 918), Real(918));
}

} // namespace
