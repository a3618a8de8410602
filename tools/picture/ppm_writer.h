// Binary PPM pictures, written by our own code (no toolkit needed).
#pragma once

#include <string>

#include "render/scene_picture.h"

// Binary PPM ("P6", maximum 255): the header, then red, green, blue per pixel.
std::string EncodePpm(const TScenePicture& picture);
