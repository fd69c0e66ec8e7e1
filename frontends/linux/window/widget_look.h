// widget_look.h -- what the main window and the About box share: pixel fonts, text colours,
// centring, the menus' look.
#pragma once

#include <QColor>
#include <QFont>

class QObject;
class QStyle;
class QWidget;

namespace pebblon {

// A font of the given face at a height in pixels (the game's sizes are pixels, not points).
// Bold takes the face's own bold family where it is installed as one.
QFont PixelFont(const char* family, int pixelSize, bool bold);

// The look of the window's menus: a check mark beside a checked item,
// nothing beside an unchecked one. Owned by `owner`: give it one that
// outlives the menus.
QStyle* NewMenuLook(QObject* owner);

// The colour of a label's text.
void SetTextColour(QWidget& widget, const QColor& colour);

// Moves a window so that it sits in the middle of its screen's free area.
void CentreOnScreen(QWidget& window);

}  // namespace pebblon
