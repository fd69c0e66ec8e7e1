// game_pictures_test.cpp -- the embedded pictures: sizes, frames, palette, masks
#include "game_pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <set>

namespace pebblon {
namespace {

// Checks the embedded playfield, strips and icon, then how the folder loader refuses spoiled
// copies, and last the conversion between QImage and Picture. The pictures are loaded once for the
// whole suite, and its tests only read that shared result. Each of them first asserts that the
// load succeeded, because it goes on to dereference the optional. The loader test copies the
// embedded files to a temporary folder, spoils one and loads from there.
class GamePicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    Loaded = LoadGamePictures(&error);
    LoadError = error;
  }
  // Call this only after asserting Loaded, since it dereferences the optional unchecked. A
  // TStrip's numeric value is its place in Strips.
  static const Picture& Strip(TStrip s) { return Loaded->Strips[static_cast<size_t>(s)]; }

  static inline std::optional<TGamePictures> Loaded;
  static inline std::string LoadError;
};

TEST_F(GamePicturesTest, AllNineteenLoadWithTheirSizes) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  EXPECT_EQ(Loaded->Playfield.Width(), 750);
  EXPECT_EQ(Loaded->Playfield.Height(), 450);
  struct TSize {
    TStrip Strip;
    int32_t Width, Height;
  };
  // The sizes as the game's table states them, independent of StripShapes.
  const TSize sizes[] = {
      {TStrip::iship, 972, 27},          {TStrip::ishield, 972, 27},        {TStrip::ishipmask, 972, 27},
      {TStrip::ishipfire, 972, 27},      {TStrip::ishieldfire, 972, 27},    {TStrip::ishipfiremask, 972, 27},
      {TStrip::irockbig, 696, 29},       {TStrip::irockbigmask, 696, 29},   {TStrip::irockmedium, 504, 21},
      {TStrip::irockmediummask, 504, 21}, {TStrip::irocksmall, 312, 13},    {TStrip::irocksmallmask, 312, 13},
      {TStrip::igrock, 312, 13},         {TStrip::imissile, 3, 3},          {TStrip::icrash1, 486, 27},
      {TStrip::icrashmask1, 486, 27},    {TStrip::icrash2, 486, 27},        {TStrip::icrashmask2, 486, 27},
  };
  for (const TSize& s : sizes) {
    EXPECT_EQ(Strip(s.Strip).Width(), s.Width) << StripName(s.Strip);
    EXPECT_EQ(Strip(s.Strip).Height(), s.Height) << StripName(s.Strip);
    // Frames are square and lie side by side, so the shape has to multiply out to the width: 27 x
    // 36 = 972 for the ship.
    const TStripShape shape = ShapeOf(s.Strip);
    EXPECT_EQ(shape.FrameSize * shape.Frames, s.Width) << StripName(s.Strip);
  }
}

TEST_F(GamePicturesTest, FilesAreIndexedWithOneSharedPalette) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  const QImage field(QStringLiteral(":/pebblon/pictures/playfield.png"));
  ASSERT_EQ(field.format(), QImage::Format_Indexed8);
  ASSERT_EQ(field.colorCount(), 256);
  EXPECT_EQ(field.color(0), qRgb(0, 0, 0));
  EXPECT_EQ(field.color(255), qRgb(255, 255, 255));
  for (int32_t i = 0; i < StripCount; ++i) {
    const char* name = StripName(static_cast<TStrip>(i));
    const QImage strip(QStringLiteral(":/pebblon/pictures/%1.png").arg(QLatin1String(name)));
    EXPECT_EQ(strip.format(), QImage::Format_Indexed8) << name;
    EXPECT_EQ(strip.colorTable(), field.colorTable()) << name;
    // One palette object in memory for all of them.
    EXPECT_EQ(Loaded->Strips[static_cast<size_t>(i)].Palette().get(), Loaded->Playfield.Palette().get()) << name;
  }
}

