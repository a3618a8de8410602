/*
 * Turns pixels into binary PPM, dropping each pixel's top byte: 0xff102030 is written as the bytes
 * 10 20 30 in hexadecimal.
 */
#include "ppm_writer.h"

std::string EncodePpm(const TScenePicture& picture) {
  std::string bytes = "P6\n" + std::to_string(picture.Width) + " " + std::to_string(picture.Height) + "\n255\n";
  bytes.reserve(bytes.size() + picture.Pixels.size() * 3);
  for (const TColor pixel : picture.Pixels) {
    bytes += static_cast<char>((pixel >> 16) & 0xff);
    bytes += static_cast<char>((pixel >> 8) & 0xff);
    bytes += static_cast<char>(pixel & 0xff);
  }
  return bytes;
}
