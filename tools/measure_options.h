// The options of fizeau-trace --measure: the list of water speeds, and which
// options go with the measurement and which only with the trace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TTraceOptions;

// The water speeds measured when --water-speeds is not given: 0, 5, ..., 95, 99 percent.
std::vector<int32_t> DefaultWaterSpeeds();

// A comma list of integers 0..99 and ranges A-B (every integer from A to B) or
// A-B/S (from A in steps of S, B always included), e.g. "0-99/5" or "0,40,90-99".
// Digits only, no blanks or signs; A <= B; S from 1 to 99. The result is sorted,
// each speed once. Nothing for a bad list.
std::optional<std::vector<int32_t>> ParseWaterSpeedList(std::string_view text);

// What the error line says --water-speeds takes.
inline constexpr std::string_view WaterSpeedListAccepts = "a comma list of integers 0..99 and ranges A-B or A-B/S";

// A file name for --plot: a name, then ".png" in any case.
bool IsPngFileName(std::string_view path);

// What the error line says --plot takes.
inline constexpr std::string_view PlotFileAccepts = "a file name ending in .png";

// The measurement options in the form the option table checks. Returns false
// and sets `error` to one line when --measure meets an option of the trace
// (--every, --snapshot, --first-frame, --frames, --water-speed), or when an option
// of the measurement is given without --measure.
bool CheckMeasureOptions(const TTraceOptions& options, std::string& error);
