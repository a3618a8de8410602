// The composed picture of the scene: both views one above the other as plain
// pixels, as snapshots, clips and the page's "Save picture" show them.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/canvas.h"
#include "toolkit/image_view.h"

// Width x Height pixels, rows top to bottom without padding, each 0xffRRGGBB.
struct TScenePicture {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TColor> Pixels;
};

// Composes into `picture` W x (upper height + lower height) pixels, W being
// the wider of the two views' current widths: the upper view's leftmost
// columns of its picture on top, the lower view's below (86 + 86 = 172 rows
// in the window). What a view does not cover, or covers without picture, is
// white. Empty (0 x 0) when either size is 0. Reuses the picture's buffer:
// no allocation once it has held a picture of that size.
void ComposeScene(const TImageView& upper, const TImageView& lower, TScenePicture& picture);
