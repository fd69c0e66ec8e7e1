// playfield_renderer_test.cpp -- the engine's draw/erase steps on small pictures
#include "playfield_renderer.h"

#include "box_glyphs.h"
#include "renderer_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace pebblon {
namespace {

using test::Strips;
using test::TestPalette;
using test::Yellow;

// Drives the playfield renderer on small made-up fields and compares whole pictures with results
// worked out independently. The sprite tests share a fixture, whose Expected helper replays a
// mask, image or missile step pixel by pixel from a copy of the field taken beforehand. The text
// tests swap in glyph sources with known boxes or fixed masks, so centring, clipping and the ink
// threshold can be checked exactly. Counters and recorders in the repaint handler show which steps
// ask for a repaint and what area they report.
Picture Field(int32_t width, int32_t height, const std::shared_ptr<const TPalette>& palette) {
  Picture p(width, height, palette);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) p.SetPixel(x, y, static_cast<uint8_t>(x * 5 + y * 17 + 1));
  return p;
}

class RendererTest : public ::testing::Test {
 protected:
  RendererTest()
      : Palette(TestPalette()),
        Renderer(Field(60, 40, Palette), Strips(Palette), std::make_unique<TBoxGlyphs>(), [this] { ++Repaints; }) {}

  // The field after `op` of frame `frame` of `strip` at (left, top), worked
  // out pixel by pixel from `before`.
  Picture Expected(const Picture& before, TStrip strip, int32_t frame, int32_t left, int32_t top,
                   TRasterOp op) const {
    // Works on a copy, so the result of one step can be passed in as the starting field of the
    // next.
    Picture out = before;
    const TStripShape shape = ShapeOf(strip);
    const Picture& s = Renderer.Strip(strip);
    for (int32_t j = 0; j < shape.FrameSize; ++j) {
      for (int32_t i = 0; i < shape.FrameSize; ++i) {
        const int32_t x = left + i, y = top + j;
        // Pixels off the field are skipped one at a time, while i and j keep counting from the
        // frame's own corner; a sprite at left -13 therefore shows its column 13 at x 0.
        if (x < 0 || y < 0 || x >= out.Width() || y >= out.Height()) continue;
        // Frames lie side by side in one row of the strip, so frame 7 begins at column 7 *
        // FrameSize.
        const uint8_t v = s.Pixel(frame * shape.FrameSize + i, j);
        const uint8_t d = out.Pixel(x, y);
        out.SetPixel(x, y, op == TRasterOp::And ? (d & v) : op == TRasterOp::Or ? (d | v) : v);
      }
    }
    return out;
  }

  // Declaration order matters: members are initialised in this order, and Renderer's initialiser
  // reads Palette, so Palette must come first.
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
  const TSpriteCase cases[] = {
      {"inside, later frame", TStrip::irockbigmask, TStrip::irockbig, 7, 10, 5},
      {"last ship frame", TStrip::ishipfiremask, TStrip::ishieldfire, 35, 20, 6},
      {"past the left and top edges", TStrip::ishipmask, TStrip::iship, 3, -13, -9},
      {"past the right and bottom edges", TStrip::irocksmallmask, TStrip::igrock, 23, 54, 33},
      {"crash piece at a negative corner", TStrip::icrashmask2, TStrip::icrash2, 17, -26, -26},
      {"wholly off the field", TStrip::irockmediummask, TStrip::irockmedium, 1, -21, 10},
  };
  for (const TSpriteCase& c : cases) {
    // Each case starts from the clean field; otherwise sprites left by earlier cases would mix
    // into this one.
    Renderer.RestorePlayfield();
    const Picture before = Renderer.Playfield();
    const Picture afterMask = Expected(before, c.Mask, c.Frame, c.Left, c.Top, TRasterOp::And);
    // The image is ORed onto the masked field, not onto the original. Checking after each step
    // tells a wrong mask from a wrong image.
    const Picture afterImage = Expected(afterMask, c.Image, c.Frame, c.Left, c.Top, TRasterOp::Or);
    Renderer.AndFrame(c.Mask, c.Frame, c.Left, c.Top);
    EXPECT_TRUE(Renderer.Playfield() == afterMask) << c.Name;
    Renderer.OrFrame(c.Image, c.Frame, c.Left, c.Top);
    EXPECT_TRUE(Renderer.Playfield() == afterImage) << c.Name;
  }
}

