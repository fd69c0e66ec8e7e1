// playfield_view.h -- shows the playfield picture stretched over a widget
#pragma once

#include "picture.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace pebblon {

// Nearest-neighbour scaling of an 8-bit picture through its palette into a
// 32-bit image of the given size, independently in width and height: rows
// and columns are repeated or dropped, never blended. `target` is reused
// when it already has that size (no allocation per paint). False, with
// `target` null, when an image of that size cannot be allocated.
bool ScalePicture(const Picture& picture, int32_t width, int32_t height, QImage& target);

// The image control of the main window: paints the playfield picture
// scaled to the widget's size on every repaint. It refers to the picture,
// which must outlive it, and never changes it.
class TPlayfieldView : public QWidget {
  Q_OBJECT

 public:
  explicit TPlayfieldView(const Picture* picture = nullptr, QWidget* parent = nullptr);

  void SetPicture(const Picture* picture);

  // The picture's own size: 1:1 is the designed size.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Picture* Shown;
  QImage Scaled;
};

}  // namespace pebblon
