// PNG pictures, written with Qt's image writer; a build without Qt has none.
#pragma once

#include <string>

#include "render/scene_picture.h"

// Whether this build of fizeau-trace can write PNG files (snapshots, plots).
bool CanWritePng();

// The picture as a PNG file's bytes. On failure returns false and sets
// `error` to the cause.
bool EncodePng(const TScenePicture& picture, std::string& bytes, std::string& error);
