// The measurement alone: the default list of water speeds ("Measure all" on
// the page, fizeau-trace --measure's default), one water speed after another
// on one thread, as fizeau-trace --measure --jobs 1 runs it and each of the
// page's workers runs its share. With the window's step and with the
// skip-free one, at the window's scene (4 molecules, n = 1.5, Galilean), in
// real water with relativistic molecules, and with 99 molecules. Counters:
// the frames of the model the list covers (the table's "The model ran N
// frames"), and the photon places the measurement computes (one per track
// and frame stepped; one per cycle where the skip-free measurement goes from
// cycle to cycle).
//
//   build/bench/measure_bench         (x87)
//   build-soft/bench/measure_bench    (the software real, as on the page)
#include <benchmark/benchmark.h>

#include "measure/measure.h"

namespace {

struct TScene {
  int32_t Molecules;
  int32_t Thousandths;
  TMoleculeKind Kind;
};

constexpr TScene Scenes[] = {
    {4, 1500, TMoleculeKind::Galilean},
    {4, 1333, TMoleculeKind::Relativistic},
    {99, 1500, TMoleculeKind::Galilean},
};

void MeasureAll(benchmark::State& state) {
  const bool skipFree = state.range(0) != 0;
  const TScene& scene = Scenes[state.range(1)];
  const TMeasureSettings settings{scene.Molecules, 0, DefaultWaterSpeeds(), DefaultMeasureCycles,
                                  {.RefractiveIndexThousandths = scene.Thousandths,
                                   .Molecules = scene.Kind,
                                   .SkipFree = skipFree}};
  int64_t frames = 0;
  int64_t places = 0;
  for (auto _ : state) {
    frames = 0;
    places = 0;
    for (const int32_t water : settings.WaterSpeeds) {
      const TWaterSpeedMeasurement result = MeasureWaterSpeed(settings, water);
      frames += result.FramesRun;
      places += result.PlacesComputed;
      benchmark::DoNotOptimize(result.Tracks[0].Measured);
    }
  }
  state.SetLabel(std::string(skipFree ? "skip-free" : "window") + ", " + std::to_string(scene.Molecules) +
                 " molecules, n " + std::to_string(scene.Thousandths) + "/1000, " +
                 (scene.Kind == TMoleculeKind::Relativistic ? "relativistic" : "Galilean"));
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["places"] = static_cast<double>(places);
}
BENCHMARK(MeasureAll)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
