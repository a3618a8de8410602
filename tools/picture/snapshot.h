// Frame snapshots of fizeau-trace: what the two views show, as one image file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "render/scene_picture.h"
#include "tools/output/output_file.h"

// One --snapshot FRAME:FILE of fizeau-trace.
struct TSnapshotRequest {
  int64_t Frame;    // the FrameCounter of the step after which both views are drawn and written
  std::string File; // ends in .png or .ppm
};

// Whether WriteSnapshot knows the file's type from its name: a name ending in
// ".png" or ".ppm", in any case. (Inline: the option parser has no Qt.)
inline bool IsSnapshotFileName(std::string_view file) {
  return IsFileNameEndingIn(file, ".png") || IsFileNameEndingIn(file, ".ppm");
}

// Whether the snapshot's file name ends in ".png", in any case (else it is PPM).
inline bool IsPngSnapshotFile(std::string_view file) { return IsFileNameEndingIn(file, ".png"); }

// Writes the composed picture of both views (ComposeScene) as one image,
// PNG or binary PPM by the file's extension. The image goes to a temporary
// file in the same folder that replaces `file` only when complete, so a
// failure leaves no partial file. On failure returns false and sets `error`
// to one line naming the file and the cause.
bool WriteSnapshot(const TScenePicture& picture, const std::string& file, std::string& error);
