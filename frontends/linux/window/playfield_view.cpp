// playfield_view.cpp -- shows the playfield picture stretched over a widget
#include "playfield_view.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pebblon {

namespace {

// A band of scaled rows holds at most this many bytes (and at least one row):
// a 1920-pixel-wide window paints in bands of 34 rows.
constexpr int64_t BandBytes = 256 * 1024;

// The source pixel shown at `target` of `targetSize`: the one whose centre is nearest.
int32_t SourceOf(int32_t target, int32_t targetSize, int32_t sourceSize) {
  return static_cast<int32_t>((int64_t{2} * target + 1) * sourceSize / (int64_t{2} * targetSize));
}

// The first target pixel of `targetSize` that shows source pixel `source`
// or a later one.
int32_t FirstShowing(int32_t source, int32_t targetSize, int32_t sourceSize) {
  // SourceOf(t) >= source  <=>  (2t + 1) * sourceSize >= 2 * source * targetSize
  const int64_t num = int64_t{2} * source * targetSize - sourceSize;
  if (num <= 0) return 0;
  return static_cast<int32_t>((num + 2 * int64_t{sourceSize} - 1) / (2 * int64_t{sourceSize}));
}

}  // namespace

bool ScalePicture(const Picture& picture, int32_t width, int32_t height, QImage& target) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (target.width() != width || target.height() != height || target.format() != QImage::Format_RGB32) {
    target = QImage(width, height, QImage::Format_RGB32);
  }
  if (width == 0 || height == 0) return true;
  // Too large to allocate (or to address in 32 bits): nothing to write into.
  if (target.isNull()) return false;
  ScalePicturePart(picture, width, height, QRect(0, 0, width, height), target);
  return true;
}

void ScalePicturePart(const Picture& picture, int32_t width, int32_t height, const QRect& area,
                      QImage& target) {
  const QRect part = area & QRect(0, 0, width, height);
  if (part.isEmpty() || target.width() < part.width() || target.height() < part.height()) return;
  if (picture.IsEmpty() || !picture.Palette()) {
    for (int32_t y = 0; y < part.height(); ++y)
      std::fill_n(reinterpret_cast<uint32_t*>(target.scanLine(y)), part.width(), 0xFF000000u);
    return;
  }
  const TPalette& palette = *picture.Palette();
  const int32_t sourceWidth = picture.Width();
  const int32_t sourceHeight = picture.Height();

  // Source column of every column of the part.
  thread_local std::vector<int32_t> columns;
  columns.resize(static_cast<size_t>(part.width()));
  for (int32_t x = 0; x < part.width(); ++x)
    columns[static_cast<size_t>(x)] = SourceOf(part.left() + x, width, sourceWidth);

  const auto rowBytes = static_cast<size_t>(part.width()) * sizeof(uint32_t);
  int32_t previousSourceRow = -1;
  for (int32_t y = 0; y < part.height(); ++y) {
    const int32_t sourceRow = SourceOf(part.top() + y, height, sourceHeight);
    auto* out = reinterpret_cast<uint32_t*>(target.scanLine(y));
    if (sourceRow == previousSourceRow) {
      // A repeated row: copy the one just expanded.
      std::memcpy(out, target.constScanLine(y - 1), rowBytes);
      continue;
    }
    const uint8_t* in = picture.Row(sourceRow);
    for (int32_t x = 0; x < part.width(); ++x) out[x] = palette[in[columns[static_cast<size_t>(x)]]] | 0xFF000000u;
    previousSourceRow = sourceRow;
  }
}

TPlayfieldView::TPlayfieldView(const Picture* picture, QWidget* parent) : QWidget(parent), Shown(picture) {
  // Every pixel is painted each time; Qt need not clear the area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPlayfieldView::SetPicture(const Picture* picture) {
  Shown = picture;
  update();
}

void TPlayfieldView::ShowChanged(std::span<const TRect> changed) {
  for (const TRect& area : changed) update(ShownArea(ToQRect(area)));
}

QRect TPlayfieldView::ShownArea(const QRect& area) const {
  if (!Shown || Shown->IsEmpty()) return rect();
  const QRect source = area & QRect(0, 0, Shown->Width(), Shown->Height());
  if (source.isEmpty()) return {};
  // In device pixels, where the scaling happens, then back out to widget
  // pixels, rounding outwards.
  const qreal ratio = devicePixelRatioF();
  const auto deviceWidth = static_cast<int32_t>(width() * ratio);
  const auto deviceHeight = static_cast<int32_t>(height() * ratio);
  const int32_t left = FirstShowing(source.left(), deviceWidth, Shown->Width());
  const int32_t right = FirstShowing(source.right() + 1, deviceWidth, Shown->Width());
  const int32_t top = FirstShowing(source.top(), deviceHeight, Shown->Height());
  const int32_t bottom = FirstShowing(source.bottom() + 1, deviceHeight, Shown->Height());
  if (ratio == 1.0) return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & rect();
  const auto outwards = [ratio](int32_t device, bool up) {
    const qreal v = device / ratio;
    return static_cast<int32_t>(up ? std::ceil(v) : std::floor(v));
  };
  return QRect(QPoint(outwards(left, false), outwards(top, false)),
               QPoint(outwards(right, true) - 1, outwards(bottom, true) - 1)) &
         rect();
}

QSize TPlayfieldView::sizeHint() const {
  return Shown ? QSize(Shown->Width(), Shown->Height()) : QWidget::sizeHint();
}

void TPlayfieldView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (!Shown) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // Scale in device pixels so a high-density screen gets no second,
  // smoothing pass from the painter: one painter unit is one device pixel.
  const qreal ratio = devicePixelRatioF();
  if (ratio != 1.0) painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  const auto deviceWidth = static_cast<int32_t>(width() * ratio);
  const auto deviceHeight = static_cast<int32_t>(height() * ratio);
  const QRect whole(0, 0, deviceWidth, deviceHeight);
  if (whole.isEmpty()) return;

  const auto bandRows = static_cast<int32_t>(
      std::clamp<int64_t>(BandBytes / (int64_t{deviceWidth} * 4), 1, deviceHeight));
  if (Band.width() != deviceWidth || Band.height() != bandRows) {
    Band = QImage(deviceWidth, bandRows, QImage::Format_RGB32);
  }
  for (const QRect& area : event->region()) {
    const QRect device =
        QRect(QPoint(static_cast<int32_t>(std::floor(area.left() * ratio)),
                     static_cast<int32_t>(std::floor(area.top() * ratio))),
              QPoint(static_cast<int32_t>(std::ceil((area.right() + 1) * ratio)) - 1,
                     static_cast<int32_t>(std::ceil((area.bottom() + 1) * ratio)) - 1)) &
        whole;
    if (device.isEmpty()) continue;
    if (Band.isNull()) {
      // No memory even for one band: black rather than a crash.
      painter.fillRect(device, Qt::black);
      continue;
    }
    for (int32_t top = device.top(); top <= device.bottom(); top += bandRows) {
      const QRect band(device.left(), top, device.width(), std::min(bandRows, device.bottom() + 1 - top));
      ScalePicturePart(*Shown, deviceWidth, deviceHeight, band, Band);
      painter.drawImage(band.topLeft(), Band, QRect(QPoint(0, 0), band.size()));
    }
  }
}

}  // namespace pebblon
