// The measurement on threads, compiled with -fno-elide-constructors (this
// suite's own copy of measure_jobs.cpp): the list of results then leaves
// MeasureWaterSpeeds by a move at its return, not built in place, so a helper
// thread still writing into it after the return statement would write into
// an emptied list. The helpers must have ended before the return.
#include "tools/measure/measure_jobs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(MeasureJobsUnelided, EveryHelperEndsBeforeTheResultsAreReturned) {
  TMeasureSettings settings;
  settings.WaterSpeeds = {10, 20};
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex lock;
  std::condition_variable changed;
  bool helperStarted = false;
  bool callerDone = false;
  // Two threads, two water speeds: each takes one. The caller's own returns
  // once a helper has taken the other; the helper's ends a while after the
  // caller's has been told done, when the caller has left its work behind.
  const auto measure = [&](const TMeasureSettings&, int32_t water, const TMeasureProgress&) {
    std::unique_lock<std::mutex> guard(lock);
    if (std::this_thread::get_id() == caller) {
      changed.wait(guard, [&] { return helperStarted; });
    } else {
      helperStarted = true;
      changed.notify_all();
      changed.wait(guard, [&] { return callerDone; });
      guard.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    TWaterSpeedMeasurement result;
    result.WaterSpeed = water;
    return result;
  };
  const auto progress = [&](size_t, double) {
    if (std::this_thread::get_id() == caller) {
      const std::lock_guard<std::mutex> guard(lock);
      callerDone = true;
      changed.notify_all();
    }
  };
  const std::vector<TWaterSpeedMeasurement> results = MeasureWaterSpeeds(settings, 2, progress, measure);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].WaterSpeed, 10);
  EXPECT_EQ(results[1].WaterSpeed, 20);
}

} // namespace
