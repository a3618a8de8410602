/*
 * Refuses PNG output and points the user to .ppm instead.
 */
#include "png_writer.h"

bool CanWritePng() { return false; }

bool EncodePng(const TScenePicture&, std::string&, std::string& error) {
  error = "this fizeau-trace was built without Qt, which writes PNG; use .ppm";
  return false;
}