TEST_F(RendererTest, FrameOutsideTheStripDrawsNothing) {
  const Picture before = Renderer.Playfield();
  // Frames count from zero, so 36 and 18 try the high end and -1 the low. One comparison covers
  // all three calls, so a failure does not say which of them drew.
  Renderer.AndFrame(TStrip::ishipmask, 36, 5, 5);
  Renderer.OrFrame(TStrip::irockbig, -1, 5, 5);
  Renderer.AndFrame(TStrip::icrashmask1, 18, 5, 5);
  EXPECT_TRUE(Renderer.Playfield() == before);
}

TEST_F(RendererTest, MissileIsAPlainCopyOverWhateverIsThere) {
  // A rock is drawn first so that the missile at (10, 10) lands on changed pixels; a copy must
  // replace them rather than combine with them.
  Renderer.AndFrame(TStrip::irockbigmask, 0, 0, 0);
  Renderer.OrFrame(TStrip::irockbig, 0, 0, 0);
  for (const auto& [left, top] : {std::pair{10, 10}, std::pair{-1, -1}, std::pair{58, 38}}) {
    // Taken from the current field on each pass, because missiles from earlier passes are still
    // there. On the 60 x 40 field, (58, 38) leaves room for 2 x 2 pixels.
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
  // If drawing had changed nothing, restored and unrestored pixels would look alike and the loop
  // below would prove nothing.
  ASSERT_FALSE(drawn == clean);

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
  // The three drawing calls add nothing to the count, so this one comes from RestorePlayfield
  // alone.
  EXPECT_EQ(Repaints, 1);
  Renderer.Repaint();
  EXPECT_EQ(Repaints, 2);
}

TEST(Renderer, WorksWithoutARepaintHandler) {
  const auto palette = TestPalette();
  // The handler argument is left out here, and each of the three calls below must get by without
  // one.
  TPlayfieldRenderer renderer(Field(30, 20, palette), Strips(palette), std::make_unique<TBoxGlyphs>());
  renderer.RestorePlayfield();
  renderer.ShowCenteredText("Hi", "");
  renderer.Repaint();
  EXPECT_EQ(renderer.Width(), 30);
  EXPECT_EQ(renderer.Height(), 20);
}

// ---- Where the text goes ----
// The letters come from a stand-in font whose every character is a box at
// a known place in its cell, so the placement can be checked to the pixel.

constexpr uint8_t Background = 5;

// The field with `line` written as the placement rule says: its advance
// centred (the division truncating toward zero), its cell ending at the
// middle row (first line) or starting there (second line).
void ExpectLine(Picture& field, const std::string& line, bool first) {
  std::vector<bool> box;  // one entry per character
  for (const char c : line) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: in C3 9C only C3 adds
    // an entry. A space adds one that is false, so it takes up an advance but draws no box.
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) box.push_back(c != ' ');
  }
  const auto advance = static_cast<int32_t>(box.size()) * TBoxGlyphs::Advance;
  // Five letters at an advance of 8 take 40 pixels, so on a 750-wide field they start at 355. A
  // hundred letters take 800 and start at -25.
  const int32_t left = (field.Width() - advance) / 2;
  const int32_t top = first ? field.Height() / 2 - TBoxGlyphs::Height : field.Height() / 2;
  for (size_t k = 0; k < box.size(); ++k) {
    if (!box[k]) continue;
    for (int32_t y = top + TBoxGlyphs::BoxTop; y < top + TBoxGlyphs::BoxTop + TBoxGlyphs::BoxHeight; ++y)
      for (int32_t i = 0; i < TBoxGlyphs::BoxWidth; ++i) {
        const int32_t x = left + static_cast<int32_t>(k) * TBoxGlyphs::Advance + TBoxGlyphs::BoxLeft + i;
        // SetPixel is called only for points on the field, since a line wider than the field
        // starts at a negative x.
        if (x >= 0 && x < field.Width() && y >= 0 && y < field.Height()) field.SetPixel(x, y, Yellow);
      }
  }
}

