// playfield_view.cpp -- shows the playfield picture stretched over a widget
#include "playfield_view.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace pebblon {

bool ScalePicture(const Picture& picture, int32_t width, int32_t height, QImage& target) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (target.width() != width || target.height() != height || target.format() != QImage::Format_RGB32) {
    target = QImage(width, height, QImage::Format_RGB32);
  }
  if (width == 0 || height == 0) return true;
  // Too large to allocate (or to address in 32 bits): nothing to write into.
  if (target.isNull()) return false;
  if (picture.IsEmpty() || !picture.Palette()) {
    target.fill(Qt::black);
    return true;
  }
  const TPalette& palette = *picture.Palette();
  const int32_t sourceWidth = picture.Width();
  const int32_t sourceHeight = picture.Height();

  // Source column of every target column: the pixel whose centre is nearest.
  thread_local std::vector<int32_t> columns;
  columns.resize(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x) {
    columns[static_cast<size_t>(x)] = static_cast<int32_t>((int64_t{2} * x + 1) * sourceWidth / (int64_t{2} * width));
  }

  const auto rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
  int32_t previousSourceRow = -1;
  for (int32_t y = 0; y < height; ++y) {
    const auto sourceRow =
        static_cast<int32_t>((int64_t{2} * y + 1) * sourceHeight / (int64_t{2} * height));
    auto* out = reinterpret_cast<uint32_t*>(target.scanLine(y));
    if (sourceRow == previousSourceRow) {
      // A repeated row: copy the one just expanded.
      std::memcpy(out, target.constScanLine(y - 1), rowBytes);
      continue;
    }
    const uint8_t* in = picture.Row(sourceRow);
    for (int32_t x = 0; x < width; ++x) out[x] = palette[in[columns[static_cast<size_t>(x)]]] | 0xFF000000u;
    previousSourceRow = sourceRow;
  }
  return true;
}

TPlayfieldView::TPlayfieldView(const Picture* picture, QWidget* parent) : QWidget(parent), Shown(picture) {
  // Every pixel is painted each time; Qt need not clear the area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPlayfieldView::SetPicture(const Picture* picture) {
  Shown = picture;
  update();
}

QSize TPlayfieldView::sizeHint() const {
  return Shown ? QSize(Shown->Width(), Shown->Height()) : QWidget::sizeHint();
}

void TPlayfieldView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (!Shown) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // Scale in device pixels so a high-density screen gets no second,
  // smoothing pass from the painter.
  const qreal ratio = devicePixelRatioF();
  if (ScalePicture(*Shown, static_cast<int32_t>(width() * ratio), static_cast<int32_t>(height() * ratio),
                   Scaled)) {
    Scaled.setDevicePixelRatio(ratio);
    painter.drawImage(QPoint(0, 0), Scaled);
    return;
  }
  // No memory for the full-size image: expand at the picture's own size and
  // let the painter stretch that (without smoothing, so still nearest-pixel).
  if (ScalePicture(*Shown, Shown->Width(), Shown->Height(), Scaled) && !Scaled.isNull()) {
    painter.drawImage(rect(), Scaled);
  } else {
    painter.fillRect(rect(), Qt::black);
  }
}

}  // namespace pebblon
