// The picture of a snapshot without any toolkit: both views one above the
// other as plain pixels, and the binary PPM form of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/canvas.h"

class TImageView;

// Width x Height pixels, rows top to bottom without padding, each 0xffRRGGBB.
struct TSnapshotPicture {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TColor> Pixels;
};

// W x (upper height + lower height) pixels, W being the wider of the two
// views' current widths: the upper view's leftmost columns of its picture on
// top, the lower view's below (86 + 86 = 172 rows in the window). What a view
// does not cover, or covers without picture, is white. Empty (0 x 0) when
// either size is 0.
TSnapshotPicture ComposeSnapshot(const TImageView& upper, const TImageView& lower);

// Binary PPM ("P6", maximum 255): the header, then red, green, blue per pixel.
std::string EncodePpm(const TSnapshotPicture& picture);