TEST(RendererText, LinesAreCentredAboveAndBelowTheMiddleRowInYellowOnly) {
  struct TCase {
    std::string Line1, Line2;
    int32_t Width, Height;
  };
  const TCase cases[] = {
      {"Pause", "", 750, 450},
      {"", "Round 12", 750, 450},
      {"Player 1", "Press Enter", 750, 450},
      {"Game Over", "", 751, 451},          // odd sizes: the halves round down
      {"\xC3\x9C" "ber", "x", 60, 40},      // a two-byte character is one letter
      {std::string(100, 'M'), "", 750, 450},  // 800 pixels: clipped on both sides
      {"", "", 750, 450},
  };
  const auto palette = TestPalette();
  for (const TCase& c : cases) {
    int32_t repaints = 0;
    TPlayfieldRenderer renderer(Picture(c.Width, c.Height, palette, Background), Strips(palette),
                                std::make_unique<TBoxGlyphs>(), [&] { ++repaints; });
    renderer.ShowCenteredText(c.Line1, c.Line2);
    Picture expected(c.Width, c.Height, palette, Background);
    // Both lines are drawn into one expected picture; an empty line has no boxes and leaves it
    // unchanged.
    ExpectLine(expected, c.Line1, true);
    ExpectLine(expected, c.Line2, false);
    EXPECT_TRUE(renderer.Playfield() == expected) << "'" << c.Line1 << "' / '" << c.Line2 << "'";
    // One repaint per call, whether two lines, one or none were written.
    EXPECT_EQ(repaints, 1);
  }
}

TEST(RendererText, TheRepaintShowsEachLinesCellAcrossTheField) {
  const auto palette = TestPalette();
  std::vector<TRect> shown;
  TPlayfieldRenderer renderer(Picture(750, 450, palette, Background), Strips(palette),
                              std::make_unique<TBoxGlyphs>());
  // The changed rectangles are copied while the handler runs, which is when a window would ask for
  // them.
  renderer.SetRepaintHandler([&] { shown.assign(renderer.Changed().begin(), renderer.Changed().end()); });
  renderer.ShowCenteredText("Player 1", "Round 1");
  // Half of 450 is row 225: the first cell ends just above it and the second starts on it. Both
  // span the full 750 columns, however short the text.
  const std::vector<TRect> cells = {{0, 225 - TBoxGlyphs::Height, 750, TBoxGlyphs::Height},
                                    {0, 225, 750, TBoxGlyphs::Height}};
  EXPECT_EQ(shown, cells);
  renderer.ShowCenteredText("", "");
  // The list still held two cells from the call before, so finding it empty shows that the handler
  // ran again and that nothing was reported as changed.
  EXPECT_TRUE(shown.empty());
}

// A glyph source that hands back a fixed line, whatever the text.
class TFixedGlyphs final : public IGlyphs {
 public:
  explicit TFixedGlyphs(TTextLine line) : Line(std::move(line)) {}
  void RasteriseLine(const std::string& utf8, TTextLine& line) override {
    // Keeps each requested text in order, so a test can tell that both lines were asked for even
    // though the answer is the same.
    Asked.push_back(utf8);
    line = Line;
  }
  TTextLine Line;
  std::vector<std::string> Asked;
};

// A one-row mask: the coverage of each column.
TTextLine OneRow(int32_t advance, int32_t maskLeft, std::vector<uint8_t> coverage) {
  TTextLine line;
  line.Advance = advance;
  line.Height = 1;
  line.MaskLeft = maskLeft;
  // The width must be read before the vector is moved from on the next line; afterwards its size
  // can no longer be relied on.
  line.MaskWidth = static_cast<int32_t>(coverage.size());
  line.Coverage = std::move(coverage);
  return line;
}