TEST_F(GamePicturesTest, MasksAreBlackAndWhiteAndImagesBlackOutsideThem) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  // The shield shares the ship's mask and igrock the small rock's. Only imissile is absent: it is
  // copied without a mask.
  const std::pair<TStrip, TStrip> pairs[] = {
      {TStrip::iship, TStrip::ishipmask},          {TStrip::ishield, TStrip::ishipmask},
      {TStrip::ishipfire, TStrip::ishipfiremask},  {TStrip::ishieldfire, TStrip::ishipfiremask},
      {TStrip::irockbig, TStrip::irockbigmask},    {TStrip::irockmedium, TStrip::irockmediummask},
      {TStrip::irocksmall, TStrip::irocksmallmask}, {TStrip::igrock, TStrip::irocksmallmask},
      {TStrip::icrash1, TStrip::icrashmask1},      {TStrip::icrash2, TStrip::icrashmask2},
  };
  for (const auto& [imageId, maskId] : pairs) {
    const Picture& image = Strip(imageId);
    const Picture& mask = Strip(maskId);
    const TStripShape shape = ShapeOf(imageId);
    int32_t strayMask = 0, strayImage = 0;
    for (int32_t y = 0; y < image.Height(); ++y) {
      for (int32_t x = 0; x < image.Width(); ++x) {
        const uint8_t m = mask.Pixel(x, y);
        // The mask is ANDed onto the field: 255 keeps the background index and 0 clears it to
        // black. A value between would keep some bits and leave an unrelated colour.
        if (m != 0 && m != 255) ++strayMask;
        // Where the mask keeps the background, the image is ORed on top, so anything but 0 would
        // alter it: background 5 with image 2 gives 7.
        if (m == 255 && image.Pixel(x, y) != 0) ++strayImage;
      }
    }
    EXPECT_EQ(strayMask, 0) << StripName(maskId);
    EXPECT_EQ(strayImage, 0) << StripName(imageId);
    // Every frame shows something and leaves background around it.
    for (int32_t k = 0; k < shape.Frames; ++k) {
      int32_t covered = 0, visible = 0;
      for (int32_t y = 0; y < shape.FrameSize; ++y)
        for (int32_t x = 0; x < shape.FrameSize; ++x) {
          covered += mask.Pixel(k * shape.FrameSize + x, y) == 0;
          visible += image.Pixel(k * shape.FrameSize + x, y) != 0;
        }
      EXPECT_GT(visible, shape.FrameSize) << StripName(imageId) << " frame " << k;
      EXPECT_LT(covered, shape.FrameSize * shape.FrameSize) << StripName(maskId) << " frame " << k;
    }
  }
}

// Where on the frame's pixels the drawing lies: the mean offset of the
// covered pixels from the frame's centre.
std::pair<double, double> CentreOfCover(const Picture& mask, int32_t size, int32_t frame) {
  double sx = 0, sy = 0;
  int32_t n = 0;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      if (mask.Pixel(frame * size + x, y) == 0) {
        // size / 2 is the middle pixel of an odd frame, 13 of 0..26. Rows count downwards, so a
        // negative y offset means above the centre.
        sx += x - size / 2;
        sy += y - size / 2;
        ++n;
      }
  // With no covered pixel this is 0.0 / 0, a NaN, and the comparisons on it fail, so an empty
  // frame can't pass.
  return {sx / n, sy / n};
}

TEST_F(GamePicturesTest, FramesTurnTheWayTheEngineCounts) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  // The flame trails the ship: frame 0 points right, so the flame is left;
  // 9 points up (flame below), 18 left, 27 down.
  const Picture& fire = Strip(TStrip::ishipfire);
  const Picture& plain = Strip(TStrip::iship);
  // The flame is taken to be the pixels where the burning ship differs from the plain one; the
  // result is their mean offset from the centre pixel.
  auto flameSide = [&](int32_t frame) {
    double sx = 0, sy = 0;
    int32_t n = 0;
    for (int32_t y = 0; y < 27; ++y)
      for (int32_t x = 0; x < 27; ++x)
        if (fire.Pixel(frame * 27 + x, y) != plain.Pixel(frame * 27 + x, y)) {
          sx += x - 13;
          sy += y - 13;
          ++n;
        }
    return std::pair{sx / n, sy / n};
  };
  // With 36 frames a quarter turn is 9 frames. A mean below -6 puts the flame's average column
  // left of 7; frame 18 must put it right of 19.
  EXPECT_LT(flameSide(0).first, -6);
  EXPECT_GT(flameSide(9).second, 6);
  EXPECT_GT(flameSide(18).first, 6);
  EXPECT_LT(flameSide(27).second, -6);
  // The wing arc: above the centre in frame 0, below in frame 9.
  EXPECT_LT(CentreOfCover(Strip(TStrip::icrashmask2), 27, 0).second, -4);
  // This strip has 18 frames, so frame 9 is halfway through it, not a quarter as with the ship,
  // and the arc is on the opposite side.
  EXPECT_GT(CentreOfCover(Strip(TStrip::icrashmask2), 27, 9).second, 4);
}

TEST_F(GamePicturesTest, MissileIsSolidYellow) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  const int32_t yellow = FindColour(*Loaded->Playfield.Palette(), 255, 255, 0);
  ASSERT_GE(yellow, 0);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(Strip(TStrip::imissile).Pixel(x, y), yellow);
}

TEST_F(GamePicturesTest, GoldenRockDiffersFromTheSmallRockInsideTheSameOutline) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  int32_t differing = 0;
  for (int32_t y = 0; y < 13; ++y)
    for (int32_t x = 0; x < 312; ++x)
      differing += Strip(TStrip::igrock).Pixel(x, y) != Strip(TStrip::irocksmall).Pixel(x, y);
  // More than 960 of the 4056 pixels, or 40 on average in each of the 24 frames. The shared
  // outline is checked by the mask test above.
  EXPECT_GT(differing, 24 * 40);
}

