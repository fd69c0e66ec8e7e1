// widget_look.cpp -- pixel fonts, text colours and centring for the window and the About box.
#include "widget_look.h"

#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace pebblon {

QFont PixelFont(const char* family, int pixelSize, bool bold) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void SetTextColour(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, colour);
  widget.setPalette(palette);
}

void CentreOnScreen(QWidget& window) {
  const QScreen* where = window.screen();
  if (where == nullptr) return;
  const QRect area = where->availableGeometry();
  window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace pebblon
