// playfield_renderer.cpp -- the engine's drawing done on the 8-bit playfield picture
#include "playfield_renderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace pebblon {

namespace {

// "Times New Roman" 20 pt at 96 dpi: a 27-pixel em.
constexpr int32_t TextPixelSize = 27;

// A busy frame changes about 90 rectangles (rocks, missiles and the ship,
// each erased and drawn); past this many the whole field counts as changed.
constexpr size_t MostChangedAreas = 256;

QFont PlayfieldFont() {
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(TextPixelSize);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace

TPlayfieldRenderer::TPlayfieldRenderer(Picture playfield, TStrips strips, std::function<void()> repaint)
    : Field(std::move(playfield)),
      Clean(Field),
      Strips(std::move(strips)),
      RepaintHandler(std::move(repaint)),
      TextIndex(Field.Palette() ? FindColour(*Field.Palette(), 255, 255, 0) : -1) {
  // Allocated once: a frame's bookkeeping allocates nothing.
  ChangedAreas.reserve(MostChangedAreas);
}

void TPlayfieldRenderer::MarkChanged(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Clipped in 64 bits: the drawing steps take any 32-bit coordinates.
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{left} + width, Field.Width());
  const int64_t y1 = std::min<int64_t>(int64_t{top} + height, Field.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const QRect whole(0, 0, Field.Width(), Field.Height());
  const QRect changed(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0));
  if (ChangedAreas.size() == 1 && ChangedAreas.front() == whole) return;
  if (ChangedAreas.size() >= MostChangedAreas) {
    ChangedAreas.assign(1, whole);
    return;
  }
  ChangedAreas.push_back(changed);
}

void TPlayfieldRenderer::RestoreRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  Field.Blit(left, top, width, height, Clean, left, top, TRasterOp::Copy);
  MarkChanged(left, top, width, height);
}

void TPlayfieldRenderer::BlitFrame(TStrip strip, int32_t frame, int32_t left, int32_t top, TRasterOp op) {
  const TStripShape shape = ShapeOf(strip);
  // A frame outside the strip would read a neighbour's pixels or none;
  // the engine never asks for one, so draw nothing.
  if (frame < 0 || frame >= shape.Frames) return;
  Field.Blit(left, top, shape.FrameSize, shape.FrameSize, Strips[static_cast<size_t>(strip)],
             frame * shape.FrameSize, 0, op);
  MarkChanged(left, top, shape.FrameSize, shape.FrameSize);
}

void TPlayfieldRenderer::AndFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) {
  BlitFrame(strip, frame, left, top, TRasterOp::And);
}

void TPlayfieldRenderer::OrFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) {
  BlitFrame(strip, frame, left, top, TRasterOp::Or);
}

void TPlayfieldRenderer::CopyMissile(int32_t left, int32_t top) {
  BlitFrame(TStrip::imissile, 0, left, top, TRasterOp::Copy);
}

void TPlayfieldRenderer::RestorePlayfield() {
  Field.Blit(0, 0, Field.Width(), Field.Height(), Clean, 0, 0, TRasterOp::Copy);
  MarkChanged(0, 0, Field.Width(), Field.Height());
  Repaint();
}

void TPlayfieldRenderer::ShowCenteredText(const std::string& line1, const std::string& line2) {
  WriteLine(line1, true);
  WriteLine(line2, false);
  Repaint();
}

// Draws the glyphs without anti-aliasing into a one-line alpha mask as wide
// as the field, then writes the yellow index wherever the mask is set: the
// text is transparent (no box) and no colour outside the palette appears.
void TPlayfieldRenderer::WriteLine(const std::string& text, bool aboveMiddle) {
  if (text.empty() || TextIndex < 0 || Field.IsEmpty()) return;
  if (!TextFont) TextFont = PlayfieldFont();
  const QString line = QString::fromStdString(text);
  const QFontMetrics metrics(*TextFont);
  const int32_t width = metrics.horizontalAdvance(line);
  const int32_t height = metrics.height();
  if (height <= 0) return;
  // Integer division truncates toward zero, so a line wider than the field
  // starts left of it and is clipped on both sides.
  const int32_t left = (Field.Width() - width) / 2;
  const int32_t top = aboveMiddle ? Field.Height() / 2 - height : Field.Height() / 2;

  if (TextMask.width() != Field.Width() || TextMask.height() != height) {
    TextMask = QImage(Field.Width(), height, QImage::Format_Alpha8);
  }
  if (TextMask.isNull()) return;  // no memory for the mask: no text rather than a crash
  TextMask.fill(0);
  {
    QPainter painter(&TextMask);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(*TextFont);
    painter.setPen(QColor(0, 0, 0, 255));
    painter.drawText(left, metrics.ascent(), line);
  }
  MarkChanged(0, top, Field.Width(), height);
  const auto yellow = static_cast<uint8_t>(TextIndex);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t fieldY = top + y;
    if (fieldY < 0 || fieldY >= Field.Height()) continue;
    const uchar* mask = TextMask.constScanLine(y);
    uint8_t* row = Field.Row(fieldY);
    for (int32_t x = 0; x < Field.Width(); ++x) {
      if (mask[x] >= 128) row[x] = yellow;
    }
  }
}

void TPlayfieldRenderer::Repaint() {
  if (RepaintHandler) RepaintHandler();
  ChangedAreas.clear();
}

}  // namespace pebblon
