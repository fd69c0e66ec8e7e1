// widget_look.h -- what the main window and the About box share: pixel fonts, text colours, centring.
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace pebblon {

// A font of the given face at a height in pixels (the game's sizes are pixels, not points).
QFont PixelFont(const char* family, int pixelSize, bool bold);

// The colour of a label's text.
void SetTextColour(QWidget& widget, const QColor& colour);

// Moves a window so that it sits in the middle of its screen's free area.
void CentreOnScreen(QWidget& window);

}  // namespace pebblon
