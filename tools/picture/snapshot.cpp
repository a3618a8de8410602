#include "snapshot.h"

#include "tools/output/atomic_file.h"
#include "png_writer.h"
#include "snapshot_picture.h"

bool WriteSnapshot(const TImageView& upper, const TImageView& lower, const std::string& file, std::string& error) {
  if (!IsSnapshotFileName(file)) {
    error = "cannot write " + file + ": the name must end in .png or .ppm";
    return false;
  }
  const TSnapshotPicture picture = ComposeSnapshot(upper, lower);
  if (picture.Pixels.empty()) {
    error = "cannot write " + file + ": the views are empty";
    return false;
  }
  std::string bytes;
  if (IsPngSnapshotFile(file)) {
    if (!EncodePng(picture, bytes, error)) {
      error = "cannot write " + file + ": " + error;
      return false;
    }
  } else {
    bytes = EncodePpm(picture);
  }
  if (!WriteFileAtomically(file, bytes, error)) {
    error = "cannot write " + file + ": " + error;
    return false;
  }
  return true;
}
