/*
 * Reads --snapshot and --labels from the command line and checks them in separate steps. The
 * readers judge only the form of an argument, since the run's frames may be given by options that
 * come later. The Check functions need the finished settings and stop at the first problem,
 * leaving its message in `error`.
 */
#include "snapshot_options.h"

#include <optional>
#include <string_view>

#include "labelled_picture.h"
#include "png_writer.h"

namespace {

constexpr std::string_view SnapshotAccepts = "FRAME:FILE, a frame number and a file name ending in .png or .ppm";

// FRAME:FILE, split at the first colon; the frame is checked against the run later.
std::optional<TSnapshotRequest> ParseSnapshotRequest(std::string_view text) {
  // Only the first colon separates, so a file name may hold more: "12:C:\out.png" gives frame 12
  // and the file "C:\out.png".
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int64_t> frame = ParseWholeNumber(text.substr(0, colon), 0, 2147483647);
  const std::string_view file = text.substr(colon + 1);
  // An empty file name is refused here too, as it has neither ending.
  if (!frame || !IsSnapshotFileName(file)) {
    return std::nullopt;
  }
  return TSnapshotRequest{*frame, std::string(file)};
}

} // namespace

TOptionRead ReadSnapshotOption(TArgumentReader& reader, std::vector<TSnapshotRequest>& snapshots, std::string& error) {
  if (reader.Name() != "--snapshot") {
    // Returns before a value is asked for or `error` is touched, so another reader can try the
    // same argument.
    return TOptionRead::NotMine;
  }
  const std::optional<std::string_view> value = reader.Value(SnapshotAccepts, error);
  if (!value) {
    return TOptionRead::Refused;
  }
  const std::optional<TSnapshotRequest> request = ParseSnapshotRequest(*value);
  if (!request) {
    error = RefusedValue("--snapshot", SnapshotAccepts, *value);
    return TOptionRead::Refused;
  }
  snapshots.push_back(*request);
  return TOptionRead::Read;
}

TOptionRead ReadLabelsOption(TArgumentReader& reader, bool& labels, std::string& error) {
  if (reader.Name() != "--labels") {
    return TOptionRead::NotMine;
  }
  if (!reader.NoValue(error)) {
    return TOptionRead::Refused;
  }
  labels = true;
  return TOptionRead::Read;
}

bool CheckLabelsOption(bool labels, bool pictures, std::string& error) {
  // Comes before the check for Qt, so that labels without pictures get the same message in both
  // kinds of build.
  if (labels && !pictures) {
    error = "fizeau-trace: --labels works only with --snapshot or --video (it labels their pictures)";
    return false;
  }
  if (labels && !CanDrawLabels()) {
    error = "fizeau-trace: --labels needs the build with Qt, which draws the labels' text; this one has none";
    return false;
  }
  return true;
}

bool CheckSnapshotFrames(const std::vector<TSnapshotRequest>& snapshots, int64_t firstFrame, int64_t frames,
                         std::string& error) {
  // The last frame is inclusive: 100 frames from 1 end at 100. With 0 frames it lies before the
  // first, and each request is refused.
  const int64_t last = firstFrame + frames - 1;
  for (const TSnapshotRequest& request : snapshots) {
    if (request.Frame < firstFrame || request.Frame > last) {
      error = "fizeau-trace: --snapshot frame " + std::to_string(request.Frame) + " is outside the run (frames " +
              std::to_string(firstFrame) + " to " + std::to_string(last) + ")";
      return false;
    }
  }
  return true;
}

bool CheckSnapshotFiles(const std::vector<TSnapshotRequest>& snapshots, std::string& error) {
  for (const TSnapshotRequest& request : snapshots) {
    // Asked before CheckOutputFile, which looks at the path and not at the picture format.
    if (!CanWritePng() && IsPngSnapshotFile(request.File)) {
      error = "fizeau-trace: --snapshot cannot write " + QuotedArgument(request.File, std::string_view::npos) +
              ": this fizeau-trace, built without Qt, writes .ppm only";
      return false;
    }
    if (!CheckOutputFile("--snapshot", request.File, error)) {
      return false;
    }
  }
  return true;
}
