/*
 * Checks drawing, block copying and pixel storage on a canvas by comparing the whole picture with
 * an expected one. A test draws through the canvas, paints the same pixels into a TExpectedPicture
 * that starts out white, and lets PictureIs compare the two, so a stray pixel fails as surely as a
 * missing one. Line ends and rectangle right and bottom edges are exclusive, while the expected
 * picture's Paint takes inclusive ranges in the order top, bottom, left, right. Pen position, pen
 * colour and copy mode stay on the canvas between calls, so the order of calls within a test
 * matters.
 */
#include "toolkit/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "expected_picture.h"

namespace {

// A small picture in which a drawn pixel stands out: a red pen on white.
class CanvasTest : public testing::Test {
protected:
  CanvasTest() { Canvas.Pen.Color = ColorRed; }
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Canvas.MoveTo(x0, y0);
    Canvas.LineTo(x1, y1);
  }
  TCanvas Canvas{8, 6};
};

// The one-pixel line paints only (3, 2), whose bytes start at 2 * 32 + 3 * 4 = 76.
TEST_F(CanvasTest, StartsWhiteAndStoresRowsAsQImageRgb32) {
  EXPECT_TRUE(PictureIs(Canvas, TExpectedPicture(8, 6)));
  EXPECT_EQ(Canvas.BytesPerLine(), 8 * 4);
  Line(3, 2, 4, 2);
  uint32_t stored = 0;
  std::memcpy(&stored, Canvas.Bits() + 2 * Canvas.BytesPerLine() + 3 * 4, sizeof stored);
  EXPECT_EQ(stored, 0xffff0000u); // 0xffRRGGBB, as QImage::Format_RGB32 reads it
}

