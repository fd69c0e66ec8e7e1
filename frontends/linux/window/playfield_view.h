// playfield_view.h -- shows the playfield picture stretched over a widget
#pragma once

#include "picture.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <span>

namespace pebblon {

// Nearest-neighbour scaling of an 8-bit picture through its palette into a
// 32-bit image of the given size, independently in width and height: rows
// and columns are repeated or dropped, never blended. `target` is reused
// when it already has that size (no allocation per paint). False, with
// `target` null, when an image of that size cannot be allocated.
bool ScalePicture(const Picture& picture, int32_t width, int32_t height, QImage& target);

// The part `area` of that width x height scaled picture, written to the top
// left of `target`, which must be at least as large as `area`; the pixels
// are exactly those ScalePicture gives there.
void ScalePicturePart(const Picture& picture, int32_t width, int32_t height, const QRect& area,
                      QImage& target);

// A rectangle of the picture as Qt spells it.
inline QRect ToQRect(const TRect& area) { return QRect(area.Left, area.Top, area.Width, area.Height); }

// The image control of the main window: paints the playfield picture
// scaled to the widget's size. It refers to the picture, which must outlive
// it, and never changes it. Only the areas asked for are scaled, a band of
// rows at a time: no full-size copy of the window is kept.
class TPlayfieldView : public QWidget {
  Q_OBJECT

 public:
  explicit TPlayfieldView(const Picture* picture = nullptr, QWidget* parent = nullptr);

  void SetPicture(const Picture* picture);

  // Repaints the widget pixels that show these rectangles of the picture.
  void ShowChanged(std::span<const TRect> changed);

  // The widget pixels that show the rectangle `area` of the picture (all of
  // them, perhaps with a neighbour or two).
  QRect ShownArea(const QRect& area) const;

  // The picture's own size: 1:1 is the designed size.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Picture* Shown;
  QImage Band;  // one band of scaled rows, reused from paint to paint
};

}  // namespace pebblon