TEST(RendererText, InkFromHalfCoverageUpIncludingOverhangsPastTheAdvance) {
  const auto palette = TestPalette();
  // Advance 4 on a 20-wide field: the pen starts at column 8. The mask
  // starts two columns left of it and runs past the advance.
  auto glyphs = std::make_unique<TFixedGlyphs>(OneRow(4, -2, {255, 0, 127, 128, 0, 0, 200, 0, 1, 255}));
  // Taken before the move below empties the pointer. The renderer then owns the object, so this
  // reference holds only while the renderer lives.
  TFixedGlyphs& source = *glyphs;
  TPlayfieldRenderer renderer(Picture(20, 10, palette, Background), Strips(palette), std::move(glyphs));
  renderer.ShowCenteredText("first", "second");
  EXPECT_EQ(source.Asked, (std::vector<std::string>{"first", "second"}));
  // The first line's one row ends at the middle, the second's starts there.
  for (const int32_t row : {4, 5}) {
    std::string shown;
    for (int32_t x = 0; x < 20; ++x) shown += renderer.Playfield().Pixel(x, row) == Yellow ? '#' : '.';
    // The mask covers columns 6..15. Coverage 255, 128, 200 and 255 gives ink at 6, 9, 12 and 15,
    // while 127 at column 8 and 1 at column 14 stay blank, so the threshold lies at 128.
    EXPECT_EQ(shown, "......#..#..#..#....") << "row " << row;
  }
}

TEST(RendererText, AMaskOffTheFieldOrBrokenWritesNothing) {
  struct TCase {
    const char* Name;
    TTextLine Line;
  };
  // Four columns by two rows would need eight coverage bytes but only four are there. The whole
  // mask must be refused, including the row that is present.
  TTextLine shortMask = OneRow(4, 0, {255, 255, 255, 255});
  shortMask.Height = 2;  // says two rows, holds one
  TTextLine noHeight = OneRow(4, 0, {255, 255, 255, 255});
  noHeight.Height = 0;
  // The last three put the mask far outside the field with values near the 32-bit limits. For the
  // huge advance, (20 - 2147483647) / 2 puts the pen at -1073741813; for the far right one, 20 -
  // INT32_MIN no longer fits in 32 bits.
  const TCase cases[] = {
      {"mask shorter than it says", shortMask},
      {"no height", noHeight},
      {"far left", OneRow(4, INT32_MIN, {255, 255})},
      {"far right", OneRow(INT32_MIN, INT32_MAX - 2, {255, 255})},
      {"huge advance", OneRow(INT32_MAX, 0, {255, 255})},
  };
  const auto palette = TestPalette();
  for (const TCase& c : cases) {
    // Kept as the expected result as well as the starting field, since no case may change a pixel.
    const Picture field(20, 10, palette, Background);
    TPlayfieldRenderer renderer(field, Strips(palette), std::make_unique<TFixedGlyphs>(c.Line));
    renderer.ShowCenteredText("text", "text");
    EXPECT_TRUE(renderer.Playfield() == field) << c.Name;
  }
}

TEST(RendererText, NoTextWithoutAGlyphSourceOrAYellow) {
  struct TCase {
    const char* Name;
    std::shared_ptr<const TPalette> Palette;
    bool Glyphs;
  };
  // A value-initialised palette holds only zeros, so looking up yellow finds no entry. This case
  // does have a glyph source, so each case lacks just one of the two things text needs.
  const TCase cases[] = {{"no glyph source", TestPalette(), false},
                         {"no yellow in the palette", std::make_shared<TPalette>(), true}};
  for (const TCase& c : cases) {
    const Picture field(40, 30, c.Palette, Background);
    int32_t repaints = 0;
    TPlayfieldRenderer renderer(field, Strips(c.Palette), c.Glyphs ? std::make_unique<TBoxGlyphs>() : nullptr,
                                [&] { ++repaints; });
    renderer.ShowCenteredText("Pause", "Round 1");
    EXPECT_TRUE(renderer.Playfield() == field) << c.Name;
    EXPECT_EQ(repaints, 1) << c.Name;  // the text step still shows the field
  }
}

}  // namespace
}  // namespace pebblon