// From and To may lie far outside the picture; Painted lists just the pixels that land inside it,
// in any order.
struct TLineCase {
  const char* Name;
  TPoint From;
  TPoint To;
  std::vector<TPoint> Painted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TLineCase; failures then show the case name instead of raw bytes.
void PrintTo(const TLineCase& line, std::ostream* out) { *out << line.Name; }

class CanvasLine : public CanvasTest, public testing::WithParamInterface<TLineCase> {};

TEST_P(CanvasLine, PaintsUpToButNotIncludingTheEnd) {
  const TLineCase& line = GetParam();
  Line(line.From.X, line.From.Y, line.To.X, line.To.Y);
  TExpectedPicture expected(8, 6);
  for (const TPoint p : line.Painted) {
    expected.Paint(p.Y, p.Y, p.X, p.X, ColorRed);
  }
  EXPECT_TRUE(PictureIs(Canvas, expected));
  // The pen goes to the requested end, not to the last visible pixel: FullIntegerRange leaves X at
  // INT_MAX.
  EXPECT_EQ(Canvas.PenPos().X, line.To.X);
  EXPECT_EQ(Canvas.PenPos().Y, line.To.Y);
}

// Shallow passes heights 0.5, 1 and 1.5 at columns 1 to 3, which become rows 1, 1 and 2. The
// full-range cases span 4294967295 steps, more than int32_t holds. Row names become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, CanvasLine,
    testing::Values(
        TLineCase{"Right", {1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}}},
        TLineCase{"Left", {4, 2}, {1, 2}, {{4, 2}, {3, 2}, {2, 2}}},
        TLineCase{"Down", {5, 1}, {5, 4}, {{5, 1}, {5, 2}, {5, 3}}},
        TLineCase{"Up", {5, 4}, {5, 1}, {{5, 4}, {5, 3}, {5, 2}}},
        TLineCase{"OnePixel", {2, 2}, {3, 2}, {{2, 2}}},
        TLineCase{"ToItself", {2, 2}, {2, 2}, {}},
        TLineCase{"Diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        TLineCase{"DiagonalBack", {4, 4}, {0, 0}, {{4, 4}, {3, 3}, {2, 2}, {1, 1}}},
        // Halfway steps round away from the start.
        TLineCase{"Shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        TLineCase{"Steep", {1, 5}, {2, 1}, {{1, 5}, {1, 4}, {2, 3}, {2, 2}}},
        // Cut at the picture's edges.
        TLineCase{"AcrossTheWholeRow", {-5, 3}, {20, 3}, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
        TLineCase{"EndingAtTheLeftEdge", {-1, 1}, {2, 1}, {{0, 1}, {1, 1}}},
        TLineCase{"EndingPastTheRightEdge", {6, 1}, {9, 1}, {{6, 1}, {7, 1}}},
        TLineCase{"StartingBelow", {0, 9}, {0, 3}, {{0, 5}, {0, 4}}},
        TLineCase{"AboveThePicture", {0, -1}, {8, -1}, {}},
        TLineCase{"BelowThePicture", {0, 6}, {8, 6}, {}},
        TLineCase{"RightOfThePicture", {8, 0}, {8, 6}, {}},
        TLineCase{"DiagonalThroughTheCorner", {-3, -3}, {20, 20}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        TLineCase{"FullIntegerRange", {INT_MIN, 0}, {INT_MAX, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        TLineCase{"FullIntegerRangeBack", {INT_MAX, 5}, {INT_MIN, 5}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
        TLineCase{"FarSlanted", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}}),
    [](const testing::TestParamInfo<TLineCase>& row) { return std::string(row.param.Name); });

// The first line leaves out (3, 1) and the second begins there, so the corner is painted once.
TEST_F(CanvasTest, MoveToPaintsNothingAndLinesChainFromThePenPosition) {
  Canvas.MoveTo(1, 1);
  Canvas.LineTo(3, 1);
  Canvas.LineTo(3, 3);
  Canvas.MoveTo(6, 0);
  EXPECT_TRUE(PictureIs(Canvas, TExpectedPicture(8, 6).Paint(1, 1, 1, 2, ColorRed).Paint(1, 2, 3, 3, ColorRed)));
}

TEST_F(CanvasTest, WhitenessFillsTheDestinationCutToThePicture) {
  Line(0, 0, 0, 6);
  Line(7, 0, 7, 6);
  Canvas.CopyMode = TCopyMode::Whiteness;
  const TRect block{-2, 1, 7, 9}; // columns -2..6, rows 1..8
  // Columns 0..6 of rows 1..5 turn white, leaving (0, 0) and the whole of column 7 red.
  Canvas.CopyRect(block, Canvas, block);
  EXPECT_TRUE(PictureIs(Canvas, TExpectedPicture(8, 6).Paint(0, 0, 0, 0, ColorRed).Paint(0, 5, 7, 7, ColorRed)));
}

TEST_F(CanvasTest, SrcCopyCopiesBlocksBetweenAndWithinCanvases) {
  TCanvas source(3, 3);
  source.Pen.Color = ColorBlue;
  source.MoveTo(0, 0);
  source.LineTo(3, 0); // top row blue
  Canvas.CopyRect(TRect{6, 4, 9, 7}, source, TRect{0, 0, 3, 3}); // only columns 6..7, rows 4..5 fit
  EXPECT_TRUE(PictureIs(Canvas, TExpectedPicture(8, 6).Paint(4, 4, 6, 7, ColorBlue)));

  // Overlapping move down and right within one canvas: the source is read before it is overwritten.
  Canvas.CopyRect(TRect{0, 0, 8, 6}, Canvas, TRect{0, 0, 8, 6}); // no change
  Line(0, 0, 0, 3);
  // Red from column 0, rows 0..2, lands in column 1, rows 1..3. Copying in place from the top
  // would write (1, 1) red and then read it back for (2, 2), which must stay white.
  Canvas.CopyRect(TRect{1, 1, 3, 5}, Canvas, TRect{0, 0, 2, 4});
  EXPECT_TRUE(PictureIs(Canvas, TExpectedPicture(8, 6)
                                    .Paint(4, 4, 6, 7, ColorBlue)
                                    .Paint(0, 2, 0, 0, ColorRed)
                                    .Paint(1, 3, 1, 1, ColorRed)));
  // Nothing here sets the mode, so this pins the default that the copies above rely on.
  EXPECT_EQ(Canvas.CopyMode, TCopyMode::SrcCopy);
}

// A negative size counts as zero, and the other dimension is kept.
TEST(CanvasSize, NegativeSizesMakeAnEmptyPictureThatDropsEverything) {
  TCanvas narrow(-3, 5);
  TCanvas flat(5, -1);
  EXPECT_EQ(narrow.Width(), 0);
  EXPECT_EQ(narrow.Height(), 5);
  EXPECT_EQ(narrow.BytesPerLine(), 0);
  EXPECT_EQ(flat.Width(), 5);
  EXPECT_EQ(flat.Height(), 0);

  // A real picture with one blue row, for what the empty ones could hand on.
  TCanvas target(5, 5);
  target.Pen.Color = ColorBlue;
  target.MoveTo(0, 2);
  target.LineTo(5, 2);
  for (TCanvas* empty : {&narrow, &flat}) {
    empty->Pen.Color = ColorRed;
    empty->MoveTo(0, 0);
    empty->LineTo(5, 0);
    empty->LineTo(0, 4);
    EXPECT_EQ(empty->PenPos().X, 0); // the pen moves, though nothing is painted
    EXPECT_EQ(empty->PenPos().Y, 4);
    empty->CopyMode = TCopyMode::Whiteness;
    // Even with no pixels to fill, the call must return normally. The Whiteness set here belongs
    // to the empty canvas; target keeps its own mode, or its blue row would be wiped by the next
    // copy.
    empty->CopyRect(TRect{0, 0, 5, 5}, *empty, TRect{0, 0, 5, 5});
    // Copied from, an empty picture gives nothing: the target keeps every pixel.
    target.CopyRect(TRect{0, 0, 5, 5}, *empty, TRect{0, 0, 5, 5});
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 5; ++x) {
        EXPECT_EQ(target.Pixel(x, y), y == 2 ? ColorBlue : ColorWhite) << "(" << x << ", " << y << ")";
      }
    }
  }
}

} // namespace
