// Measuring a list of water speeds on several threads at once: each water
// speed is a run of its own on a model of its own, so the results are those
// of one run after the other, whatever the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "measure/measure.h"

// Told now and then, from whichever thread: how many water speeds are done
// and the fraction (0..1) of the whole list's work done so far.
using TListProgress = std::function<void(size_t done, double fraction)>;

// The threads a measurement of `count` water speeds uses for --jobs `jobs`:
// 0 asks for one per processor; never more than the water speeds.
int MeasureThreads(int32_t jobs, size_t count);

// The measurement of one water speed: MeasureWaterSpeed, or a test's stand-in.
using TMeasureOne =
    std::function<TWaterSpeedMeasurement(const TMeasureSettings&, int32_t waterSpeed, const TMeasureProgress&)>;

// Measures every water speed of settings.WaterSpeeds (`measure`), `threads`
// at a time, the fastest water first (its run is the longest, so it goes
// beside the others rather than after them). The results stand in the list's
// order; every thread has ended before they are returned. Progress calls are
// made one at a time.
std::vector<TWaterSpeedMeasurement> MeasureWaterSpeeds(const TMeasureSettings& settings, int threads,
                                                       const TListProgress& progress = {},
                                                       const TMeasureOne& measure = MeasureWaterSpeed);