TEST_F(GamePicturesTest, StarFieldIsBlackWithStarsIn37Colours) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  std::set<uint8_t> colours;
  int32_t black = 0;
  const Picture& field = Loaded->Playfield;
  for (int32_t y = 0; y < 450; ++y)
    for (int32_t x = 0; x < 750; ++x) {
      const uint8_t v = field.Pixel(x, y);
      if (v == 0) ++black; else colours.insert(v);
    }
  EXPECT_EQ(colours.size(), 37u);
  // The product is taken before the division, giving 320625, so fewer than 16875 of the 337500
  // pixels may be stars.
  EXPECT_GT(black, 750 * 450 * 95 / 100);  // mostly black space
}

TEST_F(GamePicturesTest, IconIs32By32In16Colours) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  EXPECT_EQ(Loaded->Icon.size(), QSize(32, 32));
  EXPECT_EQ(Loaded->Icon.format(), QImage::Format_Indexed8);
  EXPECT_LE(Loaded->Icon.colorCount(), 16);
  EXPECT_FALSE(ProgramIcon().isNull());
}

// A copy of the embedded pictures in a folder, with one spoiled.
struct TSpoil {
  const char* Name;
  const char* File;                           // without ".png"
  // Left empty it has two meanings: the file is deleted if one is named, and otherwise the copy
  // stays intact.
  std::function<bool(QImage&)> Change;        // false: delete the file
  const char* Mentions;                       // what the error must name
};

TEST(LoadGamePicturesFrom, RefusesPicturesThatWouldDrawWrong) {
  // The intact case is the control: it shows that a plain copied folder loads, so the later
  // refusals come from the spoiling. The recoloured strip keeps its size and indexes, leaving its
  // colour table as the only thing to object to.
  const TSpoil spoils[] = {
      {"intact", "", nullptr, ""},
      {"missing strip", "igrock", nullptr, "igrock"},
      {"strip one pixel short", "irockbig",
       [](QImage& i) { i = i.copy(0, 0, i.width() - 1, i.height()); return true; }, "irockbig"},
      {"strip with a palette of its own", "ishield",
       [](QImage& i) { i.setColor(17, qRgb(1, 2, 3)); return true; }, "palette"},
      {"strip not indexed", "imissile",
       [](QImage& i) { i = i.convertToFormat(QImage::Format_RGB32); return true; }, "imissile"},
      {"field with 0 not black", "playfield",
       [](QImage& i) { i.setColor(0, qRgb(0, 0, 8)); return true; }, "black"},
  };
  for (const TSpoil& spoil : spoils) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(LoadGamePictures().has_value());  // registers the resources
    for (const QString& file : QDir(QStringLiteral(":/pebblon/pictures")).entryList()) {
      ASSERT_TRUE(QFile::copy(":/pebblon/pictures/" + file, dir.filePath(file))) << file.toStdString();
    }
    const QString path = dir.filePath(QString::fromLatin1(spoil.File) + ".png");
    if (*spoil.File && !spoil.Change) {
      ASSERT_TRUE(QFile::remove(path));
    } else if (spoil.Change) {
      QImage image(path);
      ASSERT_TRUE(spoil.Change(image));
      // Copies from Qt resources are read-only, so the old file is removed and save creates a new
      // one in its place.
      QFile::remove(path);
      ASSERT_TRUE(image.save(path, "PNG")) << spoil.Name;
    }
    std::string error;
    const auto loaded = LoadGamePicturesFrom(dir.path(), &error);
    if (*spoil.File == '\0') {
      EXPECT_TRUE(loaded.has_value()) << error;
    } else {
      EXPECT_FALSE(loaded.has_value()) << spoil.Name;
      // The message has to name the cause; otherwise a refusal for another reason would pass.
      EXPECT_NE(error.find(spoil.Mentions), std::string::npos) << spoil.Name << ": " << error;
    }
  }
}

TEST(PictureConversion, RoundTripsThroughAnIndexedImage) {
  auto palette = std::make_shared<TPalette>();
  for (uint32_t i = 0; i < 256; ++i) palette->at(i) = 0xFF000000u | (i * 0x010101u);
  Picture p(5, 3, palette);  // odd width: the image's rows are padded
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) p.SetPixel(x, y, static_cast<uint8_t>(40 * y + x));
  const QImage image = ImageFromPicture(p);
  // The last pixel of the last row is 40 * 2 + 4 = 84. QImage aligns rows to 4 bytes, so these
  // 5-pixel rows take 8 bytes, and copying them as one packed block would misplace the later rows.
  EXPECT_EQ(image.pixelIndex(4, 2), 84);
  EXPECT_TRUE(PictureFromImage(image, palette) == p);
  // An RGB image holds no indexes, so the conversion returns an empty picture instead of matching
  // colours.
  EXPECT_TRUE(PictureFromImage(image.convertToFormat(QImage::Format_RGB32), palette).IsEmpty());
}

}  // namespace
}  // namespace pebblon
