// qt_assets.cpp -- the built-in pictures in Qt's types
#include "qt_assets.h"

#include <QList>
#include <QPixmap>

#include <cstring>

namespace pebblon {

// Converts 8-bit pictures to and from Qt's indexed images, and builds the program icon by way of
// the second conversion. Pixel bytes are palette indices and cross over unchanged.
Picture PictureFromImage(const QImage& image, std::shared_ptr<const TPalette> palette) {
  if (image.format() != QImage::Format_Indexed8) return {};
  Picture picture(image.width(), image.height(), std::move(palette));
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
  // Copied row by row because QImage pads its scan lines to a multiple of four bytes: a 5-pixel
  // row takes 8.
  for (int32_t y = 0; y < picture.Height(); ++y) {
    std::memcpy(image.scanLine(y), picture.Row(y), static_cast<size_t>(picture.Width()));
  }
  return image;
}

QIcon ProgramIcon(const Picture& icon) { return QIcon(QPixmap::fromImage(ImageFromPicture(icon))); }

}  // namespace pebblon
