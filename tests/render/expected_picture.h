// Whole-picture expectations: a picture described as a background and a few
// painted blocks, compared with a canvas pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/canvas.h"

class TExpectedPicture {
public:
  TExpectedPicture(int32_t width, int32_t height, TColor background = ColorWhite)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * static_cast<size_t>(height), background) {}

  // Paints columns firstColumn..lastColumn of rows firstRow..lastRow (all
  // inclusive), cut to the picture.
  TExpectedPicture& Paint(int32_t firstRow, int32_t lastRow, int32_t firstColumn, int32_t lastColumn, TColor color) {
    for (int32_t y = std::max(firstRow, 0); y <= std::min(lastRow, Height - 1); ++y) {
      for (int32_t x = std::max(firstColumn, 0); x <= std::min(lastColumn, Width - 1); ++x) {
        Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)] = color;
      }
    }
    return *this;
  }
  // A molecule: the blue 5 x 5 square around (x, y).
  TExpectedPicture& Molecule(int32_t x, int32_t y) { return Paint(y - 2, y + 2, x - 2, x + 2, ColorBlue); }
  // A photon dash at column c: columns c - 2 to c + 1 of rows row and row + 1.
  TExpectedPicture& Dash(int32_t column, int32_t row, TColor color) {
    return Paint(row, row + 1, column - 2, column + 1, color);
  }

  TColor At(int32_t x, int32_t y) const {
    return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
  }

  int32_t Width;
  int32_t Height;

private:
  std::vector<TColor> Pixels;
};

inline std::string ColorName(TColor color) {
  switch (color) {
  case ColorWhite:
    return "white";
  case ColorBlack:
    return "black";
  case ColorBlue:
    return "blue";
  case ColorRed:
    return "red";
  default:
    char text[16];
    std::snprintf(text, sizeof text, "#%08x", color);
    return text;
  }
}

// Every pixel of `picture` equals `expected`; on failure names the number of
// wrong pixels and the first few, row by row.
inline testing::AssertionResult PictureIs(const TCanvas& picture, const TExpectedPicture& expected) {
  if (picture.Width() != expected.Width || picture.Height() != expected.Height) {
    return testing::AssertionFailure() << "picture is " << picture.Width() << " x " << picture.Height()
                                       << ", expected " << expected.Width << " x " << expected.Height;
  }
  int wrong = 0;
  std::string firstWrong;
  for (int32_t y = 0; y < expected.Height; ++y) {
    for (int32_t x = 0; x < expected.Width; ++x) {
      if (picture.Pixel(x, y) != expected.At(x, y)) {
        if (++wrong <= 8) {
          firstWrong += "\n  column " + std::to_string(x) + ", row " + std::to_string(y) + ": " +
                        ColorName(picture.Pixel(x, y)) + ", expected " + ColorName(expected.At(x, y));
        }
      }
    }
  }
  if (wrong == 0) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << wrong << " pixels differ:" << firstWrong;
}
