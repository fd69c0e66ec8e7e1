// playfield_view_test.cpp -- nearest-neighbour stretch of the playfield picture
#include "playfield_view.h"

#include "playfield_renderer.h"
#include "qt_glyphs.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QRegion>

#include <functional>
#include <set>

namespace pebblon {
namespace {

// Pixel (x, y) of a w x h picture has index y * w + x + 1 and the palette
// spells the index in the red and green channels, so each shown pixel says
// which source pixel it came from.
Picture Numbered(int32_t width, int32_t height) {
  auto palette = std::make_shared<TPalette>();
  for (uint32_t i = 0; i < 256; ++i) palette->at(i) = 0xFF000000u | (i << 16) | ((255 - i) << 8) | 0x40u;
  Picture p(width, height, palette);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) p.SetPixel(x, y, static_cast<uint8_t>(y * width + x + 1));
  return p;
}

struct TSource {
  int32_t X, Y;
};

// Which source pixel a shown pixel is; fails on any blended colour.
TSource SourceOf(const QImage& image, int32_t x, int32_t y, int32_t sourceWidth) {
  const QRgb c = image.pixel(x, y);
  EXPECT_EQ(qGreen(c), 255 - qRed(c)) << "blended at " << x << "," << y;
  EXPECT_EQ(qBlue(c), 0x40) << "blended at " << x << "," << y;
  const int32_t index = qRed(c) - 1;
  return {index % sourceWidth, index / sourceWidth};
}

TEST(ScalePicture, RepeatsOrDropsRowsAndColumnsIndependently) {
  struct TCase {
    int32_t Width, Height;
  };
  const Picture picture = Numbered(7, 5);
  for (const TCase c : {TCase{7, 5}, TCase{14, 15}, TCase{23, 7}, TCase{4, 13}, TCase{3, 2}, TCase{1, 1}}) {
    QImage shown;
    ScalePicture(picture, c.Width, c.Height, shown);
    ASSERT_EQ(shown.size(), QSize(c.Width, c.Height));
    std::set<int32_t> columns, rows;
    for (int32_t y = 0; y < c.Height; ++y) {
      for (int32_t x = 0; x < c.Width; ++x) {
        const TSource s = SourceOf(shown, x, y, 7);
        const TSource left = SourceOf(shown, x, 0, 7);
        const TSource top = SourceOf(shown, 0, y, 7);
        // The source column depends on x only, the row on y only.
        EXPECT_EQ(s.X, left.X);
        EXPECT_EQ(s.Y, top.Y);
        if (x > 0) {
          EXPECT_GE(s.X, SourceOf(shown, x - 1, y, 7).X);
        }
        if (y > 0) {
          EXPECT_GE(s.Y, SourceOf(shown, x, y - 1, 7).Y);
        }
        columns.insert(s.X);
        rows.insert(s.Y);
      }
    }
    // Enlarging keeps every column and row; shrinking keeps as many as fit.
    EXPECT_EQ(columns.size(), static_cast<size_t>(std::min(c.Width, 7))) << c.Width << "x" << c.Height;
    EXPECT_EQ(rows.size(), static_cast<size_t>(std::min(c.Height, 5))) << c.Width << "x" << c.Height;
  }
}

TEST(ScalePicture, DoublingRepeatsEachPixelTwiceEachWay) {
  const Picture picture = Numbered(3, 2);
  QImage shown;
  ScalePicture(picture, 6, 4, shown);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const TSource s = SourceOf(shown, x, y, 3);
      EXPECT_EQ(s.X, x / 2);
      EXPECT_EQ(s.Y, y / 2);
    }
}

// A size whose image cannot be allocated (a stored window size of 2^31 - 1
// once crashed the first paint) is refused, and nothing is written.
TEST(ScalePicture, RefusesASizeItCannotAllocate) {
  const Picture picture = Numbered(3, 2);
  QImage shown;
  EXPECT_FALSE(ScalePicture(picture, 2147483647, 2, shown));
  EXPECT_TRUE(shown.isNull());
  // The next ordinary size works again.
  EXPECT_TRUE(ScalePicture(picture, 6, 4, shown));
  EXPECT_EQ(SourceOf(shown, 5, 3, 3).X, 2);
}

TEST(PlayfieldView, PaintsThePictureStretchedOverTheWidget) {
  const Picture picture = Numbered(5, 3);
  TPlayfieldView view(&picture);
  EXPECT_EQ(view.sizeHint(), QSize(5, 3));
  view.resize(15, 6);
  const QImage shown = view.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(15, 6));
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 15; ++x) {
      const TSource s = SourceOf(shown, x, y, 5);
      EXPECT_EQ(s.X, x / 3);
      EXPECT_EQ(s.Y, y / 2);
    }
}

