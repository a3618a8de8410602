// Cost of one propagation step per frame, and heap allocations in the per-frame path.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "sim/scenario.h"

namespace {

// Args: molecules, then 1 for the skip-free step (0: the window's).
void AdvanceSimulationPerFrame(benchmark::State& state) {
  THeadlessModel model({static_cast<int32_t>(state.range(0)), 30, 40, {.SkipFree = state.range(1) != 0}});
  model.Start(0);
  TSimulationState& s = model.State;
  AdvanceSimulation(s); // the recompute after the restart is not a per-frame cost
  s.FrameCounter += 1;
  const uint64_t allocationsBefore = AllocationCount();
  for (auto _ : state) {
    AdvanceSimulation(s);
    s.FrameCounter += 1;
    benchmark::DoNotOptimize(s.PhotonPos[0]);
  }
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations()));
}
BENCHMARK(AdvanceSimulationPerFrame)->ArgsProduct({{4, 99}, {0, 1}});

// The shared frame runner the tool uses, trace rows not printed.
void RunFramesPerFrame(benchmark::State& state) {
  THeadlessModel model({static_cast<int32_t>(state.range(0)), 30, 40});
  model.Start(0);
  const uint64_t allocationsBefore = AllocationCount();
  for (auto _ : state) {
    model.Run(1000, [] { return true; });
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations() * 1000));
}
BENCHMARK(RunFramesPerFrame)->Arg(4)->Arg(99);

} // namespace

BENCHMARK_MAIN();
