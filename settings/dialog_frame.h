// dialog_frame.h -- the frame the settings dialogs share: fixed size, a
// caption without buttons, the dialog font, centred on the screen.
#pragma once

#include <QString>

class QDialog;

namespace pebblon {

// Caption, a fixed client area of clientWidth x clientHeight, no caption
// buttons, font "MS Sans Serif" 13 px (the program maps the face to one it has).
void SetUpDialogFrame(QDialog& dialog, const QString& caption, int clientWidth, int clientHeight);

// Centres the dialog on the screen it is on; called as it is shown.
void CentreOnScreen(QDialog& dialog);

}  // namespace pebblon
