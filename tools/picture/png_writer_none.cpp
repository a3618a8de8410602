#include "png_writer.h"

bool CanWritePng() { return false; }

bool EncodePng(const TSnapshotPicture&, std::string&, std::string& error) {
  error = "this fizeau-trace was built without Qt, which writes PNG; use .ppm";
  return false;
}
