#include "canvas.h"

#include <algorithm>
#include <cstring>

namespace {

int64_t Span(int32_t from, int32_t to) { return int64_t{to} - int64_t{from}; }

// product / major rounded to the nearest integer, halves up, that is
// floor((2 * product + major) / (2 * major)), for 0 < major <= 2^32 and
// product < 2^64 (a step below `major` times a span): the quotient and the
// remainder decide it without an integer wider than 64 bits.
int64_t RoundedQuotient(uint64_t product, int64_t major) {
  const auto divisor = static_cast<uint64_t>(major);
  const uint64_t quotient = product / divisor;
  const uint64_t remainder = product % divisor;
  return static_cast<int64_t>(quotient + (2 * remainder >= divisor ? 1 : 0));
}

} // namespace

TCanvas::TCanvas(int32_t width, int32_t height)
    : PictureWidth(std::max(width, 0)), PictureHeight(std::max(height, 0)),
      Pixels(std::make_unique<TColor[]>(static_cast<size_t>(PictureWidth) * static_cast<size_t>(PictureHeight))),
      PaintedTop(PictureHeight), PaintedBottom(0) {
  std::fill_n(Pixels.get(), static_cast<size_t>(PictureWidth) * static_cast<size_t>(PictureHeight), ColorWhite);
}

namespace {

// Fills `count` pixels; a colour of four equal bytes (white) as a plain byte fill.
void FillPixels(TColor* pixels, size_t count, TColor color) {
  if (color == ColorWhite) {
    std::memset(pixels, 0xff, count * sizeof(TColor));
  } else {
    std::fill_n(pixels, count, color);
  }
}

} // namespace

void TCanvas::FillRect(const TRect& rect, TColor color) {
  const int64_t left = std::max<int64_t>(rect.Left, 0);
  const int64_t right = std::min<int64_t>(rect.Right, PictureWidth);
  int64_t top = std::max<int64_t>(rect.Top, 0);
  int64_t bottom = std::min<int64_t>(rect.Bottom, PictureHeight);
  if (left >= right || top >= bottom) {
    return;
  }
  if (color == ColorWhite) {
    // Rows outside the painted band are white already.
    const bool coversBand = left == 0 && right == PictureWidth && top <= PaintedTop && bottom >= PaintedBottom;
    top = std::max<int64_t>(top, PaintedTop);
    bottom = std::min<int64_t>(bottom, PaintedBottom);
    if (coversBand) {
      PaintedTop = PictureHeight;
      PaintedBottom = 0;
    }
    if (top >= bottom) {
      return;
    }
  } else {
    MarkPainted(top, bottom);
  }
  if (left == 0 && right == PictureWidth) {
    // Whole rows are contiguous: one run for the block.
    FillPixels(Pixels.get() + top * PictureWidth, static_cast<size_t>((bottom - top) * PictureWidth), color);
    return;
  }
  for (int64_t y = top; y < bottom; ++y) {
    FillPixels(Pixels.get() + y * PictureWidth + left, static_cast<size_t>(right - left), color);
  }
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  if (CopyMode == TCopyMode::Whiteness) {
    FillRect(dest, ColorWhite);
    return;
  }
  const int64_t width = std::min(Span(dest.Left, dest.Right), Span(sourceRect.Left, sourceRect.Right));
  const int64_t height = std::min(Span(dest.Top, dest.Bottom), Span(sourceRect.Top, sourceRect.Bottom));
  // Offsets into the copied block whose destination and source both lie inside their pictures.
  const int64_t firstColumn = std::max({int64_t{0}, -int64_t{dest.Left}, -int64_t{sourceRect.Left}});
  const int64_t endColumn = std::min({width, PictureWidth - int64_t{dest.Left}, source.PictureWidth - int64_t{sourceRect.Left}});
  const int64_t firstRow = std::max({int64_t{0}, -int64_t{dest.Top}, -int64_t{sourceRect.Top}});
  const int64_t endRow = std::min({height, PictureHeight - int64_t{dest.Top}, source.PictureHeight - int64_t{sourceRect.Top}});
  if (firstColumn >= endColumn || firstRow >= endRow) {
    return;
  }
  MarkPainted(dest.Top + firstRow, dest.Top + endRow);
  const size_t rowBytes = static_cast<size_t>(endColumn - firstColumn) * sizeof(TColor);
  auto copyRow = [&](int64_t row) {
    const TColor* from = source.Pixels.get() + (sourceRect.Top + row) * source.PictureWidth + sourceRect.Left + firstColumn;
    TColor* to = Pixels.get() + (dest.Top + row) * PictureWidth + dest.Left + firstColumn;
    std::memmove(to, from, rowBytes); // the rows of one canvas may overlap
  };
  // Within one canvas, a block moving down is copied from its bottom row up
  // so that no source row is overwritten before it is read.
  if (&source == this && dest.Top > sourceRect.Top) {
    for (int64_t row = endRow - 1; row >= firstRow; --row) {
      copyRow(row);
    }
  } else {
    for (int64_t row = firstRow; row < endRow; ++row) {
      copyRow(row);
    }
  }
}

void TCanvas::DrawSlantedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int64_t dx = Span(x0, x1);
  const int64_t dy = Span(y0, y1);
  const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  // Step i (0 <= i < major) paints the pixel at major offset i and minor
  // offset round(i * minor / major), halves rounded up; step `major` is the
  // end pixel, left out.
  const int64_t majorStart = alongX ? x0 : y0;
  const int64_t minorStart = alongX ? y0 : x0;
  const int64_t majorDelta = alongX ? dx : dy;
  const int64_t minorDelta = alongX ? dy : dx;
  const int64_t majorStep = majorDelta < 0 ? -1 : 1;
  const int64_t minorStep = minorDelta < 0 ? -1 : 1;
  const int64_t major = majorDelta * majorStep;
  const int64_t minor = minorDelta * minorStep;
  const int64_t majorLimit = alongX ? PictureWidth : PictureHeight;
  const int64_t minorLimit = alongX ? PictureHeight : PictureWidth;

  // Only the steps whose major coordinate lies inside the picture can paint.
  int64_t first = 0;
  int64_t end = major;
  if (majorStep > 0) {
    first = std::max(first, -majorStart);
    end = std::min(end, majorLimit - majorStart);
  } else {
    first = std::max(first, majorStart - (majorLimit - 1));
    end = std::min(end, majorStart + 1);
  }
  MarkPainted(std::max<int64_t>(std::min(y0, y1), 0), std::min<int64_t>(int64_t{std::max(y0, y1)} + 1, PictureHeight));
  for (int64_t i = first; i < end; ++i) {
    const int64_t offset = RoundedQuotient(static_cast<uint64_t>(i) * static_cast<uint64_t>(minor), major);
    const int64_t m = minorStart + offset * minorStep;
    if (m < 0 || m >= minorLimit) {
      continue;
    }
    const int64_t a = majorStart + i * majorStep;
    const int64_t x = alongX ? a : m;
    const int64_t y = alongX ? m : a;
    Pixels[y * PictureWidth + x] = Pen.Color;
  }
}
