/*
 * Checks the name and the picture, encodes all of it in memory, and only then writes, so a refused
 * or failed encoding does not touch the file.
 */
#include "snapshot.h"

#include "tools/output/atomic_file.h"
#include "png_writer.h"
#include "ppm_writer.h"

bool WriteSnapshot(const TScenePicture& picture, const std::string& file, std::string& error) {
  if (!IsSnapshotFileName(file)) {
    error = "cannot write " + file + ": the name must end in .png or .ppm";
    return false;
  }
  if (picture.Pixels.empty()) {
    error = "cannot write " + file + ": the views are empty";
    return false;
  }
  std::string bytes;
  if (IsPngSnapshotFile(file)) {
    if (!EncodePng(picture, bytes, error)) {
      // EncodePng leaves just the cause in `error`; the file's name is put in front here.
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
