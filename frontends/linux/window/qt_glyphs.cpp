// qt_glyphs.cpp -- the playfield's banner letters drawn by Qt's font engine
#include "qt_glyphs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>

namespace pebblon {

namespace {

// Far wider than any banner (the field is 750 pixels).
constexpr qint64 MostMaskWidth = 1 << 20;

}  // namespace

QFont PlayfieldFont() {
  QFont font(QString::fromLatin1(PlayfieldFontFace));
  font.setPixelSize(PlayfieldFontPixels);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void TQtGlyphs::RasteriseLine(const std::string& utf8, TTextLine& line) {
  line.Advance = line.Height = line.MaskLeft = line.MaskWidth = 0;
  line.Coverage.clear();
  if (!Font) Font = PlayfieldFont();
  const QString text = QString::fromStdString(utf8);
  const QFontMetrics metrics(*Font);
  const int advance = metrics.horizontalAdvance(text);
  const int height = metrics.height();
  if (height <= 0) return;
  // Room on both sides for glyphs that reach past the pen's start or the
  // advance (italic overhangs, a wide first or last letter).
  const QRect ink = metrics.boundingRect(text);
  const int margin = std::max({height, metrics.maxWidth(), -ink.left(), ink.right() + 1 - advance}) + 2;
  const qint64 wide = qint64{std::max(advance, 0)} + 2 * qint64{margin};
  if (wide > MostMaskWidth) return;  // no banner is this long: no text rather than a huge mask
  const int width = static_cast<int>(wide);
  if (Mask.width() != width || Mask.height() != height) Mask = QImage(width, height, QImage::Format_Alpha8);
  if (Mask.isNull()) return;  // no memory for the mask: no text rather than a crash
  Mask.fill(0);
  {
    QPainter painter(&Mask);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(*Font);
    painter.setPen(QColor(0, 0, 0, 255));
    painter.drawText(margin, metrics.ascent(), text);
  }
  line.Advance = advance;
  line.Height = height;
  line.MaskLeft = -margin;
  line.MaskWidth = width;
  line.Coverage.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(line.Coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width), Mask.constScanLine(y),
                static_cast<size_t>(width));
  }
}

}  // namespace pebblon
