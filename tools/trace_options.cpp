#include "trace_options.h"

#include "output_file.h"

#include <limits>
#include <type_traits>
#include <variant>

namespace {

constexpr std::string_view Usage =
    "usage: fizeau-trace [--molecules N] [--frame-speed P] [--water-speed P] [--frames K]\n"
    "                    [--first-frame 0|1] [--every S] [--snapshot FRAME:FILE]...\n"
    "\n"
    "Runs the light-in-moving-water model without a window and prints one CSV row\n"
    "per printed frame: the frame counter, SimTime, WaterShift, and for the four\n"
    "photon tracks CyclePhase, PhotonPos and OppositePos, each real with 21\n"
    "significant digits (reads back to the same 80-bit value).\n"
    "\n"
    "  --molecules N     water molecules in the ring, 1..99 (default 4)\n"
    "  --frame-speed P   speed of the apparatus in percent of c, 0..99 (default 0)\n"
    "  --water-speed P   speed of the water in percent, 0..99 (default 40)\n"
    "  --frames K        frames to run, 1..2147483647 (default 3334)\n"
    "  --first-frame F   0: the first step after start-up; 1: the first step after\n"
    "                    a change of the settings (default 0)\n"
    "  --every S         print every S-th frame, S >= 1 (default 1)\n"
    "  --snapshot FRAME:FILE\n"
    "                    after the step of frame FRAME (a frame of the run) write\n"
    "                    both views as the window shows them, one above the other,\n"
    "                    to FILE (.png or .ppm); may be given more than once\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "       fizeau-trace --measure [--molecules N] [--frame-speed P] [--water-speeds LIST]\n"
    "                    [--cycles C] [--csv | --wide] [--plot FILE.png]\n"
    "\n"
    "Measures each photon track's average speed relative to the apparatus, for each\n"
    "water speed of the list, and prints it beside the model's prediction and, at\n"
    "frame speed 0, Fresnel's drag and the relativistic velocity addition.\n"
    "\n"
    "  --water-speeds L  water speeds in percent: integers 0..99 and ranges A-B or\n"
    "                    A-B/S (B included), comma-separated (default 0-99/5)\n"
    "  --cycles C        whole cycles of the slowest track to measure, 1..1000000\n"
    "                    (default 200)\n"
    "  --csv             CSV with a header line instead of the table\n"
    "  --wide            the table with every speed in px/t as well (152 columns)\n"
    "  --plot FILE.png   also draw the measured speeds against the water speed\n"
    "\n"
    "       fizeau-trace --video FILE [--molecules N] [--frame-speed P] [--water-speed P]\n"
    "                    [--first-frame 0|1] [--frames K] [--every S] [--fps R]\n"
    "\n"
    "Writes both views of frames F, F + S, F + 2S, ... (K frames of the model in\n"
    "all) as a clip at R pictures per second, each picture as --snapshot draws it.\n"
    "The file's ending picks the format: .mp4 (H.264, plays in browsers and slide\n"
    "programs), .webm (VP9) or .gif (the exact colours, looping). With --video,\n"
    "--every defaults to 40 and --frames to 12000: at the default settings and\n"
    "30 pictures per second a photon crosses the ring in about 5 s (3 s with the\n"
    "water, 6.5 s against it), and the clip lasts 10 s.\n"
    "\n"
    "  --video FILE      the clip to write (.mp4, .webm or .gif)\n"
    "  --fps R           pictures per second, 1..240 (a GIF 1..50; default 30)\n"
    "\n"
    "Exit status: 0 when done; 2 for a usage error, found before anything runs\n"
    "(a bad option, or an output file that cannot be written); 1 for a failure\n"
    "while running (stdout, a snapshot, the plot or the video could not be\n"
    "written). Every error is one line on stderr naming the option and the file.\n";

// The field an integer option fills; the table's range keeps the value inside its type.
using TIntegerField = std::variant<int32_t TTraceOptions::*, int64_t TTraceOptions::*>;

struct TIntegerOption {
  std::string_view Name;
  int64_t Min;
  int64_t Max;
  std::string_view Accepts; // what the error line says the option takes
  TIntegerField Field;
};

constexpr int64_t NoUpperBound = std::numeric_limits<int64_t>::max();

constexpr TIntegerOption IntegerOptions[] = {
    {"--molecules", 1, 99, "an integer from 1 to 99", &TTraceOptions::Molecules},
    {"--frame-speed", 0, 99, "an integer from 0 to 99", &TTraceOptions::FrameSpeed},
    {"--water-speed", 0, 99, "an integer from 0 to 99", &TTraceOptions::WaterSpeed},
    {"--frames", 1, 2147483647, "an integer from 1 to 2147483647", &TTraceOptions::Frames},
    {"--first-frame", 0, 1, "0 or 1", &TTraceOptions::FirstFrame},
    {"--every", 1, NoUpperBound, "an integer of at least 1", &TTraceOptions::Every},
    {"--cycles", 1, 1000000, "an integer from 1 to 1000000", &TTraceOptions::Cycles},
};

// Stores a value inside the option's range into the field the table names.
void Store(TTraceOptions& options, const TIntegerOption& option, int64_t value) {
  std::visit([&](auto field) { options.*field = static_cast<std::remove_reference_t<decltype(options.*field)>>(value); },
             option.Field);
}

constexpr std::string_view SnapshotAccepts = "FRAME:FILE, a frame number and a file name ending in .png or .ppm";

// FRAME:FILE, split at the first colon; the frame is checked against the run later.
std::optional<TSnapshotRequest> ParseSnapshotRequest(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int64_t> frame = ParseBoundedInteger(text.substr(0, colon), 0, 2147483647);
  const std::string_view file = text.substr(colon + 1);
  if (!frame || !IsSnapshotFileName(file)) {
    return std::nullopt;
  }
  return TSnapshotRequest{*frame, std::string(file)};
}

// Every snapshot's frame is one that the run steps through.
bool CheckSnapshotFrames(const TTraceOptions& options, std::string& error) {
  const int64_t last = options.FirstFrame + options.Frames - 1;
  for (const TSnapshotRequest& request : options.Snapshots) {
    if (request.Frame < options.FirstFrame || request.Frame > last) {
      error = "fizeau-trace: --snapshot frame " + std::to_string(request.Frame) + " is outside the run (frames " +
              std::to_string(options.FirstFrame) + " to " + std::to_string(last) + ")";
      return false;
    }
  }
  return true;
}

} // namespace

