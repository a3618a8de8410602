// The canvas of an image view's picture: a fixed-size 32-bit RGB pixel buffer
// with the few drawing operations the renderer needs (a block copy or white
// fill, and a 1-pixel pen that moves and draws lines). The rows are stored
// top to bottom without padding, each pixel as 0xffRRGGBB, so that a QImage
// of Format_RGB32 can wrap the buffer without a copy.
#pragma once

#include <cstdint>
#include <memory>

// A pixel value: 0xffRRGGBB (the layout of QImage::Format_RGB32).
using TColor = uint32_t;

constexpr TColor RgbColor(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xff000000u | (TColor{red} << 16) | (TColor{green} << 8) | TColor{blue};
}

inline constexpr TColor ColorWhite = RgbColor(255, 255, 255);
inline constexpr TColor ColorBlack = RgbColor(0, 0, 0);
inline constexpr TColor ColorBlue = RgbColor(0, 0, 255);
inline constexpr TColor ColorRed = RgbColor(255, 0, 0);

// The raster operation of the next CopyRect.
enum class TCopyMode {
  SrcCopy,   // plain copy of the source pixels (the default)
  Whiteness, // every destination pixel becomes white; the source is ignored
};

// Covers columns Left to Right - 1 and rows Top to Bottom - 1; empty when
// Right <= Left or Bottom <= Top.
struct TRect {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;
};

struct TPoint {
  int32_t X;
  int32_t Y;
};

// The pen: 1 pixel wide, solid, painting by plain copy. Only its colour changes.
struct TPen {
  TColor Color = ColorBlack;
};

class TCanvas {
public:
  // Allocates the picture once, all white. Negative sizes count as 0.
  TCanvas(int32_t width, int32_t height);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  int32_t Width() const { return PictureWidth; }   // columns of the picture
  int32_t Height() const { return PictureHeight; } // rows of the picture

  // The pixel rows, top row first, BytesPerLine() bytes apart (4 per pixel, no
  // padding). Writable access counts every row as painted.
  unsigned char* Bits() {
    MarkAllPainted();
    return reinterpret_cast<unsigned char*>(Pixels.get());
  }
  const unsigned char* Bits() const { return reinterpret_cast<const unsigned char*>(Pixels.get()); }
  int32_t BytesPerLine() const { return PictureWidth * static_cast<int32_t>(sizeof(TColor)); }

  // Row y (0 <= y < Height()) as Width() pixels. Writable access counts every row as painted.
  TColor* ScanLine(int32_t y) {
    MarkAllPainted();
    return Pixels.get() + static_cast<int64_t>(y) * PictureWidth;
  }
  const TColor* ScanLine(int32_t y) const { return Pixels.get() + static_cast<int64_t>(y) * PictureWidth; }
  // The pixel at column x, row y; both must lie inside the picture.
  TColor Pixel(int32_t x, int32_t y) const { return ScanLine(y)[x]; }

  // The raster operation of CopyRect; SrcCopy unless set.
  TCopyMode CopyMode = TCopyMode::SrcCopy;
  // The pen of MoveTo/LineTo.
  TPen Pen;

  // Block copy from `sourceRect` of `source` (which may be this canvas) onto
  // `dest` with the current CopyMode. Whiteness fills `dest` white. SrcCopy
  // does not stretch: it copies the top-left part common to both rectangles,
  // and overlapping rectangles of the same canvas are copied as if through a
  // buffer. Pixels whose destination or source lies outside its picture are
  // left out.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

  // Sets the pen position; paints nothing.
  void MoveTo(int32_t x, int32_t y) {
    PenX = x;
    PenY = y;
  }
  // Paints with the pen from the pen position up to (x, y), leaving out
  // (x, y) itself, and makes (x, y) the pen position. Pixels outside the
  // picture are dropped. Horizontal and vertical lines paint every pixel
  // between the ends; a slanted line paints one pixel per step along its
  // longer axis, the one nearest the ideal line (ties go away from the start).
  // (Always inlined: the renderer makes some 4,000 short lines a frame.)
  [[gnu::always_inline]] void LineTo(int32_t x, int32_t y) {
    const int32_t fromX = PenX;
    const int32_t fromY = PenY;
    PenX = x;
    PenY = y;
    if (fromY == y) {
      // Columns fromX .. x - 1 going right, x + 1 .. fromX going left.
      if (x > fromX) {
        FillRow(y, fromX, x);
      } else if (x < fromX) {
        FillRow(y, int64_t{x} + 1, int64_t{fromX} + 1);
      }
    } else if (fromX == x) {
      if (y > fromY) {
        FillColumn(x, fromY, y);
      } else {
        FillColumn(x, int64_t{y} + 1, int64_t{fromY} + 1);
      }
    } else {
      DrawSlantedLine(fromX, fromY, x, y);
    }
  }
  // The pen position.
  TPoint PenPos() const { return {PenX, PenY}; }

private:
  // Rows [PaintedTop, PaintedBottom) may hold pixels that are not white; all
  // others are white. A white fill then only needs to touch those rows: a
  // frame's clear costs the rows the last frame drew on, not the whole picture.
  void MarkPainted(int64_t top, int64_t bottom) {
    PaintedTop = top < PaintedTop ? static_cast<int32_t>(top) : PaintedTop;
    PaintedBottom = bottom > PaintedBottom ? static_cast<int32_t>(bottom) : PaintedBottom;
  }
  void MarkAllPainted() { MarkPainted(0, PictureHeight); }

  // Paints columns [left, right) of row y with the pen colour, cut to the picture.
  // (64-bit ends: one past the largest 32-bit column must not overflow.)
  [[gnu::always_inline]] void FillRow(int32_t y, int64_t left, int64_t right) {
    if (y < 0 || y >= PictureHeight) {
      return;
    }
    left = left < 0 ? 0 : left;
    right = right > PictureWidth ? PictureWidth : right;
    if (left >= right) {
      return;
    }
    MarkPainted(y, int64_t{y} + 1);
    TColor* const row = Pixels.get() + static_cast<int64_t>(y) * PictureWidth;
    for (int64_t x = left; x < right; ++x) {
      row[x] = Pen.Color;
    }
  }
  // Paints rows [top, bottom) of column x with the pen colour, cut to the picture.
  [[gnu::always_inline]] void FillColumn(int32_t x, int64_t top, int64_t bottom) {
    if (x < 0 || x >= PictureWidth) {
      return;
    }
    top = top < 0 ? 0 : top;
    bottom = bottom > PictureHeight ? PictureHeight : bottom;
    if (top >= bottom) {
      return;
    }
    MarkPainted(top, bottom);
    for (int64_t y = top; y < bottom; ++y) {
      Pixels[y * PictureWidth + x] = Pen.Color;
    }
  }
  void DrawSlantedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void FillRect(const TRect& rect, TColor color);

  int32_t PictureWidth;
  int32_t PictureHeight;
  std::unique_ptr<TColor[]> Pixels;
  int32_t PenX = 0;
  int32_t PenY = 0;
  int32_t PaintedTop;    // first row that may not be white (PictureHeight: none)
  int32_t PaintedBottom; // one past the last such row (0: none)
};
