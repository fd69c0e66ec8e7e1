// playfield_renderer_test.cpp -- the engine's draw/erase steps on small pictures
#include "playfield_renderer.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

namespace pebblon {
namespace {

// Runs the renderer's mask, image, copy, restore and text steps on made-up pictures and checks the
// field pixel by pixel. The sprite tests draw on a small patterned field and compare it with a
// separately computed model or with the renderer's clean copy. The text tests use a plain field of
// full size, so that a changed pixel is ink, and measure how far the ink extends. In both fixtures
// a callback counts the repaint requests.
constexpr uint8_t Yellow = 200;  // deliberately not where the game keeps it

std::shared_ptr<const TPalette> TestPalette() {
  auto palette = std::make_shared<TPalette>();
  for (size_t i = 0; i < 256; ++i) palette->at(i) = 0xFF000000u | static_cast<uint32_t>(i);  // shades of blue
  // Replaces the blue at index 200 as the one pure yellow, so the text tests pass only if the
  // renderer finds the colour in the palette, not at a fixed index.
  palette->at(Yellow) = 0xFFFFFF00u;
  return palette;
}

Picture Field(int32_t width, int32_t height, const std::shared_ptr<const TPalette>& palette) {
  Picture p(width, height, palette);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) p.SetPixel(x, y, static_cast<uint8_t>(x * 5 + y * 17 + 1));
  return p;
}

// Every strip gets its own pixel pattern, so a wrong strip, frame or
// offset shows as a wrong value.
TStrips Strips(const std::shared_ptr<const TPalette>& palette) {
  TStrips strips;
  for (int32_t i = 0; i < StripCount; ++i) {
    const TStripShape shape = StripShapes[i];
    Picture p(shape.FrameSize * shape.Frames, shape.FrameSize, palette);
    // The masks get these patterns too, not just 0 and 255, so AND and OR are tested on mixed
    // bits.
    for (int32_t y = 0; y < p.Height(); ++y)
      for (int32_t x = 0; x < p.Width(); ++x) p.SetPixel(x, y, static_cast<uint8_t>(i * 29 + x * 3 + y * 11));
    strips[static_cast<size_t>(i)] = std::move(p);
  }
  return strips;
}

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : Palette(TestPalette()), Renderer(Field(60, 40, Palette), Strips(Palette), [this] { ++Repaints; }) {}

  // The field after `op` of frame `frame` of `strip` at (left, top), worked
  // out pixel by pixel from `before`.
  Picture Expected(const Picture& before, TStrip strip, int32_t frame, int32_t left, int32_t top,
                   TRasterOp op) const {
    Picture out = before;
    const TStripShape shape = ShapeOf(strip);
    const Picture& s = Renderer.Strip(strip);
    for (int32_t j = 0; j < shape.FrameSize; ++j) {
      for (int32_t i = 0; i < shape.FrameSize; ++i) {
        const int32_t x = left + i, y = top + j;
        // Clipping drops pixels without moving the rest: at left = -13 a 27-pixel frame loses its
        // columns 0 to 12, and column 13 lands on x = 0.
        if (x < 0 || y < 0 || x >= out.Width() || y >= out.Height()) continue;
        const uint8_t v = s.Pixel(frame * shape.FrameSize + i, j);
        const uint8_t d = out.Pixel(x, y);
        out.SetPixel(x, y, op == TRasterOp::And ? (d & v) : op == TRasterOp::Or ? (d | v) : v);
      }
    }
    return out;
  }

  // Palette must stay declared before Renderer: members are initialised in declaration order, and
  // the Renderer initialiser reads Palette.
  std::shared_ptr<const TPalette> Palette;
  int Repaints = 0;
  TPlayfieldRenderer Renderer;
};

struct TSpriteCase {
  const char* Name;
  TStrip Mask, Image;
  int32_t Frame, Left, Top;
};

TEST_F(RendererTest, MaskThenImageLandOnTheRightPixelsClippedAtEveryEdge) {
  // At left 54 and top 33 the 13-pixel rock keeps 6 columns and 7 rows on the 60 x 40 field. The
  // crash piece at (-26, -26) leaves only its last pixel, at (0, 0). The 21-pixel rock at -21 ends
  // at x = -1 and must change nothing.
  const TSpriteCase cases[] = {
      {"inside, later frame", TStrip::irockbigmask, TStrip::irockbig, 7, 10, 5},
      {"last ship frame", TStrip::ishipfiremask, TStrip::ishieldfire, 35, 20, 6},
      {"past the left and top edges", TStrip::ishipmask, TStrip::iship, 3, -13, -9},
      {"past the right and bottom edges", TStrip::irocksmallmask, TStrip::igrock, 23, 54, 33},
      {"crash piece at a negative corner", TStrip::icrashmask2, TStrip::icrash2, 17, -26, -26},
      {"wholly off the field", TStrip::irockmediummask, TStrip::irockmedium, 1, -21, 10},
  };
  for (const TSpriteCase& c : cases) {
    Renderer.RestorePlayfield();
    const Picture before = Renderer.Playfield();
    const Picture afterMask = Expected(before, c.Mask, c.Frame, c.Left, c.Top, TRasterOp::And);
    // Built on the expected mask result, not on the renderer's field, so an error in the first
    // step can't carry into this model.
    const Picture afterImage = Expected(afterMask, c.Image, c.Frame, c.Left, c.Top, TRasterOp::Or);
    Renderer.AndFrame(c.Mask, c.Frame, c.Left, c.Top);
    EXPECT_TRUE(Renderer.Playfield() == afterMask) << c.Name;
    Renderer.OrFrame(c.Image, c.Frame, c.Left, c.Top);
    EXPECT_TRUE(Renderer.Playfield() == afterImage) << c.Name;
  }
}