std::string_view TraceUsage() { return Usage; }

std::optional<TTraceOptions> ParseTraceOptions(std::span<const char* const> args, std::string& error) {
  TTraceOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
      continue;
    }
    if (arg == "--version") {
      options.Version = true;
      continue;
    }
    std::optional<std::string_view> inlineValue;
    if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      inlineValue = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    options.GivenOptions.emplace_back(arg);
    // The option's value: after "=" or the next argument.
    const auto takeValue = [&](std::string_view accepts) -> std::optional<std::string_view> {
      if (inlineValue) {
        return inlineValue;
      }
      if (i + 1 >= args.size()) {
        error = "fizeau-trace: " + std::string(arg) + " needs a value: " + std::string(accepts);
        return std::nullopt;
      }
      return std::string_view(args[++i]);
    };
    if (arg == "--measure" || arg == "--csv" || arg == "--wide") {
      if (inlineValue) {
        error = "fizeau-trace: " + std::string(arg) + " takes no value";
        return std::nullopt;
      }
      (arg == "--measure" ? options.Measure : arg == "--csv" ? options.Csv : options.Wide) = true;
      continue;
    }
    if (arg == "--water-speeds" || arg == "--plot") {
      const bool plot = arg == "--plot";
      const std::string_view accepts = plot ? PlotFileAccepts : WaterSpeedListAccepts;
      const std::optional<std::string_view> taken = takeValue(accepts);
      if (!taken) {
        return std::nullopt;
      }
      const std::string_view value = *taken;
      std::optional<std::vector<int32_t>> speeds;
      if (plot ? !IsPngFileName(value) : !(speeds = ParseWaterSpeedList(value))) {
        error = "fizeau-trace: " + std::string(arg) + " takes " + std::string(accepts) + ", not " + QuotedArgument(value);
        return std::nullopt;
      }
      if (plot) {
        options.PlotFile = value;
      } else {
        options.WaterSpeeds = std::move(*speeds);
      }
      continue;
    }
    if (arg == "--snapshot") {
      const std::optional<std::string_view> taken = takeValue(SnapshotAccepts);
      if (!taken) {
        return std::nullopt;
      }
      const std::string_view value = *taken;
      const std::optional<TSnapshotRequest> request = ParseSnapshotRequest(value);
      if (!request) {
        error = "fizeau-trace: --snapshot takes " + std::string(SnapshotAccepts) + ", not " + QuotedArgument(value);
        return std::nullopt;
      }
      options.Snapshots.push_back(*request);
      continue;
    }
    if (IsVideoOption(arg)) {
      const std::optional<std::string_view> taken = takeValue(VideoOptionAccepts(arg));
      if (!taken || !ParseVideoOption(arg, *taken, options.Video, error)) {
        return std::nullopt;
      }
      continue;
    }
    const TIntegerOption* option = nullptr;
    for (const TIntegerOption& candidate : IntegerOptions) {
      if (candidate.Name == arg) {
        option = &candidate;
      }
    }
    if (option == nullptr) {
      error = "fizeau-trace: unknown option " + QuotedArgument(arg) + " (try --help)";
      return std::nullopt;
    }
    const std::optional<std::string_view> taken = takeValue(option->Accepts);
    if (!taken) {
      return std::nullopt;
    }
    const std::string_view value = *taken;
    const std::optional<int64_t> parsed = ParseBoundedInteger(value, option->Min, option->Max);
    if (!parsed) {
      error = "fizeau-trace: " + std::string(option->Name) + " takes " + std::string(option->Accepts) + ", not " +
              QuotedArgument(value);
      return std::nullopt;
    }
    Store(options, *option, *parsed);
  }
  if (!CheckMeasureOptions(options, error) || !CheckVideoOptions(options, error) ||
      !CheckSnapshotFrames(options, error)) {
    return std::nullopt;
  }
  return options;
}
