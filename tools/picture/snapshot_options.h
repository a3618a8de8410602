// The option --snapshot FRAME:FILE of fizeau-trace's trace, and the checks of
// its files made before the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "snapshot.h"
#include "tools/common/option_reader.h"

// Reads --snapshot FRAME:FILE, repeatable, into `snapshots` in the order given.
TOptionRead ReadSnapshotOption(TArgumentReader& reader, std::vector<TSnapshotRequest>& snapshots, std::string& error);

// Reads --labels (no value): snapshots and clip pictures under their header strip.
TOptionRead ReadLabelsOption(TArgumentReader& reader, bool& labels, std::string& error);

// Refuses, with one line in `error`, --labels without pictures to label
// (neither --snapshot nor --video) or in a build without Qt, which draws the
// strip's text.
bool CheckLabelsOption(bool labels, bool pictures, std::string& error);

// Refuses, with one line in `error`, a snapshot whose frame is not one of the
// `frames` frames the run steps through from `firstFrame`.
bool CheckSnapshotFrames(const std::vector<TSnapshotRequest>& snapshots, int64_t firstFrame, int64_t frames,
                         std::string& error);

// Refuses, with one line in `error`, a snapshot file that cannot be written:
// PNG in a build without Qt, or a file CheckOutputFile refuses.
bool CheckSnapshotFiles(const std::vector<TSnapshotRequest>& snapshots, std::string& error);