TEST_F(RendererTest, FrameOutsideTheStripDrawsNothing) {
  const Picture before = Renderer.Playfield();
  // Frames count from 0: 36 is one past the ship's last and would begin at column 972, just beyond
  // the strip; 18 does the same for the 486-pixel crash strip.
  Renderer.AndFrame(TStrip::ishipmask, 36, 5, 5);
  Renderer.OrFrame(TStrip::irockbig, -1, 5, 5);
  Renderer.AndFrame(TStrip::icrashmask1, 18, 5, 5);
  EXPECT_TRUE(Renderer.Playfield() == before);
}

TEST_F(RendererTest, MissileIsAPlainCopyOverWhateverIsThere) {
  Renderer.AndFrame(TStrip::irockbigmask, 0, 0, 0);
  Renderer.OrFrame(TStrip::irockbig, 0, 0, 0);
  // The positions are over the drawn rock, then past two opposite corners, where 2 x 2 of the 3 x
  // 3 pixels remain. Each expectation starts from the field as the previous copy left it.
  for (const auto& [left, top] : {std::pair{10, 10}, std::pair{-1, -1}, std::pair{58, 38}}) {
    const Picture expected = Expected(Renderer.Playfield(), TStrip::imissile, 0, left, top, TRasterOp::Copy);
    Renderer.CopyMissile(left, top);
    EXPECT_TRUE(Renderer.Playfield() == expected) << left << "," << top;
  }
}

