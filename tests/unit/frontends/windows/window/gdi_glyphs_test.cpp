// gdi_glyphs_test.cpp -- banner lines rasterised by GDI: ink where the letters are.
#include "gdi_glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace pebblon {
namespace {

struct TInk {
  int Pixels = 0;
  int Top = 1 << 30, Bottom = -1, Left = 1 << 30, Right = -1;  // inked rows and columns, in the cell
};

// Where the line is inked (coverage of 128 and more, as the renderer inks),
// columns counted from the pen's start.
TInk InkOf(const TTextLine& line) {
  TInk ink;
  for (int y = 0; y < line.Height; ++y)
    for (int x = 0; x < line.MaskWidth; ++x) {
      if (line.Coverage[static_cast<size_t>(y) * static_cast<size_t>(line.MaskWidth) + static_cast<size_t>(x)] < 128)
        continue;
      ++ink.Pixels;
      ink.Top = std::min(ink.Top, y);
      ink.Bottom = std::max(ink.Bottom, y);
      ink.Left = std::min(ink.Left, x + line.MaskLeft);
      ink.Right = std::max(ink.Right, x + line.MaskLeft);
    }
  return ink;
}

TEST(GdiGlyphsTest, LineHasItsCellAdvanceAndInkInside) {
  TGdiGlyphs glyphs;
  TTextLine line;
  glyphs.RasteriseLine("Pause", line);
  ASSERT_GT(line.Height, 20);  // a 27-pixel em, whatever face stands in
  ASSERT_LT(line.Height, 50);
  EXPECT_GT(line.Advance, 40);
  EXPECT_LT(line.Advance, 150);
  ASSERT_EQ(line.Coverage.size(), static_cast<size_t>(line.MaskWidth) * static_cast<size_t>(line.Height));
  EXPECT_LE(line.MaskLeft, 0);
  EXPECT_GE(line.MaskLeft + line.MaskWidth, line.Advance);
  const TInk ink = InkOf(line);
  EXPECT_GT(ink.Pixels, 50);
  // The letters lie between the pen's start and its end, give or take a pixel or two.
  EXPECT_GE(ink.Left, -2);
  EXPECT_LE(ink.Right, line.Advance + 2);
}

TEST(GdiGlyphsTest, LettersSitOnTheBaselineOfTheCell) {
  TGdiGlyphs glyphs;
  TTextLine line;
  glyphs.RasteriseLine("_", line);
  const TInk low = InkOf(line);
  glyphs.RasteriseLine("\xC2\xAF", line);  // U+00AF MACRON: high in the cell
  const TInk high = InkOf(line);
  glyphs.RasteriseLine("x", line);
  const TInk middle = InkOf(line);
  ASSERT_GT(low.Pixels, 0);
  ASSERT_GT(high.Pixels, 0);
  ASSERT_GT(middle.Pixels, 0);
  EXPECT_GT(low.Top, line.Height / 2);
  EXPECT_LT(high.Bottom, line.Height / 2);
  EXPECT_LT(high.Bottom, middle.Top);
  EXPECT_GT(low.Top, middle.Top);
}

TEST(GdiGlyphsTest, LongerLineAdvancesFurtherAndInksFurtherRight) {
  TGdiGlyphs glyphs;
  TTextLine line;
  glyphs.RasteriseLine("Round 1", line);
  const int shortAdvance = line.Advance;
  const TInk shortInk = InkOf(line);
  glyphs.RasteriseLine("Round 1 Round 1", line);  // a wider canvas is made for it
  EXPECT_GT(line.Advance, 2 * shortAdvance);
  EXPECT_GT(InkOf(line).Right, shortInk.Right + shortAdvance);
  glyphs.RasteriseLine("Round 1", line);  // and the narrower line after it is drawn afresh
  EXPECT_EQ(line.Advance, shortAdvance);
  EXPECT_EQ(InkOf(line).Pixels, shortInk.Pixels);
}

}  // namespace
}  // namespace pebblon
