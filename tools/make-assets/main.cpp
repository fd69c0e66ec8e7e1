// main.cpp -- make-assets: writes the game's pictures (run by hand, see README.md)
#include "art.h"
#include "bmp_image.h"
#include "palette.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <QFile>

#include <cstdio>
#include <cstring>
#include <map>

using namespace pebblon::assets;

namespace {

// A failed write is reported here and returned as false, so the caller can go on with its other
// pictures and still end in failure.
bool Save(const QImage& image, const QString& path) {
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "make-assets: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// An 8-bit image with its own colour table, whatever its length, as the
// asset files hold it.
pebblon::TIndexedImage Indexed(const QImage& image) {
  // An image of any format but Indexed8 copies nothing, and the result stays as it was
  // constructed.
  pebblon::TIndexedImage indexed;
  if (image.format() == QImage::Format_Indexed8) {
    indexed.Width = image.width();
    indexed.Height = image.height();
    const QList<QRgb> table = image.colorTable();
    indexed.Colours.assign(table.begin(), table.end());
    // Forces the alpha byte to opaque; red, green and blue keep their values.
    for (uint32_t& colour : indexed.Colours) colour |= 0xFF000000u;
    indexed.Pixels.resize(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
      // Copied row by row because QImage pads each scan line to a multiple of four bytes, while
      // Pixels is packed. A row 29 pixels wide takes 32 bytes in the image and 29 here, so one
      // copy of the whole block would skew the picture.
      std::memcpy(indexed.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width()),
                  image.constScanLine(y), static_cast<size_t>(image.width()));
    }
  }
  return indexed;
}

bool SaveBytes(const std::vector<uint8_t>& bytes, const QString& path) {
  QFile file(path);
  // The tests run in this order on purpose: empty bytes fail before open() can truncate an
  // existing file, and flush() comes last so that an error held back by buffering still counts as
  // a failure.
  if (bytes.empty() || !file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.flush()) {
    std::fprintf(stderr, "make-assets: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// A game picture as the program reads it: an 8-bit BMP.
bool SaveBmp(const QImage& image, const QString& path) { return SaveBytes(pebblon::EncodeBmp(Indexed(image)), path); }

// The sprite as the game shows it, laid over `background` (for the sheets).
QImage Composite(const QImage& image, const QImage& mask, QRgb background) {
  QImage out(image.size(), QImage::Format_RGB32);
  const QVector<QRgb> palette = image.colorTable();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Mask index 0 marks the sprite's own pixels; any other index lets the background through.
      // The colours come from the image's table, so `mask` must be at least as large as `image`.
      out.setPixel(x, y, mask.pixelIndex(x, y) == 0 ? palette[image.pixelIndex(x, y)] : background);
    }
  }
  return out;
}

// All frames of every sprite, 12 to a row, enlarged.
QImage FramesSheet(const std::vector<TNamedPicture>& strips, int scale) {
  // Ten images share seven masks. The keys must be the same names as in the drawing list below,
  // since the sheet's height is counted from this map. The missile is absent because it is drawn
  // without a mask.
  std::map<QString, QString> maskOf = {
      {"iship", "ishipmask"},         {"ishield", "ishipmask"},       {"ishipfire", "ishipfiremask"},
      {"ishieldfire", "ishipfiremask"}, {"irockbig", "irockbigmask"}, {"irockmedium", "irockmediummask"},
      {"irocksmall", "irocksmallmask"}, {"igrock", "irocksmallmask"}, {"icrash1", "icrashmask1"},
      {"icrash2", "icrashmask2"}};
  std::map<QString, QImage> byName;
  for (const auto& s : strips) byName[s.Name] = s.Image;
  constexpr int PerRow = 12;
  constexpr int Gap = 3;
  // A frame of up to 29 pixels fits its cell and leaves the gap free. At scale 3 the sheet is 12 *
  // 32 * 3 = 1152 pixels wide.
  const int cell = 29 + Gap;
  int rows = 0;
  for (const auto& [image, mask] : maskOf) {
    const QImage& strip = byName[image];
    // Frames are square, so width / height is their number. The division rounds up: 30 frames give
    // (30 + 11) / 12 = 3 rows. `strips` has to hold every name in the map, as the height is a
    // divisor.
    rows += (strip.width() / strip.height() + PerRow - 1) / PerRow;
  }
  QImage sheet(PerRow * cell * scale, rows * cell * scale, QImage::Format_RGB32);
  sheet.fill(qRgb(40, 44, 56));
  QPainter p(&sheet);
  int row = 0;
  // This list sets the order on the sheet; walking the map would give alphabetical order.
  for (const char* name : {"iship", "ishield", "ishipfire", "ishieldfire", "icrash1", "icrash2", "irockbig",
                           "irockmedium", "irocksmall", "igrock"}) {
    const QImage& strip = byName[name];
    const QImage shown = Composite(strip, byName[maskOf[name]], qRgb(0, 0, 0));
    const int size = strip.height();
    const int frames = strip.width() / size;
    for (int k = 0; k < frames; ++k) {
      const QImage frame = shown.copy(k * size, 0, size, size).scaled(size * scale, size * scale);
      // Frame 14 lands in column 2, one row below the strip's first row.
      p.drawImage(((k % PerRow) * cell) * scale, (row + k / PerRow) * cell * scale, frame);
    }
    row += (frames + PerRow - 1) / PerRow;
  }
  return sheet;
}

// A patch of the star field with sprites drawn by the game's own mask/AND,
// image/OR steps on palette indices, enlarged.
QImage Scene(const QImage& field, const std::vector<TNamedPicture>& strips, int scale) {
  std::map<QString, QImage> s;
  for (const auto& strip : strips) s[strip.Name] = strip.Image;
  // The copy keeps the 8-bit format and colour table, which the index arithmetic in `blit` depends
  // on.
  QImage scene = field.copy(0, 0, 260, 120);
  auto blit = [&](const QImage& src, int frame, int left, int top, char op) {
    const int size = src.height();
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const int dx = left + x, dy = top + y;
        // Pixels beyond the scene's edges are skipped, so a sprite may hang over the border.
        if (dx < 0 || dy < 0 || dx >= scene.width() || dy >= scene.height()) continue;
        const int v = src.pixelIndex(frame * size + x, y);
        const int d = scene.pixelIndex(dx, dy);
        // With '&', a mask index of 0 clears the pixel and 255 keeps it; '|' then adds the image's
        // index. Over a field index of 40, an image index of 97 gives 97 after clearing, but 40 |
        // 97 = 105 without it.
        scene.setPixel(dx, dy, static_cast<uint>(op == '&' ? (d & v) : op == '|' ? (d | v) : v));
      }
    }
  };
  auto sprite = [&](const char* image, const char* mask, int frame, int cx, int cy) {
    const int half = s[image].height() / 2;
    // The mask has to go first, because the OR needs cleared pixels under the sprite.
    blit(s[mask], frame, cx - half, cy - half, '&');
    blit(s[image], frame, cx - half, cy - half, '|');
  };
  sprite("irockbig", "irockbigmask", 2, 30, 30);
  sprite("irockmedium", "irockmediummask", 5, 70, 28);
  sprite("irocksmall", "irocksmallmask", 0, 100, 24);
  sprite("igrock", "irocksmallmask", 7, 120, 34);
  sprite("irockbig", "irockbigmask", 11, 45, 48);  // overlapping rocks
  sprite("iship", "ishipmask", 4, 160, 30);
  sprite("ishield", "ishipmask", 13, 200, 30);
  sprite("ishipfire", "ishipfiremask", 0, 235, 30);
  sprite("ishieldfire", "ishipfiremask", 22, 30, 90);
  sprite("irockbig", "irockbigmask", 17, 90, 90);
  sprite("ishield", "ishipmask", 30, 100, 84);  // shielded ship over a rock
  // '=' copies the whole square, background included. The four stand 8 pixels apart, from x = 125
  // to 149.
  for (int m = 0; m < 4; ++m) blit(s["imissile"], 0, 125 + 8 * m, 88, '=');
  // A crash at frame 3: centre, upper-left and lower-right pieces.
  sprite("icrash1", "icrashmask1", 3, 200, 85);
  // `blit` takes the top left corner, not the centre as `sprite` does. This piece starts 26 pixels
  // left of and above the crash centre; the last one starts exactly on it.
  blit(s["icrashmask2"], 3, 200 - 26, 85 - 26, '&');
  blit(s["icrash2"], 3, 200 - 26, 85 - 26, '|');
  blit(s["icrashmask2"], 14, 200, 85, '&');
  blit(s["icrash2"], 14, 200, 85, '|');
  // From here on the pixels are colours, so all index drawing must be finished. At scale 0 the 260
  // x 120 patch becomes 665 x 288, stretched 2.56 times across and 2.4 times down.
  const QImage rgb = scene.convertToFormat(QImage::Format_RGB32);
  // Stretched unevenly, as a full-HD window shows the field.
  if (scale == 0) return rgb.scaled(rgb.width() * 1920 / 750, rgb.height() * 1080 / 450);
  return rgb.scaled(rgb.width() * scale, rgb.height() * scale);
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QGuiApplication, which picks its platform plugin when constructed.
  // "offscreen" needs no display; a value already set is kept.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  // A leading '-' is refused so that an option is not taken for the output directory. Wrong usage
  // exits with 2, failed output with 1.
  if (args.size() < 2 || args[1].startsWith('-')) {
    std::fprintf(stderr, "usage: make-assets ASSETS_DIR [--sheets SHEETS_DIR]\n");
    return 2;
  }
  const QDir out(args[1]);
  if (!out.mkpath(QStringLiteral("pictures"))) {
    std::fprintf(stderr, "make-assets: cannot create %s/pictures\n", qPrintable(args[1]));
    return 1;
  }
  const QString pictures = out.filePath(QStringLiteral("pictures"));
  const QImage field = MakeStarField();
  const std::vector<TNamedPicture> strips = MakeStrips();
  bool ok = SaveBmp(field, pictures + "/playfield.bmp");
  // The save stands left of `&& ok`, so it runs even after an earlier failure and each picture is
  // attempted.
  for (const TNamedPicture& strip : strips) ok = SaveBmp(strip.Image, pictures + "/" + strip.Name + ".bmp") && ok;
  ok = SaveBmp(MakeIcon(), pictures + "/icon.bmp") && ok;
  // The same icon as the Windows program's resource (its .rc names this file).
  ok = SaveBytes(pebblon::EncodeIco(Indexed(MakeIcon())), out.filePath(QStringLiteral("pebblon.ico"))) && ok;
  // The desktop's icon theme, installed beside the menu entry.
  for (const int size : DesktopIconSizes) {
    // Both %1 marks take the same number: 48 gives icons/hicolor/48x48/apps.
    const QString folder = QString("icons/hicolor/%1x%1/apps").arg(size);
    if (!out.mkpath(folder)) {
      std::fprintf(stderr, "make-assets: cannot create %s/%s\n", qPrintable(args[1]), qPrintable(folder));
      return 1;
    }
    ok = Save(MakeDesktopIcon(size), out.filePath(folder + "/pebblon.png")) && ok;
  }

  const int sheetsAt = static_cast<int>(args.indexOf(QStringLiteral("--sheets")));
  // Without a directory after it, --sheets is ignored and no sheets are drawn.
  if (sheetsAt > 0 && sheetsAt + 1 < args.size()) {
    const QDir sheets(args[sheetsAt + 1]);
    // Creates the sheets directory itself, with any missing parents.
    sheets.mkpath(QStringLiteral("."));
    ok = Save(FramesSheet(strips, 3), sheets.filePath("frames.png")) && ok;
    ok = Save(Scene(field, strips, 4), sheets.filePath("scene.png")) && ok;
    ok = Save(Scene(field, strips, 1), sheets.filePath("scene-1x.png")) && ok;
    ok = Save(Scene(field, strips, 0), sheets.filePath("scene-1080.png")) && ok;
    ok = Save(field.convertToFormat(QImage::Format_RGB32).scaled(1920, 1080), sheets.filePath("field-1080.png")) && ok;
    ok = Save(MakeIcon().scaled(256, 256), sheets.filePath("icon-256.png")) && ok;
  }
  return ok ? 0 : 1;
}