TEST_F(RendererTest, RestoreRectBringsBackOnlyThatRectangleOfTheCleanCopy) {
  const Picture clean = Renderer.CleanBackGround();
  Renderer.AndFrame(TStrip::irockbigmask, 0, -5, -5);  // covers (0..23, 0..23)
  Renderer.OrFrame(TStrip::irockbig, 0, -5, -5);
  const Picture drawn = Renderer.Playfield();
  ASSERT_FALSE(drawn == clean);

  // Clipping has to shorten the rectangle, not shift it: -3 + 10 ends before x = 7, whereas ten
  // columns counted from 0 would reach x = 9.
  Renderer.RestoreRect(-3, 2, 10, 5);  // clipped to x 0..6, y 2..6
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 60; ++x) {
      const bool restored = x <= 6 && y >= 2 && y <= 6;
      EXPECT_EQ(Renderer.Playfield().Pixel(x, y), restored ? clean.Pixel(x, y) : drawn.Pixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_TRUE(Renderer.CleanBackGround() == clean);  // never drawn into
  EXPECT_EQ(Repaints, 0);  // erasing and drawing leave the repaint to the caller
}

TEST_F(RendererTest, RestorePlayfieldWipesEverythingAndAsksForOneRepaint) {
  Renderer.AndFrame(TStrip::ishipmask, 4, 20, 10);
  Renderer.OrFrame(TStrip::ishield, 4, 20, 10);
  Renderer.CopyMissile(50, 30);
  Renderer.RestorePlayfield();
  EXPECT_TRUE(Renderer.Playfield() == Renderer.CleanBackGround());
  EXPECT_EQ(Repaints, 1);
  Renderer.Repaint();
  EXPECT_EQ(Repaints, 2);
}

TEST(Renderer, WorksWithoutARepaintHandler) {
  const auto palette = TestPalette();
  TPlayfieldRenderer renderer(Field(30, 20, palette), Strips(palette));
  // These are the calls that reach the repaint handler in the other tests; here none was given, so
  // each must cope with its absence.
  renderer.RestorePlayfield();
  renderer.ShowCenteredText("Hi", "");
  renderer.Repaint();
  EXPECT_EQ(renderer.Width(), 30);
  EXPECT_EQ(renderer.Height(), 20);
}

// ---- Text on the full-size field ----

struct TInk {
  // The limits start reversed so that the first ink pixel sets all four. With no ink they keep
  // these values, so look at Count before relying on them.
  int32_t MinX = INT32_MAX, MaxX = INT32_MIN, MinY = INT32_MAX, MaxY = INT32_MIN;
  int32_t Count = 0;
  bool OnlyYellowOrBackground = true;
};

TInk InkOf(const Picture& p, uint8_t background) {
  TInk ink;
  for (int32_t y = 0; y < p.Height(); ++y) {
    for (int32_t x = 0; x < p.Width(); ++x) {
      const uint8_t v = p.Pixel(x, y);
      if (v == Yellow) {
        ink.MinX = std::min(ink.MinX, x);
        ink.MaxX = std::max(ink.MaxX, x);
        ink.MinY = std::min(ink.MinY, y);
        ink.MaxY = std::max(ink.MaxY, y);
        ++ink.Count;
      } else if (v != background) {
        ink.OnlyYellowOrBackground = false;
      }
    }
  }
  return ink;
}

class TextTest : public ::testing::Test {
 protected:
  TextTest()
      : Palette(TestPalette()),
        Renderer(Picture(750, 450, Palette, Background), Strips(Palette), [this] { ++Repaints; }) {}

  // Must differ from Yellow, or InkOf would count the whole field as ink.
  static constexpr uint8_t Background = 5;
  std::shared_ptr<const TPalette> Palette;
  int Repaints = 0;
  TPlayfieldRenderer Renderer;
};

TEST_F(TextTest, PauseSitsJustAboveTheMiddleRowCentredAndTransparent) {
  Renderer.ShowCenteredText("Pause", "");
  const TInk ink = InkOf(Renderer.Playfield(), Background);
  ASSERT_GT(ink.Count, 50);
  EXPECT_TRUE(ink.OnlyYellowOrBackground);  // no box, no blended edge colours
  EXPECT_LE(ink.MaxY, 224);                 // nothing on or below the middle row
  EXPECT_GE(ink.MaxY, 225 - 9);             // the baseline is close above it
  EXPECT_GE(ink.MinY, 225 - 31);            // within one 27-pixel-em line
  EXPECT_NEAR((ink.MinX + ink.MaxX) / 2.0, 375.0, 4.0);
  EXPECT_GT(ink.MaxX - ink.MinX, 40);  // a 27-pixel font, not a tiny default
  EXPECT_LT(ink.MaxX - ink.MinX, 110);
  EXPECT_EQ(Repaints, 1);
}

TEST_F(TextTest, SecondLineStartsAtTheMiddleRow) {
  Renderer.ShowCenteredText("", "Round 12");
  const TInk ink = InkOf(Renderer.Playfield(), Background);
  ASSERT_GT(ink.Count, 50);
  EXPECT_GE(ink.MinY, 225);
  EXPECT_LE(ink.MinY, 240);
  EXPECT_NEAR((ink.MinX + ink.MaxX) / 2.0, 375.0, 4.0);
}

TEST_F(TextTest, TwoLinesMeetAtTheMiddleOneLineHeightApart) {
  // The same text on both lines: the second is the first moved down by
  // exactly one line height of the playfield font, over the same columns.
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(27);
  font.setStyleStrategy(QFont::NoAntialias);
  // Measured from whichever font Qt picks for this name, so a substitute font will do as long as
  // the renderer gets the same one.
  const int32_t lineHeight = QFontMetrics(font).height();
  ASSERT_GE(lineHeight, 27);

  Renderer.ShowCenteredText("Press Enter", "Press Enter");
  const Picture& p = Renderer.Playfield();
  int32_t above = 0, mismatched = 0;
  const TInk ink = InkOf(p, Background);
  // The loop below scans only these rows and their partners one line height down, so ink outside
  // them has to be ruled out first.
  ASSERT_GE(ink.MinY, 225 - lineHeight);  // both lines within their cells
  ASSERT_LT(ink.MaxY, 225 + lineHeight);
  for (int32_t y = 225 - lineHeight; y < 225; ++y) {
    for (int32_t x = 0; x < 750; ++x) {
      const bool upper = p.Pixel(x, y) == Yellow;
      // Counted because two blank lines would match as well.
      above += upper;
      mismatched += upper != (p.Pixel(x, y + lineHeight) == Yellow);
    }
  }
  EXPECT_GT(above, 50);
  EXPECT_EQ(mismatched, 0);
}

TEST_F(TextTest, EmptyLinesWriteNothing) {
  Renderer.ShowCenteredText("", "");
  EXPECT_EQ(InkOf(Renderer.Playfield(), Background).Count, 0);
}

TEST_F(TextTest, LineWiderThanTheFieldIsClippedOnBothSides) {
  // Even at 7 pixels a letter, 120 letters need 840 pixels where the field has 750, so centring
  // puts both ends off the field.
  Renderer.ShowCenteredText(std::string(120, 'M'), "");
  const TInk ink = InkOf(Renderer.Playfield(), Background);
  EXPECT_LE(ink.MinX, 3);
  EXPECT_GE(ink.MaxX, 746);
  EXPECT_LE(ink.MaxY, 224);
}

TEST_F(TextTest, RestorePlayfieldRemovesTheText) {
  Renderer.ShowCenteredText("Game Over", "");
  // Text goes into the same field as the sprites, not into the clean copy, so a restore is enough
  // to remove it.
  Renderer.RestorePlayfield();
  EXPECT_EQ(InkOf(Renderer.Playfield(), Background).Count, 0);
}

}  // namespace
}  // namespace pebblon
