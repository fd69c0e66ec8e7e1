// game_pictures.cpp -- the game's embedded pictures: star field, 18 sprite strips, icon
#include "game_pictures.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>

// Resources of a static library must be registered by name, and only from
// the global namespace.
static void InitPictureResources() { Q_INIT_RESOURCE(pebblon_pictures); }

namespace pebblon {

namespace {

// The order must follow TStrip, since StripName and the loader index this table with the strip's
// number, and entry i must also fit StripShapes[i]. Each name doubles as a file name.
constexpr const char* StripNames[StripCount] = {
    "iship",     "ishield",     "ishipmask",       "ishipfire",  "ishieldfire",     "ishipfiremask",
    "irockbig",  "irockbigmask", "irockmedium",    "irockmediummask", "irocksmall", "irocksmallmask",
    "igrock",    "imissile",    "icrash1",         "icrashmask1", "icrash2",         "icrashmask2",
};

const QString ResourceFolder = QStringLiteral(":/pebblon/pictures");

// Both places are filled in one arg call, so a "%2" inside the folder is not replaced in turn:
// ":/pebblon/pictures" and "iship" give ":/pebblon/pictures/iship.png".
QString PathOf(const QString& folder, const char* name) {
  return QStringLiteral("%1/%2.png").arg(folder, QLatin1String(name));
}

// The result is false in every case, so a check can report and return in one statement. A null
// error drops the text; on success nothing touches *error.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Reads one 8-bit picture and checks its size and palette.
bool ReadIndexed(const QString& folder, const char* name, int32_t width, int32_t height, QImage& image,
                 std::string* error) {
  image = QImage(PathOf(folder, name));
  if (image.isNull()) return Fail(error, std::string("picture ") + name + " is missing or unreadable");
  // The loader copies the whole colour table into a TPalette, so the count has to be settled here,
  // before that copy.
  if (image.format() != QImage::Format_Indexed8 || image.colorCount() != 256) {
    return Fail(error, std::string("picture ") + name + " is not 8-bit with a 256-colour palette");
  }
  if (image.width() != width || image.height() != height) {
    return Fail(error, std::string("picture ") + name + " is " + std::to_string(image.width()) + " x " +
                           std::to_string(image.height()) + ", expected " + std::to_string(width) + " x " +
                           std::to_string(height));
  }
  return true;
}

}  // namespace

const char* StripName(TStrip strip) { return StripNames[static_cast<size_t>(strip)]; }

Picture PictureFromImage(const QImage& image, std::shared_ptr<const TPalette> palette) {
  if (image.format() != QImage::Format_Indexed8) return {};
  Picture picture(image.width(), image.height(), std::move(palette));
  // Copied row by row because QImage pads each scan line to a multiple of four bytes: a row 750
  // pixels wide takes 752.
  for (int32_t y = 0; y < picture.Height(); ++y) {
    std::memcpy(picture.Row(y), image.constScanLine(y), static_cast<size_t>(picture.Width()));
  }
  return picture;
}

QImage ImageFromPicture(const Picture& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_Indexed8);
  if (picture.Palette()) {
    image.setColorTable(QList<QRgb>(picture.Palette()->begin(), picture.Palette()->end()));
  }
  for (int32_t y = 0; y < picture.Height(); ++y) {
    std::memcpy(image.scanLine(y), picture.Row(y), static_cast<size_t>(picture.Width()));
  }
  return image;
}

std::optional<TGamePictures> LoadGamePictures(std::string* error) {
  InitPictureResources();
  return LoadGamePicturesFrom(ResourceFolder, error);
}

// The star field comes first because its colour table becomes the palette every strip is compared
// with. The first failure ends the load, and the pictures read so far are dropped.
std::optional<TGamePictures> LoadGamePicturesFrom(const QString& folder, std::string* error) {
  QImage field;
  if (!ReadIndexed(folder, "playfield", 750, 450, field, error)) return std::nullopt;
  auto palette = std::make_shared<TPalette>();
  const QList<QRgb> table = field.colorTable();
  std::copy(table.begin(), table.end(), palette->begin());
  // Masking with indices relies on these two: x AND 255 is x, and x OR 0 is x.
  if ((*palette)[0] != qRgb(0, 0, 0) || (*palette)[255] != qRgb(255, 255, 255)) {
    Fail(error, "the palette's entry 0 is not black or entry 255 not white");
    return std::nullopt;
  }

  TGamePictures pictures;
  pictures.Playfield = PictureFromImage(field, palette);
  for (int32_t i = 0; i < StripCount; ++i) {
    const TStripShape shape = StripShapes[i];
    QImage strip;
    // The frames lie side by side in one row, so a shape of 4 frames of size 32 needs a picture of
    // 128 x 32.
    if (!ReadIndexed(folder, StripNames[i], shape.FrameSize * shape.Frames, shape.FrameSize, strip, error)) {
      return std::nullopt;
    }
    // AND and OR work on indices, which is only right with one palette.
    if (strip.colorTable() != table) {
      Fail(error, std::string("picture ") + StripNames[i] + " has a palette of its own");
      return std::nullopt;
    }
    pictures.Strips[static_cast<size_t>(i)] = PictureFromImage(strip, palette);
  }
  // The icon goes around ReadIndexed and may therefore have a colour table of its own.
  pictures.Icon = QImage(PathOf(folder, "icon"));
  if (pictures.Icon.isNull()) {
    Fail(error, "the program icon is missing");
    return std::nullopt;
  }
  return pictures;
}

// Registers the resources itself, so the icon can be had before LoadGamePictures or without it.
QIcon ProgramIcon() {
  InitPictureResources();
  return QIcon(PathOf(ResourceFolder, "icon"));
}

}  // namespace pebblon
