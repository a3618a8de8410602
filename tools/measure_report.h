// The measurement as text: an aligned table for people, or CSV.
#pragma once

#include <cstdio>
#include <vector>

#include "measure.h"

// The CSV header line, without its newline.
extern const char MeasureCsvHeader[];

// Writes the table: a heading naming the settings, one row per water speed and
// track, and notes on any ambiguous value. Returns false when a write failed.
bool WriteMeasureTable(std::FILE* out, const TMeasureSettings& settings,
                       const std::vector<TWaterSpeedMeasurement>& results);

// Writes the CSV header and one row per water speed and track; "n/a" stands
// for an ambiguous measured value and, away from frame speed 0, for Fresnel's
// and the relativistic value. Returns false when a write failed.
bool WriteMeasureCsv(std::FILE* out, const TMeasureSettings& settings,
                     const std::vector<TWaterSpeedMeasurement>& results);