// A field and strips whose every pixel differs from its neighbours, so any
// stale or misplaced pixel shows.
struct TScene {
  TScene()
      : Palette(MakePalette()),
        Renderer(MakeField(Palette), MakeStrips(Palette), std::make_unique<TQtGlyphs>()) {}
  static std::shared_ptr<const TPalette> MakePalette() {
    auto palette = std::make_shared<TPalette>();
    for (uint32_t i = 0; i < 256; ++i) palette->at(i) = 0xFF000000u | (i * 0x010203u & 0xFFFFFFu);
    palette->at(255) = 0xFFFFFF00u;  // the text's yellow
    return palette;
  }
  static Picture MakeField(const std::shared_ptr<const TPalette>& palette) {
    Picture p(60, 40, palette);
    for (int32_t y = 0; y < p.Height(); ++y)
      for (int32_t x = 0; x < p.Width(); ++x) p.SetPixel(x, y, static_cast<uint8_t>((x * 7 + y * 13) % 250));
    return p;
  }
  static TStrips MakeStrips(const std::shared_ptr<const TPalette>& palette) {
    TStrips strips;
    for (int32_t i = 0; i < StripCount; ++i) {
      Picture p(StripShapes[i].FrameSize * StripShapes[i].Frames, StripShapes[i].FrameSize, palette);
      for (int32_t y = 0; y < p.Height(); ++y)
        for (int32_t x = 0; x < p.Width(); ++x) p.SetPixel(x, y, static_cast<uint8_t>((i * 31 + x * 5 + y * 3) % 250));
      strips[static_cast<size_t>(i)] = std::move(p);
    }
    return strips;
  }
  std::shared_ptr<const TPalette> Palette;
  TPlayfieldRenderer Renderer;
};

// Presenting only what a repaint reports as changed must leave the widget
// exactly as a full repaint would: nothing missed by the renderer's list, by
// the mapping to widget pixels or by the banded, partial paint.
TEST(PlayfieldView, ShowingOnlyTheChangedAreasMatchesAFullRepaint) {
  using TStep = std::function<void(TPlayfieldRenderer&)>;
  const std::vector<std::pair<const char*, TStep>> steps = {
      {"sprites at the edges and off the field",
       [](TPlayfieldRenderer& r) {
         r.AndFrame(TStrip::irockbigmask, 3, -10, -7);
         r.OrFrame(TStrip::irockbig, 3, -10, -7);
         r.OrFrame(TStrip::ishield, 5, 45, 25);
         r.AndFrame(TStrip::irocksmallmask, 1, 58, 39);
         r.OrFrame(TStrip::igrock, 2, 2000000000, 5);
       }},
      {"erase and redraw one pixel over", [](TPlayfieldRenderer& r) {
         r.RestoreRect(44, 24, 29, 29);
         r.OrFrame(TStrip::ishield, 6, 46, 25);
       }},
      {"missiles", [](TPlayfieldRenderer& r) {
         r.CopyMissile(0, 0);
         r.CopyMissile(30, 20);
         r.CopyMissile(59, 39);
       }},
      {"more changes than are listed one by one",
       [](TPlayfieldRenderer& r) {
         for (int32_t i = 0; i < 400; ++i) r.CopyMissile((i * 17) % 60, (i * 7) % 40);
       }},
      {"text", [](TPlayfieldRenderer& r) { r.ShowCenteredText("Pause", ""); }},
      {"the whole field", [](TPlayfieldRenderer& r) { r.RestorePlayfield(); }},
  };
  // One to one, enlarged unevenly, shrunk, and wide enough to paint in several bands.
  for (const QSize size : {QSize(60, 40), QSize(97, 61), QSize(41, 29), QSize(1500, 350)}) {
    TScene scene;
    TPlayfieldView view(&scene.Renderer.Playfield());
    view.resize(size);
    QImage shown = view.grab().toImage();
    QRegion asked;
    scene.Renderer.SetRepaintHandler([&] {
      for (const TRect& area : scene.Renderer.Changed()) asked += view.ShownArea(ToQRect(area));
    });
    for (const auto& [name, step] : steps) {
      asked = QRegion();
      step(scene.Renderer);
      scene.Renderer.Repaint();
      // render() puts the region's top left corner at the offset given, and
      // takes an empty region for the whole widget.
      if (!asked.isEmpty()) view.render(&shown, asked.boundingRect().topLeft(), asked, QWidget::RenderFlags());
      EXPECT_TRUE(shown == view.grab().toImage()) << name << " at " << size.width() << "x" << size.height();
    }
  }
}

// One to one and at double size a sprite's repaint covers just the sprite:
// the window is not repainted whole.
TEST(PlayfieldView, ASpriteRepaintsOnlyItsOwnPixels) {
  struct TCase {
    QSize Size;
    QRect Expected;
  };
  for (const TCase c : {TCase{QSize(60, 40), QRect(10, 5, 27, 27)}, TCase{QSize(120, 80), QRect(20, 10, 54, 54)},
                        TCase{QSize(30, 20), QRect(5, 2, 13, 14)}}) {
    TScene scene;
    TPlayfieldView view(&scene.Renderer.Playfield());
    view.resize(c.Size);
    QRegion asked;
    scene.Renderer.SetRepaintHandler([&] {
      for (const TRect& area : scene.Renderer.Changed()) asked += view.ShownArea(ToQRect(area));
    });
    scene.Renderer.OrFrame(TStrip::iship, 0, 10, 5);
    scene.Renderer.Repaint();
    EXPECT_EQ(asked, QRegion(c.Expected)) << c.Size.width() << "x" << c.Size.height();
    // Reported once: the next repaint has nothing new to show.
    asked = QRegion();
    scene.Renderer.Repaint();
    EXPECT_TRUE(asked.isEmpty());
  }
}

}  // namespace
}  // namespace pebblon
