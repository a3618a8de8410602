#include "measure_options.h"

#include <algorithm>
#include <span>

#include "tools/output/output_file.h"

namespace {

constexpr int32_t MaxWaterSpeed = WaterSpeedInput.MaxValue;

// One speed of a list: digits only (no sign, no blank), 0..99.
std::optional<int32_t> ParseListSpeed(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::optional<int64_t> value = ParseWholeNumber(text, WaterSpeedInput.MinValue, MaxWaterSpeed);
  if (!value) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*value);
}

// Marks the speeds of one item of the list: A, A-B or A-B/S.
bool MarkItem(std::string_view item, bool (&marked)[MaxWaterSpeed + 1]) {
  const size_t dash = item.find('-');
  if (dash == std::string_view::npos) {
    const std::optional<int32_t> speed = ParseListSpeed(item);
    if (!speed) {
      return false;
    }
    marked[*speed] = true;
    return true;
  }
  std::string_view last = item.substr(dash + 1);
  std::optional<int32_t> step = 1;
  if (const size_t slash = last.find('/'); slash != std::string_view::npos) {
    step = ParseListSpeed(last.substr(slash + 1));
    last = last.substr(0, slash);
  }
  const std::optional<int32_t> from = ParseListSpeed(item.substr(0, dash));
  const std::optional<int32_t> to = ParseListSpeed(last);
  if (!from || !to || !step || *step < 1 || *from > *to) {
    return false;
  }
  for (int32_t speed = *from; speed < *to; speed += *step) {
    marked[speed] = true;
  }
  marked[*to] = true;
  return true;
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr TIntegerOption<TMeasureOptions> IntegerOptions[] = {
    {"--cycles", 1, 1000000, {}, &TMeasureOptions::Cycles},
    {"--jobs", 1, MaxMeasureJobs, {}, &TMeasureOptions::Jobs},
};

} // namespace

std::optional<std::vector<int32_t>> ParseWaterSpeedList(std::string_view text) {
  bool marked[MaxWaterSpeed + 1] = {};
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    if (!MarkItem(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start),
                  marked)) {
      return std::nullopt;
    }
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  std::vector<int32_t> speeds;
  for (int32_t speed = 0; speed <= MaxWaterSpeed; ++speed) {
    if (marked[speed]) {
      speeds.push_back(speed);
    }
  }
  return speeds;
}

bool IsPngFileName(std::string_view path) { return IsFileNameEndingIn(path, ".png"); }

TOptionRead ReadMeasureOption(TArgumentReader& reader, TMeasureOptions& options, std::string& error) {
  const std::string_view name = reader.Name();
  if (name == "--measure" || name == "--csv" || name == "--wide") {
    if (!reader.NoValue(error)) {
      return TOptionRead::Refused;
    }
    (name == "--measure" ? options.Enabled : name == "--csv" ? options.Csv : options.Wide) = true;
    return TOptionRead::Read;
  }
  if (name == "--water-speeds" || name == "--plot") {
    const bool plot = name == "--plot";
    const std::string_view accepts = plot ? PlotFileAccepts : WaterSpeedListAccepts;
    const std::optional<std::string_view> value = reader.Value(accepts, error);
    if (!value) {
      return TOptionRead::Refused;
    }
    std::optional<std::vector<int32_t>> speeds;
    if (plot ? !IsPngFileName(*value) : !(speeds = ParseWaterSpeedList(*value))) {
      error = RefusedValue(name, accepts, *value);
      return TOptionRead::Refused;
    }
    if (plot) {
      options.PlotFile = *value;
    } else {
      options.WaterSpeeds = std::move(*speeds);
    }
    return TOptionRead::Read;
  }
  return ReadIntegerOption<TMeasureOptions>(reader, IntegerOptions, options, error);
}

bool CheckMeasureOptions(const TMeasureOptions& options, std::span<const std::string> given, std::string& error) {
  static constexpr std::string_view TraceOnly[] = {"--every", "--snapshot", "--first-frame", "--frames",
                                                   "--water-speed"};
  static constexpr std::string_view MeasureOnly[] = {"--water-speeds", "--cycles", "--jobs", "--csv", "--wide",
                                                     "--plot"};
  for (const std::string& name : given) {
    if (options.Enabled && Contains(TraceOnly, name)) {
      error = "fizeau-trace: " + name + " is an option of the trace and cannot be used with --measure";
      if (name == "--water-speed") {
        error += " (it takes --water-speeds LIST)";
      }
      return false;
    }
    if (!options.Enabled && Contains(MeasureOnly, name)) {
      error = "fizeau-trace: " + name + " works only with --measure";
      return false;
    }
  }
  if (options.Csv && options.Wide) {
    error = "fizeau-trace: --wide is a form of the table and cannot be used with --csv";
    return false;
  }
  return true;
}
