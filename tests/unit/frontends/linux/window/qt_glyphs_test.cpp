// qt_glyphs_test.cpp -- the banners' letters from Qt's font engine: the game's
// look, pixel for pixel as the playfield has always shown them
#include "game_pictures.h"
#include "playfield_renderer.h"
#include "qt_glyphs.h"
#include "renderer_fixture.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <climits>

namespace pebblon {
namespace {

using test::Strips;
using test::TestPalette;
using test::Yellow;

// ---- Text on the full-size field ----

struct TInk {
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
        Renderer(Picture(750, 450, Palette, Background), Strips(Palette), std::make_unique<TQtGlyphs>(),
                 [this] { ++Repaints; }) {}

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
  const int32_t lineHeight = QFontMetrics(font).height();
  ASSERT_GE(lineHeight, 27);

  Renderer.ShowCenteredText("Press Enter", "Press Enter");
  const Picture& p = Renderer.Playfield();
  int32_t above = 0, mismatched = 0;
  const TInk ink = InkOf(p, Background);
  ASSERT_GE(ink.MinY, 225 - lineHeight);  // both lines within their cells
  ASSERT_LT(ink.MaxY, 225 + lineHeight);
  for (int32_t y = 225 - lineHeight; y < 225; ++y) {
    for (int32_t x = 0; x < 750; ++x) {
      const bool upper = p.Pixel(x, y) == Yellow;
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
  Renderer.ShowCenteredText(std::string(120, 'M'), "");
  const TInk ink = InkOf(Renderer.Playfield(), Background);
  EXPECT_LE(ink.MinX, 3);
  EXPECT_GE(ink.MaxX, 746);
  EXPECT_LE(ink.MaxY, 224);
}

TEST_F(TextTest, RestorePlayfieldRemovesTheText) {
  Renderer.ShowCenteredText("Game Over", "");
  Renderer.RestorePlayfield();
  EXPECT_EQ(InkOf(Renderer.Playfield(), Background).Count, 0);
}

// ---- The same pixels as before the letters came through IGlyphs ----

// A banner line written the way the playfield renderer wrote it while it
// drew with Qt itself: the whole line painted into an alpha mask as wide as
// the field, its baseline at the font's ascent, then yellow wherever the
// mask is at least half set.
void WriteLineAsBefore(Picture& field, const std::string& text, bool aboveMiddle, uint8_t yellow) {
  if (text.empty()) return;
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(27);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  const QString line = QString::fromStdString(text);
  const QFontMetrics metrics(font);
  const int32_t width = metrics.horizontalAdvance(line);
  const int32_t height = metrics.height();
  const int32_t left = (field.Width() - width) / 2;
  const int32_t top = aboveMiddle ? field.Height() / 2 - height : field.Height() / 2;
  QImage mask(field.Width(), height, QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 255));
    painter.drawText(left, metrics.ascent(), line);
  }
  for (int32_t y = 0; y < height; ++y) {
    const int32_t fieldY = top + y;
    if (fieldY < 0 || fieldY >= field.Height()) continue;
    for (int32_t x = 0; x < field.Width(); ++x) {
      if (mask.constScanLine(y)[x] >= 128) field.SetPixel(x, fieldY, yellow);
    }
  }
}

TEST(QtGlyphs, BannersOnTheGameFieldArePixelForPixelAsBefore) {
  std::string error;
  const std::optional<TGamePictures> pictures = LoadGamePictures(&error);
  ASSERT_TRUE(pictures.has_value()) << error;
  const int32_t yellow = FindColour(*pictures->Playfield.Palette(), 255, 255, 0);
  ASSERT_GE(yellow, 0);
  const std::pair<const char*, const char*> banners[] = {
      {"Player 1", "Round 1"},      {"Game Over", ""},           {"Player 2", "Press Enter"},
      {"Pause", ""},                {"", "Round 12"},            {"Player 1", "Bonus Round"},
      {"Kill rate: 17 of 32", "Bonus Round"}, {"", ""},
      {"Ünïcödé, jig & fly", "WAVY {[(quotes)]} \"@\""},  // accents, descenders, overhangs
      {"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "fff"},  // wider than the field
  };
  for (const auto& [line1, line2] : banners) {
    TPlayfieldRenderer renderer(pictures->Playfield, pictures->Strips, std::make_unique<TQtGlyphs>());
    renderer.ShowCenteredText(line1, line2);
    Picture before = pictures->Playfield;
    WriteLineAsBefore(before, line1, true, static_cast<uint8_t>(yellow));
    WriteLineAsBefore(before, line2, false, static_cast<uint8_t>(yellow));
    int32_t differing = 0, inked = 0;
    for (int32_t y = 0; y < before.Height(); ++y)
      for (int32_t x = 0; x < before.Width(); ++x) {
        differing += renderer.Playfield().Pixel(x, y) != before.Pixel(x, y);
        inked += before.Pixel(x, y) != pictures->Playfield.Pixel(x, y);
      }
    EXPECT_EQ(differing, 0) << "'" << line1 << "' / '" << line2 << "'";
    // Not a comparison of two empty fields.
    if (*line1 || *line2) {
      EXPECT_GT(inked, 50) << "'" << line1 << "' / '" << line2 << "'";
    }
  }
}

}  // namespace
}  // namespace pebblon
