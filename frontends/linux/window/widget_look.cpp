// widget_look.cpp -- pixel fonts, text colours, centring and the menus' look.
#include "widget_look.h"

#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <algorithm>

namespace pebblon {

namespace {

// Installed families whose bold face is a family of its own: fontconfig
// does not join them, so asking the regular family for bold only smears it.
struct TSeparateBold {
  const char* Family;
  const char* BoldFamily;
};
constexpr TSeparateBold SeparateBoldFaces[] = {{"OCRA", "OCRABold"}};

// A desktop menu shows a check mark only on a checked item; Fusion draws an
// empty box beside an unchecked one, and a box around the mark.
class TMenuLook : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || item == nullptr ||
        item->checkType != QStyleOptionMenuItem::NonExclusive) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    // The text keeps its place: the menu still has a check column.
    QStyleOptionMenuItem plain(*item);
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (item->checked) {
      QStyleOptionMenuItem mark(*item);
      const int side = std::min(item->rect.height() - 4, 14);
      mark.rect = QRect(item->rect.left() + 4, item->rect.top() + (item->rect.height() - side) / 2,
                        side, side);
      proxy()->drawPrimitive(PE_IndicatorMenuCheckMark, &mark, painter, widget);
    }
  }
};

}  // namespace

QFont PixelFont(const char* family, int pixelSize, bool bold) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  if (bold) {
    const QString installed = QFont::substitute(QString::fromLatin1(family));
    for (const TSeparateBold& face : SeparateBoldFaces) {
      // Still the regular family, made bold, where the bold one is missing.
      if (installed.compare(QLatin1String(face.Family), Qt::CaseInsensitive) == 0)
        font.setFamilies({QString::fromLatin1(face.BoldFamily), QString::fromLatin1(family)});
    }
  }
  return font;
}

QStyle* NewMenuLook(QObject* owner) {
  auto* look = new TMenuLook;
  look->setParent(owner);
  return look;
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
