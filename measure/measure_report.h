// The measurement as text: an aligned table for people, or CSV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "measure.h"

// The CSV header line, without its newline.
extern const char MeasureCsvHeader[];

// The forms of the table: Narrow fits 100 columns (speeds as u/c only); Wide
// adds every speed in pixels per time unit and the difference in px/t.
enum class TTableForm { Narrow, Wide };

// "1 molecule", "4 molecules".
std::string MoleculesText(int32_t count);

// The table: the settings and a legend of the columns and marks, then one row
// per water speed and track, each row with skips marked "*" and each
// ambiguous one "?", then the frames run and how many rows were marked.
// Empty for no results.
std::string MeasureTableText(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results,
                             TTableForm form = TTableForm::Narrow);

// The CSV rows of one water speed, one line per track, each ending in a
// newline; "n/a" stands for an ambiguous measured value, for the difference
// in percent of a prediction of 0 and, away from frame speed 0, for Fresnel's
// and the relativistic value.
std::string MeasureCsvRows(const TMeasureSettings& settings, const TWaterSpeedMeasurement& result);

// The whole CSV: the header line, then the rows of every water speed.
std::string MeasureCsvText(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results);
