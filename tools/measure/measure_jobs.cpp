#include "measure_jobs.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

int MeasureThreads(int32_t jobs, size_t count) {
  size_t threads = jobs > 0 ? static_cast<size_t>(jobs) : std::max(1u, std::thread::hardware_concurrency());
  threads = std::min(threads, std::max<size_t>(count, 1));
  return static_cast<int>(threads);
}

std::vector<TWaterSpeedMeasurement> MeasureWaterSpeeds(const TMeasureSettings& settings, int threads,
                                                       const TListProgress& progress, const TMeasureOne& measure) {
  const std::vector<int32_t>& speeds = settings.WaterSpeeds;
  std::vector<TWaterSpeedMeasurement> results(speeds.size());
  // The fastest water first.
  std::vector<size_t> order(speeds.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return speeds[a] > speeds[b]; });

  std::atomic<size_t> next{0};
  std::mutex told; // guards the fractions, the count done and the progress calls
  std::vector<double> fractions(speeds.size(), 0.0);
  size_t done = 0;
  const auto tell = [&](size_t index, double fraction, bool finished) {
    if (!progress) {
      return;
    }
    const std::lock_guard<std::mutex> lock(told);
    fractions[index] = fraction;
    done += finished ? 1 : 0;
    const double sum = std::accumulate(fractions.begin(), fractions.end(), 0.0);
    progress(done, speeds.empty() ? 1.0 : sum / static_cast<double>(speeds.size()));
  };
  const auto work = [&] {
    for (size_t at = next++; at < order.size(); at = next++) {
      const size_t index = order[at];
      TWaterSpeedMeasurement result =
          measure(settings, speeds[index], [&](double fraction) { tell(index, fraction, false); });
      results[index] = std::move(result);
      tell(index, 1.0, true);
    }
  };
  std::vector<std::jthread> helpers;
  for (int thread = 1; thread < threads; ++thread) {
    helpers.emplace_back(work);
  }
  work();
  // The helpers write into `results` until they end: join them before the
  // return copies or moves it (the copy is elided only where the compiler
  // chooses to).
  for (std::jthread& helper : helpers) {
    helper.join();
  }
  return results;
}
